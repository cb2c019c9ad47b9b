/*
 * Turns a period's counts into the captions and hints of three labels. A hint that carries real
 * figures is marked HintAlways; without any, a fixed text says what the hint would show.
 */
#include "PeriodTexts.h"

namespace {

// "###,###,##0" with the locale's separators.
QString Grouped(const QLocale& locale, int value)
{
    return locale.toString(value);
}

} // namespace

TPeriodTexts MakePeriodTexts(const TPeriodSummary& s, const QString& fromPhrase, const QString& toPhrase,
                             const QLocale& locale)
{
    TPeriodTexts t;
    // The phrases come first and unaltered: FitPeriodCaption returns a line that does not begin
    // with them as it is, however wide.
    t.Message.Caption = fromPhrase + toPhrase + u' ' + Grouped(locale, s.Days) + QStringLiteral("日");
    QString period;
    // Zero parts are left out: 2 years and 0 months give "2年", 1 and 3 give "1年3ヶ月".
    if (s.Years > 0)
        period = Grouped(locale, s.Years) + QStringLiteral("年");
    if (s.Months > 0)
        period += QString::number(s.Months) + QStringLiteral("ヶ月");
    if (period.isEmpty())
        t.Message = {t.Message.Caption, QStringLiteral("日数が大きいときに年月をヒント表示します"), false};
    else
        t.Message = {t.Message.Caption, period, true};

    t.Holiday.Caption = QStringLiteral("休日： ") + Grouped(locale, s.RestDays) + QStringLiteral("日");
    t.Workday.Caption = QStringLiteral("平日： ") + Grouped(locale, s.WorkingDays) + QStringLiteral("日");
    // A period of zero days has no shares to show.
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
