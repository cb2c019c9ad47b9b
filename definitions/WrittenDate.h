#pragma once

#include "DaySerial.h"

#include <QString>
#include <QStringView>

#include <cstddef>

// Dates and years as people write them, read and written in one place for
// the command-line tool and the window.
//
// Western forms (year of four digits, month and day of one or two digits):
//   2026/4/1  2026-04-01  2026-4-1  2026.4.1  20260401 (eight digits)
//   2026年4月1日
// Era forms (和暦), the era by name or by its letter in either case:
//   令和8年12月16日  令和元年5月1日  R8/12/16  R8.12.16  R8-12-16  r8/12/16
//   令和八年十二月十六日 (kanji numerals 一 to 九百九十九; 令和百年一月一日)
// Eras and the first day each names (the Gregorian calendar):
//   明治 M  1868, read from 1873/1/1 (明治6年) only: before it Japan kept
//           the lunisolar calendar, whose days do not map onto these
//   大正 T  1912/7/30    昭和 S  1926/12/25    平成 H  1989/1/8
//   令和 R  2019/5/1
// Full-width digits, letters and separators (２０２６／４／１) read as their
// ASCII counterparts; one blank (ASCII or U+3000) may follow the era. The
// separators of one date are all the same. Nothing else is trimmed: a text
// with blanks around it is no written date.
namespace WrittenDate {

enum class TStatus {
    Date,       // a day of the supported range 1601/1/1 .. 2999/12/31
    Refused,    // written as a date but not one (or out of range): Reason says why
    NotWritten, // none of the forms: the caller may take the text as a name
};

struct TDateResult {
    TStatus Status = TStatus::NotWritten;
    TDate Date{}; // when Status is Date
    QString Reason; // when Status is Refused: the message for the user
};

struct TYearResult {
    TStatus Status = TStatus::NotWritten;
    int Year = 0;   // in [1601, 2999] when Status is Date
    QString Reason; // when Status is not Date: the message for the user
};

// Reads one date. A written date always wins over a name of the same
// spelling: callers look up names only for NotWritten.
TDateResult Parse(QStringView text);

// Reads one year: a number as the commands have always taken it (2027 or
// 2027年, with
// blanks around or a sign as QString::toInt allows), the same in full-width
// digits, or an era year (R9, 令和9年, 令和9, 令和元年). Every failure has a
// Reason; NotWritten's is the year-range message.
TYearResult ParseYear(QStringView text);

struct TMonthResult {
    TStatus Status = TStatus::NotWritten;
    int Year = 0;   // in [1601, 2999] when Status is Date
    int Month = 0;  // 1..12 when Status is Date
    QString Reason; // when Status is Refused
};

// Reads one month: 2027-02, 2027-2, 2027/2, 2027.2, 2027年2月, 令和9年2月,
// R9/2 (full-width as Parse reads it). NotWritten for any other text.
TMonthResult ParseMonth(QStringView text);

// "令和8年12月16日"; the first year of an era is 元年 ("令和元年5月1日").
// Empty for a date before 1873/1/1, which keeps its Western form.
QString EraDateText(TDate date);
// The short era form that Parse reads back: "R8/12/16", "R1/5/1" (元年);
// "1872/12/31" before 1873/1/1.
QString EraShortDateText(TDate date);
// EraDateText as UTF-8 bytes written at p, which has room for
// MaxEraDateBytes (the text is at most 22 bytes; up to eight bytes past its
// end may be written as well); returns the end of the text, p itself
// (nothing written) before 1873/1/1. ymd is the date's year, month and day.
constexpr std::size_t MaxEraDateBytes = 32;
char* PutEraDate(char* p, TDate date, const TYmd& ymd);
// EraDateText, or western when the date lies before 1873/1/1.
QString EraDateTextOr(TDate date, const QString& western);

// The era years that share a Western year, joined by "・": "令和9年",
// "平成31年・令和元年" (2019). Empty before 1873.
QString EraYearText(int year);
// A year's heading with its era years: "2027年（令和9年）", "1872年" before 1873.
QString YearHeading(int year);

// True when the text is written as a date would be (digits and the
// separators of the forms, an era before them) without being one: "2026/4",
// "26/4/1". Such a text that is no name gets NotADateMessage, not the
// message of an unknown name.
bool LooksLikeDate(QStringView text);

// The messages that name a written text, used also where a named date is out of range.
QString NotADateMessage(const QString& text);   // "\"2026/2/30\" は日付ではありません。"
QString OutOfRangeMessage(const QString& text); // "... は 1601/1/1 から 2999/12/31 の範囲にありません。"
QString YearRangeMessage(const QString& text);  // "年は 1601 から 2999 で指定して下さい: 1600"

} // namespace WrittenDate
