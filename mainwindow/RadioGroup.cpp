#include "RadioGroup.h"

#include <QTimer>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWheelEvent>

namespace {

// Space between the caption area and the first button, and below the last.
constexpr int kButtonMargin = 2;

} // namespace

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
{
}

void TRadioGroup::ItemsChanged()
{
    const bool hadFocus = isAncestorOf(focusWidget()) && focusWidget()->hasFocus();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < Count(); ++i) {
        auto* button = new QRadioButton(Text(i), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->setAccessibleName(Text(i));
        // Auto-exclusive buttons are radio buttons to the accessibility tree;
        // the group still owns the selection (SelectionChanged).
        button->setAutoExclusive(true);
        button->installEventFilter(this);
        connect(button, &QRadioButton::clicked, this, [this, i] {
            if (ItemIndex() == i)
                SelectionChanged(); // clicking the selected button keeps it selected
            else
                SetItemIndex(i);
        });
        // A screen reader's "Toggle" action checks the button without a
        // click: the group follows once the event that checked it is done
        // (a click has then selected it already, and nothing is done twice).
        connect(button, &QRadioButton::toggled, this, [this, i, button](bool checked) {
            if (!checked)
                return;
            QTimer::singleShot(0, button, [this, i, button] {
                if (button->isChecked() && ItemIndex() != i)
                    SetItemIndex(i);
            });
        });
        button->show();
        m_buttons.append(button);
    }
    LayoutButtons(true);
    if (hadFocus && !m_buttons.isEmpty())
        m_buttons.value(std::max(0, ItemIndex()))->setFocus();
    emit ButtonsChanged();
}

void TRadioGroup::SelectionChanged()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QRadioButton* button = m_buttons[i];
        const bool checked = i == ItemIndex();
        if (button->isChecked() == checked)
            continue;
        // An auto-exclusive button refuses to be unchecked as the last one
        // checked; "no selection" is a state of this group.
        button->setAutoExclusive(false);
        button->setChecked(checked);
        button->setAutoExclusive(true);
    }
    UpdateTabStop();
    if (ItemIndex() >= 0)
        ScrollTo(ItemIndex()); // the group's Tab stop is always in view
}

void TRadioGroup::UpdateTabStop()
{
    const int stop = std::max(0, ItemIndex());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

namespace {

// Shift+F10: the context-menu key of every desktop, beside the Menu key.
bool IsContextMenuKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

} // namespace

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QGroupBox::eventFilter(watched, event);
    auto* button = qobject_cast<QRadioButton*>(watched);
    const int from = static_cast<int>(m_buttons.indexOf(button));
    if (from < 0)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsContextMenuKey(key)) {
        // On a button it opens the buttons' menu, as the Menu key does, and
        // not the window's menu that the window binds it to elsewhere.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, button->rect().center(),
                                      button->mapToGlobal(button->rect().center()));
            QCoreApplication::sendEvent(button, &menuKey);
        }
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        StepSelection(from, -1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        StepSelection(from, +1);
        return true;
    default:
        return false;
    }
}

void TRadioGroup::StepSelection(int from, int step)
{
    const int n = static_cast<int>(m_buttons.size());
    if (n == 0)
        return;
    const int to = (from + step + n) % n;
    ScrollTo(to); // a button out of view cannot take the focus
    m_buttons[to]->setFocus(Qt::TabFocusReason);
    if (ItemIndex() == to)
        return;
    SetItemIndex(to); // runs the click reaction, as a click does (may rebuild nothing, but may select "今日")
    const int selected = ItemIndex();
    if (selected >= 0 && selected < m_buttons.size()) {
        ScrollTo(selected);
        m_buttons[selected]->setFocus(Qt::TabFocusReason);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    LayoutButtons(true);
}

void TRadioGroup::contextMenuEvent(QContextMenuEvent* event)
{
    // Also reached from the buttons: they leave the event to their group.
    QPoint pos = event->pos();
    const QRect visible = VisibleButtonArea();
    if (pos.y() < visible.top() || pos.y() > visible.bottom())
        pos.setY(ButtonsTop() - 1); // beside the column: never a button scrolled out of view
    emit ContextPopup(pos, event->reason() == QContextMenuEvent::Keyboard);
    event->accept();
}

QRect TRadioGroup::ButtonArea() const
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect contents = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    return contents.adjusted(6, kButtonMargin, -4, -kButtonMargin);
}

