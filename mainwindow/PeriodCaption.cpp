#include "PeriodCaption.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Splits a phrase into its name and its closing word ("から", "まで").
struct TPhrase {
    QString Name;
    QString Word;
};

TPhrase Split(const QString& phrase)
{
    constexpr qsizetype wordLength = 2; // "から", "まで"
    if (phrase.size() <= wordLength)
        return {QString(), phrase};
    return {phrase.left(phrase.size() - wordLength), phrase.right(wordLength)};
}

} // namespace

TPeriodCaption FitPeriodCaption(const QString& caption, const QString& fromPhrase, const QString& toPhrase,
                                const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(caption) <= width || !caption.startsWith(fromPhrase + toPhrase))
        return {caption, false};
    const TPhrase from = Split(fromPhrase);
    const TPhrase to = Split(toPhrase);
    const QString tail = caption.mid(fromPhrase.size() + toPhrase.size()); // " 1,234日"
    // What the names may take, after the words and the count.
    const int room = std::max(0, width - metrics.horizontalAdvance(from.Word + to.Word + tail));
    const int fromWidth = metrics.horizontalAdvance(from.Name);
    const int toWidth = metrics.horizontalAdvance(to.Name);
    int fromRoom = room / 2;
    int toRoom = room - fromRoom;
    if (fromWidth < fromRoom) {
        fromRoom = fromWidth;
        toRoom = room - fromWidth;
    } else if (toWidth < toRoom) {
        toRoom = toWidth;
        fromRoom = room - toWidth;
    }
    const auto shorten = [&](const QString& name, int pixels) {
        if (name.isEmpty() || metrics.horizontalAdvance(name) <= pixels)
            return name;
        // The ellipsis is kept even when nothing of the name fits beside it:
        // the line then still says that a name stands there.
        const QString shortened = metrics.elidedText(name, Qt::ElideRight, pixels);
        return shortened.isEmpty() ? QStringLiteral("…") : shortened;
    };
    const QString shown = shorten(from.Name, fromRoom) + from.Word + shorten(to.Name, toRoom) + to.Word + tail;
    return {shown, shown != caption};
}
