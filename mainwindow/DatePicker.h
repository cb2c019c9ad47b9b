#pragma once

#include <QDateEdit>

#include <functional>

class QCalendarWidget;

// A date picker that also takes a date typed in any written form (R8/12/16,
// 令和8年12月16日, 2026.12.16, 20261216, full-width digits ...; see
// WrittenDate) and can show its date in the era form (令和8年12月16日;
// dates before 1873 keep the display format).
//
// Typing in the display format works field by field as in any date picker.
// A key that the fields cannot take (a letter, a kanji, "/", "." ...) turns
// the text into free text: it is then edited as plain text and becomes the
// date on Enter or when the picker loses the focus. Text that is no date is
// refused: it stays as typed, for correcting, the picker keeps its date, and
// Refusal() says why in the words the command-line tool uses for the same
// text; Escape (or any date set or committed) puts the date's text back. While
// the era form is shown, typing is always free text; Up and Down step the
// year, month or day under the cursor.
class TDatePicker : public QDateEdit {
    Q_OBJECT
public:
    // Makes the drop-down calendar for the picker given.
    using TCalendarMaker = std::function<QCalendarWidget*(TDatePicker& picker)>;

    explicit TDatePicker(QWidget* parent = nullptr);

    // The drop-down calendar is made by make when it is first needed, at the
    // first press of a mouse button on the picker or the first F4 or Alt+Down
    // (a click on its arrow and these keys open it, Escape closes it), so
    // that a window shows without it. Without a maker
    // the picker drops down Qt's own calendar.
    void SetCalendarMaker(TCalendarMaker make) { m_makeCalendar = std::move(make); }
    // The calendar made by the maker; null until then.
    QCalendarWidget* MadeCalendar() const { return m_madeCalendar; }

    void SetEraShown(bool on);
    bool IsEraShown() const { return m_eraShown; }

    // The line edit's text is not in the display format (typed free text or the era form).
    bool IsFreeText() const;
    // The date as the picker shows it when it is not being typed into.
    QString DateText() const { return textFromDateTime(dateTime()); }

    // Why the text shown was refused; empty while the text shows the date.
    const QString& Refusal() const { return m_refusal; }

    void stepBy(int steps) override;

signals:
    // Refusal() changed: a typed text was refused, or the date's text is back.
    void RefusalChanged(const QString& refusal);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Puts the maker's calendar in place the first time.
    void MakeCalendar();
    // Drops the calendar down as a click on the arrow does.
    void OpenCalendar();
    // The base picker takes the text as (part of) a date in the display format.
    bool IsFormatText(const QString& text) const;
    // Edits the line edit as plain text, out of sight of the fields' bookkeeping.
    void EditAsText(QEvent* event);
    // Typed free text becomes the date if it is one; the text then shows the
    // date. Text that is no date stays and is refused.
    void CommitText();
    // After the base took the text back to the date: a refused text is shown again.
    void KeepRefusedText();
    // The text shows the date again (set, stepped, committed or Escape): no refusal stands.
    void DropRefusalIfDateShown();
    void SetRefusal(const QString& refusal, const QString& refusedText);
    // The field of a free text at pos: 0 year, 1 month, 2 day (by the 年 and
    // 月 or the separators before pos).
    static int FieldAt(const QString& text, int pos);
    void SelectField(int field);

    bool m_eraShown = false;
    bool m_typingFree = false; // a key is being typed as free text
    QString m_refusal;         // why m_refusedText is no date; empty: none refused
    QString m_refusedText;
    TCalendarMaker m_makeCalendar;
    QCalendarWidget* m_madeCalendar = nullptr; // owned by the picker's popup
};
