// Whether a terminal can be drawn on at all: terminfo knows it, and it can
// put its cursor anywhere (TERM=dumb, an unknown TERM and a printing
// terminal cannot). Asked of terminfo alone, before ncurses writes a byte,
// so a terminal that cannot is given the reason and nothing else.
#pragma once

#include <string>

namespace standin::terminal {

// term: a terminfo name, or nullptr for $TERM; fd: the terminal's output.
// False, with the reason in Spanish (UTF-8).
bool CanPlaceCursor(const char* term, int fd, std::string& error);

}  // namespace standin::terminal
