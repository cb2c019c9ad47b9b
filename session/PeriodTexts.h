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

// The texts of a period's answer, as the window's three result labels and
// quorvane-count count show them.
struct TPeriodTexts {
    TLabelText Message; // "今日から次の誕生日まで 1,234日", hint: years and months
    TLabelText Workday; // "平日： 1,000日", hint: share in percent
    TLabelText Holiday; // "休日： 234日"
    QString Period;     // "3年4ヶ月"; empty for a period under a month
};

// The captions and hints of the three result labels for a period, with the
// phrases that name its two ends ("…から", "…まで"; empty for a date picked by
// hand) and the locale's thousands separator. Numbers are ASCII digits in
// groups of three in every locale.
TPeriodTexts MakePeriodTexts(const TPeriodSummary& summary, const QString& fromPhrase, const QString& toPhrase,
                             const QLocale& locale);
