#pragma once

#include "HolidayFileAppender.h"
#include "HolidayListComparison.h"

#include <QString>

// The texts of the check against the published holiday list, the same for
// the command-line tool and the window.
class THolidayListTexts {
public:
    // "yyyy/m/d"
    static QString DateText(TDate date);

    // What differs, in a few words: "規則にない", "一覧にない", "名前が違う".
    static QString KindCaption(THolidayDifferenceKind kind);

    // The rule side of a difference: the rule line, else the name of the
    // built-in rule that makes the day with "（自動）", else empty.
    static QString RuleText(const THolidayDifference& difference);

    // One difference as a sentence, beginning with its date:
    //   2020/7/23 "海の日" は一覧にありますが、規則では休日になりません。
    //   2020/7/20 "2003-2019/7/3Mon # 海の日" の休日は一覧にありません。
    //   2019/5/1 "休日（祝日扱い）" と規則 "2019/5/1 # 天皇の即位の日" の名前が違います。
    static QString DifferenceLine(const THolidayDifference& difference);

    // The closing line: that list and rules agree, or how many differences of
    // each kind there are, with the years compared.
    static QString Summary(const THolidayListComparison& comparison);

    // The summary of the comparison made again after adding days:
    // "追加後の照合: " + Summary.
    static QString AfterAdding(const THolidayListComparison& comparison);

    // The lines of the list that were skipped, for one message: a lead line,
    // then the messages of the first ten, then how many more there are.
    static QString SkippedLines(const std::vector<THolidayListProblem>& problems);

    // The list has no day at all.
    static QString NoDays(const QString& listPath);

    // After adding days to Holiday.TXT: the backup, then how many days.
    static QString Added(const QString& holidayPath, const THolidayFileAddition& addition);
    // Holiday.TXT is the one shipped with the program, which is never
    // written; the front end adds how to name another file.
    static QString ShippedFileNotWritten(const QString& holidayPath);
    // Nothing to add.
    static QString NothingToAdd();
    // Days the rules make and the list lacks stay: Holiday.TXT cannot take a
    // day away. count > 0.
    static QString CannotRemove(int count);

    // The file dialog that picks the list: its title and its two filters.
    static QString FileDialogTitle();
    static QString CsvFilterCaption();
    static QString AllFilesFilterCaption();
};
