// The process's own terminal: taken when the program starts, given back
// when it ends, however it ends (its own return, exit() from anywhere, a
// signal). Between the two, the terminal front-end is plugged into the
// stand-in and draws its windows. The front-end itself (drawing, input) is
// terminal_frontend.h; the signal handling is terminal_restore.h.
#pragma once

#include <string>

namespace standin::terminal {

// Takes stdin and stdout as the terminal, plugs the front-end into the
// stand-in, sets the screen size, and arranges for the terminal to be
// restored however the process ends, and for Ctrl+Z to suspend. False, with
// the reason in Spanish (in the locale's character set), when it cannot:
// not a terminal, one terminfo does not know, or one that cannot place its
// cursor. Then nothing has been drawn.
bool StartTerminal(std::string& error);
// Restores the terminal and unplugs the front-end; harmless when not started.
void StopTerminal();

}  // namespace standin::terminal
