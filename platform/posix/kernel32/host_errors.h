// Inside the stand-in's KERNEL32: host errno values turned into the Win32
// error codes a Windows program checks for.
#pragma once

#include "platform/posix/win32_types.h"

DWORD Win32ErrorFromErrno(int error);
void SetLastErrorFromErrno(int error);
