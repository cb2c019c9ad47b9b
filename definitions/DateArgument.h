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

// The one reading of a date argument. A written date wins over a name of the
// same spelling. A name that Day.TXT lacks gives
// "\"<text>\": 日付が定義されていません。追加して下さい。", one whose expression
// failed "日付の定義 \"<line>\" に誤りがあります。"; a day outside the supported
// range gives WrittenDate::OutOfRangeMessage.
TDateArgument ResolveDateArgument(const QString& text, const TNamedDatesSource& namedDates);
