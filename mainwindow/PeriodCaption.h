#pragma once

#include <QString>

class QFontMetrics;

// The period line as it fits its label: "会社の創立…から祖父母の…まで 1,234日".
// The count and the words around the names always show; when the whole line
// is wider than the label, the names are shortened with an ellipsis inside
// them, the longer one first, so that neither gives up more than it must.
struct TPeriodCaption {
    QString Shown;    // the text for the label
    bool IsShortened; // whether Shown differs from the whole line
};

// caption: the whole line, fromPhrase + toPhrase + the count's text (the
// phrases end with "から" and "まで", or are empty for a date picked by hand);
// width: the label's width in pixels, measured with metrics.
TPeriodCaption FitPeriodCaption(const QString& caption, const QString& fromPhrase, const QString& toPhrase,
                                const QFontMetrics& metrics, int width);
