#pragma once

#include "Clock.h"

// A clock that always shows the same day.
class TFixedClock : public TClock {
public:
    explicit TFixedClock(QDate today)
        : Day(today)
    {
    }
    QDate Today() const override { return Day; }
    QDate Day;
};
