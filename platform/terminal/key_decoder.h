// Turns what ncurses reads from the terminal (bytes and key codes, one
// wgetch() result at a time) into the input a person gave: keys with their
// modifiers, typed characters, mouse buttons, resizes, the close request and
// Ctrl+Z.
//
// ncurses does the terminal-specific work (terminfo, escape sequences, mouse
// reports); this adds what it leaves to the program: typed characters are
// read in the character set of the locale (LC_CTYPE: UTF-8, Latin-1, plain
// ASCII), an Esc directly followed by a key may be that key with Alt held,
// Ctrl+C is a request to close, Ctrl+Z one to suspend, and the terminal's own
// names for Alt+Down and Alt+F4 are recognised.
//
// A byte that is no character of the locale (UTF-8 typed into an ASCII
// locale, Latin-1 into a UTF-8 one) is dropped on its own: the bytes after it
// are read again from scratch, so the keys typed with it still arrive.
//
// A terminal sends Alt+Tab as the same bytes as Esc then Tab, and keys typed
// in quick succession (or while the program was busy) are read together. So
// an Esc directly before a key is read as Alt only where Alt with that key
// means something to a dialog (Up and Down open a list, function keys, a
// character as a mnemonic); before any other key (Tab, Enter, Space, ...),
// before a click, a resize or Ctrl+C it is the Esc key, and the key after it
// still arrives: Alt would have made both presses into one that nothing uses.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace standin::terminal {

enum class InputKind { Key, Char, Mouse, Resize, Close, Suspend };

struct InputEvent {
    InputKind kind = InputKind::Key;
    WORD vk = 0;  // Key: pressed and released with the modifiers held
    bool shift = false;
    bool alt = false;
    char32_t ch = 0;  // Char: a typed character
    int x = 0;        // Mouse: the left button changed at this cell
    int y = 0;
    bool down = false;
    bool operator==(const InputEvent&) const = default;
};

InputEvent KeyEvent(WORD vk, bool shift = false, bool alt = false);
InputEvent CharEvent(char32_t ch);
InputEvent MouseEvent(int x, int y, bool down);
InputEvent SimpleEvent(InputKind kind);

// Key codes ncurses gives only for the terminal in use (extended terminfo
// names such as kDN3 for Alt+Down); 0 when the terminal has none.
struct ExtendedKeys {
    int altDown = 0;
    int altUp = 0;
};

class KeyDecoder {
public:
    explicit KeyDecoder(ExtendedKeys extended = {}) : extended_(extended) {}

    // One result of wgetch(): a key code (KEY_MIN and above) or a byte.
    void Feed(int code);
    // A mouse report (from getmouse()) at a cell.
    void FeedMouse(int x, int y, unsigned long buttonState);
    // Nothing more is pending: an Esc still waiting for a key is the Esc key.
    // The start of a character split between two reads waits for the rest.
    void Flush();
    // Forgets everything half-read (after the process was suspended).
    void Reset();
    // The events decoded so far, in order; the decoder forgets them.
    std::vector<InputEvent> Take();

private:
    void Emit(InputEvent event);
    // An Esc still waiting for a key is the Esc key itself.
    void EmitPendingEscape();
    void Key(WORD vk, bool shift = false, bool alt = false);
    void KeyCode(int code);
    void Byte(int byte);
    void Character(char32_t ch);
    // Decodes the bytes of a character not yet complete, as far as they go.
    void DecodePending();

    ExtendedKeys extended_;
    bool escPending_ = false;
    std::string pendingBytes_;  // the start of a character, not yet complete
    std::vector<InputEvent> events_;
};

}  // namespace standin::terminal
