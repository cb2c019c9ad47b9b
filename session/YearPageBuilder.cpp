/*
 * Gathers what a year page shows: checks that the twelve months are in range, then takes the
 * figures once from the session and makes both the months and the texts from them, so that the
 * counts agree.
 */
#include "YearPageBuilder.h"

#include "Session.h"
#include "WrittenDate.h"
#include "YearCalendarSettings.h"
#include "YearFigureTexts.h"
#include "YearMonths.h"

QString YearPageTitle(int year, bool fiscal, int startMonth)
{
    QString era;
    if (fiscal) {
        // The era year of the 年度's first day, as the state names it: 2019年度 is 平成31年度.
        const QString first = WrittenDate::EraDateText(SerialFromYmd(year, startMonth, 1)); // "令和9年4月1日"
        // 令和9年4月1日 has its first 年 at index 3, giving 令和9 and then 令和9年度; without a 年 the title
        // gets no parenthesis.
        if (const qsizetype yearEnd = first.indexOf(u'年'); yearEnd > 0)
            era = first.left(yearEnd) + QStringLiteral("年度");
    } else {
        era = WrittenDate::EraYearText(year);
    }
    const QString head = QString::number(year) + (fiscal ? QStringLiteral("年度") : QStringLiteral("年"));
    return head + QStringLiteral(" 年間カレンダー") + (era.isEmpty() ? QString() : u'（' + era + u'）');
}

bool BuildYearPageContent(TSession& session, const TYearPageRequest& request, TYearPageContent& content,
                          QString& problem)
{
    // A calendar year starts in month 1 whatever StartMonth says.
    const TYearSpan span{request.Year, request.Fiscal ? request.StartMonth : 1};
    if (!IsSpanInRange(span)) {
        problem = request.Fiscal && request.Year == LastYear
            ? QStringLiteral("%1年度は%2年を越えるため描けません。").arg(request.Year).arg(LastYear)
            : QStringLiteral("%1年から%2年までの年を指定して下さい。").arg(FirstYear).arg(LastYear);
        return false;
    }
    const TYearFigures figures = session.YearFigures(span, request.WorkMinutes);
    // Reached only for a span in range, so a refused request leaves content as it was.
    content = TYearPageContent();
    content.Title = YearPageTitle(request.Year, request.Fiscal, span.StartMonth);
    content.Workplace = request.Workplace;
    content.FirstDate = figures.First;
    content.LastDate = figures.Last;

    content.Months = BuildYearMonths(session, figures);
    content.Figures = YearFigureTexts(figures);
    return true;
}
