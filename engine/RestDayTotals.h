#pragma once

#include "DaySerial.h"
#include "YearArray.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// Running totals of rest days that let a period be counted without walking its
// days: one bit per day of the table holds the day's final classification, and
// running sums of the bits, one per 64 days, make the count of a long period
// two lookups. A year's bits are valid only while
// no mark has changed a cell of that year since they were built; the owner
// calls InvalidateYear on every change. Memory: about 64 KB of bits and 32 KB of sums.
class TRestDayTotals {
public:
    TRestDayTotals();

    void InvalidateAll();
    void InvalidateYear(int year)
    {
        if (!IsYearValid(year))
            return;
        ++m_generation;
        --m_validCount;
        const auto bit = static_cast<std::size_t>(year - FirstYear);
        m_validYears[bit >> 6] &= ~(std::uint64_t{1} << (bit & 63));
    }
    bool IsYearValid(int year) const
    {
        const auto bit = static_cast<std::size_t>(year - FirstYear);
        return (m_validYears[bit >> 6] >> (bit & 63)) & 1;
    }
    bool IsAnyYearValid() const { return m_validCount > 0; }
    // True when every year of [firstYear, lastYear] is valid.
    bool AreYearsValid(int firstYear, int lastYear) const
    {
        const int first = firstYear - FirstYear; // [0, YearCount - 1]
        const int last = lastYear - FirstYear;   // [first, YearCount - 1]
        std::size_t word = static_cast<std::size_t>(first >> 6);
        const auto lastWord = static_cast<std::size_t>(last >> 6);
        std::uint64_t mask = ~std::uint64_t{0} << (first & 63);
        for (; word < lastWord; ++word, mask = ~std::uint64_t{0})
            if ((m_validYears[word] & mask) != mask)
                return false;
        mask &= ~std::uint64_t{0} >> (63 - (last & 63));
        return (m_validYears[word] & mask) == mask;
    }

    // Stores the classification of every day of the year: rest[i] is 1 when
    // day i of the year (0 = 1 January) is a rest day, else 0.
    void StoreYear(int year, const std::uint8_t* rest);

    // Number of rest days among the day indices [firstIndex, lastIndex]; every
    // year the span touches must be valid. Builds the running sums up to
    // lastIndex where they are not built yet.
    int Count(int firstIndex, int lastIndex);

    // The same count without building anything, so that several threads may
    // ask at once while none changes the totals: every year the span touches
    // must be valid and the sums built (AreSumsBuilt).
    int CountBuilt(int firstIndex, int lastIndex) const;
    // Builds the running sums over the whole table (about 8,000 words).
    void BuildSums();

    // Days that are no rest day by the bits among the day indices [0, index),
    // index in [0, DayCount]: the sums must be built. Over a span of valid
    // years the difference of two is the span's working days; the bits of other
    // years may be stale, but every such value agrees with the same bits.
    int WorkingDaysBefore(int index) const;
    // Day index of the rank-th day (rank >= 1) of the table that is no rest
    // day by the bits, the first such day of the table being rank 1; -1 when
    // the table holds fewer. The sums must be built. A binary search over the
    // sums (13 steps) and a select within one word.
    int IndexOfWorkingDay(long long rank) const;
    bool AreSumsBuilt() const { return m_sumsBuilt == WordCount; }
    // Changes whenever the bits of a valid year may have changed (a year
    // stored or made invalid): a count of valid years answers the same while
    // it stays.
    std::uint64_t Generation() const { return m_generation; }

    // Day index of 1 January of the year; year may be LastYear + 1 (one past the table).
    static int YearStartIndex(int year);
    // The year of a day index of the table.
    static int YearOfIndex(int index);

private:
    static constexpr int WordCount = (LastDate - FirstDate + 1 + 63) / 64; // 7,984 words of bits

    int CountBits(int firstIndex, int endIndex) const; // [firstIndex, endIndex)
    int CountBySums(int firstIndex, int endIndex);     // [firstIndex, endIndex)
    // Builds the running sums up to m_sums[lastWord].
    void BuildSumsTo(int lastWord);
    // Set bits before index: the sum of the words before its word and the
    // bits of its word below it; the sum of its word must be built.
    int SetBitsBefore(int index) const;

    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };
    // One bit per day of the table, zero-filled memory from the system: only
    // the words of years stored are ever written.
    std::unique_ptr<std::uint64_t[], TFree> m_bits;
    std::array<std::uint64_t, (YearCount + 63) / 64> m_validYears{}; // one bit per year
    // m_sums[w]: set bits of the words before word w. Entries 0 .. m_sumsBuilt
    // agree with the bits; storing a year lowers m_sumsBuilt to the year's first
    // word. Sums over stale years are as stale as their bits, which only ever
    // enter differences over spans of valid years, where they cancel out.
    std::unique_ptr<int[], TFree> m_sums;
    int m_sumsBuilt = 0;
    int m_validCount = 0; // set bits of m_validYears, kept so that marks test it cheaply
    std::uint64_t m_generation = 0;
};
