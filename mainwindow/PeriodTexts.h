#pragma once

#include "PeriodSummary.h"

#include <QLocale>
#include <QString>

// One label of the period display: its caption and its hint. A hint marked
// Always is shown whatever the window's hint switch says.
struct TLabelText {
    QString Caption;
    QString Hint;
    bool HintAlways = false;
    bool operator==(const TLabelText&) const = default;
};

struct TPeriodTexts {
    TLabelText Message; // "今日から次の誕生日まで 1,234日", hint: years and months
    TLabelText Workday; // "平日： 1,000日", hint: share in percent
    TLabelText Holiday; // "休日： 234日"
};

// The captions and hints of the three result labels for a period, with the
// phrases that name its two ends ("…から", "…まで"; empty for a date picked by
// hand) and the locale's thousands separator.
TPeriodTexts MakePeriodTexts(const TPeriodSummary& summary, const QString& fromPhrase, const QString& toPhrase,
                             const QLocale& locale);
