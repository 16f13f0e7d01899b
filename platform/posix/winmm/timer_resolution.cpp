// WINMM's timer resolution requests. POSIX sleeps are already about as fine
// as a program can ask for, so a request only counts.
#include "platform/win32.h"

namespace {
int periodRequests = 0;
}

MMRESULT timeBeginPeriod(UINT uPeriod)
{
    if (uPeriod < 1) return TIMERR_NOCANDO;
    ++periodRequests;
    return TIMERR_NOERROR;
}

// Ending a period that was never begun fails, as on Windows.
MMRESULT timeEndPeriod(UINT uPeriod)
{
    if (uPeriod < 1 || periodRequests == 0) return TIMERR_NOCANDO;
    --periodRequests;
    return TIMERR_NOERROR;
}
