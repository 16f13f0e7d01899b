// Texts inside the program are 8-bit ANSI in the system code page; the
// controls speak UTF-16. These are the two crossings: a text given to a
// control, and a text read back from one. A character the code page cannot
// hold becomes its default character ("?" on the usual code pages).
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);

// The text of a window (a control), read as UTF-16 and converted to ANSI.
std::string WindowTextAnsi(HWND window);
