// The window manager's own model, shared by the files of user32: classes,
// windows, focus and activation state, and the queue's hooks.
//
// One thread owns everything. A window procedure may destroy any window,
// itself included, while it runs: code that calls a procedure looks the
// window up again by its handle afterwards and never keeps a Window* across
// the call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/desktop.h"

namespace standin::wm {

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HBRUSH background = nullptr;
    // Its windows draw their children as part of themselves (a combo box
    // draws its edit field): a child's change makes the parent paint.
    bool drawsItsChildren = false;
};

// What the dialog manager keeps for a dialog besides its window bytes.
struct DialogState {
    HFONT font = nullptr;       // WM_SETFONT / WM_GETFONT
    HFONT ownFont = nullptr;    // made from the template; deleted with the dialog
    HWND savedFocus = nullptr;  // the control to focus on the next activation
    WORD defId = IDOK;          // DM_SETDEFID; IDOK until a button or the caller names another
    bool hasDefId = false;      // named by the template or DM_SETDEFID
    bool messageBox = false;
    bool ended = false;         // answered: the focus it holds stays on the dialog itself
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr;  // null for top-level windows
    HWND owner = nullptr;      // top-level windows only
    std::vector<Window*> children;  // creation order
    RECT rect{};                    // window rectangle, parent's client coordinates (screen for top-level)
    POINT home{};  // top-level: where the program placed it; the screen's edges move it from there, no farther
    std::wstring text;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<unsigned char> extra;  // cbWndExtra bytes
    bool destroying = false;
    std::unique_ptr<DialogState> dialog;
    // Painting: a window is made out of date (invalid) by any change to
    // what it shows; its WM_PAINT brings `shown` up to date. The front-ends
    // draw `shown`, never the live state.
    bool invalid = true;    // a new window has never been painted
    bool painted = false;   // `shown` holds a paint
    standin::WindowView shown;
};

// ---- lookup and tree (windows.cpp)
Window* Find(HWND hwnd);        // null for handles of dead windows
Window* TopLevelOf(Window* w);  // the window itself when it is top-level
bool IsDescendant(HWND ancestor, HWND hwnd);  // hwnd is ancestor or inside it
std::vector<Window*>& TopLevels();             // bottom of the z-order first
const WindowClass* FindClass(LPCWSTR name);
void EnsureSystemClasses();
RECT ClientRectInWindow(const Window* w);  // client area inside the window rectangle
POINT ClientOriginOnScreen(const Window* w);
bool IsShown(const Window* w);  // the window and its ancestors are visible
void BringToTop(Window* w);
void KeepOnScreen(Window* w);  // moves a top-level window from its home only as far as the screen needs
bool SameText(const std::wstring& a, LPCWSTR b);  // case-insensitive, as class names compare

// ---- queue (message_queue.cpp)
void DropMessagesFor(HWND hwnd);
DWORD Now();  // GetTickCount: the time of messages
void PostInput(const MSG& msg);
// Where Windows would block until a message comes: the stand-in cannot wake
// on input, so it looks again at the system timer's next tick.
void WaitForNextTick();

// ---- painting (painting.cpp)
void Invalidate(Window* w);      // what w shows is out of date: its WM_PAINT will come
void InvalidateTree(Window* w);  // w and every window inside it (shown, moved, raised)
void Expose(Window* w);          // what lies under w shows again: w is hidden, moved or destroyed
void RepaintDesktop();           // the screen itself changed (its size): the front-ends draw anew
bool TakePaint(HWND filter, MSG& msg);  // WM_PAINT for an invalid shown window, parents first
void MakeView(Window* w, standin::WindowView& view);  // what w shows now (desktop.cpp)

// ---- timers (timers.cpp)
void KillTimersOf(HWND hwnd);
bool TakeDueTimer(HWND filter, MSG& msg, bool remove);  // false when no timer is due
bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);

// ---- focus and activation (focus.cpp)
void Activate(HWND hwnd, WORD how, bool focusIt);  // makes hwnd the active window (null: none)
void ForgetWindow(HWND hwnd);        // a window is going away: move focus, activation, capture
// Where activation goes when the active window hides or goes: its owner
// while that is visible, else the topmost visible enabled top-level window.
HWND NextToActivate(const Window* leaving);
HWND Focus();
HWND Active();

// ---- input (input.cpp)
void NoteKeyTaken(const MSG& msg);  // the synchronous key state follows the messages taken
HWND KeyTarget(UINT& message);      // where a key goes now, and as which message
HWND CloseTarget();                 // where the close command a person gives goes now
POINT CursorPos();

// ---- dialogs (dialog.cpp)
DialogState* DialogOf(HWND hwnd);
void SetDialogFocus(HWND dlg, HWND control);

}  // namespace standin::wm
