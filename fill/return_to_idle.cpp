#include "fill/return_to_idle.h"

#include "app/control_ids.h"
#include "display/ansi_text.h"
#include "fill/run_state.h"

void ReturnToIdle(HWND window, ClockLabel label)
{
    runState.stop = 1;
    KillTimer(window, IDT_CLOCK);  // fails harmlessly when no run has the timer, or without a window
    if (label == ClockLabel::Reset) SetWindowTextW(GetDlgItem(window, IDC_CLOCK), AnsiToWide("00:00:00").c_str());
    runState.paused = 0;
    runState.hours = 0;
    runState.minutes = 0;
    runState.seconds = 0;
    EnableWindow(GetDlgItem(window, IDC_PLAY), TRUE);
    EnableWindow(GetDlgItem(window, IDC_EXIT), TRUE);
}
