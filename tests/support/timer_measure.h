// Measuring the system timer from a test: a fine clock, sleeps in a row
// and how long they lasted, and a scope that holds the 1 ms period.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace timer_measure {

// The system timer's default period on Windows 10 2004 and later.
constexpr double kDefaultPeriodMs = 15.625;

// Milliseconds of the performance counter.
double NowMs();

double Median(std::vector<double> values);

// n Sleep(ms) calls in a row: how long each lasted, and the time from the
// first one's start to the last one's end. Only that span has a firm lower
// bound: a sleep that wakes late leaves the next one less of its tick.
struct SleepRun {
    std::vector<double> lasted;
    double span = 0;
};
SleepRun Sleeps(int n, DWORD ms);

// Holds timeBeginPeriod(1) for a scope.
struct HeldPeriod {
    HeldPeriod();
    ~HeldPeriod();
    HeldPeriod(const HeldPeriod&) = delete;
    HeldPeriod& operator=(const HeldPeriod&) = delete;
};

// Sleep(1) with the 1 ms period in force: about a millisecond each.
void ExpectFinePeriodSleeps(const char* when);

}  // namespace timer_measure
