// The desktop as the window manager has it now: its windows gathered into
// view trees, painted, and (for the headless front-end) as plain text.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/screen_painter.h"

namespace standin::terminal {

// The visible top-level windows, bottom of the z-order first, with their
// visible descendants.
std::vector<WindowTree> CollectDesktop();

Screen PaintCurrentDesktop();

// What the screen shows now, as text (see screen_text.h).
std::vector<std::string> HeadlessScreenLines();
std::string HeadlessScreenString();

}  // namespace standin::terminal
