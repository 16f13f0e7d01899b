// Message boxes as the program shows them: MessageBoxW with no owner and
// MB_OK (a rejected file name), and MessageBoxA with MB_TASKMODAL |
// MB_SETFOREGROUND and no caption ("Win98 No Support"). A box runs its own
// modal loop; without an owner the program's window stays enabled and keeps
// getting its posted messages and timers meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_box_driver.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;
using namespace dialog_input;
using message_box_driver::Drive;

constexpr UINT_PTR kClockTimer = 1013;
constexpr UINT kPing = WM_APP + 5;

int ticks = 0;
int pings = 0;
int playClicks = 0;

INT_PTR CALLBACK CountingProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_TIMER && wParam == kClockTimer) ++ticks;
    if (msg == kPing) ++pings;
    if (msg == WM_COMMAND && wParam == MAKEWPARAM(IDC_PLAY, BN_CLICKED)) ++playClicks;
    return FALSE;
}

class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks = pings = playClicks = 0;
        dialog = CreateProgramDialog(CountingProc);
        ASSERT_NE(dialog, nullptr);
        SetForegroundWindow(dialog);
        ShowWindow(dialog, SW_SHOW);
        ASSERT_TRUE(MakeForeground(dialog));
        ASSERT_TRUE(SettleDialog(dialog));
    }
    void TearDown() override
    {
        if (IsWindow(dialog)) DestroyWindow(dialog);
        DrainMessages();
    }

    // The box is back in the hands of nobody: the dialog is active again.
    void ExpectDialogBackInFront()
    {
        EXPECT_TRUE(IsWindowEnabled(dialog));
        EXPECT_TRUE(MakeForeground(dialog, 2000));
    }

    HWND dialog = nullptr;
};

TEST_F(MessageBoxes, UnownedBoxLeavesTheWindowEnabledWithItsTimerAndPostedMessages)
{
    SetTimer(dialog, kClockTimer, 30, nullptr);
    PostMessageW(dialog, kPing, 0, 0);
    bool enabledMeanwhile = false;
    int pingsMeanwhile = 0;
    const int result = Drive(
        L"Programador",
        [&] { return MessageBoxW(nullptr, L"Tienes que escribir un nombre de fichero permitido ...", L"Programador",
                                 MB_OK); },
        [&](HWND box) {
            // Wait for the window's own clock to tick twice under the box.
            if (ticks < 2) return false;
            enabledMeanwhile = IsWindowEnabled(dialog) != FALSE;
            pingsMeanwhile = pings;
            EXPECT_NE(GetWindow(box, GW_OWNER), dialog);
            Tap(VK_RETURN);
            return true;
        });
    KillTimer(dialog, kClockTimer);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_EQ(pingsMeanwhile, 1);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(FindWindowW(L"#32770", L"Programador"), nullptr);
    ExpectDialogBackInFront();
}

