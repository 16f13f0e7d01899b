#include "display/elapsed_clock.h"

#include "app/control_ids.h"
#include "display/ansi_text.h"
#include "fill/run_state.h"

namespace {

std::string TwoDigits(SHORT v)
{
    return v <= 9 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

void AdvanceClock()
{
    runState.seconds += 1;
    if (runState.seconds > 59) {
        runState.seconds = 0;
        runState.minutes += 1;
    }
    if (runState.minutes > 59) {
        runState.minutes = 0;
        runState.hours += 1;
    }
    if (runState.hours > 99) runState.hours = 0;
}

std::string ClockText()
{
    return TwoDigits(runState.hours) + ":" + TwoDigits(runState.minutes) + ":" + TwoDigits(runState.seconds);
}

void TickClock(HWND window)
{
    AdvanceClock();
    SetWindowTextW(GetDlgItem(window, IDC_CLOCK), AnsiToWide(ClockText()).c_str());
}
