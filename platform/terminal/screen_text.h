// The headless screen: what a person would see, as plain text, one string
// (UTF-8) per row, without colours or escape sequences. Tests compare it
// with expected screens written out as text.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/screen.h"

namespace standin::terminal {

// Rows of the screen, trailing blanks removed.
std::vector<std::string> ScreenLines(const Screen& screen);
// The same rows joined with '\n' after each.
std::string ScreenString(const Screen& screen);

}  // namespace standin::terminal
