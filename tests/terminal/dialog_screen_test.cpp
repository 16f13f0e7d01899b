// A real dialog (the test dialog, laid out like the program's window) on the
// headless screen: where the dialog units put it and its controls, and what
// a person's keys, typing and clicks, as the terminal front-end hands them
// over, do to it. Expected screens are plain text.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal/desktop_capture.h"
#include "platform/terminal/terminal_frontend.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_text.h"
#include "tests/terminal/demo_dialog.h"

namespace standin::terminal {
namespace {

// Rows of the headless screen, first to last (0-based, inclusive).
std::string ScreenRows(int first, int last)
{
    const std::vector<std::string> lines = HeadlessScreenLines();
    std::string text;
    for (int i = first; i <= last && i < int(lines.size()); ++i) text += lines[size_t(i)] + '\n';
    return text;
}

void ExpectText(const std::string& actual, const std::string& expected)
{
    if (actual != expected) ADD_FAILURE() << "screen shows:\n" << actual << "expected:\n" << expected;
}

RECT RectOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}


// Runs a front-end's Poll() as a script: a modal loop inside the program
// (a message box) calls it while it waits, so the test acts from there.
struct ScriptedFrontend final : Frontend {
    std::function<void()> script;
    void Poll() override
    {
        if (script) script();
    }
    void Shutdown() override {}
};

// A front-end that, at each look at the input while the message box with
// this caption is up and shown, hands it to answer. A box still up after
// 5 s fails the test and is destroyed.
void WatchBox(ScriptedFrontend& frontend, const wchar_t* caption, std::function<void(HWND box)> answer)
{
    const DWORD start = GetTickCount();
    frontend.script = [=] {
        HWND box = FindWindowW(L"#32770", caption);
        if (!box || !IsWindowVisible(box)) return;
        if (GetTickCount() - start > 5000) {
            ADD_FAILURE() << "watchdog: the message box did not close";
            DestroyWindow(box);
            return;
        }
        answer(box);
    };
}

class DemoDialogScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenSize(80, 25);
        dialog_ = CreateDemoDialog(GetModuleHandleW(nullptr));
        ASSERT_NE(dialog_, nullptr);
        SetForegroundWindow(dialog_);
        ShowWindow(dialog_, SW_SHOW);
        Settle();
    }
    void TearDown() override
    {
        SetFrontend(nullptr);
        if (IsWindow(dialog_)) DestroyWindow(dialog_);
        Settle();
        SetScreenSize(80, 25);
    }

    // Dispatches what is waiting, as the dialog's modal loop does, until
    // nothing is left.
    void Settle() { DrainQueue(dialog_); }

    // Input as the terminal front-end hands it to the stand-in.
    void Give(const std::vector<InputEvent>& events)
    {
        frontend_.Deliver(events);
        Settle();
    }
    void Click(int x, int y) { Give({MouseEvent(x, y, true), MouseEvent(x, y, false)}); }
    void ClickMiddleOf(HWND control)
    {
        const RECT r = RectOf(control);
        Click((r.left + r.right) / 2, r.top);
    }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }

    HWND dialog_ = nullptr;
    TerminalFrontend frontend_;  // never opened: only its hand-over of input is used
};

