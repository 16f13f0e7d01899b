// WINMM of the stand-in: the system timer resolution. POSIX sleeps are
// already about as fine as asked, so these only keep count.
#pragma once

#include "platform/posix/win32_types.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
