// The painter, fed with hand-made views: what each kind of window looks like
// on the screen, as a person reads it (plain text) and, where plain text
// cannot tell, by the cells' attributes.
#include <gtest/gtest.h>

#include "platform/terminal/ascii_fallback.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/screen_text.h"

namespace standin::terminal {
namespace {

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

WindowView View(WindowKind kind, RECT window, const wchar_t* text, DWORD style = WS_CHILD | WS_VISIBLE)
{
    WindowView view;
    view.kind = kind;
    view.window = window;
    view.client = window;
    view.text = text;
    view.style = style;
    view.visible = true;
    view.enabled = true;
    view.fontWeight = 700;
    return view;
}

// A dialog as the window manager lays it out: a frame of one cell around
// its client area, which starts at (x, y); the caption bar is the frame's
// top row.
WindowTree Dialog(int x, int y, int columns, int rows, const wchar_t* title, bool active = true)
{
    WindowTree tree;
    tree.view = View(WindowKind::Dialog, RECT{x - 1, y - 1, x + columns + 1, y + rows + 1}, title,
                     WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE);
    tree.view.client = RECT{x, y, x + columns, y + rows};
    tree.view.active = active;
    return tree;
}

void Add(WindowTree& parent, WindowView child)
{
    child.window = Offset(child.window, parent.view.client.left, parent.view.client.top);
    child.client = Offset(child.client, parent.view.client.left, parent.view.client.top);
    parent.children.push_back(WindowTree{child, {}});
}

// The program's window in cells: 201 x 121 dialog units make 50 x 15 cells,
// each control where MapDialogRect puts it (4 units a column, 8 a row).
WindowTree ProgramLikeDialog(int x, int y)
{
    WindowTree dialog = Dialog(x, y, 50, 15, L"Colmatron Profesional");
    WindowView progress = View(WindowKind::Progress, RECT{0, 12, 50, 15}, L"ProgressBar1", WS_CHILD | WS_VISIBLE | WS_BORDER);
    progress.client = RECT{1, 13, 49, 14};
    progress.pos = 50;
    Add(dialog, progress);
    Add(dialog, View(WindowKind::Static, RECT{0, 0, 50, 2}, L"Capacidad del fichero colmatron", WS_CHILD | WS_VISIBLE | SS_CENTER));
    WindowView combo = View(WindowKind::ComboBox, RECT{0, 2, 50, 3}, L"001 Gbyte", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN);
    combo.items = {L"001 Gbyte", L"002 Gbyte", L"003 Gbyte"};
    combo.curSel = 0;
    Add(dialog, combo);
    Add(dialog, View(WindowKind::Static, RECT{0, 4, 50, 6}, L"Nombre del fichero colmatron", WS_CHILD | WS_VISIBLE | SS_CENTER));
    WindowView name = View(WindowKind::Edit, RECT{0, 6, 50, 8}, L"relleno.bin", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL);
    name.caret = 11;
    name.focused = true;
    Add(dialog, name);
    Add(dialog, View(WindowKind::Button, RECT{1, 9, 8, 11}, L"Play"));
    Add(dialog, View(WindowKind::Button, RECT{8, 9, 16, 11}, L"Stop"));
    Add(dialog, View(WindowKind::Button, RECT{16, 9, 23, 11}, L"''"));
    Add(dialog, View(WindowKind::Button, RECT{44, 9, 50, 11}, L"X"));
    WindowView clock = View(WindowKind::Static, RECT{24, 9, 43, 11}, L"00:00:00", WS_CHILD | WS_VISIBLE | SS_CENTER);
    clock.ownColours = true;
    clock.textColour = RGB(255, 255, 255);
    clock.backColour = RGB(0, 0, 0);
    Add(dialog, clock);
    return dialog;
}

// Compares screens as text a person can read in the failure message.
void ExpectScreen(const Screen& screen, const std::string& expected)
{
    const std::string actual = ScreenString(screen);
    if (actual != expected) ADD_FAILURE() << "screen shows:\n" << actual << "expected:\n" << expected;
}

// Only the rows from `first` on, for screens whose top does not matter.
std::string Rows(const Screen& screen, int first, int count)
{
    std::string text;
    const std::vector<std::string> lines = ScreenLines(screen);
    for (int i = first; i < first + count && i < int(lines.size()); ++i) text += lines[size_t(i)] + '\n';
    return text;
}

TEST(ScreenPainter, DrawsTheDialogWithEachControlWhereItsRectangleIs)
{
    const Screen screen = PaintDesktop(SIZE{60, 20}, {ProgramLikeDialog(4, 1)});
    ExpectScreen(screen, R"(   ╔═ Colmatron Profesional ══════════════════════════╗
   ║         Capacidad del fichero colmatron          ║
   ║                                                  ║
   ║001 Gbyte                                        ▼║
   ║                                                  ║
   ║           Nombre del fichero colmatron           ║
   ║                                                  ║
   ║relleno.bin                                       ║
   ║                                                  ║
   ║                                                  ║
   ║ [Play ][ Stop ][ ''  ]      00:00:00       [ X  ]║
   ║                                                  ║
   ║                                                  ║
   ║┌────────────────────────────────────────────────┐║
   ║│████████████████████████                        │║
   ║└────────────────────────────────────────────────┘║
   ╚══════════════════════════════════════════════════╝



)");
    // The caret stands after the name, in the focused edit box.
    EXPECT_TRUE(screen.caretVisible);
    EXPECT_EQ(screen.caret.x, 4 + 11);
    EXPECT_EQ(screen.caret.y, 1 + 6);
    // The caption bar of the active window, and every text in bold: the
    // fonts are bold. The clock is white on black over its whole rectangle.
    EXPECT_EQ(screen.At(5, 0).style.bg, Colour::Blue);
    EXPECT_TRUE(screen.At(13, 1).style.attributes & Bold);
    for (int x = 4 + 24; x < 4 + 43; ++x) {
        EXPECT_EQ(screen.At(x, 1 + 10).style.bg, Colour::Black) << "column " << x;
        EXPECT_EQ(screen.At(x, 1 + 9).style.bg, Colour::Black) << "column " << x;
    }
    EXPECT_EQ(screen.At(4 + 30, 1 + 9).style.fg, Colour::White);
}

TEST(ScreenPainter, DroppedListGoesOverEverythingWithTheHotItemMarked)
{
    WindowTree dialog = ProgramLikeDialog(4, 1);
    WindowView& combo = dialog.children[2].view;
    ASSERT_EQ(combo.kind, WindowKind::ComboBox);
    combo.items = {L"001 Gbyte", L"002 Gbyte", L"003 Gbyte", L"004 Gbyte", L"005 Gbyte"};
    combo.dropped = true;
    combo.list = RECT{4, 4, 54, 7};  // three rows under the edit field
    combo.topIndex = 1;
    combo.hotItem = 2;
    // A window above the dialog does not hide the list either, but it
    // hides the caret of the edit box under it.
    WindowTree other = Dialog(10, 6, 20, 3, L"Other", false);
    const Screen screen = PaintDesktop(SIZE{60, 20}, {dialog, other});
    ExpectScreen(screen, R"(   ╔═ Colmatron Profesional ══════════════════════════╗
   ║         Capacidad del fichero colmatron          ║
   ║                                                  ║
   ║001 Gbyte                                        ▼║
   ║ 002 Gbyte                                       ▲║
   ║>003 Gbyte                                        ║
   ║ 004 Gbyte                                       ▼║
   ║relle│                    │                       ║
   ║     │                    │                       ║
   ║     └────────────────────┘                       ║
   ║ [Play ][ Stop ][ ''  ]      00:00:00       [ X  ]║
   ║                                                  ║
   ║                                                  ║
   ║┌────────────────────────────────────────────────┐║
   ║│████████████████████████                        │║
   ║└────────────────────────────────────────────────┘║
   ╚══════════════════════════════════════════════════╝



)");
    EXPECT_EQ(screen.At(10, 5).style.bg, Colour::Blue);  // the hot item
    EXPECT_EQ(screen.At(10, 4).style.bg, Colour::Cyan);
    EXPECT_FALSE(screen.caretVisible);
}

// A terminal whose character set has no line drawing (a locale without
// UTF-8) is given each cell's ASCII form: every frame, the bar and the
// list's arrows must have one, and the window must still read as one.
TEST(ScreenPainter, EverythingItDrawsHasAnAsciiForm)
{
    WindowTree dialog = ProgramLikeDialog(4, 1);
    WindowView& combo = dialog.children[2].view;
    combo.items = {L"001 Gbyte", L"002 Gbyte", L"003 Gbyte", L"004 Gbyte", L"005 Gbyte"};
    combo.dropped = true;
    combo.list = RECT{4, 4, 54, 7};
    combo.topIndex = 1;
    combo.hotItem = 2;
    dialog.children[0].view.pos = 51;  // the bar ends in a part of a cell
    WindowTree other = Dialog(10, 6, 20, 3, L"Diálogo ¿inactivo?", false);
    const Screen screen = PaintDesktop(SIZE{60, 20}, {dialog, other});
    std::u32string ascii;
    for (int y = 0; y < screen.Rows(); ++y) {
        for (int x = 0; x < screen.Columns(); ++x) {
            const char32_t ch = AsciiForm(screen.At(x, y).ch);
            EXPECT_LT(ch, 0x80u) << "at " << x << "," << y;
            EXPECT_NE(ch, U'?') << "no ASCII form for U+" << std::hex << unsigned(screen.At(x, y).ch);
            ascii.push_back(ch);
        }
        while (!ascii.empty() && ascii.back() == U' ') ascii.pop_back();
        ascii.push_back(U'\n');
    }
    EXPECT_EQ(ToUtf8(ascii), R"(   += Colmatron Profesional ==========================+
   |         Capacidad del fichero colmatron          |
   |                                                  |
   |001 Gbyte                                        v|
   | 002 Gbyte                                       ^|
   |>003 Gbyte                                        |
   | 004 Gbyte                                       v|
   |relle|                    |                       |
   |     |                    |                       |
   |     +--------------------+                       |
   | [Play ][ Stop ][ ''  ]      00:00:00       [ X  ]|
   |                                                  |
   |                                                  |
   |+------------------------------------------------+|
   ||########################                        ||
   |+------------------------------------------------+|
   +==================================================+



)");
    // The inactive window's top edge, hidden under the list here, alone.
    const Screen inactive = PaintDesktop(SIZE{24, 5}, {Dialog(1, 1, 22, 3, L"Diálogo ¿inactivo?", false)});
    std::u32string top;
    for (int x = 0; x < inactive.Columns(); ++x) top.push_back(AsciiForm(inactive.At(x, 0).ch));
    EXPECT_EQ(ToUtf8(top), "+- Dialogo ?inactivo? -+");
}

TEST(ScreenPainter, ButtonsShowFocusPressAndDisabledState)
{
    WindowTree dialog = Dialog(1, 2, 40, 3, L"Buttons");
    WindowView focused = View(WindowKind::Button, RECT{0, 0, 10, 1}, L"&Play");
    focused.focused = true;
    WindowView pressed = View(WindowKind::Button, RECT{10, 0, 20, 1}, L"Stop");
    pressed.pressed = true;
    WindowView disabled = View(WindowKind::Button, RECT{20, 0, 30, 1}, L"X");
    disabled.enabled = false;
    WindowView plain = View(WindowKind::Button, RECT{30, 0, 40, 3}, L"A&&B");
    for (const WindowView& button : {focused, pressed, disabled, plain}) Add(dialog, button);
    const Screen screen = PaintDesktop(SIZE{44, 6}, {dialog});
    EXPECT_EQ(Rows(screen, 2, 3), "║>  Play  <[  Stop  ][   X    ]          ║\n"
                                  "║                              [  A&B   ]║\n"
                                  "║                                        ║\n");
    EXPECT_TRUE(screen.At(4, 2).style.attributes & Bold);
    EXPECT_NE(screen.At(12, 2).style, screen.At(32, 3).style);  // pressed differs from plain
    EXPECT_TRUE(screen.At(25, 2).style.attributes & Dim);
    EXPECT_FALSE(screen.At(35, 3).style.attributes & Dim);
}

TEST(ScreenPainter, ProgressBarFillsInProportionToItsPosition)
{
    struct Case {
        int min, max, pos;
        const char* bar;
    } cases[] = {
        {0, 100, 0, "│          │"},
        {0, 100, 100, "│██████████│"},
        {0, 100, 55, "│█████▌    │"},
        {0, 100, 99, "│█████████▉│"},  // not full before the end
        {0, 100, 150, "│██████████│"},  // clamped to the range
        {10, 20, 15, "│█████     │"},
        {0, 0, 0, "│          │"},  // an empty range shows nothing
    };
    for (const Case& c : cases) {
        WindowTree dialog = Dialog(0, 0, 12, 3, L"");
        dialog.view.window = dialog.view.client;  // no frame
        WindowView bar = View(WindowKind::Progress, RECT{0, 0, 12, 3}, L"ProgressBar1", WS_CHILD | WS_VISIBLE | WS_BORDER);
        bar.client = RECT{1, 1, 11, 2};
        bar.rangeMin = c.min;
        bar.rangeMax = c.max;
        bar.pos = c.pos;
        Add(dialog, bar);
        EXPECT_EQ(Rows(PaintDesktop(SIZE{12, 3}, {dialog}), 1, 1), std::string(c.bar) + "\n")
            << c.pos << " in " << c.min << ".." << c.max;
    }
}

TEST(ScreenPainter, EditFieldScrollsToKeepTheCaretVisible)
{
    struct Case {
        const wchar_t* text;
        int caret, scroll;
        const char* shown;
        int caretColumn;
    } cases[] = {
        {L"short", 5, 0, "short", 5},
        {L"short", 2, 0, "short", 2},
        {L"abcdefghijkl", 12, 0, "fghijkl", 7},      // caret at the end: the text moves left
        {L"abcdefghijkl", 0, 6, "abcdefgh", 0},      // caret before the shown part: it moves right
        {L"abcdefghijkl", 8, 4, "efghijkl", 4},      // the field's own scroll kept when it shows the caret
        {L"日本語の文字", 6, 0, "の文字", 6},          // double-width characters
        {L"a\xD83D\xDE00" L"b", 3, 0, "a😀b", 3},          // a surrogate pair is one wide character
    };
    for (const Case& c : cases) {
        WindowTree dialog = Dialog(0, 0, 8, 1, L"");
        dialog.view.window = dialog.view.client;
        WindowView edit = View(WindowKind::Edit, RECT{0, 0, 8, 1}, c.text);
        edit.caret = c.caret;
        edit.scroll = c.scroll;
        edit.focused = true;
        Add(dialog, edit);
        const Screen screen = PaintDesktop(SIZE{8, 1}, {dialog});
        EXPECT_EQ(ScreenLines(screen)[0], c.shown) << "caret " << c.caret << " scroll " << c.scroll;
        EXPECT_TRUE(screen.caretVisible);
        EXPECT_EQ(screen.caret.x, c.caretColumn) << "caret " << c.caret << " scroll " << c.scroll;
    }
}

TEST(ScreenPainter, LabelsAlignAndWrapAsTheirStyleSays)
{
    WindowTree dialog = Dialog(0, 0, 20, 5, L"");
    dialog.view.window = dialog.view.client;
    Add(dialog, View(WindowKind::Static, RECT{0, 0, 20, 1}, L"left", WS_CHILD | WS_VISIBLE | SS_LEFT));
    Add(dialog, View(WindowKind::Static, RECT{0, 1, 20, 2}, L"right", WS_CHILD | WS_VISIBLE | SS_RIGHT));
    Add(dialog, View(WindowKind::Static, RECT{0, 2, 20, 5}, L"centred words that wrap in&to lines",
                     WS_CHILD | WS_VISIBLE | SS_CENTER));
    ExpectScreen(PaintDesktop(SIZE{20, 5}, {dialog}), "left\n"
                                                      "               right\n"
                                                      " centred words that\n"
                                                      "  wrap into lines\n"
                                                      "\n");
}

TEST(ScreenPainter, TooSmallScreenShowsANoticeInsteadOfTheWindow)
{
    const Screen screen = PaintDesktop(SIZE{30, 8}, {ProgramLikeDialog(1, 2)});
    ExpectScreen(screen, "\n"
                         "\n"
                         "\n"
                         "  Terminal demasiado pequeño\n"
                         "     (hacen falta 52x17)\n"
                         "\n"
                         "\n"
                         "\n");
    EXPECT_FALSE(screen.caretVisible);
    // A row the terminal keeps below the desktop (the status line) is asked for too.
    EXPECT_EQ(ScreenLines(PaintDesktop(SIZE{30, 8}, {ProgramLikeDialog(1, 2)}, 1))[4], "     (hacen falta 52x18)");
    // Just large enough: the window again.
    EXPECT_EQ(ScreenLines(PaintDesktop(SIZE{52, 17}, {ProgramLikeDialog(1, 1)}))[0],
              "╔═ Colmatron Profesional ══════════════════════════╗");
}

TEST(ScreenPainter, MessageBoxIsDrawnOverTheWindowBelowIt)
{
    WindowTree box = Dialog(6, 3, 20, 3, L"Aviso", true);
    box.view.kind = WindowKind::MessageBox;
    Add(box, View(WindowKind::Static, RECT{0, 0, 20, 1}, L"Hola", WS_CHILD | WS_VISIBLE | SS_CENTER | 0x80));
    WindowView ok = View(WindowKind::Button, RECT{7, 2, 13, 3}, L"OK");
    ok.focused = true;
    Add(box, ok);
    WindowTree below = Dialog(1, 1, 30, 7, L"Below", false);
    const Screen screen = PaintDesktop(SIZE{34, 10}, {below, box});
    ExpectScreen(screen, "┌─ Below ──────────────────────┐\n"
                         "│                              │\n"
                         "│    ╔═ Aviso ════════════╗    │\n"
                         "│    ║        Hola        ║    │\n"
                         "│    ║                    ║    │\n"
                         "│    ║       > OK <       ║    │\n"
                         "│    ╚════════════════════╝    │\n"
                         "│                              │\n"
                         "└──────────────────────────────┘\n"
                         "\n");
    EXPECT_EQ(screen.At(8, 2).style.bg, Colour::Blue);    // the active caption
    EXPECT_EQ(screen.At(3, 0).style.bg, Colour::Black);   // the inactive one
}

}  // namespace
}  // namespace standin::terminal
