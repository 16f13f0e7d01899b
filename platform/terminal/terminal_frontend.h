// The terminal front-end of the stand-in (ncursesw): draws the desktop in a
// terminal and turns the keys and mouse clicks a person gives there into the
// stand-in's input.
//
// It draws only when the window manager reports a change (ChangeCount) and
// at most about 30 frames a second, so a program busy pumping messages pays
// almost nothing for it. Everything terminal-specific (terminfo, key
// sequences, mouse reports, resizes, output in the locale's character set)
// is left to ncurses; typed text is read in the locale's character set by
// the key decoder.
//
// The terminal's last row is the status line (status_line.h), with the
// folder being filled; the desktop is the rows above it. A terminal whose
// locale has no UTF-8 gets every character it cannot show in its ASCII form
// (ascii_fallback.h). While the windows do not fit and the notice stands in
// their place, only Ctrl+C, Ctrl+Z and resizes are taken: a key or a click
// would act on something the person cannot see.
//
// Taking the process's own terminal, giving it back however the process
// ends, and Ctrl+Z, are terminal_process.h's job.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/desktop.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen.h"

struct screen;

namespace standin::terminal {

// The folder the program fills, for the status line (UTF-8, shown as
// given). Until it is set (or when it is set empty), the status line shows
// the executable's folder, where the program fills when given none.
void SetStatusFolder(const std::string& utf8Path);

// UTF-8 text in the character set of the locale (LC_CTYPE), for messages
// written to the terminal without ncurses: what the locale cannot show
// takes its ASCII form.
std::string ToLocaleText(std::string_view utf8);

// Milliseconds of a monotonic clock: what the frame limit is measured by.
using MillisecondClock = int64_t (*)();
int64_t MonotonicMs();  // the system timer's clock

class TerminalFrontend : public Frontend {
public:
    // clock: the frame limit's time; tests give one they move themselves.
    explicit TerminalFrontend(MillisecondClock clock = MonotonicMs) : clock_(clock) {}
    ~TerminalFrontend() override;

    // Takes over the terminal open as in/out (term: its terminfo name, or
    // nullptr for $TERM). False, with the reason in Spanish (UTF-8), when it
    // cannot: a terminal terminfo does not know, or one that cannot place
    // its cursor (TERM=dumb). Then nothing has been written to it.
    bool Open(FILE* in, FILE* out, const char* term, std::string& error);
    bool IsOpen() const { return screen_ != nullptr; }
    // The terminal's size in cells.
    SIZE Size() const;
    // The part of it the desktop has: all but the status line.
    SIZE DesktopSize() const;

    void Poll() override;
    void Shutdown() override;

    // The input pending at the terminal, decoded.
    std::vector<InputEvent> ReadInput();
    // Hands decoded input to the stand-in as a person's keys and clicks.
    void Deliver(const std::vector<InputEvent>& events);
    // Draws when something changed and the last frame is old enough.
    bool DrawIfDue();
    // Draws the desktop now.
    void Draw();

    // Frames painted so far (the terminal is sent only what differs).
    uint64_t FramesDrawn() const { return frames_; }
    // The picture the terminal was last given: the desktop and the status
    // line, before any character went out in its ASCII form.
    const Screen& Shown() const { return shown_; }

protected:
    // Ctrl+Z, or SIGTSTP. Only the process's own terminal can stop the
    // process (terminal_process.cpp); any other ignores it.
    virtual void Suspend() {}
    // Gives the terminal back to the shell, as at the end, before a stop.
    void LeaveScreen();
    // After the stop: drops what was typed meanwhile (at the shell, or after
    // Ctrl+Z) and draws everything again.
    void ReturnToScreen();

private:
    void Show(const Screen& picture);
    short PairFor(Style style);
    // Whether the terminal's character set has ch.
    bool CanShow(char32_t ch);
    // The system timer's waits watch the terminal (system_timer.h).
    static void InputSeen(void* frontend, bool ready);
    bool InputToRead();

    MillisecondClock clock_;
    struct screen* screen_ = nullptr;
    KeyDecoder decoder_;
    Screen shown_;
    bool caretShown_ = false;
    bool redrawAll_ = true;
    uint64_t drawnChange_ = 0;
    uint64_t drawnStatus_ = 0;
    int64_t lastFrameMs_ = -1000;
    uint64_t frames_ = 0;
    bool nothingToRead_ = false;  // the last wait's tick came with no input
    bool utf8_ = false;
    bool colours_ = false;
    bool defaultColours_ = false;
    std::map<std::pair<Colour, Colour>, short> pairs_;
    std::map<char32_t, bool> showable_;
};

}  // namespace standin::terminal
