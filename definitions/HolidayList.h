#pragma once

#include "DaySerial.h"

#include <QString>
#include <QStringList>

#include <vector>

// One day of the published list of national holidays.
struct THolidayListDay {
    TDate Date{};
    QString Name;       // never empty ("休日" for a line without a name)
    int LineNumber = 0; // 1-based line of the list file
    bool operator==(const THolidayListDay&) const = default;
};

// A line of the list that was skipped, with the message that says why.
struct THolidayListProblem {
    int LineNumber = 0; // 1-based
    QString Text;       // the whole message, line number and quoted line included
    QString Reason;     // the message without the line number: the quoted line and why
    bool operator==(const THolidayListProblem&) const = default;
};

// The list of national holidays, substitute days and in-between days that the
// Cabinet Office publishes every February as a CSV file (usually CP932 with
// CR LF line ends). Its first line is the header
//   国民の祝日・休日月日,国民の祝日・休日名称
// and every other line one day: "yyyy/m/d,name", for example
//   2027/1/11,成人の日
// Substitute and in-between days are named "休日".
//
// Reading is lenient where editors and spreadsheets change the file: blank
// lines are passed over; blanks around a line and its two fields are dropped;
// a field may stand in double quotes; the month and day may have a leading
// zero; empty fields after the name (a spreadsheet's trailing commas) are
// allowed; a row of empty fields (",", ",,", a spreadsheet's empty row) is
// passed over as a blank line is; a day without a name ("2021/6/1,") is read
// as the list's own word for a day off, "休日". A name is cleaned as the
// names of rule lines are (CleanedName): what the list names a day reads back
// as the same name from Holiday.TXT. The header is recognised as the first
// line that is not blank and may be missing. Every other line is a problem:
// it is skipped, and the message names its line number and quotes it.
class THolidayList {
public:
    // "国民の祝日・休日月日,国民の祝日・休日名称"
    static const QString& Header();

    // Reads the file in any encoding the program reads (ReadTextFile: a
    // byte-order mark, else UTF-8, else CP932). Throws TFileError naming the
    // path and the reason when it cannot be read.
    static THolidayList Read(const QString& path);

    // The list from the lines of a file (line i has line number i + 1).
    static THolidayList FromLines(const QStringList& lines);

    // The days in date order, each date once.
    const std::vector<THolidayListDay>& Days() const { return m_days; }
    // The skipped lines in the order of the file.
    const std::vector<THolidayListProblem>& Problems() const { return m_problems; }

    bool IsEmpty() const { return m_days.empty(); }
    // The years of the first and the last day; the list must not be empty.
    int FirstYear() const;
    int LastYear() const;

private:
    std::vector<THolidayListDay> m_days;
    std::vector<THolidayListProblem> m_problems;
};
