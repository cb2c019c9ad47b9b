#pragma once

#include "DaySerial.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class TNamedDates;

// A date as the user writes it where a command or a batch line takes one: a
// written date (WrittenDate) or the name of a named date of Day.TXT.
struct TDateArgument {
    std::optional<TDate> Date; // the day, within FirstDate..LastDate
    QString Name;              // the named date's name as Day.TXT spells it; empty for a written date
    QString Reason;            // without a Date: why, for the user
};

// Gives the named dates when a text turns out to be a name, so that Day.TXT
// is read only when one is needed: null, with the reason, when they cannot be had.
using TNamedDatesSource = std::function<const TNamedDates*(QString& reason)>;

// The one reading of a date argument: blanks and tabs around the text are
// dropped (as around a batch field), then a written date, then one of the
// words "today", "yesterday" and "tomorrow" (any case: the ASCII spellings
// of the built-in named date 今日 and the days beside it, from today), then
// a name of Day.TXT, as given and else without the blanks around it. A
// written date or one of the words wins over a name of the same spelling. A
// name that Day.TXT lacks gives
// "\"<text>\": 日付が定義されていません。追加して下さい。" (or, when the text is
// written as a date would be, WrittenDate::NotADateMessage), one whose
// expression failed "日付の定義 \"<line>\" に誤りがあります。"; a day outside the
// supported range gives WrittenDate::OutOfRangeMessage.
TDateArgument ResolveDateArgument(const QString& text, TDate today, const TNamedDatesSource& namedDates);

// The offset from today of "today" (0), "yesterday" (-1) or "tomorrow" (+1),
// in any case; nullopt for any other text.
std::optional<int> DayWordOffset(QStringView text);
