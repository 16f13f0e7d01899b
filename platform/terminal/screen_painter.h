// Paints the desktop into a Screen: every visible top-level window, bottom
// to top, with its frame, its caption bar (the title alone) and its client
// area, and each control as its kind and state say. A dropped combo-box list
// goes over everything. When a window is larger than the screen, the screen
// shows a short notice instead until it grows.
//
// The painter works from views only, so tests can hand it windows that
// never existed; desktop_capture.h gathers the real ones.
#pragma once

#include <vector>

#include "platform/posix/desktop.h"
#include "platform/terminal/screen.h"

namespace standin::terminal {

struct WindowTree {
    WindowView view;
    std::vector<WindowTree> children;  // in creation order
};

// rowsBelow: rows the terminal has below the desktop for other things (the
// status line); the notice asks for them too.
Screen PaintDesktop(SIZE screenSize, const std::vector<WindowTree>& windows, int rowsBelow = 0);

// False when a window is larger than the screen: the screen shows the notice.
bool FitsOnScreen(SIZE screenSize, const std::vector<WindowTree>& windows);

}  // namespace standin::terminal
