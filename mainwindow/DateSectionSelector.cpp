#include "DateSectionSelector.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TDateSectionSelector::TDateSectionSelector(QDateTimeEdit* picker)
    : QObject(picker)
    , m_picker(picker)
    , m_edit(picker->findChild<QLineEdit*>())
{
    if (m_edit)
        m_edit->installEventFilter(this);
    picker->installEventFilter(this);
}

bool TDateSectionSelector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picker && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && m_picker->parentWidget()) {
            // The parent moves the focus along the window's Tab chain.
            QCoreApplication::sendEvent(m_picker->parentWidget(), event);
            return true;
        }
    }
    // The press has placed the cursor in a field; on the release that field
    // is selected. A text not in the display format (a date typed in another
    // form, the era form) has no such fields.
    if (watched == m_edit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_edit->hasSelectedText() &&
        m_picker->locale().toDate(m_edit->text(), m_picker->displayFormat()).isValid()) {
        const QDateTimeEdit::Section section = m_picker->currentSection();
        if (section != QDateTimeEdit::NoSection)
            m_picker->setSelectedSection(section);
    }
    return false;
}