int TRadioGroup::RowHeight() const
{
    if (!m_buttons.isEmpty())
        return m_buttons.first()->sizeHint().height();
    const QRadioButton probe(QStringLiteral("今日"));
    return probe.sizeHint().height();
}

int TRadioGroup::VisibleRows() const
{
    return std::max(1, ButtonArea().height() / std::max(1, RowHeight()));
}

void TRadioGroup::ScrollTo(int index)
{
    if (!m_scrollBar)
        return; // every button shows
    const int rows = VisibleRows();
    int first = m_scrollBar->value();
    if (index < first)
        first = index;
    else if (index >= first + rows)
        first = index - rows + 1;
    if (first != m_scrollBar->value())
        m_scrollBar->setValue(first); // lays the buttons out again
}

void TRadioGroup::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollBar) {
        QGroupBox::wheelEvent(event);
        return;
    }
    QCoreApplication::sendEvent(m_scrollBar, event);
}

int TRadioGroup::HeightForAllButtons() const
{
    return height() - ButtonArea().height() + static_cast<int>(m_buttons.size()) * RowHeight();
}

void TRadioGroup::LayoutButtons(bool keepSelected)
{
    // The buttons share the area below the caption evenly, one per row, each
    // at least as high as its text. When there are more rows than fit, the
    // rows from the scroll bar's value on are shown, whole, and the others
    // hidden.
    QRect area = ButtonArea();
    const int n = static_cast<int>(m_buttons.size());
    const int rowHeight = std::max(RowHeight(), n > 0 ? area.height() / n : 0);
    const int rows = VisibleRows();
    const bool scrolls = n > rows;
    if (scrolls && !m_scrollBar) {
        // Made only while needed: a screen reader meets the group's buttons
        // and nothing else otherwise.
        m_scrollBar = new QScrollBar(Qt::Vertical, this);
        m_scrollBar->setObjectName(QStringLiteral("ButtonScrollBar"));
        m_scrollBar->setFocusPolicy(Qt::NoFocus);
        m_scrollBar->setAccessibleName(title());
        m_scrollBar->show();
        connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] { LayoutButtons(); });
    } else if (!scrolls && m_scrollBar) {
        m_scrollBar->hide();
        m_scrollBar->deleteLater();
        m_scrollBar = nullptr;
    }
    if (m_scrollBar) {
        {
            const QSignalBlocker quiet(m_scrollBar);
            m_scrollBar->setRange(0, n - rows);
            m_scrollBar->setPageStep(rows);
            // We used to open with the last of 40 buttons selected one row
            // below the view: the rows were counted before the window had its size.
            const int selected = ItemIndex();
            if (keepSelected && selected >= 0 && selected < n) {
                if (selected < m_scrollBar->value())
                    m_scrollBar->setValue(selected);
                else if (selected >= m_scrollBar->value() + rows)
                    m_scrollBar->setValue(selected - rows + 1);
            }
        }
        const int barWidth = m_scrollBar->sizeHint().width();
        m_scrollBar->setGeometry(area.right() + 1 - barWidth, area.top(), barWidth, rows * rowHeight);
        area.setRight(area.right() - barWidth);
    }
    const int first = m_scrollBar ? m_scrollBar->value() : 0;
    const int width = std::max(1, area.width());
    for (int i = 0; i < n; ++i) {
        QRadioButton* button = m_buttons[i];
        button->setGeometry(area.left(), area.top() + (i - first) * rowHeight, width, rowHeight);
        button->setVisible(i >= first && i < first + rows);
        // Room for the text: the button's width less what its indicator and
        // margins take (its size hint holds both and the whole name).
        const QString name = Text(i);
        const QFontMetrics metrics = button->fontMetrics();
        button->setText(name);
        const int textRoom = width - (button->sizeHint().width() - metrics.horizontalAdvance(name));
        const bool fits = metrics.horizontalAdvance(name) <= textRoom;
        if (!fits)
            button->setText(metrics.elidedText(name, Qt::ElideRight, std::max(0, textRoom)));
        button->setToolTip(fits ? QString() : name);
    }
}

QRect TRadioGroup::VisibleButtonArea() const
{
    const QRect area = ButtonArea();
    return QRect(area.left(), area.top(), area.width(), std::min(area.height(), VisibleRows() * RowHeight()));
}

int TRadioGroup::ButtonsTop() const
{
    return m_buttons.isEmpty() ? 0 : m_buttons.first()->geometry().top();
}

int TRadioGroup::ButtonsBottom() const
{
    return m_buttons.isEmpty() ? 0 : m_buttons.last()->geometry().bottom() + 1;
}
