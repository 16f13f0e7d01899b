// The only platform header the program includes.
//
// On Windows it is the real Win32 API. Everywhere else it declares our own
// stand-in for the part of Win32 the program uses: the same names, types,
// structures and constant values, so that fill/, display/ and app/ compile
// unchanged on both homes.
//
// Text on the stand-in: WCHAR is wchar_t, and every WCHAR holds one UTF-16
// code unit (a character outside the Basic Multilingual Plane is two units,
// a surrogate pair, exactly as on Windows). Lengths are therefore counted in
// UTF-16 units on both homes.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>
#else
#include "platform/posix/win32_types.h"
#include "platform/posix/kernel32.h"
#include "platform/posix/user32.h"
#include "platform/posix/gdi32.h"
#include "platform/posix/comctl32.h"
#include "platform/posix/ole32.h"
#include "platform/posix/winmm.h"
#include "platform/posix/shell32.h"
#endif
