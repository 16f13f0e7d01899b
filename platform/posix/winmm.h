// WINMM of the stand-in: the period of the system timer, which Sleep and
// window timers follow (platform/posix/kernel32/system_timer.h).
#pragma once

#include "platform/posix/win32_types.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
