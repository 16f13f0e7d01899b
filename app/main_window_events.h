// The main window's event handler: initialisation, keeping the focus across
// deactivation, the clock tick, and the four buttons Play, Stop, Pause and
// exit. It returns 0 for every message, so the window's default handling
// always follows it.
//
// Play runs the whole fill inside its own handler; while it runs, the fill
// pumps messages, and this handler is entered again, nested, for the clock
// ticks and for Stop and Pause.
#pragma once

#include "platform/win32.h"

LRESULT MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
