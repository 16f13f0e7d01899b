// The dialog procedure contract as the program's MainDialogProc relies on it:
// FALSE leaves a message to the dialog class's defaults; TRUE ends it, with
// the result taken from DWLP_MSGRESULT (or, for the colour messages, the
// returned brush itself). The defaults turn WM_CLOSE into IDCANCEL and the
// system close command into WM_CLOSE.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win32.h"
#include "tests/conformance/message_log.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;

// What the test's dialog procedure does with one message; the default
// answers FALSE.
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer;
MessageLog* dialogLog = nullptr;

INT_PTR CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (dialogLog) dialogLog->Add(hwnd, msg, wParam, lParam);
    return answer ? answer(hwnd, msg, wParam, lParam) : FALSE;
}

class DialogProcedure : public ::testing::Test {
protected:
    void SetUp() override
    {
        answer = nullptr;
        dialogLog = &messages;
        dialog = CreateProgramDialog(TestProc);
        ASSERT_NE(dialog, nullptr);
        messages.Name(dialog, "dialog");
        messages.Clear();
    }
    void TearDown() override
    {
        answer = nullptr;
        if (IsWindow(dialog)) DestroyWindow(dialog);
        dialogLog = nullptr;
        // Nothing the dialog posted may reach the next test.
        PumpFor(20);
    }

    MessageLog messages{{WM_CLOSE, WM_COMMAND, WM_SYSCOMMAND, WM_DESTROY, WM_NCDESTROY, WM_SHOWWINDOW, WM_ACTIVATE}};
    HWND dialog = nullptr;
};

TEST_F(DialogProcedure, TrueGivesTheMessageResultAndFalseTheClassDefault)
{
    constexpr UINT kAsk = WM_APP + 1;
    constexpr UINT kAskAgain = WM_APP + 2;
    LONG_PTR resultAtEntry = -1;
    answer = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == kAsk) {
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 4321);
            return TRUE;
        }
        if (msg == kAskAgain) {
            resultAtEntry = GetWindowLongPtrW(hwnd, DWLP_MSGRESULT);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(SendMessageW(dialog, kAsk, 0, 0), 4321);
    // The result slot is cleared before each message reaches the procedure:
    // a handled message that sets nothing answers 0.
    EXPECT_EQ(SendMessageW(dialog, kAskAgain, 0, 0), 0);
    EXPECT_EQ(resultAtEntry, 0);

    // Not handled: WM_GETFONT gets the class's answer, the dialog's font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr);
    answer = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg != WM_GETFONT) return FALSE;
        SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        return TRUE;
    };
    EXPECT_EQ(SendMessageW(dialog, WM_GETFONT, 0, 0), 0) << "handled: the defaults do not run";
}

TEST_F(DialogProcedure, ColourMessagesReturnTheProceduresBrushItself)
{
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HWND clock = GetDlgItem(dialog, IDC_CLOCK);
    HDC dc = GetDC(clock);
    answer = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> INT_PTR {
        if (msg != WM_CTLCOLORSTATIC || reinterpret_cast<HWND>(lParam) != clock) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(black);
    };
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(clock))),
              black);
    EXPECT_EQ(SetTextColor(dc, 0), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc, 0xFFFFFF), RGB(0, 0, 0));
    ReleaseDC(clock, dc);
    DeleteObject(black);
}

TEST_F(DialogProcedure, CloseFromOutsideBecomesCancelAndNothingElse)
{
    ShowWindow(dialog, SW_SHOW);
    PumpFor(50);
    messages.Clear();

    SendMessageW(dialog, WM_CLOSE, 0, 0);
    const size_t seenAtReturn = messages.Entries().size();
    PumpFor(100);

    // WM_CLOSE, then the Cancel command (posted, so it comes through the
    // queue after the send has returned), and the dialog lives on, shown.
    ASSERT_EQ(messages.Entries().size(), 2u) << messages.Text();
    EXPECT_EQ(messages.Entries()[0].msg, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(messages.Entries()[1].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(messages.Entries()[1].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(messages.Entries()[1].lParam, 0) << "there is no Cancel button";
    EXPECT_EQ(seenAtReturn, 1u) << messages.Text();
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowVisible(dialog));
}

// How the program ends its window: WM_CLOSE, then DestroyWindow at once.
// The Cancel that WM_CLOSE posted goes with the window, unseen.
TEST_F(DialogProcedure, CloseThenDestroyNeverDeliversTheCancel)
{
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    DestroyWindow(dialog);
    PumpFor(100);
    EXPECT_EQ(messages.Text(false), "dialog WM_CLOSE\ndialog WM_DESTROY\ndialog WM_NCDESTROY\n");
}

// The program's loop offers every message to IsDialogMessageW first: it
// takes (and dispatches) those of the dialog and its controls, and leaves
// the rest, a quit or a thread message among them, to the loop.
TEST_F(DialogProcedure, IsDialogMessageTakesOnlyTheDialogsOwnMessages)
{
    constexpr UINT kPing = WM_APP + 3;
    int pings = 0;
    answer = [&](HWND, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == kPing) ++pings;
        return FALSE;
    };
    struct Case {
        const char* what;
        HWND hwnd;
        UINT msg;
        BOOL taken;
    };
    const Case cases[] = {{"to the dialog", dialog, kPing, TRUE},
                          {"to a control", GetDlgItem(dialog, IDC_PLAY), kPing, TRUE},
                          {"to no window", nullptr, kPing, FALSE},
                          {"a quit", nullptr, WM_QUIT, FALSE}};
    for (const Case& c : cases) {
        MSG msg{};
        msg.hwnd = c.hwnd;
        msg.message = c.msg;
        EXPECT_EQ(IsDialogMessageW(dialog, &msg), c.taken) << c.what;
    }
    EXPECT_EQ(pings, 1) << "only the dialog's own message reached its procedure";
}

TEST_F(DialogProcedure, SystemCloseUnhandledBecomesCloseThenCancel)
{
    SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpFor(100);
    EXPECT_EQ(messages.Text(false), "dialog WM_SYSCOMMAND\ndialog WM_CLOSE\ndialog WM_COMMAND\n");
    EXPECT_TRUE(IsWindow(dialog));

    // Handled by the procedure (as the program handles it), it goes no further.
    messages.Clear();
    answer = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
        return msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE;
    };
    SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpFor(100);
    EXPECT_EQ(messages.Text(false), "dialog WM_SYSCOMMAND\n");
}

// A plain window (not a dialog) has no Cancel to turn the close into:
// DefWindowProc answers SC_CLOSE with WM_CLOSE and WM_CLOSE with
// DestroyWindow.
MessageLog* plainLog = nullptr;

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (plainLog) plainLog->Add(hwnd, msg, wParam, lParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

TEST(DefaultWindowProcedure, SystemCloseClosesAndDestroysAPlainWindow)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ConformancePlainClose";
    ASSERT_NE(RegisterClassW(&wc), 0);
    MessageLog messages({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
    plainLog = &messages;
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"plain", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    messages.Name(hwnd, "plain");
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    plainLog = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(messages.Text(false), "plain WM_SYSCOMMAND\nplain WM_CLOSE\nplain WM_DESTROY\nplain WM_NCDESTROY\n");
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace
