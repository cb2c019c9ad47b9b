/*
 * Puts a day into words in two steps: the date with its weekday first, then the kind of day and,
 * where it adds something, the name.
 */
#include "DayDescription.h"

#include "RestDayKindText.h"

QString DayWithWeekday(TDate date)
{
    static const char16_t* const kWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    const TYmd ymd = YmdFromSerial(date);
    // WeekdayNumber counts from 1 at Sunday, the table from 0: Monday is 2 and reads index 1.
    return QStringLiteral("%1年%2月%3日（%4）")
        .arg(ymd.Year)
        .arg(ymd.Month)
        .arg(ymd.Day)
        .arg(QString::fromUtf16(kWeekdays[WeekdayNumber(WeekdayOf(date)) - 1]));
}

QString DayDescription(TDate date, const TNamedRestDay* day)
{
    QString text = DayWithWeekday(date) + u' ';
    if (!day)
        return text + QStringLiteral("平日");
    const QString kind = RestDayKindText(day->Kind);
    text += kind;
    // 振替休日, 国民の休日, 出勤日 and an unnamed 休日 are named by their kind.
    if (!day->Name.isEmpty() && day->Name != kind && day->Kind != TRestDayKind::Weekly)
        text += u' ' + day->Name;
    return text;
}
