/*
 * Asks terminfo alone whether a terminal is known and can place its cursor (has a cup string),
 * using a temporary setupterm whose terminal is dropped afterwards, and gives a Spanish reason
 * when it cannot.
 */
#include "platform/terminal/terminal_capability.h"

#include <cstdlib>
#include <curses.h>
#include <term.h>

namespace standin::terminal {

bool CanPlaceCursor(const char* term, int fd, std::string& error)
{
    const std::string name = term ? term : getenv("TERM") ? getenv("TERM") : "";
    const std::string tryThis = " Prueba con TERM=xterm-256color, o abre el programa en otro terminal.";
    if (name.empty()) {
        error = "no se sabe qué terminal es: la variable TERM está vacía." + tryThis;
        return false;
    }
    // setupterm makes its terminal the current one; the earlier one is put back on every path, so
    // the probe leaves ncurses as it found it.
    TERMINAL* const previous = cur_term;
    int status = 0;
    if (setupterm(name.c_str(), fd, &status) != OK) {
        set_curterm(previous);
        error = status == -1 ? "no se encuentra la base de datos de terminales (terminfo)."
                             : "TERM=" + name + ": la base de datos de terminales (terminfo) no conoce este terminal." +
                                   tryThis;
        return false;
    }
    TERMINAL* const probe = cur_term;
    const char* const cup = tigetstr("cup");
    // tigetstr gives nullptr when cup is absent, and (char*)-1 when cup is not a string
    // capability.
    const bool placesCursor = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    set_curterm(previous);
    del_curterm(probe);
    if (!placesCursor) {
        error = "TERM=" + name + ": este terminal no puede colocar el cursor, y la ventana necesita uno que pueda." +
                tryThis;
        return false;
    }
    return true;
}

}  // namespace standin::terminal
