#include "platform/terminal/key_decoder.h"

#include <curses.h>

namespace standin::terminal {

namespace {

constexpr int kEscape = 27;
constexpr int kCtrlC = 3;
constexpr int kCtrlH = 8;
constexpr int kDeleteChar = 127;

// xterm numbers its function keys with modifiers after the twelve plain
// ones: F13-F24 with Shift, F25-F36 with Ctrl, F49-F60 with Alt.
constexpr int kAltFunctionKeys = 48;

// Keys that a dialog uses with Alt: the arrows that open and close a list,
// and the function keys (Alt+F4 closes the window).
bool TakesAlt(WORD vk) { return vk == VK_UP || vk == VK_DOWN || (vk >= VK_F1 && vk < VK_F1 + 12); }

}  // namespace

InputEvent KeyEvent(WORD vk, bool shift, bool alt)
{
    InputEvent event;
    event.kind = InputKind::Key;
    event.vk = vk;
    event.shift = shift;
    event.alt = alt;
    return event;
}

InputEvent CharEvent(char32_t ch)
{
    InputEvent event;
    event.kind = InputKind::Char;
    event.ch = ch;
    return event;
}

InputEvent MouseEvent(int x, int y, bool down)
{
    InputEvent event;
    event.kind = InputKind::Mouse;
    event.x = x;
    event.y = y;
    event.down = down;
    return event;
}

InputEvent SimpleEvent(InputKind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}

void KeyDecoder::Emit(InputEvent event) { events_.push_back(event); }

void KeyDecoder::EmitPendingEscape()
{
    if (escPending_) Emit(KeyEvent(VK_ESCAPE));
    escPending_ = false;
}

void KeyDecoder::Key(WORD vk, bool shift, bool alt)
{
    if (escPending_ && TakesAlt(vk)) {
        alt = true;
        escPending_ = false;
    }
    EmitPendingEscape();
    Emit(KeyEvent(vk, shift, alt));
}

void KeyDecoder::Feed(bool isKeyCode, int code)
{
    if (!isKeyCode && code == kEscape) {
        // A second Esc: the first one was the key itself.
        EmitPendingEscape();
        escPending_ = true;
        return;
    }
    if (isKeyCode) {
        switch (code) {
        case KEY_BTAB: Key(VK_TAB, true); break;
        case KEY_UP: Key(VK_UP); break;
        case KEY_DOWN: Key(VK_DOWN); break;
        case KEY_LEFT: Key(VK_LEFT); break;
        case KEY_RIGHT: Key(VK_RIGHT); break;
        case KEY_SLEFT: Key(VK_LEFT, true); break;
        case KEY_SRIGHT: Key(VK_RIGHT, true); break;
        case KEY_HOME:
        case KEY_FIND:
        case KEY_A1: Key(VK_HOME); break;
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1: Key(VK_END); break;
        case KEY_SHOME: Key(VK_HOME, true); break;
        case KEY_SEND: Key(VK_END, true); break;
        case KEY_PPAGE: Key(VK_PRIOR); break;
        case KEY_NPAGE: Key(VK_NEXT); break;
        case KEY_IC: Key(VK_INSERT); break;
        case KEY_DC: Key(VK_DELETE); break;
        case KEY_BACKSPACE: Key(VK_BACK); break;
        case KEY_ENTER: Key(VK_RETURN); break;
        case KEY_RESIZE:
            EmitPendingEscape();
            Emit(SimpleEvent(InputKind::Resize));
            break;
        default:
            if (code >= KEY_F(1) && code <= KEY_F(12)) {
                Key(WORD(VK_F1 + (code - KEY_F(1))));
            } else if (code >= KEY_F(kAltFunctionKeys + 1) && code <= KEY_F(kAltFunctionKeys + 12)) {
                Key(WORD(VK_F1 + (code - KEY_F(kAltFunctionKeys + 1))), false, true);
            } else if (extended_.altDown != 0 && code == extended_.altDown) {
                Key(VK_DOWN, false, true);
            } else if (extended_.altUp != 0 && code == extended_.altUp) {
                Key(VK_UP, false, true);
            }
            // Any other key has no meaning for a dialog.
            break;
        }
        EmitPendingEscape();
        return;
    }
    switch (code) {
    case '\t': Key(VK_TAB); break;
    case '\r':
    case '\n': Key(VK_RETURN); break;
    case ' ': Key(VK_SPACE); break;
    case kCtrlH:
    case kDeleteChar: Key(VK_BACK); break;
    case kCtrlC:
        EmitPendingEscape();
        Emit(SimpleEvent(InputKind::Close));
        break;
    default:
        // Alt with a character would be a mnemonic; the dialogs here have
        // none, so the character is dropped rather than typed. Other control
        // characters mean nothing, with Alt or without.
        if (code < 0x20) EmitPendingEscape();
        else if (!escPending_) Emit(CharEvent(char32_t(code)));
        break;
    }
    escPending_ = false;
}

void KeyDecoder::FeedMouse(int x, int y, unsigned long buttonState)
{
    EmitPendingEscape();
    if (buttonState & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) Emit(MouseEvent(x, y, true));
    if (buttonState & (BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) Emit(MouseEvent(x, y, false));
}

void KeyDecoder::Flush() { EmitPendingEscape(); }

std::vector<InputEvent> KeyDecoder::Take()
{
    std::vector<InputEvent> taken;
    taken.swap(events_);
    return taken;
}

}  // namespace standin::terminal
