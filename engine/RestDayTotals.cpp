#include "RestDayTotals.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr int DayCount = LastDate - FirstDate + 1; // 510,974

// Day index of 1 January of every year FirstYear .. LastYear + 1.
struct TYearStarts {
    std::array<int, YearCount + 1> Index{};
    TYearStarts()
    {
        for (int y = FirstYear; y <= LastYear + 1; ++y)
            Index[static_cast<std::size_t>(y - FirstYear)] = SerialFromYmd(y, 1, 1) - FirstDate;
    }
};

const TYearStarts g_yearStarts;

const TYearStarts& YearStarts()
{
    return g_yearStarts;
}

} // namespace

TRestDayTotals::TRestDayTotals()
    : m_bits(static_cast<std::uint64_t*>(std::calloc(static_cast<std::size_t>(WordCount), sizeof(std::uint64_t))))
    , m_sums(static_cast<int*>(std::calloc(static_cast<std::size_t>(WordCount) + 1, sizeof(int))))
{
    if (!m_bits || !m_sums)
        throw std::bad_alloc();
    InvalidateAll();
}

void TRestDayTotals::InvalidateAll()
{
    ++m_generation;
    m_validYears.fill(0);
    m_validCount = 0;
}

void TRestDayTotals::StoreYear(int year, const std::uint8_t* rest)
{
    const int first = YearStartIndex(year);
    const int end = YearStartIndex(year + 1);
    ++m_generation;
    m_sumsBuilt = std::min(m_sumsBuilt, first >> 6);
    // A word at a time: the bits of the year are gathered in a register and
    // written over the word's bits of this year only.
    for (int i = first; i < end;) {
        const int word = i >> 6;
        const int wordEnd = std::min(end, (word + 1) << 6);
        const int lowBit = i & 63;
        const int highBit = (wordEnd - 1) & 63;
        std::uint64_t gathered = 0;
        // Eight 0/1 bytes at a time: the multiply moves byte k's low bit to bit
        // 56 + k, so the top byte holds the eight bits in order.
        for (; i + 8 <= wordEnd; i += 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, rest + (i - first), 8);
            gathered |= ((bytes * 0x0102040810204080ULL) >> 56) << (i & 63);
        }
        for (; i < wordEnd; ++i)
            gathered |= std::uint64_t{rest[i - first]} << (i & 63);
        const std::uint64_t mask = (~std::uint64_t{0} << lowBit) & (~std::uint64_t{0} >> (63 - highBit));
        auto& bits = m_bits[word];
        bits = (bits & ~mask) | gathered;
    }
    if (!IsYearValid(year))
        ++m_validCount;
    const auto yearBit = static_cast<std::size_t>(year - FirstYear);
    m_validYears[yearBit >> 6] |= std::uint64_t{1} << (yearBit & 63);
}

int TRestDayTotals::YearStartIndex(int year)
{
    return YearStarts().Index[static_cast<std::size_t>(year - FirstYear)];
}

int TRestDayTotals::YearOfIndex(int index)
{
    // 146,097 days make 400 Gregorian years; the estimate is off by at most one.
    int year = FirstYear + static_cast<int>(static_cast<long long>(index) * 400 / 146097);
    if (year > LastYear)
        year = LastYear;
    while (year < LastYear && YearStartIndex(year + 1) <= index)
        ++year;
    while (year > FirstYear && YearStartIndex(year) > index)
        --year;
    return year;
}

// The baseline x86-64 has no population-count instruction, so std::popcount
// becomes a library call there; a second copy for processors that have the
// instruction (chosen once at load time) counts several times faster. Not
// under ThreadSanitizer: the choice runs before its runtime is up and crashes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define QUORVANE_POPCNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVANE_POPCNT_CLONES
#endif

