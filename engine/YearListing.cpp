/*
 * Builds the text of one year day by day, taking three of the marks from the flags in the day's
 * cell and the other two from the rest-day queries.
 */
#include "YearListing.h"

#include "RestDayQueries.h"
#include "YearComputation.h"

namespace {

constexpr std::string_view Blank = "\u3000";
constexpr std::string_view WeekdayChars[] = {"日", "月", "火", "水", "木", "金", "土"};

} // namespace

std::vector<std::string> YearListingLines(TCalendarModel& model, int year, std::string_view dateSeparator)
{
    // The loop reads the cells directly, so the year's rules must be laid into the table before it
    // starts.
    if (!model.YearComputed[year])
        ComputeYear(model, year);
    std::vector<std::string> lines = {
        "○：休日　○がない日は休みではありません。",
        "祝：祝日　休：休日指定、又は祝日　日～土：休む曜日指定　出：出勤日指定",
        "",
    };
    for (TDate d = SerialFromYmd(year, 1, 1); d <= SerialFromYmd(year, 12, 31); ++d) {
        const TYmd ymd = YmdFromSerial(d);
        const TDayCell& cell = model.CellOf(d);
        std::string line = std::to_string(ymd.Month);
        line += dateSeparator;
        line += std::to_string(ymd.Day);
        line += '\t';
        line += IsRestDay(model, d) ? "○" : Blank;
        line += cell.IsNational ? "祝" : Blank;
        line += cell.IsHoliday ? "休" : Blank;
        // Weekday number 1 is Sunday, found at index 0.
        line += IsWeeklyRestDay(model, d) ? WeekdayChars[WeekdayNumber(WeekdayOf(d)) - 1] : Blank;
        line += cell.IsWorkday ? "出" : Blank;
        lines.push_back(std::move(line));
    }
    return lines;
}
