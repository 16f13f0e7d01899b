#include "tests/support/dialog_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/message_pump.h"

namespace dialog_input {
namespace {

INPUT KeyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

}  // namespace

void SendKeys(std::initializer_list<Key> keys)
{
    std::vector<INPUT> inputs;
    for (const Key& k : keys) inputs.push_back(KeyInput(k.vk, k.up));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Tap(WORD vk) { SendKeys({{vk, false}, {vk, true}}); }

void TapWith(WORD modifier, WORD vk) { SendKeys({{modifier, false}, {vk, false}, {vk, true}, {modifier, true}}); }

void Type(const std::wstring& units)
{
    std::vector<INPUT> inputs;
    for (WCHAR u : units) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = static_cast<WORD>(u);
            in.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(in);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TapByKeybdEvent(WORD vk)
{
    keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
    keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
}

void ClickAt(POINT screen)
{
    // Absolute coordinates run from 0 to 65535 over the screen; aim at the
    // middle of the pixel so that rounding lands on it on both homes.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT in[3]{};
    for (INPUT& i : in) i.type = INPUT_MOUSE;
    in[0].mi.dx = static_cast<LONG>((screen.x * 65536LL + 32768) / width);
    in[0].mi.dy = static_cast<LONG>((screen.y * 65536LL + 32768) / height);
    in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(3, in, sizeof(INPUT));
}

void ClickOn(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    ClickAt({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool SettleDialog(HWND dialog, DWORD timeoutMs)
{
    // Keys go to the foreground window's thread; with none of ours there
    // the marker would never come back. (The active window is this
    // thread's; it is the foreground window only while we have the
    // foreground.)
    if (!GetForegroundWindow() || GetForegroundWindow() != GetActiveWindow()) {
        ADD_FAILURE() << "no window of this thread is the foreground window, so keys would go nowhere";
        DrainMessages(dialog);
        return false;
    }
    return SettleInput(dialog, timeoutMs);
}

void DrainMessages(HWND dialog) { DrainQueue(dialog); }

bool MakeForeground(HWND window, DWORD timeoutMs)
{
    SetForegroundWindow(window);
    return PumpUntil("the window to be the active and foreground window",
                     [&] { return GetForegroundWindow() == window && GetActiveWindow() == window; }, timeoutMs);
}

}  // namespace dialog_input
