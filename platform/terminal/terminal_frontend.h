// The terminal front-end of the stand-in (ncursesw): draws the desktop in a
// terminal and turns the keys and mouse clicks a person gives there into the
// stand-in's input.
//
// It draws only when the window manager reports a change (ChangeCount) and
// at most about 30 frames a second, so a program busy pumping messages pays
// almost nothing for it. Everything terminal-specific (terminfo, key
// sequences, mouse reports, resizes, wide characters) is left to ncurses.
// Taking the process's own terminal, and giving it back however the
// process ends, is terminal_process.h's job.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/desktop.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen.h"

struct screen;

namespace standin::terminal {

// Milliseconds of a monotonic clock: what the frame limit is measured by.
using MillisecondClock = int64_t (*)();
int64_t MonotonicMs();  // the system timer's clock

class TerminalFrontend : public Frontend {
public:
    // clock: the frame limit's time; tests give one they move themselves.
    explicit TerminalFrontend(MillisecondClock clock = MonotonicMs) : clock_(clock) {}
    ~TerminalFrontend() override;

    // Takes over the terminal open as in/out (term: its terminfo name, or
    // nullptr for $TERM). False, with the reason, when it cannot.
    bool Open(FILE* in, FILE* out, const char* term, std::string& error);
    bool IsOpen() const { return screen_ != nullptr; }
    // The terminal's size in cells.
    SIZE Size() const;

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

private:
    void Show(const Screen& picture);
    short PairFor(Style style);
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
    int64_t lastFrameMs_ = -1000;
    uint64_t frames_ = 0;
    bool nothingToRead_ = false;  // the last wait's tick came with no input
    bool utf8_ = false;
    bool colours_ = false;
    bool defaultColours_ = false;
    std::map<std::pair<Colour, Colour>, short> pairs_;
};

}  // namespace standin::terminal
