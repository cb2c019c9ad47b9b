#include "YearPageBuilder.h"

#include "RestDayQueries.h"
#include "Session.h"
#include "WrittenDate.h"

namespace {

QString SlashDate(TDate date)
{
    const TYmd ymd = YmdFromSerial(date);
    return QStringLiteral("%1/%2/%3").arg(ymd.Year).arg(ymd.Month).arg(ymd.Day);
}

// Minutes as hours and minutes: 1960:00.
QString HoursText(long long minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString YearPageTitle(int year, bool fiscal)
{
    QString era = WrittenDate::EraYearText(year);
    if (fiscal)
        era.replace(u'年', QStringLiteral("年度"));
    const QString head = QString::number(year) + (fiscal ? QStringLiteral("年度") : QStringLiteral("年"));
    return head + QStringLiteral(" 年間カレンダー") + (era.isEmpty() ? QString() : u'（' + era + u'）');
}

bool BuildYearPageContent(TSession& session, const TYearPageRequest& request, TYearPageContent& content,
                          QString& problem)
{
    const int startMonth = request.Fiscal ? request.StartMonth : 1;
    const int lastYear = startMonth == 1 ? request.Year : request.Year + 1;
    if (request.Year < FirstYear || lastYear > LastYear || startMonth < 1 || startMonth > 12) {
        problem = QStringLiteral("%1年から%2年までの年を指定して下さい。").arg(FirstYear).arg(LastYear);
        return false;
    }
    TCalendarModel& model = session.Model();
    content = TYearPageContent();
    content.Title = YearPageTitle(request.Year, request.Fiscal);
    content.Workplace = request.Workplace;
    content.FirstDate = SerialFromYmd(request.Year, startMonth, 1);
    content.LastDate = startMonth == 1 ? SerialFromYmd(request.Year, 12, 31)
                                       : SerialFromYmd(lastYear, startMonth, 1) - 1;

    TNamedRestDayOptions options;
    options.IncludeWeekly = true;
    options.IncludeWorking = true;
    const std::vector<TNamedRestDay> days = NamedRestDays(model, session.Lines(), request.Year, lastYear, options);
    auto next = days.begin();
    int restTotal = 0;
    int workingTotal = 0;
    for (int i = 0; i < 12; ++i) {
        TYearPageMonth& month = content.Months[static_cast<std::size_t>(i)];
        month.Month = (startMonth - 1 + i) % 12 + 1;
        month.Year = request.Year + (startMonth - 1 + i) / 12;
        const TDate first = SerialFromYmd(month.Year, month.Month, 1);
        const TDate last = first + DaysInMonth(month.Year, month.Month) - 1;
        while (next != days.end() && next->Date < first)
            ++next;
        for (; next != days.end() && next->Date <= last; ++next)
            month.Days.push_back(*next);
        month.RestDays = CountRestDays(model, first, last, true);
        month.WorkingDays = (last - first + 1) - month.RestDays;
        restTotal += month.RestDays;
        workingTotal += month.WorkingDays;
    }

    // The longest run of working days; the first of equally long runs.
    int longest = 0;
    TDate longestFirst{0};
    int run = 0;
    for (TDate date = content.FirstDate; date <= content.LastDate; ++date) {
        run = IsRestDay(model, date) ? 0 : run + 1;
        if (run > longest) {
            longest = run;
            longestFirst = date - run + 1;
        }
    }
    content.Figures << QStringLiteral("年間休日 %1日").arg(restTotal)
                    << QStringLiteral("所定労働日数 %1日").arg(workingTotal);
    if (longest > 0)
        content.Figures << QStringLiteral("連続勤務 最長%1日（%2～%3）")
                               .arg(longest)
                               .arg(SlashDate(longestFirst), SlashDate(longestFirst + longest - 1));
    else
        content.Figures << QStringLiteral("連続勤務 なし");
    if (request.WorkMinutes >= 0) {
        const long long yearMinutes = static_cast<long long>(request.WorkMinutes) * workingTotal;
        content.Figures << QStringLiteral("年間所定労働時間 %1").arg(HoursText(yearMinutes))
                        << QStringLiteral("1か月平均所定労働時間 %1").arg(HoursText((yearMinutes + 6) / 12));
    }
    return true;
}
