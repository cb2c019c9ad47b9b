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
// each year keeps its number of rest days. A year's bits are valid only while
// no mark has changed a cell of that year since they were built; the owner
// calls InvalidateYear on every change. Memory: about 64 KB of bits.
class TRestDayTotals {
public:
    TRestDayTotals();

    void InvalidateAll();
    void InvalidateYear(int year)
    {
        if (!IsYearValid(year))
            return;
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
    bool AreYearsValid(int firstYear, int lastYear) const;

    // Stores the classification of every day of the year: rest[i] is 1 when
    // day i of the year (0 = 1 January) is a rest day, else 0.
    void StoreYear(int year, const std::uint8_t* rest);

    // Number of rest days among the day indices [firstIndex, lastIndex]; every
    // year the span touches must be valid.
    int Count(int firstIndex, int lastIndex);

    // Day index of 1 January of the year; year may be LastYear + 1 (one past the table).
    static int YearStartIndex(int year);
    // The year of a day index of the table.
    static int YearOfIndex(int index);

private:
    int CountBits(int firstIndex, int endIndex) const; // [firstIndex, endIndex)

    struct TFree {
        void operator()(void* p) const { std::free(p); }
    };
    // One bit per day of the table, zero-filled memory from the system: only
    // the words of years stored are ever written.
    std::unique_ptr<std::uint64_t[], TFree> m_bits;
    std::array<std::uint64_t, (YearCount + 63) / 64> m_validYears{}; // one bit per year
    TYearArray<int> m_yearTotal;
    std::vector<int> m_yearPrefix; // rest days of the years before each year, 1,400 values
    bool m_prefixStale = true;
    int m_validCount = 0; // set bits of m_validYears, kept so that marks test it cheaply
};
