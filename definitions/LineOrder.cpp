#include "LineOrder.h"

#include "UserLocale.h"

#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

TLineOrder::TLineOrder(const QCollator& collator)
    : m_collator(collator)
{
    // Decided once, so later changes to the collator's settings are not noticed here.
    const QLocale::Language language = collator.locale().language();
    m_isAsciiKnown = (language == QLocale::Japanese || language == QLocale::English) &&
                     collator.caseSensitivity() == Qt::CaseInsensitive && !collator.numericMode() &&
                     !collator.ignorePunctuation();
}

int TLineOrder::Compare(QStringView a, QStringView b) const
{
    if (m_isAsciiKnown) {
        // A character of 0-9, A-Z or a-z folded to lower case, or -1 for any other.
        const auto Folded = [](QChar c) -> int {
            const char16_t u = c.unicode();
            if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z'))
                return u;
            if (u >= u'A' && u <= u'Z')
                return u + (u'a' - u'A');
            return -1;
        };
        // The first difference decides, yet scanning goes on: one other character anywhere sends
        // the pair to the collator.
        int order = 0;
        bool isAscii = true;
        const qsizetype common = std::min(a.size(), b.size());
        for (qsizetype i = 0; isAscii && i < common; ++i) {
            const int x = Folded(a[i]);
            const int y = Folded(b[i]);
            isAscii = x >= 0 && y >= 0;
            if (order == 0)
                order = x - y;
        }
        for (qsizetype i = common; isAscii && i < a.size(); ++i)
            isAscii = Folded(a[i]) >= 0;
        for (qsizetype i = common; isAscii && i < b.size(); ++i)
            isAscii = Folded(b[i]) >= 0;
        // "Sun" against "sunday" has order 0, then 3 - 6 = -3.
        if (isAscii) // a line that begins the other sorts first
            return order != 0 ? order : static_cast<int>(a.size() - b.size());
    }
    return m_collator.compare(a, b);
}

QCollator DefinitionCollator()
{
    QCollator collator(UserLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

void SortLines(QStringList& lines, const QCollator& collator)
{
    const TLineOrder lineOrder(collator);
    // Sorted through an order of indices, comparing the lines themselves:
    // for lines of a few dozen characters the collator's comparison is
    // faster than building a sort key per line, and it needs no memory.
    std::vector<std::uint32_t> order(static_cast<std::size_t>(lines.size()));
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lineOrder.Compare(lines.at(a), lines.at(b)) < 0;
    });
    // The order is applied in place, one cycle of the permutation at a time.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        QString line = std::move(lines[static_cast<qsizetype>(start)]);
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                lines[static_cast<qsizetype>(to)] = std::move(line);
                break;
            }
            lines[static_cast<qsizetype>(to)] = std::move(lines[static_cast<qsizetype>(from)]);
            to = from;
        }
    }
}
