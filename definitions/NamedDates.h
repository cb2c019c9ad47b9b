#pragma once

#include "Clock.h"
#include "DaySerial.h"
#include "DiagnosticSink.h"

#include <QCollator>
#include <QStringList>

#include <optional>
#include <vector>

// The named dates of Day.TXT: lines "name,expression", entry 0 always
// "今日,Today" (today). Expressions:
//   1990/4/1   that date (years 1601-2999)
//   */1/1      month/day in the current year
//   *+1/1/1    month/day n years after the current year
//   @/4/1      the next occurrence of month/day: this year if not yet past, else next year
class TNamedDates {
public:
    // CurrentYear is the clock's year now and stays so for the whole run.
    TNamedDates(const TClock& clock, const QCollator& collator);

    static const QString& TodayLine(); // "今日,Today"

    // The list as read from the file; LoadNamedDates cleans, sorts and resolves it.
    QStringList NamedDateList;
    // One element per entry: a date, or no date (an expression that failed or an empty name).
    std::vector<std::optional<TDate>> ResolvedDates;

    int CurrentYear() const { return m_currentYear; }

    // Checks one expression and resolves it; every failure is reported with the
    // label quoted, and gives no date.
    std::optional<TDate> EvaluateDateSpec(const QString& expression, const QString& label,
                                          TDiagnosticSink& messages) const;

    // Cleans and sorts NamedDateList, puts "今日,Today" first, drops neighbouring
    // duplicate names (with a message) and rebuilds ResolvedDates.
    void LoadNamedDates(TDiagnosticSink& messages);

    // What a name stands for: its entry (Index, -1 for none) and the entry's
    // date, or without a date the reason for the user:
    // "日付が定義されていません。追加して下さい。" for an unknown name,
    // "日付の定義 \"<line>\" に誤りがあります。" for an entry whose expression failed.
    struct TLookup {
        int Index = -1;
        std::optional<TDate> Date;
        QString Reason;
    };
    TLookup Lookup(const QString& name) const;

    // The first entry whose name equals name without regard to letter case,
    // skipping lines without a comma; -1 when there is none.
    int IndexOfName(const QString& name) const { return IndexOfNameIn(NamedDateList, name); }
    // The same lookup in any list of entry lines.
    static int IndexOfNameIn(const QStringList& list, const QString& name);

    // Name and expression of an entry line: the text before and after the first
    // comma; both empty for a line without a comma.
    static QString NameOf(const QString& line);
    static QString ExpressionOf(const QString& line);

private:
    TDate Today() const;
    // Sorts the lines: todayLine first, the others by the collator, ascending.
    void SortNamedDateLines(QStringList& list, const QString& todayLine) const;

    const TClock& m_clock;
    QCollator m_collator;
    int m_currentYear;
};