QUORVANE_POPCNT_CLONES int TRestDayTotals::CountBits(int firstIndex, int endIndex) const
{
    if (firstIndex >= endIndex)
        return 0;
    const int lastIndex = endIndex - 1;
    const int firstWord = firstIndex >> 6;
    const int lastWord = lastIndex >> 6;
    const std::uint64_t headMask = ~std::uint64_t{0} << (firstIndex & 63);
    const std::uint64_t tailMask = ~std::uint64_t{0} >> (63 - (lastIndex & 63));
    if (firstWord == lastWord)
        return std::popcount(m_bits[firstWord] & headMask & tailMask);
    int count = std::popcount(m_bits[firstWord] & headMask);
    for (int w = firstWord + 1; w < lastWord; ++w)
        count += std::popcount(m_bits[w]);
    count += std::popcount(m_bits[lastWord] & tailMask);
    return count;
}

// Inlined into each of the counting copies below, so that each keeps its
// own population count.
[[gnu::always_inline]] inline void TRestDayTotals::BuildSumsTo(int lastWord)
{
    for (; m_sumsBuilt < lastWord; ++m_sumsBuilt)
        m_sums[m_sumsBuilt + 1] = m_sums[m_sumsBuilt] + std::popcount(m_bits[m_sumsBuilt]);
}

[[gnu::always_inline]] inline int TRestDayTotals::SetBitsBefore(int index) const
{
    const std::uint64_t below = (std::uint64_t{1} << (index & 63)) - 1;
    return m_sums[index >> 6] + std::popcount(m_bits[index >> 6] & below);
}

QUORVANE_POPCNT_CLONES int TRestDayTotals::CountBySums(int firstIndex, int endIndex)
{
    BuildSumsTo(endIndex >> 6); // <= WordCount - 1: the table's last bit is not a word's last
    return SetBitsBefore(endIndex) - SetBitsBefore(firstIndex);
}

QUORVANE_POPCNT_CLONES void TRestDayTotals::BuildSums()
{
    BuildSumsTo(WordCount);
}

QUORVANE_POPCNT_CLONES int TRestDayTotals::CountBuilt(int firstIndex, int lastIndex) const
{
    if (firstIndex > lastIndex)
        return 0;
    return SetBitsBefore(lastIndex + 1) - SetBitsBefore(firstIndex);
}

QUORVANE_POPCNT_CLONES int TRestDayTotals::WorkingDaysBefore(int index) const
{
    return index - SetBitsBefore(index);
}

QUORVANE_POPCNT_CLONES int TRestDayTotals::IndexOfWorkingDay(long long rank) const
{
    if (rank < 1 || rank > WorkingDaysBefore(DayCount))
        return -1;
    // The last word w whose working days before it, 64 w - m_sums[w], fall
    // short of rank: the rank-th lies in w. The last word's two bits past the
    // table count as working days, but rank stops before them.
    int lo = 0;            // 64 lo - m_sums[lo] < rank always (0 at lo = 0)
    int hi = WordCount;    // 64 hi - m_sums[hi] >= rank
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (64LL * mid - m_sums[mid] < rank)
            lo = mid;
        else
            hi = mid;
    }
    std::uint64_t zeros = ~m_bits[lo];
    int r = static_cast<int>(rank - (64LL * lo - m_sums[lo])); // [1, 64]
    int position = 0;
    // Halves, then quarters, then bytes, then bit by bit in one byte.
    for (const int width : {32, 16, 8}) {
        const int low = std::popcount(zeros & ((std::uint64_t{1} << width) - 1));
        if (r > low) {
            r -= low;
            zeros >>= width;
            position += width;
        }
    }
    for (; r > 1; --r)
        zeros &= zeros - 1;
    return lo * 64 + position + std::countr_zero(zeros);
}

int TRestDayTotals::Count(int firstIndex, int lastIndex)
{
    if (firstIndex > lastIndex)
        return 0;
    // A short span is counted from its few words; a long one from the sums.
    if ((lastIndex >> 6) - (firstIndex >> 6) < 8)
        return CountBits(firstIndex, lastIndex + 1);
    return CountBySums(firstIndex, lastIndex + 1);
}
