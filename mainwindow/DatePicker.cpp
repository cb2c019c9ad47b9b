#include "DatePicker.h"

#include "QDateSerial.h"
#include "RestDayCalendar.h"
#include "WrittenDate.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

bool IsFieldSeparator(QChar c)
{
    return c == u'年' || c == u'月' || c == u'/' || c == u'.' || c == u'-' || c == u'／' || c == u'．' ||
           c == u'－';
}

} // namespace

TDatePicker::TDatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    // Installed before the window's own filters on the line edit, so it
    // sees a click last: in the era form its choice of field stands.
    lineEdit()->installEventFilter(this);
}

void TDatePicker::SetEraShown(bool on)
{
    if (m_eraShown == on)
        return;
    m_eraShown = on;
    if (auto* calendar = qobject_cast<TRestDayCalendar*>(m_madeCalendar))
        calendar->SetEraShown(on);
    // The text follows at once; the date stays.
    const QDate current = date();
    const QSignalBlocker quiet(this);
    setDate(current.addDays(1) <= maximumDate() ? current.addDays(1) : current.addDays(-1));
    setDate(current);
}

bool TDatePicker::IsFormatText(const QString& text) const
{
    QString copy = text;
    int pos = 0;
    return QDateEdit::validate(copy, pos) != QValidator::Invalid;
}

bool TDatePicker::IsFreeText() const
{
    return m_eraShown || !IsFormatText(lineEdit()->text());
}

QValidator::State TDatePicker::validate(QString& text, int& pos) const
{
    if (!m_eraShown) {
        QString copy = text;
        int copyPos = pos;
        const QValidator::State state = QDateEdit::validate(copy, copyPos);
        if (state != QValidator::Invalid) {
            text = copy;
            pos = copyPos;
            return state;
        }
    }
    const WrittenDate::TDateResult written = WrittenDate::Parse(text);
    if (written.Status == WrittenDate::TStatus::Date) {
        const QDate d = QDateFromSerial(written.Date);
        if (d >= minimumDate() && d <= maximumDate())
            return QValidator::Acceptable;
    }
    // Free text on its way to a date while it is typed, or refused and kept
    // for correcting; otherwise text that is no date is taken back.
    return m_typingFree || (!m_refusal.isEmpty() && text == m_refusedText) ? QValidator::Intermediate
                                                                           : QValidator::Invalid;
}

void TDatePicker::fixup(QString& input) const
{
    if (!IsFreeText())
        QDateEdit::fixup(input);
}

QDateTime TDatePicker::dateTimeFromText(const QString& text) const
{
    const WrittenDate::TDateResult written = WrittenDate::Parse(text);
    if (written.Status == WrittenDate::TStatus::Date) {
        QDateTime result = dateTime();
        result.setDate(QDateFromSerial(written.Date));
        return result;
    }
    return QDateEdit::dateTimeFromText(text);
}

QString TDatePicker::textFromDateTime(const QDateTime& dateTime) const
{
    const QString western = QDateEdit::textFromDateTime(dateTime);
    return m_eraShown ? WrittenDate::EraDateTextOr(SerialFromQDate(dateTime.date()), western) : western;
}

QAbstractSpinBox::StepEnabled TDatePicker::stepEnabled() const
{
    if (!IsFreeText())
        return QDateEdit::stepEnabled();
    return StepUpEnabled | StepDownEnabled;
}

void TDatePicker::EditAsText(QEvent* event)
{
    // The fields' bookkeeping would move the cursor onto its own fields and
    // take the text back while it is no date yet: it does not see these edits.
    const QSignalBlocker quiet(lineEdit());
    m_typingFree = true;
    QCoreApplication::sendEvent(lineEdit(), event);
    m_typingFree = false;
}

void TDatePicker::CommitText()
{
    const QString text = lineEdit()->text();
    const QString shown = textFromDateTime(dateTime());
    if (text == shown) {
        DropRefusalIfDateShown();
        return;
    }
    const WrittenDate::TDateResult written = WrittenDate::Parse(text);
    const bool isDate = written.Status == WrittenDate::TStatus::Date &&
                        QDateFromSerial(written.Date) >= minimumDate() && QDateFromSerial(written.Date) <= maximumDate();
    if (!isDate && !text.trimmed().isEmpty()) {
        // Said in the command-line tool's words; a text of the display format
        // that is no day (2026年2月30日) reads the same.
        SetRefusal(written.Status == WrittenDate::TStatus::Refused ? written.Reason
                                                                    : WrittenDate::NotADateMessage(text),
                   text);
        return;
    }
    if (isDate)
        setDate(QDateFromSerial(written.Date));
    // The text of the date, also when it did not change (an empty text gives the date back).
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    DropRefusalIfDateShown();
}

void TDatePicker::SetRefusal(const QString& refusal, const QString& refusedText)
{
    m_refusedText = refusedText;
    if (m_refusal == refusal)
        return;
    m_refusal = refusal;
    // A screen reader gives it with the picker's name.
    setAccessibleDescription(refusal);
    emit RefusalChanged(m_refusal);
}

void TDatePicker::KeepRefusedText()
{
    if (m_refusal.isEmpty() || lineEdit()->text() == m_refusedText)
        return;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_refusedText);
}

void TDatePicker::DropRefusalIfDateShown()
{
    if (m_refusal.isEmpty() || lineEdit()->text() != textFromDateTime(dateTime()))
        return;
    m_refusal.clear();
    m_refusedText.clear();
    setAccessibleDescription(QString());
    emit RefusalChanged(m_refusal);
}

