// What the differential logs of a window: texts made safe for a log line,
// where the focus is, and the main window's state (focus, activation, the
// default button, enabled states, the name field and the capacity list), as
// the same words on both homes.
#pragma once

#include <string>

#include "platform/win32.h"

// Appends what to line, a space between words.
void Note(std::string& line, const std::string& what);

// A window's text, quoted, with everything but plain ASCII as \uXXXX.
std::string TextOf(HWND hwnd);

// Where the focus is: "1003.1001" is the combo box's edit field of dialog;
// "window" the dialog itself; "box.N" control N of a message box; "none"
// nowhere; "other" a window that is neither.
std::string FocusOf(HWND dialog);

// The main window's state as fields: focus, active, defid, defstyle,
// enabled, name, combo, sel, dropped.
std::string MainWindowFields(HWND dialog);
