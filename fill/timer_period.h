// The system timer's 1 ms period, which a run holds while it writes: the
// pump's Sleep(1) then lasts about a millisecond rather than a tick of the
// default period (15.6 ms, which would hold a fill to about 64 MiB/s).
// While it holds the period the run also opts out of the timer-resolution
// power throttling of Windows 11, which would otherwise ignore the finer
// period while the window is covered or hidden; where the system has no
// such setting (older Windows, Wine) that step does nothing. Giving the
// period back restores the throttling setting that was in force before.
#pragma once

#include "platform/win32.h"

// What a run holds of the timer; zero when it holds nothing.
struct FinePeriod {
    bool held;
    bool throttlingChanged;  // the opt-out was made and is undone on release
    PROCESS_POWER_THROTTLING_STATE throttlingBefore;
};

// Each does nothing when the period is already held, or not held.
void HoldFinePeriod(FinePeriod& period);
void ReleaseFinePeriod(FinePeriod& period);
