#pragma once

// One day of the day table. Flags are only ever set, never cleared one by one;
// ResetDayTable clears them all. A day may carry IsWorkday and IsHoliday at
// once: the rest-day test lets IsWorkday win.
struct TDayCell {
    bool IsWorkday = false;  // forced working day
    bool IsHoliday = false;  // rest day by rule (weekly rest days are not stored here)
    bool IsNational = false; // national holiday; feeds the substitute and September rules
};
