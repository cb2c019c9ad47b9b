#pragma once

#include "DaySerial.h"

#include <array>
#include <cassert>

// A value per year of the supported range, indexed by the year itself
// (FirstYear .. LastYear).
template <typename T>
class TYearArray {
public:
    T& operator[](int year)
    {
        assert(year >= FirstYear && year <= LastYear);
        return m_values[static_cast<std::size_t>(year - FirstYear)];
    }
    const T& operator[](int year) const
    {
        assert(year >= FirstYear && year <= LastYear);
        return m_values[static_cast<std::size_t>(year - FirstYear)];
    }
    void Fill(const T& value) { m_values.fill(value); }

private:
    std::array<T, YearCount> m_values{};
};
