// A window's text as UTF-16, whatever its length, read as the program reads
// it: the length first, then a buffer of that many units and one more. What
// tests compare a label, a button or an edit field with.
#pragma once

#include <string>

#include "platform/win32.h"

std::wstring WindowText(HWND hwnd);
