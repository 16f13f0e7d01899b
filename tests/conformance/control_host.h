// What the control tests share: a plain top-level window of a test class
// that hosts the controls under test and records what they tell it, input
// pressed the same way on both homes, and a count of the stand-in's live
// objects so a test can show that it leaves nothing behind.
//
// Sizes are in dialog base units (GetDialogBaseUnits), so one layout fits
// the stand-in's character cells and Wine's pixels alike.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_text.h"

namespace control_host {

// One WM_COMMAND as the host received it.
struct Command {
    int id;
    int code;
    HWND from;
};

// One WM_CTLCOLORSTATIC as the host received it, with the colours the DC
// held when it arrived (what SetTextColor/SetBkColor gave back).
struct ColourQuery {
    HWND label;
    COLORREF textBefore;
    COLORREF backBefore;
};

// How the host answers WM_CTLCOLORSTATIC for one label: it sets these
// colours into the DC and returns the brush. Labels without an answer get
// the default window procedure's.
struct ColourAnswer {
    HWND label;
    COLORREF text;
    COLORREF back;
    HBRUSH brush;
};

//
// There is one host for the whole run, as the program has one window for its
// life: under Wine in a virtual display without a window manager, hiding a
// window that has been active may wait two seconds for a window manager that
// never answers, so the host stays up while a suite of control tests runs
// (each test removes only its controls) and is hidden when the suite ends,
// out of the way of other suites' windows.
class ControlHost {
public:
    static ControlHost& Shared();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    HWND hwnd() const { return hwnd_; }

    // A child control at (x, y) with the size (cx, cy), all in base units.
    HWND AddControl(LPCWSTR className, LPCWSTR text, DWORD style, int id, int x, int y, int cx, int cy,
                    DWORD exStyle = 0);

    // Shows the host and makes it the foreground window; false (with a test
    // failure) when it did not get there in time.
    bool Activate();

    std::vector<Command> commands;
    std::vector<ColourQuery> colourQueries;
    std::vector<ColourAnswer> colourAnswers;

    // The commands received with one notification code.
    std::vector<Command> CommandsWithCode(int code) const;

    // Destroys every control and forgets what was recorded.
    void Clear();
    // Hides the host when it is shown; the next Activate shows it again.
    void Hide();

private:
    ControlHost();
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

// ---- input, as the hardware would give it (SendInput on both homes)

void KeyDown(WORD vk);
void KeyUp(WORD vk);
void Press(WORD vk);                  // down and up
void PressWith(WORD modifier, WORD vk);  // e.g. Alt+Down: VK_MENU, VK_DOWN
void Type(const std::wstring& units);    // each UTF-16 unit as a typed character

// The mouse moved to a point in screen coordinates, no button down.
void MouseMoveTo(POINT screen);
// A left-button press and release at a point in screen coordinates; the
// release may be elsewhere.
void MouseDownAt(POINT screen);
void MouseUpAt(POINT screen);
void ClickAt(POINT screen);

// The centre of a window's client area, or a point in it, on the screen.
POINT ClientPointOnScreen(HWND hwnd, int x, int y);
POINT CentreOnScreen(HWND hwnd);

// Takes and dispatches messages until the queue stays empty for a moment,
// so every input sent so far has been handled. A queue that does not fall
// quiet within the pump's watchdog fails the test.
void Settle();

// ---- what the screen shows

// Draws a window now: it is invalidated and updated, so it paints.
void DrawNow(HWND hwnd);

// Looks at what a window shows without drawing it, as a screenshot would:
// its pixels on Windows, the front-end's picture on the stand-in.
void LookAt(HWND hwnd);

// The colours a label shows after being drawn: its field (away from the
// text) and its text. On Windows they are read from the pixels.
struct ShownColours {
    COLORREF field;
    COLORREF text;
};
ShownColours ColoursShown(HWND label);

// How far the drawn text of a label stays from the left and the right edge
// of its client area (pixels on Windows, cells on the stand-in).
struct ShownMargins {
    int left;
    int right;
};
ShownMargins TextMarginsShown(HWND label);

// ---- objects of the stand-in that must not outlive a test

struct LiveObjects {
    bool counted = false;  // false on Windows: the system keeps its own counts
    size_t windows = 0;
    size_t gdiObjects = 0;
    size_t deviceContexts = 0;
    bool operator==(const LiveObjects&) const = default;
};
LiveObjects CountLiveObjects();
void PrintTo(const LiveObjects& live, std::ostream* os);

// A test with a host window, checked for leaks when it ends.
class ControlTest : public ::testing::Test {
protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    ControlHost* host = nullptr;

private:
    LiveObjects before_;
};

}  // namespace control_host
