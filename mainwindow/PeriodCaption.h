#pragma once

#include <QString>

class QFont;

// The period line as it fits its label. A date in it is never cut, and
// neither is the count: when the whole line ("令和8年12月16日から令和9年3月31日まで 105日")
// is wider than the label, its dates are written shorter (R8/12/16), then
// the font gets smaller, then the line breaks after the first end; only the
// names of named dates ("会社の創立…から") give up characters, the longer one
// first, and only when nothing else made the line fit.

// One end of the period as the line names it.
struct TPeriodEnd {
    QString Phrase;      // "令和8年12月16日から", "誕生日から", or empty (a date picked by hand, not named)
    QString ShortPhrase; // a date's shorter writing ("R8/12/16から"); empty for a named date's name
};

struct TPeriodCaption {
    QString Shown;     // the text for the label; a second line after "\n"
    bool IsShortened;  // whether Shown differs from the whole line
    int PixelSize;     // the font's pixel size to show it in
};

// caption: the whole line, from.Phrase + to.Phrase + the count's text;
// font: the label's font (a pixel size); width: the label's width in pixels;
// smallestPixels: the smallest pixel size the font may take.
TPeriodCaption FitPeriodCaption(const QString& caption, const TPeriodEnd& from, const TPeriodEnd& to, const QFont& font,
                                int width, int smallestPixels);
