#pragma once

#include "HolidayList.h"

#include <QDate>
#include <QString>

#include <vector>

// What adding days to Holiday.TXT did.
struct THolidayFileAddition {
    QString BackupPath; // the numbered backup made first; empty when nothing was added
    int AddedCount = 0; // lines added, one per day
};

// Adds days of the published holiday list to Holiday.TXT, one rule line per
// day at the end of the file, under a comment line that says when and from
// which list. Holiday.TXT can only add days: a day the rules make and the
// list lacks cannot be taken away here.
class THolidayFileAppender {
public:
    // The rule line that makes day a holiday, its name as trailing comment,
    // the comment aligned as in the standard file:
    //   "2027/3/22          # 春分の日"
    // A day the list names "休日" (a substitute or in-between day) is not a
    // national holiday: it is written as a range of one day, which rests
    // without counting as a national holiday, so that it never moves a
    // substitute day or makes a day between two holidays:
    //   "2019/4/30-4/30     # 休日"
    static QString RuleLine(const THolidayListDay& day);

    // "# yyyy/m/d 祝日一覧 "listPath" から追加", listPath as EscapedText
    // leaves it: a path with a line break can never start a rule line.
    static QString CommentLine(QDate today, const QString& listPath);

    // text with every character that may not stand raw in a rule file's line
    // written as an escape: control characters (line breaks among them) as
    // "\xHH", line and paragraph separators and bidirectional controls as
    // "\uHHHH", and the backslash itself as "\\", so that the escapes are
    // unambiguous. Other text stays as it is.
    static QString EscapedText(const QString& text);

    // Backs holidayPath up under the first free numbered name
    // (TNumberedBackup), then rewrites it atomically in the encoding it was
    // read in (CP932 gives way to UTF-8 with a byte-order mark for a name it
    // cannot hold), every line ended by CR LF: its lines (each with the bytes
    // it had, EncodeTextLinesKeeping), a blank line when
    // the last one is not blank, the comment line and one rule line per day in
    // the order given. Nothing is written for no days. Throws TFileError
    // (path and reason) when the file cannot be read, backed up or written;
    // Holiday.TXT is then as it was.
    static THolidayFileAddition Append(const QString& holidayPath, const std::vector<THolidayListDay>& days,
                                       const QString& listPath, QDate today);
};
