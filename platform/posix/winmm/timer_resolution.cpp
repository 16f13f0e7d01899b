// WINMM's timer resolution requests: they set the period of the stand-in's
// one system timer, which Sleep and window timers follow.
#include "platform/posix/kernel32/system_timer.h"
#include "platform/win32.h"

MMRESULT timeBeginPeriod(UINT uPeriod)
{
    return standin::BeginTimerPeriod(uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

// Ending a period that was never begun fails, as on Windows.
MMRESULT timeEndPeriod(UINT uPeriod)
{
    return standin::EndTimerPeriod(uPeriod) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
