// The terminal's last row, below the desktop: the folder the program fills.
// It is the front-end's own, not a window: the program's windows never
// cover it, and the notice of a too small terminal counts it.
#pragma once

#include <string_view>

#include "platform/terminal/screen.h"

namespace standin::terminal {

// Rows the status line takes at the bottom of the terminal.
constexpr int kStatusRows = 1;

// The line's text for a width in cells: "Carpeta: " and the folder, cut
// from the left behind `ellipsis` when too long, since a path's end is
// what tells folders apart. Empty for an empty folder.
std::u32string StatusText(std::u32string_view folder, int width, std::u32string_view ellipsis);

// The terminal's picture: the desktop over all but the last row (what fits
// of it), the status line with `folder` on the last.
Screen WithStatusLine(const Screen& desktop, SIZE terminal, std::u32string_view folder, std::u32string_view ellipsis);

}  // namespace standin::terminal