TEST_F(DemoDialogScreen, StandsWhereItsDialogUnitsPutItWithEachControlInPlace)
{
    // 70,70 units put the client area at column 18, row 9; 201 x 121 units
    // make it 50 x 15 cells, with the frame around it.
    ExpectText(HeadlessScreenString(), R"(







                 ╔═ Diálogo de prueba ══════════════════════════════╗
                 ║              Capacidad del fichero               ║
                 ║                                                  ║
                 ║                                                 ▼║
                 ║                                                  ║
                 ║                Nombre del fichero                ║
                 ║                                                  ║
                 ║                                                  ║
                 ║                                                  ║
                 ║                                                  ║
                 ║ [Paso ][Aviso ]             00:00:00       [ X  ]║
                 ║                                                  ║
                 ║                                                  ║
                 ║┌────────────────────────────────────────────────┐║
                 ║│                                                │║
                 ║└────────────────────────────────────────────────┘║
                 ╚══════════════════════════════════════════════════╝
)");
    const Screen screen = PaintCurrentDesktop();
    // The first tab stop, the list's edit field, has the focus and shows the caret.
    EXPECT_TRUE(screen.caretVisible);
    EXPECT_EQ(screen.caret.x, 18);
    EXPECT_EQ(screen.caret.y, 11);
    // The active window's caption bar; the template's font is bold.
    EXPECT_EQ(screen.At(22, 8).style.bg, Colour::Blue);
    EXPECT_TRUE(screen.At(35, 9).style.attributes & Bold);
    // The clock is white on black, as its WM_CTLCOLORSTATIC answer says,
    // over its whole rectangle; the other labels keep the system's colours.
    for (int x = 42; x < 61; ++x) {
        for (int y = 18; y < 20; ++y) {
            EXPECT_EQ(screen.At(x, y).style.bg, Colour::Black) << x << "," << y;
            EXPECT_EQ(screen.At(x, y).style.fg, Colour::White) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.At(35, 9).style.bg, Colour::White);
}

TEST_F(DemoDialogScreen, ScreenSizeMovesTheWindowOnlyAsFarAsNeeded)
{
    struct Case {
        int columns, rows;
        LONG left, top;  // of the whole window, frame included
    } cases[] = {
        {100, 40, 17, 8},  // room enough: the template's place
        {80, 25, 17, 8},   // just fits
        {80, 24, 17, 7},   // one row short: up by one row only
        {60, 20, 8, 3},
        {52, 17, 0, 0},    // exactly the window's size
    };
    for (const Case& c : cases) {
        SetScreenSize(c.columns, c.rows);
        const RECT r = RectOf(dialog_);
        EXPECT_EQ(r.left, c.left) << c.columns << "x" << c.rows;
        EXPECT_EQ(r.top, c.top) << c.columns << "x" << c.rows;
        EXPECT_EQ(r.right - r.left, 52);
        EXPECT_EQ(r.bottom - r.top, 17);
        SetScreenSize(100, 40);
        DestroyWindow(dialog_);
        dialog_ = CreateDemoDialog(GetModuleHandleW(nullptr));
        ShowWindow(dialog_, SW_SHOW);
    }
}

TEST_F(DemoDialogScreen, TooSmallTerminalShowsANoticeAndTheWindowComesBackWhenItGrows)
{
    SetScreenSize(40, 10);
    Settle();
    ExpectText(HeadlessScreenString(), "\n"
                                       "\n"
                                       "\n"
                                       "\n"
                                       "       Terminal demasiado pequeño\n"
                                       "          (hacen falta 52x17)\n"
                                       "\n"
                                       "\n"
                                       "\n"
                                       "\n");
    // The program goes on meanwhile, but neither keys nor clicks reach it:
    // they would act on something the person cannot see. Ctrl+C still does.
    Give({CharEvent(U'a'), KeyEvent(VK_TAB), CharEvent(U'b'), KeyEvent(VK_SPACE)});
    EXPECT_EQ(WindowText(Item(IDC_DEMO_LIST)), L"");
    EXPECT_EQ(WindowText(Item(IDC_DEMO_NAME)), L"");
    EXPECT_TRUE(IsChild(Item(IDC_DEMO_LIST), GetFocus())) << "Tab did not move the focus";
    const RECT exit = RectOf(Item(IDC_DEMO_EXIT));
    Click(exit.left + 1, exit.top);
    EXPECT_TRUE(IsWindow(dialog_));
    // Growing, the window comes back; from the template's place it moves
    // only as far as the screen still needs.
    SetScreenSize(60, 20);
    Settle();
    ExpectText(ScreenRows(3, 6), "        ╔═ Diálogo de prueba ══════════════════════════════╗\n"
                                 "        ║              Capacidad del fichero               ║\n"
                                 "        ║                                                  ║\n"
                                 "        ║                                                 ▼║\n");
    SetScreenSize(80, 25);
    EXPECT_EQ(RectOf(dialog_).left, 17);
    EXPECT_EQ(RectOf(dialog_).top, 8);
    SetScreenSize(40, 10);
    Settle();
    Give({SimpleEvent(InputKind::Close)});
    EXPECT_FALSE(IsWindow(dialog_)) << "Ctrl+C closes the window the notice hides";
}

TEST_F(DemoDialogScreen, KeysOpenTheListMoveInItAndCloseIt)
{
    struct Step {
        const char* what;
        std::vector<InputEvent> keys;
        const char* rows;  // screen rows 11 to 15
        const wchar_t* text;  // the list's edit field after it
    } steps[] = {
        {"F4 drops the list", {KeyEvent(VK_F4)},
         "                 ║                                                 ▼║\n"
         "                 ║ 001 Gbyte                                        ║\n"
         "                 ║ 002 Gbyte                                        ║\n"
         "                 ║ 005 Gbyte                                        ║\n"
         "                 ║ 010 Gbyte                                       ▼║\n",
         L""},
        {"Down selects and marks items", {KeyEvent(VK_DOWN), KeyEvent(VK_DOWN)},
         "                 ║002 Gbyte                                        ▼║\n"
         "                 ║ 001 Gbyte                                        ║\n"
         "                 ║>002 Gbyte                                        ║\n"
         "                 ║ 005 Gbyte                                        ║\n"
         "                 ║ 010 Gbyte                                       ▼║\n",
         L"002 Gbyte"},
        {"Enter closes it with the choice", {KeyEvent(VK_RETURN)},
         "                 ║002 Gbyte                                        ▼║\n"
         "                 ║                                                  ║\n"
         "                 ║                Nombre del fichero                ║\n"
         "                 ║                                                  ║\n"
         "                 ║                                                  ║\n",
         L"002 Gbyte"},
        {"Alt+Down drops it again; Page Down scrolls it", {KeyEvent(VK_DOWN, false, true), KeyEvent(VK_NEXT), KeyEvent(VK_NEXT)},
         "                 ║050 Gbyte                                        ▼║\n"
         "                 ║ 005 Gbyte                                       ▲║\n"
         "                 ║ 010 Gbyte                                        ║\n"
         "                 ║ 020 Gbyte                                        ║\n"
         "                 ║>050 Gbyte                                        ║\n",
         L"050 Gbyte"},
        {"Esc closes it", {KeyEvent(VK_ESCAPE)},
         "                 ║050 Gbyte                                        ▼║\n"
         "                 ║                                                  ║\n"
         "                 ║                Nombre del fichero                ║\n"
         "                 ║                                                  ║\n"
         "                 ║                                                  ║\n",
         L"050 Gbyte"},
    };
    for (const Step& step : steps) {
        Give(step.keys);
        ExpectText(ScreenRows(11, 15), step.rows);
        EXPECT_EQ(WindowText(Item(IDC_DEMO_LIST)), step.text) << step.what;
    }
    EXPECT_TRUE(IsWindow(dialog_)) << "Esc and Enter leave the dialog open";
}

TEST_F(DemoDialogScreen, ClicksActOnTheControlUnderThem)
{
    // On the list's arrow: it drops.
    const RECT list = RectOf(Item(IDC_DEMO_LIST));
    Click(list.right - 1, list.top);
    EXPECT_TRUE(SendMessageW(Item(IDC_DEMO_LIST), CB_GETDROPPEDSTATE, 0, 0));
    // On an item: chosen, and the list closes.
    Click(list.left + 3, list.top + 3);
    EXPECT_FALSE(SendMessageW(Item(IDC_DEMO_LIST), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(WindowText(Item(IDC_DEMO_LIST)), L"005 Gbyte");
    // In the edit box: the focus and the caret go there, behind the text.
    const RECT name = RectOf(Item(IDC_DEMO_NAME));
    Click(name.left + 20, name.top);
    EXPECT_EQ(GetFocus(), Item(IDC_DEMO_NAME));
    Give({CharEvent(U'f'), CharEvent(U'i')});
    Screen screen = PaintCurrentDesktop();
    EXPECT_TRUE(screen.caretVisible);
    EXPECT_EQ(screen.caret.x, name.left + 2);
    EXPECT_EQ(screen.caret.y, name.top);
    // On a button: it takes the focus and is pressed while the button is
    // down, and acts when it comes up over it.
    const RECT step = RectOf(Item(IDC_DEMO_STEP));
    Give({MouseEvent(step.left + 2, step.top, true)});
    ExpectText(ScreenRows(18, 18), "                 ║ >Paso <[Aviso ]             00:00:00       [ X  ]║\n");
    EXPECT_NE(PaintCurrentDesktop().At(step.left + 2, step.top).style, screen.At(step.left + 2, step.top).style);
    Give({MouseEvent(step.left + 2, step.top, false)});
    ExpectText(ScreenRows(8, 24), R"(                 ╔═ Diálogo de prueba ══════════════════════════════╗
                 ║              Paso 1: 005 Gbyte / fi              ║
                 ║                                                  ║
                 ║005 Gbyte                                        ▼║
                 ║                                                  ║
                 ║                Nombre del fichero                ║
                 ║                                                  ║
                 ║fi                                                ║
                 ║                                                  ║
                 ║                                                  ║
                 ║ >Paso <[Aviso ]             00:00:01       [ X  ]║
                 ║                                                  ║
                 ║                                                  ║
                 ║┌────────────────────────────────────────────────┐║
                 ║│████▊                                           │║
                 ║└────────────────────────────────────────────────┘║
                 ╚══════════════════════════════════════════════════╝
)");
    // On the exit button: the dialog ends.
    ClickMiddleOf(Item(IDC_DEMO_EXIT));
    EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(DemoDialogScreen, TypedTextArrivesAsWmCharInUtf16)
{
    static std::vector<WPARAM> chars;
    static WNDPROC editProc = nullptr;
    chars.clear();
    HWND name = Item(IDC_DEMO_NAME);
    editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(name, GWLP_WNDPROC));
    SetWindowLongPtrW(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_CHAR) chars.push_back(wParam);
        return CallWindowProcW(editProc, hwnd, msg, wParam, lParam);
    }));
    Give({KeyEvent(VK_TAB)});
    ASSERT_EQ(GetFocus(), name);
    Give({CharEvent(U'a'), CharEvent(U'ñ'), CharEvent(U'€'), CharEvent(U'\U0001F600')});
    // A character outside the BMP comes as its surrogate pair, high first.
    EXPECT_EQ(chars, (std::vector<WPARAM>{L'a', 0xF1, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(WindowText(name), L"añ€\xD83D\xDE00");
    ExpectText(ScreenRows(15, 15), "                 ║añ€😀                                             ║\n");
    // The editing keys reach the edit box as the keys they are.
    Give({KeyEvent(VK_HOME), KeyEvent(VK_DELETE), KeyEvent(VK_RIGHT), KeyEvent(VK_BACK), CharEvent(U'x')});
    EXPECT_EQ(WindowText(name), L"x€\xD83D\xDE00");
    Give({KeyEvent(VK_END), CharEvent(U'!')});
    EXPECT_EQ(WindowText(name), L"x€\xD83D\xDE00!");
    SetWindowLongPtrW(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
}

TEST_F(DemoDialogScreen, MessageBoxAppearsCentredOverTheWindow)
{
    std::string shown;
    ScriptedFrontend script;
    WatchBox(script, L"Aviso", [&](HWND) {
        if (!shown.empty()) return;
        // Answered once a person could see it: the box and its button
        // have painted.
        const std::string screen = HeadlessScreenString();
        if (screen.find(">   OK   <") == std::string::npos) return;
        shown = screen;
        frontend_.Deliver({KeyEvent(VK_RETURN)});
    });
    SetFrontend(&script);
    ClickMiddleOf(Item(IDC_DEMO_NOTICE));
    SetFrontend(nullptr);
    ExpectText(shown, R"(







                 ┌─ Diálogo de prueba ──────────────────────────────┐
                 │              Capacidad del fichero               │
                 │                                                  │
                 │                                                 ▼│
                 │                                                  │
                 │           ╔═ Aviso ═════════════════╗            │
                 │           ║                         ║            │
                 │           ║  Hola desde el diálogo  ║            │
                 │           ║                         ║            │
                 │           ║       >   OK   <        ║            │
                 │ [Paso ][Av║                         ║      [ X  ]│
                 │           ╚═════════════════════════╝            │
                 │                                                  │
                 │┌────────────────────────────────────────────────┐│
                 ││                                                ││
                 │└────────────────────────────────────────────────┘│
                 └──────────────────────────────────────────────────┘
)");
    EXPECT_FALSE(FindWindowW(L"#32770", L"Aviso")) << "Enter answered the box";
    EXPECT_TRUE(IsWindow(dialog_));
}

// The program's longest box, one line of 115 characters, wrapped over the
// rows it needs in a box half the screen wide: every word is on the 80 x 25
// screen. On a screen too low for all its rows the text is cut and the
// button stays on the screen, so the box can still be answered.
TEST_F(DemoDialogScreen, LongMessageBoxTextIsWrappedWholeAndItsButtonStaysOnTheScreen)
{
    const wchar_t* kText = L"El disco solo ocupó 4 MiB por los 512 MiB escritos: comprime o no guarda los ceros, "
                           L"así que no está lleno.";
    struct Seen {
        std::string screen;
        RECT box{}, ok{};
    };
    auto show = [&](int rows, bool painted) {
        SetScreenSize(80, rows);
        Seen seen;
        ScriptedFrontend script;
        WatchBox(script, L"Disco", [&](HWND box) {
            // Answered once a person could see it: the box and its button
            // have painted (a screen lower than the dialog under the box
            // shows only that it is too small, so there the layout is read).
            const std::string screen = HeadlessScreenString();
            if (painted && screen.find(">   OK   <") == std::string::npos) return;
            seen.screen = screen;
            seen.box = RectOf(box);
            seen.ok = RectOf(GetDlgItem(box, IDOK));
            // Keys reach no window while the screen is too small: a click
            // on OK, as the program's own message would come, answers it.
            if (painted) frontend_.Deliver({KeyEvent(VK_RETURN)});
            else PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        SetFrontend(&script);
        EXPECT_EQ(MessageBoxW(dialog_, kText, L"Disco", MB_OK | MB_ICONWARNING), IDOK);
        SetFrontend(nullptr);
        return seen;
    };
    ExpectText(show(25, true).screen, R"(







                 ┌─ Diálogo de prueba ──────────────────────────────┐
                 │              Capacidad del fichero               │
                 │                                                  │
                 │                                                 ▼│
                 │  ╔═ Disco ════════════════════════════════════╗  │
                 │  ║                                            ║  │
                 │  ║  El disco solo ocupó 4 MiB por los 512     ║  │
                 │  ║  MiB escritos: comprime o no guarda los    ║  │
                 │  ║  ceros, así que no está lleno.             ║  │
                 │  ║                                            ║  │
                 │ [║                 >   OK   <                 ║ ]│
                 │  ║                                            ║  │
                 │  ╚════════════════════════════════════════════╝  │
                 │┌────────────────────────────────────────────────┐│
                 ││                                                ││
                 │└────────────────────────────────────────────────┘│
                 └──────────────────────────────────────────────────┘
)");
    const Seen low = show(8, false);
    EXPECT_GE(low.box.top, 0);
    EXPECT_LE(low.box.bottom, 8) << "the box fits the screen";
    EXPECT_GE(low.ok.top, low.box.top);
    EXPECT_LT(low.ok.top, low.box.bottom - 1) << "the OK button is inside the box, above its frame";
}

TEST_F(DemoDialogScreen, CtrlCAndAltF4AskTheWindowToCloseAsTheSystemCloseCommand)
{
    static std::vector<WPARAM> commands;
    static WNDPROC dialogProc = nullptr;
    struct Case {
        const char* what;
        std::vector<InputEvent> input;
    } cases[] = {
        {"Ctrl+C", {SimpleEvent(InputKind::Close)}},
        {"Alt+F4", {KeyEvent(VK_F4, false, true)}},
    };
    for (const Case& c : cases) {
        if (!IsWindow(dialog_)) {
            dialog_ = CreateDemoDialog(GetModuleHandleW(nullptr));
            ShowWindow(dialog_, SW_SHOW);
            Settle();
        }
        commands.clear();
        dialogProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(dialog_, GWLP_WNDPROC));
        SetWindowLongPtrW(dialog_, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                              if (msg == WM_SYSCOMMAND) commands.push_back(wParam & 0xFFF0);
                              return CallWindowProcW(dialogProc, hwnd, msg, wParam, lParam);
                          }));
        Give(c.input);
        EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE}) << c.what;
        EXPECT_FALSE(IsWindow(dialog_)) << c.what << ": the dialog ended itself on the command";
    }
}

// Enter that answers a box and Ctrl+C right after it, read from the
// terminal in one go: the close command waits behind the key, as Alt+F4
// would, so Enter answers the box and the close reaches the window under it.
// (Had it gone first, it would have closed the box and left Enter to press
// a button of the window.)
TEST_F(DemoDialogScreen, CtrlCRightAfterTheEnterThatAnswersABoxClosesTheWindowUnderIt)
{
    int boxes = 0;
    HWND answered = nullptr;
    ScriptedFrontend script;
    WatchBox(script, L"Aviso", [&](HWND box) {
        if (GetActiveWindow() != box || box == answered) return;
        answered = box;
        ++boxes;
        frontend_.Deliver({KeyEvent(VK_RETURN), SimpleEvent(InputKind::Close)});
    });
    SetFrontend(&script);
    ClickMiddleOf(Item(IDC_DEMO_NOTICE));
    Settle();
    SetFrontend(nullptr);
    EXPECT_EQ(boxes, 1) << "Enter pressed the window's button and opened the box again";
    EXPECT_FALSE(FindWindowW(L"#32770", L"Aviso"));
    EXPECT_FALSE(IsWindow(dialog_)) << "Ctrl+C did not reach the window under the box";
}

}  // namespace
}  // namespace standin::terminal
