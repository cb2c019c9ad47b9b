#include "RestDayTotals.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int DayCount = LastDate - FirstDate + 1; // 510,974

struct TYearStarts {
    std::array<int, YearCount + 1> Index{};
    TYearStarts()
    {
        for (int y = FirstYear; y <= LastYear + 1; ++y)
            Index[static_cast<std::size_t>(y - FirstYear)] = SerialFromYmd(y, 1, 1) - FirstDate;
    }
};

const TYearStarts& YearStarts()
{
    static const TYearStarts starts;
    return starts;
}

} // namespace

TRestDayTotals::TRestDayTotals()
    : m_bits(static_cast<std::size_t>((DayCount + 63) / 64), 0)
    , m_yearPrefix(YearCount + 1, 0)
{
    InvalidateAll();
}

void TRestDayTotals::InvalidateAll()
{
    m_yearValid.Fill(false);
    m_yearTotal.Fill(0);
    m_prefixStale = true;
}

int TRestDayTotals::YearStartIndex(int year)
{
    return YearStarts().Index[static_cast<std::size_t>(year - FirstYear)];
}

int TRestDayTotals::YearIndexOf(int index) const
{
    const auto& starts = YearStarts().Index;
    // The last start not greater than index.
    const auto it = std::upper_bound(starts.begin(), starts.end(), index);
    return FirstYear + static_cast<int>(it - starts.begin()) - 1;
}

int TRestDayTotals::CountBits(int firstIndex, int endIndex) const
{
    if (firstIndex >= endIndex)
        return 0;
    const int lastIndex = endIndex - 1;
    const int firstWord = firstIndex >> 6;
    const int lastWord = lastIndex >> 6;
    const std::uint64_t headMask = ~std::uint64_t{0} << (firstIndex & 63);
    const std::uint64_t tailMask = ~std::uint64_t{0} >> (63 - (lastIndex & 63));
    if (firstWord == lastWord)
        return std::popcount(m_bits[static_cast<std::size_t>(firstWord)] & headMask & tailMask);
    int count = std::popcount(m_bits[static_cast<std::size_t>(firstWord)] & headMask);
    for (int w = firstWord + 1; w < lastWord; ++w)
        count += std::popcount(m_bits[static_cast<std::size_t>(w)]);
    count += std::popcount(m_bits[static_cast<std::size_t>(lastWord)] & tailMask);
    return count;
}

int TRestDayTotals::Count(int firstIndex, int lastIndex)
{
    if (firstIndex > lastIndex)
        return 0;
    const int firstYear = YearIndexOf(firstIndex);
    const int lastYear = YearIndexOf(lastIndex);
    if (firstYear == lastYear)
        return CountBits(firstIndex, lastIndex + 1);
    if (m_prefixStale) {
        // Totals of years whose bits are not valid are stale, but they only
        // enter differences over spans of valid years, where they cancel out.
        for (int y = FirstYear; y <= LastYear; ++y)
            m_yearPrefix[static_cast<std::size_t>(y - FirstYear + 1)] =
                m_yearPrefix[static_cast<std::size_t>(y - FirstYear)] + m_yearTotal[y];
        m_prefixStale = false;
    }
    // Whole years after the first one and before the last one, plus the two partial years.
    const int wholeYears = m_yearPrefix[static_cast<std::size_t>(lastYear - FirstYear)] -
                           m_yearPrefix[static_cast<std::size_t>(firstYear - FirstYear + 1)];
    return CountBits(firstIndex, YearStartIndex(firstYear + 1)) + wholeYears +
           CountBits(YearStartIndex(lastYear), lastIndex + 1);
}
