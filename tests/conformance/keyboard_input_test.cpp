// Keyboard input pressed with SendInput and with keybd_event gives the same
// messages on both homes, and GetKeyState follows the key messages as they
// are taken (IsDialogMessageW reads Shift that way for Shift+Tab). Alt turns
// keys into system keys, and Alt+F4 becomes the system close command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/dialog_input.h"

namespace {

using namespace dialog_input;

// Lets the default window procedure handle everything; with keepClose set
// it keeps the system close command to itself, so the window stays.
bool keepClose = false;
int closeCommands = 0;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        ++closeCommands;
        if (keepClose) return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

struct Taken {
    UINT msg;
    WPARAM wParam;
    DWORD flags;   // lParam's repeat count, Alt, previous-state and transition bits
};

class KeyboardInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        keepClose = false;
        closeCommands = 0;
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ConformanceKeys";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"keys", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
        ASSERT_NE(hwnd, nullptr);
        ASSERT_TRUE(MakeForeground(hwnd));
        SetFocus(hwnd);
        DrainMessages();
    }
    void TearDown() override
    {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        DrainMessages();
        UnregisterClassW(L"ConformanceKeys", GetModuleHandleW(nullptr));
    }

    // Takes (and translates and dispatches) the key messages of what was sent,
    // up to and including the release of `last`, with a watchdog. onTaken runs
    // right after each key message is taken, before it is dispatched.
    std::vector<Taken> TakeKeys(WORD last, const std::function<void(const MSG&)>& onTaken = nullptr)
    {
        std::vector<Taken> taken;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 5000) {
            MSG m;
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(1);
                continue;
            }
            const bool key = (m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR) || m.message == WM_SYSCOMMAND;
            if (key) {
                if (onTaken) onTaken(m);
                taken.push_back({m.message, m.wParam, static_cast<DWORD>(m.lParam) & 0xE000FFFF});
            }
            TranslateMessage(&m);
            DispatchMessageW(&m);
            if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && m.wParam == last) {
                // What TranslateMessage posted comes with the next look.
                while (PeekMessageW(&m, nullptr, WM_CHAR, WM_SYSCHAR, PM_REMOVE)) {
                    taken.push_back({m.message, m.wParam, static_cast<DWORD>(m.lParam) & 0xE000FFFF});
                    DispatchMessageW(&m);
                }
                return taken;
            }
        }
        ADD_FAILURE() << "watchdog: the release of key " << last << " was not taken";
        return taken;
    }

    static std::string Text(const std::vector<Taken>& taken)
    {
        std::string out;
        for (const Taken& t : taken) {
            const char* name = t.msg == WM_KEYDOWN      ? "down"
                               : t.msg == WM_KEYUP      ? "up"
                               : t.msg == WM_CHAR       ? "char"
                               : t.msg == WM_SYSKEYDOWN ? "sysdown"
                               : t.msg == WM_SYSKEYUP   ? "sysup"
                               : t.msg == WM_SYSCHAR    ? "syschar"
                               : t.msg == WM_SYSCOMMAND ? "syscommand"
                                                        : "?";
            char line[64];
            snprintf(line, sizeof line, "%s %02X %08X\n", name, static_cast<unsigned>(t.wParam),
                     static_cast<unsigned>(t.flags));
            out += line;
        }
        return out;
    }

    HWND hwnd = nullptr;
};

TEST_F(KeyboardInput, SendInputAndKeybdEventGiveTheSameMessages)
{
    const std::string expected =
        "down 41 00000001\n"
        "char 61 00000001\n"
        "up 41 C0000001\n";
    Tap('A');
    EXPECT_EQ(Text(TakeKeys('A')), expected);
    TapByKeybdEvent('A');
    EXPECT_EQ(Text(TakeKeys('A')), expected);
}

TEST_F(KeyboardInput, KeyStateFollowsTheMessagesAsTheyAreTaken)
{
    SendKeys({{VK_SHIFT, false}, {VK_TAB, false}, {VK_TAB, true}, {VK_SHIFT, true}});
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "nothing taken yet";
    std::vector<std::string> shiftAt;
    TakeKeys(VK_SHIFT, [&](const MSG& m) {
        if (m.message != WM_KEYDOWN && m.message != WM_KEYUP) return;
        const bool down = GetKeyState(VK_SHIFT) < 0;
        shiftAt.push_back(std::to_string(m.wParam) + (m.message == WM_KEYUP ? " up" : " down") +
                          (down ? " shift" : ""));
    });
    EXPECT_EQ(shiftAt, (std::vector<std::string>{"16 down shift", "9 down shift", "9 up shift", "16 up"}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(KeyboardInput, AltMakesSystemKeysAndAltF4APostedSystemCloseCommand)
{
    keepClose = true;
    TapWith(VK_MENU, VK_F4);
    // The default window procedure answers the Alt+F4 press by posting
    // SC_CLOSE, which is taken before the rest of the input.
    EXPECT_EQ(Text(TakeKeys(VK_MENU)),
              "sysdown 12 20000001\n"
              "sysdown 73 20000001\n"
              "syscommand F060 00000000\n"
              "sysup 73 E0000001\n"
              "up 12 C0000001\n");
    EXPECT_EQ(closeCommands, 1);
    EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(KeyboardInput, AltF4ClosesAPlainWindow)
{
    TapWith(VK_MENU, VK_F4);
    // SendInput has queued all four key events by the time it returns. The
    // releases that come after the window has gone have nowhere to go: they
    // are dropped, and the key state still shows the keys released.
    MSG m;
    int keysAfterClose = 0;
    for (int i = 0; i < 1000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (!IsWindow(hwnd) && m.message >= WM_KEYDOWN && m.message <= WM_SYSCHAR) ++keysAfterClose;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    EXPECT_EQ(keysAfterClose, 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_F4), 0);
    EXPECT_EQ(closeCommands, 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
