// The one message loop of the tests: a message is taken and handled as the
// program's own loops handle it (through IsDialogMessageW for a dialog
// while it is a window, else TranslateMessage and DispatchMessageW), and an
// empty queue costs a 1 ms sleep. Every wait of the tests goes through Pump
// and has a watchdog: a wait that does not reach its goal in time fails the
// test, saying what it waited for, instead of hanging the run or going on
// as if it had.
#pragma once

#include <functional>
#include <string>

#include "platform/win32.h"

// Handles one message taken from the queue, for dialog (null: no dialog).
void HandleMessage(const MSG& msg, HWND dialog = nullptr);

// Takes and handles one message for dialog. False, having done nothing,
// when the queue was empty.
bool HandleOneMessage(HWND dialog = nullptr);

// What a wait waits for, named for the failure it reports when it gives up.
struct Wait {
    std::string what;  // "the list to drop", said when the wait gives up
    DWORD timeoutMs = 5000;
    HWND dialog = nullptr;  // the dialog whose loop is run (null: none)
};

// The loop every wait runs. Takes a message at a time: one that own()
// accepts is the waiter's (a marker key) and is not handled; any other is
// handled. After each look at the queue, done(queueWasEmpty) says whether
// the wait is over; it is asked once before anything is taken, with false.
// Returns false, after reporting the wait's failure, when timeoutMs passed
// first.
bool Pump(const Wait& wait, const std::function<bool(bool queueWasEmpty)>& done,
          const std::function<bool(const MSG&)>& own = nullptr);

// Handles messages until done() is true.
bool PumpUntil(const std::string& what, const std::function<bool()>& done, DWORD timeoutMs = 5000,
               HWND dialog = nullptr);

// Handles messages for about ms milliseconds (time is what it waits for:
// it cannot fail).
void PumpFor(DWORD ms, HWND dialog = nullptr);

// Handles what is waiting until the queue is empty.
bool DrainQueue(HWND dialog = nullptr, DWORD timeoutMs = 5000);

// Handles messages until the queue has stayed empty for quietMs: for input
// that reaches the queue on its own time (mouse moves under Wine).
bool PumpUntilQuiet(DWORD quietMs, HWND dialog = nullptr, DWORD timeoutMs = 10000);

// Handles messages until all the input sent so far has been taken and the
// queue is empty: a marker key (F24, which nothing uses) is pressed and the
// loop runs until its release is taken; input is taken in the order it was
// sent. The marker's own messages are not handled. Keys reach only the
// foreground window's thread: call it while a window of this thread is in
// front.
bool SettleInput(HWND dialog = nullptr, DWORD timeoutMs = 5000);

// The same marker for a waiter that runs no loop of its own (the program's
// loops run, and it looks between their messages): PressMarker presses and
// releases it; MarkerTaken says whether the thread has taken both since,
// judged by the key's state, which follows the marker also where it reached
// no window.
struct InputMarker {
    SHORT keyState;  // the marker key's state before the press
};
InputMarker PressMarker();
bool MarkerTaken(const InputMarker& marker);

// Throws away what is waiting, unhandled: leftovers of a window (posted
// clicks, a quit) that must not reach the next test. A window that needs
// painting still paints.
void DiscardQueue();

// Where a wait that gives up reports its failure: a test failure by
// default; a program outside a test (the differential recorder) gives its
// own reporter.
using WaitFailureReporter = void (*)(const std::string& message);
void SetWaitFailureReporter(WaitFailureReporter reporter);