// The program's Play button can be pressed again while the box about a
// rejected name is up: the click reaches it through the box's loop.
TEST_F(MessageBoxes, AClickOnTheWindowUnderAnUnownedBoxReachesItsButton)
{
    int step = 0;
    int clicksWhileUp = -1;
    const int result = Drive(
        L"Programador", [] { return MessageBoxW(nullptr, L"texto", L"Programador", MB_OK); },
        [&](HWND box) {
            if (step++ == 0) {
                ClickOn(GetDlgItem(dialog, IDC_PLAY));
                return false;
            }
            if (playClicks == 0) return false;
            clicksWhileUp = playClicks;
            SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(clicksWhileUp, 1);
    EXPECT_EQ(playClicks, 1);
}

// A quit that reaches a box's loop ends the box and is posted again, so
// the loop beneath gets it as well.
TEST_F(MessageBoxes, AQuitEndsTheBoxAndIsPostedAgain)
{
    Drive(L"Caja", [] { return MessageBoxW(nullptr, L"texto", L"Caja", MB_OK); },
          [&](HWND) {
              PostQuitMessage(9);
              return true;
          });
    EXPECT_EQ(FindWindowW(L"#32770", L"Caja"), nullptr);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 9u);
}

TEST_F(MessageBoxes, EnterEscSpaceAndAClickOnOkEachEndTheBox)
{
    // Esc on a box with only OK: Windows documents IDOK, Wine answers
    // IDCANCEL (and so does the stand-in); the program ignores the answer,
    // so only the end of the box is pinned there.
    struct Case {
        const char* how;
        int expected;  // 0: IDOK or IDCANCEL
    };
    const Case cases[] = {{"Enter", IDOK}, {"Esc", 0}, {"Space", IDOK}, {"click", IDOK}};
    for (const Case& c : cases) {
        const std::string how = c.how;
        const int result = Drive(
            L"Caja", [] { return MessageBoxW(nullptr, L"texto", L"Caja", MB_OK); },
            [&](HWND box) {
                if (how == "Enter") Tap(VK_RETURN);
                if (how == "Esc") Tap(VK_ESCAPE);
                if (how == "Space") Tap(VK_SPACE);
                if (how == "click") ClickOn(GetDlgItem(box, IDOK));
                return true;
            });
        if (c.expected) {
            EXPECT_EQ(result, c.expected) << how;
        } else {
            EXPECT_TRUE(result == IDOK || result == IDCANCEL) << how << " answered " << result;
        }
        EXPECT_EQ(FindWindowW(L"#32770", L"Caja"), nullptr) << how;
        ASSERT_TRUE(MakeForeground(dialog)) << how;
    }
}

// The question before an earlier file is replaced: Yes and No, No the
// default. Enter and Space press the button with the focus, which starts on
// the default one; Tab moves it. Esc: Windows documents that it does
// nothing on a box without Cancel, Wine (and so the stand-in) ends the box
// with IDCANCEL; the program takes anything but IDYES as No, so either
// keeps the file. Both are allowed here.
TEST_F(MessageBoxes, YesNoBoxStartsOnItsDefaultButtonAndAnswersTheButtonPressed)
{
    struct Case {
        const char* how;
        UINT defaultButton;
        int expected;
    };
    const Case cases[] = {
        {"Enter", MB_DEFBUTTON2, IDNO},       {"Space", MB_DEFBUTTON2, IDNO},
        {"Tab Enter", MB_DEFBUTTON2, IDYES},  {"click Yes", MB_DEFBUTTON2, IDYES},
        {"click No", MB_DEFBUTTON2, IDNO},    {"Esc, then click Yes", MB_DEFBUTTON2, IDYES},
        {"Enter", MB_DEFBUTTON1, IDYES},
    };
    for (const Case& c : cases) {
        const std::string how = c.how;
        SCOPED_TRACE(how + (c.defaultButton == MB_DEFBUTTON2 ? " (No the default)" : " (Yes the default)"));
        int step = 0;
        HWND focusAtStart = nullptr, yes = nullptr, no = nullptr;
        bool upAfterEsc = false;
        const int result = Drive(
            L"Pregunta",
            [&] { return MessageBoxW(nullptr, L"\u00bfBorrarlo?", L"Pregunta", MB_YESNO | MB_ICONWARNING | c.defaultButton); },
            [&](HWND box) {
                if (step++ == 0) {
                    yes = GetDlgItem(box, IDYES);
                    no = GetDlgItem(box, IDNO);
                    focusAtStart = GetFocus();
                    if (how == "Enter" || how == "Tab Enter") {
                        if (how == "Tab Enter") Tap(VK_TAB);
                        Tap(VK_RETURN);
                        return true;
                    }
                    if (how == "Space") Tap(VK_SPACE);
                    if (how == "click Yes") ClickOn(yes);
                    if (how == "click No") ClickOn(no);
                    if (how == "Esc, then click Yes") {
                        Tap(VK_ESCAPE);
                        return false;
                    }
                    return true;
                }
                upAfterEsc = IsWindow(box) != FALSE;
                ClickOn(yes);
                return true;
            });
        if (how == "Esc, then click Yes" && result == IDCANCEL) {
            EXPECT_FALSE(upAfterEsc) << "Esc ended the box";
        } else {
            EXPECT_EQ(result, c.expected);
        }
        EXPECT_NE(yes, nullptr) << "a Yes button of id IDYES";
        EXPECT_NE(no, nullptr) << "a No button of id IDNO";
        EXPECT_EQ(focusAtStart, c.defaultButton == MB_DEFBUTTON2 ? no : yes) << "the focus starts on the default button";
        EXPECT_EQ(FindWindowW(L"#32770", L"Pregunta"), nullptr);
        ASSERT_TRUE(MakeForeground(dialog));
    }
}

TEST_F(MessageBoxes, AnsiBoxShowsItsTextAndAnswersOk)
{
    std::wstring shown;
    const int result = Drive(
        L"Caja A", [] { return MessageBoxA(nullptr, "Tienes que escribir", "Caja A", MB_OK); },
        [&](HWND box) {
            // The text sits in a static child of the box, converted to UTF-16.
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                WCHAR text[64] = {};
                GetWindowTextW(c, text, 64);
                if (std::wstring(text) == L"Tienes que escribir") shown = text;
            }
            Tap(VK_RETURN);
            return true;
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, L"Tienes que escribir");
    ExpectDialogBackInFront();
}

TEST_F(MessageBoxes, OwnedBoxDisablesItsOwnerWhileUp)
{
    SetFocus(GetDlgItem(dialog, IDC_NAME));
    bool ownerEnabled = true;
    HWND owner = nullptr;
    const int result = Drive(
        L"Propia", [&] { return MessageBoxW(dialog, L"texto", L"Propia", MB_OK); },
        [&](HWND box) {
            ownerEnabled = IsWindowEnabled(dialog) != FALSE;
            owner = GetWindow(box, GW_OWNER);
            Tap(VK_RETURN);
            return true;
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(owner, dialog);
    ExpectDialogBackInFront();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
}

// The box the program shows on a system that is not of the NT family: no
// owner, no caption (the system's default, "Error"), task-modal and brought
// to the foreground.
TEST_F(MessageBoxes, TaskModalBoxWithoutCaptionDisablesTheThreadsWindowsAndComesToTheFront)
{
    SetFocus(GetDlgItem(dialog, IDC_PAUSE));
    bool dialogEnabled = true;
    const int result = Drive(
        L"Error", [] { return MessageBoxA(nullptr, "Win98 No Support", nullptr, MB_OK | MB_TASKMODAL | MB_SETFOREGROUND); },
        [&](HWND) {
            dialogEnabled = IsWindowEnabled(dialog) != FALSE;
            Tap(VK_RETURN);
            return true;
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(dialogEnabled);
    ExpectDialogBackInFront();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_PAUSE));
}

// A one-line text longer than a readable line is wrapped over several lines
// in a box of readable width, not laid out on one line as wide as the
// screen: the text's control is taller than that of a one-word box, and the
// box is narrower than the screen and stands wholly on it. Under Wine on a
// 1280-pixel screen the rejected name's text (55 characters) takes two lines
// and the full-disk one (115) three, in a box of 371 pixels.
TEST_F(MessageBoxes, LongTextIsWrappedInABoxNarrowerThanTheScreen)
{
    struct Look {
        RECT box{}, text{};
        bool found = false;
    };
    auto look = [](const wchar_t* text) {
        Look seen;
        Drive(
            L"Disco", [&] { return MessageBoxW(nullptr, text, L"Disco", MB_OK | MB_ICONWARNING); },
            [&](HWND box) {
                GetWindowRect(box, &seen.box);
                for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                    WCHAR shown[256] = {};
                    GetWindowTextW(c, shown, 256);
                    if (std::wstring(shown) == text) {
                        GetClientRect(c, &seen.text);
                        seen.found = true;
                    }
                }
                Tap(VK_RETURN);
                return true;
            });
        return seen;
    };
    const Look oneWord = look(L"texto");
    ASSERT_TRUE(oneWord.found);
    const int oneLine = oneWord.text.bottom - oneWord.text.top;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    RecordProperty("screen_width", screenW);
    RecordProperty("one_line_height", oneLine);
    const wchar_t* const texts[] = {
        L"Tienes que escribir un nombre de fichero permitido ...",
        L"El disco solo ocup\u00f3 4 MiB por los 512 MiB escritos: comprime o no guarda los ceros, "
        L"as\u00ed que no est\u00e1 lleno.",
    };
    int n = 0;
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(std::to_string(std::wstring(text).size()) + " characters");
        const Look seen = look(text);
        ASSERT_TRUE(seen.found);
        const int height = seen.text.bottom - seen.text.top;
        const int boxW = seen.box.right - seen.box.left;
        const std::string key = "text" + std::to_string(++n);
        RecordProperty(key + "_box_width", boxW);
        RecordProperty(key + "_width", seen.text.right - seen.text.left);
        RecordProperty(key + "_height", height);
        EXPECT_GE(height, 2 * oneLine) << "the text takes more than one line";
        EXPECT_LT(boxW, screenW) << "the box is narrower than the screen";
        EXPECT_GE(seen.box.left, 0);
        EXPECT_GE(seen.box.top, 0);
        EXPECT_LE(seen.box.right, screenW);
        EXPECT_LE(seen.box.bottom, screenH);
    }
}

}  // namespace
