#include "platform/terminal/key_decoder.h"

#include <cwchar>
#include <curses.h>

namespace standin::terminal {

namespace {

constexpr int kEscape = 27;
constexpr int kCtrlC = 3;
constexpr int kCtrlH = 8;
constexpr int kCtrlZ = 26;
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

void KeyDecoder::Feed(int code)
{
    if (code >= KEY_MIN) {
        // A key in the middle of a character: those bytes were never one.
        pendingBytes_.clear();
        KeyCode(code);
        return;
    }
    if (pendingBytes_.empty() && code < 0x80) {
        Byte(code);
        return;
    }
    pendingBytes_.push_back(char(code));
    DecodePending();
}

void KeyDecoder::DecodePending()
{
    mbstate_t state{};
    wchar_t wide = 0;
    const size_t used = mbrtowc(&wide, pendingBytes_.data(), pendingBytes_.size(), &state);
    if (used == size_t(-2)) return;  // more bytes to come
    if (used == size_t(-1)) {
        // Not a character of this locale. Only its first byte is dropped:
        // the others may be the next keys, so they are read again.
        const std::string rest = pendingBytes_.substr(1);
        pendingBytes_.clear();
        for (char byte : rest) Feed(int(static_cast<unsigned char>(byte)));
        return;
    }
    // Bytes are fed one at a time, so a character uses all that is pending.
    pendingBytes_.clear();
    Character(char32_t(wide));
}

void KeyDecoder::KeyCode(int code)
{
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
}

void KeyDecoder::Byte(int byte)
{
    switch (byte) {
    case kEscape:
        // A second Esc: the first one was the key itself.
        EmitPendingEscape();
        escPending_ = true;
        return;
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
    case kCtrlZ:
        EmitPendingEscape();
        Emit(SimpleEvent(InputKind::Suspend));
        break;
    default:
        if (byte < 0x20) EmitPendingEscape();  // other control characters mean nothing
        else Character(char32_t(byte));
        break;
    }
    escPending_ = false;
}

void KeyDecoder::Character(char32_t ch)
{
    // Alt with a character would be a mnemonic; the dialogs here have none,
    // so the character is dropped rather than typed. The C1 controls of an
    // 8-bit character set are no characters to type.
    const bool control = ch >= 0x7F && ch < 0xA0;
    if (!escPending_ && !control) Emit(CharEvent(ch));
    escPending_ = false;
}

void KeyDecoder::FeedMouse(int x, int y, unsigned long buttonState)
{
    pendingBytes_.clear();
    EmitPendingEscape();
    if (buttonState & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) Emit(MouseEvent(x, y, true));
    if (buttonState & (BUTTON1_RELEASED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) Emit(MouseEvent(x, y, false));
}

void KeyDecoder::Flush() { EmitPendingEscape(); }

void KeyDecoder::Reset()
{
    escPending_ = false;
    pendingBytes_.clear();
    events_.clear();
}

std::vector<InputEvent> KeyDecoder::Take()
{
    std::vector<InputEvent> taken;
    taken.swap(events_);
    return taken;
}

}  // namespace standin::terminal