void TDatePicker::MakeCalendar()
{
    if (m_madeCalendar || !m_makeCalendar || !calendarPopup())
        return;
    m_madeCalendar = m_makeCalendar(*this);
    setCalendarWidget(m_madeCalendar);
    if (auto* calendar = qobject_cast<TRestDayCalendar*>(m_madeCalendar))
        calendar->SetEraShown(m_eraShown);
}

void TDatePicker::OpenCalendar()
{
    // The base opens its popup only from a press on its arrow: one is given
    // there, so that the popup is placed and wired as on a click.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(width() - 6, height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &move); // the base finds the arrow under the pointer on a move
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void TDatePicker::mousePressEvent(QMouseEvent* event)
{
    MakeCalendar(); // before the base opens the popup, the one way it opens
    QDateEdit::mousePressEvent(event);
}

void TDatePicker::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const int key = event->key();
    if (calendarPopup() && ((key == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier)) ||
                            (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)))) {
        // F4 and Alt+Down drop the calendar down, as in a combo box.
        OpenCalendar();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && (!m_refusal.isEmpty() || lineEdit()->text() != textFromDateTime(dateTime()))) {
        // Typing given up: the date's text again.
        {
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->setText(textFromDateTime(dateTime()));
            lineEdit()->selectAll();
        }
        DropRefusalIfDateShown();
        event->accept();
        return;
    }
    if (IsFreeText()) {
        if (key == Qt::Key_Enter || key == Qt::Key_Return) {
            CommitText();
            if (!m_refusal.isEmpty()) {
                // Refused: nothing changed, and the base would announce its
                // unchanged date as a change (and put the date's text back).
                event->accept();
                return;
            }
            QDateEdit::keyPressEvent(event);
            return;
        }
        if (printable || key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left ||
            key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) {
            EditAsText(event);
            return;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    // A digit or a character of the display format goes to the fields as
    // before; any other character, or a digit typed over the whole text,
    // starts free text.
    const bool wholeSelected = lineEdit()->selectedText().size() == lineEdit()->text().size();
    if (printable && ((!typed.at(0).isDigit() && !displayFormat().contains(typed.at(0))) ||
                      (typed.at(0).isDigit() && wholeSelected))) {
        EditAsText(event);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TDatePicker::focusInEvent(QFocusEvent* event)
{
    if (!m_eraShown) {
        QDateEdit::focusInEvent(event);
        return;
    }
    // The era text has no fields of the display format to select: the whole
    // text is selected, ready to be typed over.
    QAbstractSpinBox::focusInEvent(event);
}

void TDatePicker::focusOutEvent(QFocusEvent* event)
{
    CommitText();
    QDateEdit::focusOutEvent(event);
    KeepRefusedText();
}

int TDatePicker::FieldAt(const QString& text, int pos)
{
    int field = 0;
    for (int i = 0; i < pos && i < text.size() && field < 2; ++i)
        if (IsFieldSeparator(text[i]))
            ++field;
    return field;
}

void TDatePicker::SelectField(int field)
{
    const QString text = lineEdit()->text();
    // The digits of the field: after the field-th separator, up to the next.
    int start = 0;
    int seen = 0;
    for (int i = 0; i < text.size() && seen < field; ++i)
        if (IsFieldSeparator(text[i])) {
            ++seen;
            start = i + 1;
        }
    int end = start;
    while (end < text.size() && !IsFieldSeparator(text[end]) && text[end] != u'日')
        ++end;
    if (field == 0) // the era's name and year: select the number only
        while (start < end && !text[start].isDigit() && text[start] != u'元')
            ++start;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setSelection(start, end - start);
}

void TDatePicker::stepBy(int steps)
{
    if (!IsFreeText()) {
        QDateEdit::stepBy(steps);
        return;
    }
    const QString text = lineEdit()->text();
    const int field = FieldAt(text, lineEdit()->hasSelectedText() ? lineEdit()->selectionStart()
                                                                   : lineEdit()->cursorPosition());
    const WrittenDate::TDateResult written = WrittenDate::Parse(text);
    QDate base = written.Status == WrittenDate::TStatus::Date ? QDateFromSerial(written.Date) : date();
    QDate stepped = field == 0 ? base.addYears(steps) : field == 1 ? base.addMonths(steps) : base.addDays(steps);
    stepped = std::clamp(stepped, minimumDate(), maximumDate());
    setDate(stepped);
    // The text of an unchanged date is written again too.
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    SelectField(field);
    DropRefusalIfDateShown();
}

bool TDatePicker::event(QEvent* event)
{
    // Kanji and full-width characters come from the input method (which the
    // spin box hands to its line edit directly): they are free text.
    if (event->type() == QEvent::InputMethod) {
        EditAsText(event);
        return true;
    }
    return QDateEdit::event(event);
}

bool TDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    // A date set from outside (a named-date button, a reload) writes the
    // date's text without a signal; the line edit repaints then.
    if (watched == lineEdit() && event->type() == QEvent::Paint)
        DropRefusalIfDateShown();
    if (watched == lineEdit() && m_eraShown && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText())
        SelectField(FieldAt(lineEdit()->text(), lineEdit()->cursorPosition()));
    return QDateEdit::eventFilter(watched, event);
}
