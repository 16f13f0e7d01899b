/*
 * Builds the clock from runState's tick counts: time since the start less pauses, rounded to whole
 * seconds, wrapped at 100 hours, split into the three counters, then formatted and set on the
 * label.
 */
#include "display/elapsed_clock.h"

#include "app/control_ids.h"
#include "display/ansi_text.h"
#include "fill/run_state.h"

namespace {

constexpr ULONGLONG kWrapSeconds = 100ULL * 3600;  // 99:59:59 is the last time shown before 00:00:00

std::string TwoDigits(SHORT v)
{
    return v <= 9 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

ULONGLONG ElapsedRunMs()
{
    const ULONGLONG now = GetTickCount64();
    ULONGLONG paused = runState.pausedMs;
    // A pauseStartTick of 0 means no pause is in force; a pause in force counts up to now.
    if (runState.pauseStartTick != 0) paused += now - runState.pauseStartTick;
    const ULONGLONG since = now - runState.runStartTick;
    // Keeps the unsigned difference from wrapping when the pauses add up to more than the time
    // since the start.
    return since > paused ? since - paused : 0;
}

void SetClockSeconds(ULONGLONG seconds)
{
    seconds %= kWrapSeconds;
    runState.hours = static_cast<SHORT>(seconds / 3600);
    runState.minutes = static_cast<SHORT>(seconds / 60 % 60);
    runState.seconds = static_cast<SHORT>(seconds % 60);
}

std::string ClockText()
{
    return TwoDigits(runState.hours) + ":" + TwoDigits(runState.minutes) + ":" + TwoDigits(runState.seconds);
}

void TickClock(HWND window)
{
    SetClockSeconds((ElapsedRunMs() + 500) / 1000);
    SetWindowTextW(GetDlgItem(window, IDC_CLOCK), AnsiToWide(ClockText()).c_str());
}
