/*
 * Builds the captions and hints for a period's total, rest and working days from a finished
 * summary. It calculates no dates itself; it only formats numbers and chooses between a real hint
 * and a placeholder that explains what the hint would show.
 */
#include "PeriodTexts.h"

namespace {

// "###,###,##0": ASCII digits in groups of three, whatever the locale's own
// digits and grouping (Arabic-Indic digits, Indian 2-digit groups), joined by
// the locale's group separator when it is a single non-digit character, else ",".
QString Grouped(const QLocale& locale, int value)
{
    const QString separator = locale.groupSeparator();
    const QChar sep = separator.size() == 1 && !separator[0].isDigit() ? separator[0] : QChar(u',');
    // Widened before the sign is changed, because the smallest int has no positive counterpart in
    // int.
    const QString digits = QString::number(value < 0 ? -qint64(value) : qint64(value));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes where the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 and one before the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += sep;
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}

} // namespace

TPeriodTexts MakePeriodTexts(const TPeriodSummary& s, const QString& fromPhrase, const QString& toPhrase,
                             const QLocale& locale)
{
    TPeriodTexts t;
    t.Message.Caption = fromPhrase + toPhrase + u' ' + Grouped(locale, s.Days) + QStringLiteral("日");
    QString period;
    // Parts that are zero are left out: 3 years and 0 months give "3年", 0 years and 4 months
    // "4ヶ月".
    if (s.Years > 0)
        period = Grouped(locale, s.Years) + QStringLiteral("年");
    if (s.Months > 0)
        period += QString::number(s.Months) + QStringLiteral("ヶ月");
    // When both parts are missing, the hint becomes a placeholder that follows the window's hint
    // switch; a real period is always shown.
    t.Period = period;
    if (period.isEmpty())
        t.Message = {t.Message.Caption, QStringLiteral("日数が大きいときに年月をヒント表示します"), false};
    else
        t.Message = {t.Message.Caption, period, true};

    t.Holiday.Caption = QStringLiteral("休日： ") + Grouped(locale, s.RestDays) + QStringLiteral("日");
    t.Workday.Caption = QStringLiteral("平日： ") + Grouped(locale, s.WorkingDays) + QStringLiteral("日");
    // A period of zero days has no shares to show, so both labels keep a placeholder and
    // HintAlways stays false.
    if (s.Days != 0) {
        t.Holiday.Hint = QStringLiteral("休日の割合 %1%").arg(s.RestPercent);
        t.Holiday.HintAlways = true;
        t.Workday.Hint = QStringLiteral("平日の割合 %1%").arg(s.WorkingPercent);
        t.Workday.HintAlways = true;
    } else {
        t.Holiday.Hint = QStringLiteral("休日の割合をヒント表示します");
        t.Workday.Hint = QStringLiteral("平日の割合をヒント表示します");
    }
    return t;
}
