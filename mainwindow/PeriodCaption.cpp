#include "PeriodCaption.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace {

// A phrase as its name or date and its closing word ("から", "まで").
struct TPhrase {
    QString Name;
    QString Word;
    bool IsDate = false; // a date is never shortened with an ellipsis
};

TPhrase Split(const QString& phrase, bool isDate)
{
    constexpr qsizetype wordLength = 2; // "から", "まで"
    if (phrase.size() <= wordLength)
        return {QString(), phrase, isDate};
    return {phrase.left(phrase.size() - wordLength), phrase.right(wordLength), isDate};
}

// The end as shown: a date in its short writing, a name as it is.
TPhrase Shown(const TPeriodEnd& end)
{
    return end.ShortPhrase.isEmpty() ? Split(end.Phrase, false) : Split(end.ShortPhrase, true);
}

int Advance(const QFontMetrics& metrics, const QString& text)
{
    return metrics.horizontalAdvance(text);
}

// from + to + tail in width, the names shortened with an ellipsis inside
// them as far as they must, the longer one first; dates keep every character.
QString ElideNames(const TPhrase& from, const TPhrase& to, const QString& tail, const QFontMetrics& metrics, int width)
{
    int room = std::max(0, width - Advance(metrics, from.Word + to.Word + tail));
    const int fromWidth = Advance(metrics, from.Name);
    const int toWidth = Advance(metrics, to.Name);
    int fromRoom = 0;
    int toRoom = 0;
    if (from.IsDate) {
        fromRoom = fromWidth;
        toRoom = room - fromWidth;
    } else if (to.IsDate) {
        toRoom = toWidth;
        fromRoom = room - toWidth;
    } else {
        fromRoom = room / 2;
        toRoom = room - fromRoom;
        if (fromWidth < fromRoom) {
            fromRoom = fromWidth;
            toRoom = room - fromWidth;
        } else if (toWidth < toRoom) {
            toRoom = toWidth;
            fromRoom = room - toWidth;
        }
    }
    const auto shorten = [&](const TPhrase& phrase, int pixels) {
        if (phrase.IsDate || phrase.Name.isEmpty() || Advance(metrics, phrase.Name) <= pixels)
            return phrase.Name;
        // The ellipsis is kept even when nothing of the name fits beside it:
        // the line then still says that a name stands there.
        const QString shortened = metrics.elidedText(phrase.Name, Qt::ElideRight, std::max(0, pixels));
        return shortened.isEmpty() ? QStringLiteral("…") : shortened;
    };
    return shorten(from, fromRoom) + from.Word + shorten(to, toRoom) + to.Word + tail;
}

} // namespace

TPeriodCaption FitPeriodCaption(const QString& caption, const TPeriodEnd& from, const TPeriodEnd& to, const QFont& font,
                                int width, int smallestPixels)
{
    const int pixels = font.pixelSize();
    const QFontMetrics full(font);
    if (Advance(full, caption) <= width || !caption.startsWith(from.Phrase + to.Phrase))
        return {caption, false, pixels};
    const QString tail = caption.mid(from.Phrase.size() + to.Phrase.size()); // " 1,234日"
    const TPhrase shownFrom = Shown(from);
    const TPhrase shownTo = Shown(to);
    const QString oneLine = shownFrom.Name + shownFrom.Word + shownTo.Name + shownTo.Word + tail;
    // Dates written shorter, then a smaller font.
    QFont smaller = font;
    for (int size = pixels; size >= smallestPixels; --size) {
        smaller.setPixelSize(size);
        if (Advance(QFontMetrics(smaller), oneLine) <= width)
            return {oneLine, oneLine != caption, size};
    }
    // Two lines in the smallest font: the first end, then the other and the count.
    smaller.setPixelSize(std::min(pixels, smallestPixels));
    const QFontMetrics small(smaller);
    const TPhrase none;
    if (!from.Phrase.isEmpty()) {
        const QString first = ElideNames(shownFrom, none, QString(), small, width);
        const QString second = ElideNames(none, shownTo, tail, small, width);
        if (Advance(small, first) <= width && Advance(small, second) <= width)
            return {first + u'\n' + second, true, smaller.pixelSize()};
    }
    // No room for two lines of dates (a very narrow label): the names give way.
    const QString shown = ElideNames(shownFrom, shownTo, tail, full, width);
    return {shown, shown != caption, pixels};
}
