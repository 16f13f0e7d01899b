// The scripts the differential recorder plays: a few written by hand for
// faults once found, and many drawn from fixed seeds; the idle scripts play
// at a bare copy-free window of the program's layout, the run scripts at the
// program's own window with its procedures, through runs and boxes. A script is only data;
// the same seed gives the same events on every home and every compiler, since
// the draw uses its own generator and no library distribution.
#pragma once

#include <string>
#include <vector>

enum class EventKind {
    Key,          // a key pressed and released (param: virtual key)
    ShiftTab,     // Shift held around Tab
    AltKey,       // Alt held around a key (param: virtual key): Alt+Down, Alt+F4
    Click,        // left click at the middle of a control (param: id)
    ClickArrow,   // left click on the combo box's arrow
    Focus,        // SetFocus on a control (param: id)
    Disable,      // EnableWindow(FALSE) on a button (param: id)
    Enable,       // EnableWindow(TRUE) on a button (param: id)
    PostClose,    // WM_CLOSE posted to the window
    PostCommand,  // WM_COMMAND with BN_CLICKED posted to the window (param: id)
    Box,          // an unowned message box opened and answered
    // Run scripts only:
    Name,         // the name field's text set to one of kRunNames (param: index)
    Capacity,     // the list's item chosen (param: row), as the program reads it at Play
    Write,        // a run held between two chunks writes one more (param: unused)
    Foreign,      // a file that is not a filler put in the folder (param: index into kRunNames)
    PostSysClose, // WM_SYSCOMMAND SC_CLOSE posted to the window: the close command
    ClickBox,     // left click on a button of the message box in front (param: id)
};

// The names a run script types; the last two are refused by the name check.
inline const char* const kRunNames[] = {"relleno.bin", "ajeno.txt", "", "a:b"};
constexpr int kRunNameCount = 4;

struct Event {
    EventKind kind;
    int param;
};

struct Script {
    std::string name;
    std::vector<Event> events;
};

// The event as the log names it, e.g. "Tab", "Click 1005", "Alt+F4".
std::string EventName(const Event& e);

// The hand-written scripts, then count scripts of length events drawn from
// the seeds 1..count.
std::vector<Script> AllScripts(int count, int length);

// The same for the run scripts.
std::vector<Script> AllRunScripts(int count, int length);
