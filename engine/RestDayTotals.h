#pragma once

#include "DaySerial.h"
#include "YearArray.h"

#include <cstdint>
#include <vector>

// Running totals of rest days that let a period be counted without walking its
// days: one bit per day of the table holds the day's final classification, and
// each year keeps its number of rest days. A year's bits are valid only while
// no mark has changed a cell of that year since they were built; the owner
// calls InvalidateYear on every change. Memory: about 64 KB of bits.
class TRestDayTotals {
public:
    TRestDayTotals();

    void InvalidateAll();
    void InvalidateYear(int year) { m_yearValid[year] = false; }
    bool IsYearValid(int year) const { return m_yearValid[year]; }

    // Stores the classification of every day of the year; isRest(index) gives
    // the final rest-day answer of one day index of that year.
    template <typename IsRest>
    void BuildYear(int year, IsRest isRest)
    {
        const int first = YearStartIndex(year);
        const int end = YearStartIndex(year + 1);
        int total = 0;
        for (int i = first; i < end; ++i) {
            const bool rest = isRest(i);
            SetBit(i, rest);
            total += rest ? 1 : 0;
        }
        m_yearTotal[year] = total;
        m_yearValid[year] = true;
        m_prefixStale = true;
    }

    // Number of rest days among the day indices [firstIndex, lastIndex]; every
    // year the span touches must be valid.
    int Count(int firstIndex, int lastIndex);

    // Day index of 1 January of the year; year may be LastYear + 1 (one past the table).
    static int YearStartIndex(int year);

private:
    void SetBit(int index, bool value)
    {
        const std::uint64_t mask = std::uint64_t{1} << (index & 63);
        auto& word = m_bits[static_cast<std::size_t>(index >> 6)];
        word = value ? (word | mask) : (word & ~mask);
    }
    int CountBits(int firstIndex, int endIndex) const; // [firstIndex, endIndex)
    int YearIndexOf(int index) const;

    std::vector<std::uint64_t> m_bits;
    TYearArray<bool> m_yearValid;
    TYearArray<int> m_yearTotal;
    std::vector<int> m_yearPrefix; // rest days of the years before each year, 1,400 values
    bool m_prefixStale = true;
};
