#include "tests/conformance/control_host.h"

#include "tests/support/dialog_input.h"

#include <algorithm>
#include <map>

#include "tests/support/message_pump.h"

#ifndef _WIN32
#include "platform/posix/desktop.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/terminal/desktop_capture.h"
#endif

namespace control_host {
namespace {

constexpr LPCWSTR kHostClass = L"ConformanceControlHost";

void RegisterHostClass(WNDPROC proc)
{
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kHostClass;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    registered = RegisterClassW(&wc) != 0;
}

int UnitX() { return LOWORD(GetDialogBaseUnits()); }
int UnitY() { return HIWORD(GetDialogBaseUnits()); }

void Send(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

bool IsExtendedKey(WORD vk)
{
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

void KeyEvent(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    Send(in);
}

// Absolute mouse coordinates are 0..65535 across the screen; aiming at the
// middle of the pixel lands on it whatever the rounding.
LONG Normalise(LONG pixel, int screenSize)
{
    return static_cast<LONG>(((2LL * pixel + 1) * 65536) / (2LL * screenSize));
}

void MouseEvent(POINT screen, DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = Normalise(screen.x, GetSystemMetrics(SM_CXSCREEN));
    in.mi.dy = Normalise(screen.y, GetSystemMetrics(SM_CYSCREEN));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    Send(in);
}

}  // namespace

ControlHost& ControlHost::Shared()
{
    static ControlHost host;
    return host;
}

ControlHost::ControlHost()
{
    RegisterHostClass(HostProc);
    // No caption and no system menu: Alt pressed with other keys never opens
    // a menu that would take the input away.
    hwnd_ = CreateWindowExW(0, kHostClass, L"Controls under test", WS_POPUP | WS_BORDER, 2 * UnitX(), UnitY(),
                            70 * UnitX(), 20 * UnitY(), nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd_) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void ControlHost::Clear()
{
    // Bounded, like every loop here: a child that will not go fails the test.
    for (int left = 1000; HWND child = GetWindow(hwnd_, GW_CHILD); --left) {
        if (left == 0 || !DestroyWindow(child)) {
            ADD_FAILURE() << "a control of the host could not be destroyed";
            break;
        }
    }
    commands.clear();
    colourQueries.clear();
    colourAnswers.clear();
}

void ControlHost::Hide()
{
    // Focus given to a control (BM_CLICK does that) activates the host even
    // while it is hidden; only hiding an active window hands the activation
    // on, so the next suite starts with no window of ours active.
    if (GetActiveWindow() == hwnd_ && !IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNA);
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_HIDE);
    Settle();
}

HWND ControlHost::AddControl(LPCWSTR className, LPCWSTR text, DWORD style, int id, int x, int y, int cx, int cy,
                             DWORD exStyle)
{
    return CreateWindowExW(exStyle, className, text, style, x * UnitX(), y * UnitY(), cx * UnitX(), cy * UnitY(),
                           hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                           nullptr);
}

bool ControlHost::Activate()
{
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    return PumpUntil("the host to be the active and foreground window",
                     [this] { return GetForegroundWindow() == hwnd_ && GetActiveWindow() == hwnd_; });
}

std::vector<Command> ControlHost::CommandsWithCode(int code) const
{
    std::vector<Command> out;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(out),
                 [code](const Command& c) { return c.code == code; });
    return out;
}

LRESULT CALLBACK ControlHost::HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* host = reinterpret_cast<ControlHost*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!host) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_COMMAND:
        host->commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_CTLCOLORSTATIC: {
        auto hdc = reinterpret_cast<HDC>(wParam);
        auto label = reinterpret_cast<HWND>(lParam);
        for (const ColourAnswer& a : host->colourAnswers) {
            if (a.label != label) continue;
            const COLORREF text = SetTextColor(hdc, a.text);
            const COLORREF back = SetBkColor(hdc, a.back);
            host->colourQueries.push_back({label, text, back});
            return reinterpret_cast<LRESULT>(a.brush);
        }
        // Ask the DC without changing it: set a colour and put the old one back.
        const COLORREF text = SetTextColor(hdc, 0);
        SetTextColor(hdc, text);
        const COLORREF back = SetBkColor(hdc, 0);
        SetBkColor(hdc, back);
        host->colourQueries.push_back({label, text, back});
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void KeyDown(WORD vk) { KeyEvent(vk, false); }
void KeyUp(WORD vk) { KeyEvent(vk, true); }

void Press(WORD vk)
{
    KeyDown(vk);
    KeyUp(vk);
}

void PressWith(WORD modifier, WORD vk)
{
    KeyDown(modifier);
    Press(vk);
    KeyUp(modifier);
}

void Type(const std::wstring& units) { dialog_input::Type(units); }

void MouseMoveTo(POINT screen) { MouseEvent(screen, 0); }
void MouseDownAt(POINT screen) { MouseEvent(screen, MOUSEEVENTF_LEFTDOWN); }
void MouseUpAt(POINT screen) { MouseEvent(screen, MOUSEEVENTF_LEFTUP); }

void ClickAt(POINT screen)
{
    MouseMoveTo(screen);
    Settle();
    MouseDownAt(screen);
    MouseUpAt(screen);
}

POINT ClientPointOnScreen(HWND hwnd, int x, int y)
{
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

POINT CentreOnScreen(HWND hwnd)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return ClientPointOnScreen(hwnd, (rc.right - rc.left) / 2, (rc.bottom - rc.top) / 2);
}

void Settle()
{
    // Input reaches the queue on its own time under Wine; the queue must stay
    // empty for a while (30 ms, however many sleeps of the system timer
    // that takes) before everything sent is known to be handled. A queue
    // that never falls quiet fails the test.
    PumpUntilQuiet(30);
}

void DrawNow(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

void LookAt(HWND hwnd)
{
#ifdef _WIN32
    HDC hdc = GetDC(hwnd);
    GetPixel(hdc, 0, 0);
    ReleaseDC(hwnd, hdc);
#else
    (void)hwnd;
    standin::terminal::PaintCurrentDesktop();
#endif
}

ShownColours ColoursShown(HWND label)
{
#ifdef _WIN32
    DrawNow(label);
    RECT rc{};
    GetClientRect(label, &rc);
    HDC hdc = GetDC(label);
    // The field is what the corner shows; the text is the commonest other
    // colour (smoothed edges of the letters come in many shades, their
    // strokes in one).
    const COLORREF field = GetPixel(hdc, 1, 1);
    std::map<COLORREF, int> others;
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right; ++x)
            if (const COLORREF c = GetPixel(hdc, x, y); c != field) ++others[c];
    ReleaseDC(label, hdc);
    COLORREF text = field;
    int most = 0;
    for (const auto& [colour, n] : others)
        if (n > most) most = n, text = colour;
    return {field, text};
#else
    DrawNow(label);
    standin::WindowView view;
    standin::ViewWindow(label, view);
    return {view.backColour, view.textColour};
#endif
}

ShownMargins TextMarginsShown(HWND label)
{
    RECT rc{};
    GetClientRect(label, &rc);
    // Columns of the client area that show some of the text.
    std::vector<bool> inked(static_cast<size_t>(rc.right), false);
#ifdef _WIN32
    const COLORREF field = ColoursShown(label).field;
    HDC hdc = GetDC(label);
    for (int x = 0; x < rc.right; ++x)
        for (int y = 0; y < rc.bottom && !inked[x]; ++y) inked[x] = GetPixel(hdc, x, y) != field;
    ReleaseDC(label, hdc);
#else
    DrawNow(label);
    const standin::terminal::Screen screen = standin::terminal::PaintCurrentDesktop();
    const POINT origin = ClientPointOnScreen(label, 0, 0);
    for (int x = 0; x < rc.right; ++x)
        for (int y = 0; y < rc.bottom && !inked[x]; ++y) {
            const int sx = origin.x + x, sy = origin.y + y;
            if (sx >= 0 && sy >= 0 && sx < screen.Columns() && sy < screen.Rows())
                inked[x] = screen.At(sx, sy).ch != U' ';
        }
#endif
    const auto first = std::find(inked.begin(), inked.end(), true);
    if (first == inked.end()) return {static_cast<int>(rc.right), static_cast<int>(rc.right)};
    const auto last = std::find(inked.rbegin(), inked.rend(), true);
    return {static_cast<int>(first - inked.begin()), static_cast<int>(last - inked.rbegin())};
}

#ifndef _WIN32
namespace {
size_t CountWindows(const std::vector<HWND>& windows)
{
    size_t n = windows.size();
    for (HWND w : windows) n += CountWindows(standin::ChildWindows(w));
    return n;
}
}  // namespace
#endif

LiveObjects CountLiveObjects()
{
    LiveObjects live;
#ifndef _WIN32
    live.counted = true;
    live.windows = CountWindows(standin::TopLevelWindows());
    live.gdiObjects = standin::LiveGdiObjects();
    live.deviceContexts = standin::LiveDeviceContexts();
#endif
    return live;
}

void PrintTo(const LiveObjects& live, std::ostream* os)
{
    *os << "{windows " << live.windows << ", GDI objects " << live.gdiObjects << ", DCs " << live.deviceContexts
        << "}";
}

void ControlTest::TearDownTestSuite() { ControlHost::Shared().Hide(); }

void ControlTest::SetUp()
{
    host = &ControlHost::Shared();
    ASSERT_NE(host->hwnd(), nullptr);
    host->Clear();
    // The mouse waits off the host, where no control of a test can be under it
    // (a list that drops under the mouse would take the item there).
    MouseMoveTo({0, 0});
    Settle();
    before_ = CountLiveObjects();
}

void ControlTest::TearDown()
{
    host->Clear();
    Settle();
    EXPECT_EQ(CountLiveObjects(), before_) << "objects left alive by the test";
}

}  // namespace control_host
