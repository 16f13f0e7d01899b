// The seam between the stand-in's window manager (user32) and its
// front-ends (headless, terminal).
//
// user32 owns the windows, their state and the input queue; a front-end only
// reads what each window showed at its last WM_PAINT through ViewWindow(),
// and feeds the hardware's input through the Inject* calls. Reading sends no
// message: the program is called only from its own message loop, as on
// Windows. The API never draws; a front-end never decides.
//
// Geometry: one screen pixel of the stand-in is one terminal cell. Every
// font gives dialog base units of 1 x 1, so 4 horizontal dialog units are
// one column and 8 vertical dialog units one row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace standin {

enum class WindowKind { Other, Dialog, MessageBox, Static, Edit, ComboBox, Button, Progress };

// Everything a front-end needs to draw one window.
struct WindowView {
    HWND hwnd = nullptr;
    WindowKind kind = WindowKind::Other;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT window{};         // whole window, frame included, in screen coordinates
    RECT client{};         // client area, in screen coordinates
    std::wstring text;     // the window text, UTF-16 units
    bool visible = false;  // the window and all its ancestors are visible
    bool enabled = false;
    bool focused = false;  // has the keyboard focus (for a combo box: its edit field has)
    bool active = false;   // top-level window that is the active window
    LONG fontHeight = 0;   // lfHeight of the font set with WM_SETFONT, 0 when none
    LONG fontWeight = 0;   // lfWeight of that font
    bool ownColours = false;  // the parent's WM_CTLCOLOR* answer chose colours
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    // Edit boxes, and the edit field of a combo box: caret and first shown unit.
    int caret = 0;
    int scroll = 0;
    // Combo boxes.
    std::vector<std::wstring> items;
    int curSel = -1;
    bool dropped = false;
    RECT list{};           // the dropped list, screen coordinates (valid when dropped)
    int topIndex = 0;      // first item shown in the dropped list
    int hotItem = -1;      // item under the keyboard/mouse in the dropped list
    // Push buttons: held down by the mouse or the space bar.
    bool pressed = false;
    // Progress bars.
    int rangeMin = 0;
    int rangeMax = 100;
    int pos = 0;
};

// Top-level windows, bottom of the z-order first.
std::vector<HWND> TopLevelWindows();
// Children of a window, in creation order.
std::vector<HWND> ChildWindows(HWND parent);
// What a live window showed when it last painted; false when hwnd is not a
// window. A window not painted yet is not visible.
bool ViewWindow(HWND hwnd, WindowView& view);

// The screen, in cells. Changing its size moves top-level windows only as far
// as needed to keep them on it. The headless default is 80 x 25.
void SetScreenSize(int columns, int rows);
SIZE ScreenSize();

// Moves whenever a window has painted, or the screen changed size: a
// front-end draws again only then.
uint64_t ChangeCount();

// A front-end plugged into the stand-in. Headless (the default) is nullptr.
struct Frontend {
    virtual ~Frontend() = default;
    // Called from PeekMessageW when it looks at the queue: read pending input
    // without blocking (turning it into Inject* calls) and draw if a frame is due.
    virtual void Poll() = 0;
    // Called from ExitProcess and on fatal signals: give the terminal back.
    virtual void Shutdown() = 0;
};
void SetFrontend(Frontend* frontend);
Frontend* CurrentFrontend();

// Input as the hardware gives it. Keys go to the focus window (or the active
// window) as WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is
// down; the modifier keys themselves are injected like any other key
// (VK_SHIFT, VK_CONTROL, VK_MENU). A typed character arrives as VK_PACKET
// and TranslateMessage makes the WM_CHAR.
void InjectKey(WORD vk, bool down);
void InjectChar(WCHAR unit);
// Mouse at screen coordinates; a left button change at that point.
void InjectMouseButton(int x, int y, bool down);
// The close command a person gives (a title bar's close box, Alt+F4 on the
// desktop, Ctrl+C in the terminal): WM_SYSCOMMAND with SC_CLOSE, queued
// behind the input that came before it and given to the window active when
// it is taken, as Alt+F4 is. The window manager, not the front-end, chooses
// which window that is.
void InjectClose();

}  // namespace standin
