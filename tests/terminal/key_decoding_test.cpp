// Keys as a terminal sends them become the keys, characters and clicks a
// person gave. The tables' bytes go through a pseudo-terminal, in this
// process, to ncurses and the front-end's decoder (a terminal, not a pipe:
// ncurses passes all eight bits of a byte only from a terminal set so).
#include <clocale>
#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

#include "platform/terminal/terminal_frontend.h"
#include "tests/terminal/pseudo_terminal.h"
#include "tests/terminal/test_locales.h"

namespace standin::terminal {
namespace {

std::string Describe(const std::vector<InputEvent>& events)
{
    std::string text;
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputKind::Key:
            text += std::string(e.shift ? "Shift+" : "") + (e.alt ? "Alt+" : "") + "vk" + std::to_string(e.vk);
            break;
        case InputKind::Char: text += "char" + std::to_string(unsigned(e.ch)); break;
        case InputKind::Mouse:
            text += "mouse" + std::to_string(e.x) + "," + std::to_string(e.y) + (e.down ? "down" : "up");
            break;
        case InputKind::Resize: text += "resize"; break;
        case InputKind::Close: text += "close"; break;
        case InputKind::Suspend: text += "suspend"; break;
        }
        text += " ";
    }
    return text;
}

// The front-end reading keys from a pseudo-terminal.
class KeyDecoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Typed text arrives in UTF-8 only where the locale says so.
        setlocale(LC_CTYPE, "C.UTF-8");
        ASSERT_TRUE(terminal_.Ok());
        std::string error;
        // An xterm: the terminal type most terminals (and tmux's outside) claim.
        ASSERT_TRUE(frontend_.Open(terminal_.In(), terminal_.Out(), "xterm-256color", error)) << error;
    }
    void TearDown() override
    {
        frontend_.Shutdown();
        setlocale(LC_CTYPE, "C");
    }

    std::vector<InputEvent> Press(const std::string& bytes)
    {
        terminal_.Drain();
        terminal_.Type(bytes);
        EXPECT_TRUE(terminal_.WaitForInput());
        // A pseudo-terminal may hand over a long write in parts.
        std::vector<InputEvent> events;
        do {
            for (const InputEvent& e : frontend_.ReadInput()) events.push_back(e);
        } while (terminal_.WaitForInput(20));
        return events;
    }

    PseudoTerminal terminal_;
    TerminalFrontend frontend_;
};

TEST_F(KeyDecoding, TerminalBytesBecomeTheKeysAPersonPressed)
{
    const std::string F4 = Describe({KeyEvent(VK_F4)});
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<InputEvent> expected;
    } cases[] = {
        {"Tab", "\t", {KeyEvent(VK_TAB)}},
        {"Shift+Tab", "\x1b[Z", {KeyEvent(VK_TAB, true)}},
        {"Enter", "\r", {KeyEvent(VK_RETURN)}},
        {"Esc alone", "\x1b", {KeyEvent(VK_ESCAPE)}},
        {"Space", " ", {KeyEvent(VK_SPACE)}},
        {"arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {KeyEvent(VK_UP), KeyEvent(VK_DOWN), KeyEvent(VK_RIGHT), KeyEvent(VK_LEFT)}},
        {"Home and End", "\x1bOH\x1bOF", {KeyEvent(VK_HOME), KeyEvent(VK_END)}},
        {"Backspace", "\x7f", {KeyEvent(VK_BACK)}},
        {"Ctrl+H as Backspace", "\x08", {KeyEvent(VK_BACK)}},
        {"Delete", "\x1b[3~", {KeyEvent(VK_DELETE)}},
        {"F4", "\x1bOS", {KeyEvent(VK_F4)}},
        {"Alt+Down", "\x1b[1;3B", {KeyEvent(VK_DOWN, false, true)}},
        {"Alt+Down, Esc-prefixed", "\x1b\x1bOB", {KeyEvent(VK_DOWN, false, true)}},
        {"Alt+F4", "\x1b[1;3S", {KeyEvent(VK_F4, false, true)}},
        {"Alt+F4, Esc-prefixed", "\x1b\x1bOS", {KeyEvent(VK_F4, false, true)}},
        {"Ctrl+C asks to close", "\x03", {SimpleEvent(InputKind::Close)}},
        {"Ctrl+Z asks to suspend", "\x1a", {SimpleEvent(InputKind::Suspend)}},
        {"text in UTF-8", "a\xc3\xb1\xe2\x82\xac\xf0\x9f\x98\x80",
         {CharEvent(U'a'), CharEvent(U'ñ'), CharEvent(U'€'), CharEvent(U'\U0001F600')}},
        {"Esc then a key later", "\x1b\x1b", {KeyEvent(VK_ESCAPE), KeyEvent(VK_ESCAPE)}},
        // Keys typed in quick succession, or while the program was busy, are
        // read together: after Esc, a key that means nothing with Alt is
        // the next key pressed, and neither press is lost.
        {"Esc and Tab read together", "\x1b\t", {KeyEvent(VK_ESCAPE), KeyEvent(VK_TAB)}},
        {"Esc and Shift+Tab read together", "\x1b\x1b[Z", {KeyEvent(VK_ESCAPE), KeyEvent(VK_TAB, true)}},
        {"Esc and Enter read together", "\x1b\r", {KeyEvent(VK_ESCAPE), KeyEvent(VK_RETURN)}},
        {"Esc and Space read together", "\x1b ", {KeyEvent(VK_ESCAPE), KeyEvent(VK_SPACE)}},
        {"Esc and Backspace read together", "\x1b\x7f", {KeyEvent(VK_ESCAPE), KeyEvent(VK_BACK)}},
        {"Esc and Left read together", "\x1b\x1bOD", {KeyEvent(VK_ESCAPE), KeyEvent(VK_LEFT)}},
        {"Esc and Ctrl+C read together", "\x1b\x03", {KeyEvent(VK_ESCAPE), SimpleEvent(InputKind::Close)}},
        {"Esc and a click read together", "\x1b\x1b[<0;11;6M\x1b[<0;11;6m",
         {KeyEvent(VK_ESCAPE), MouseEvent(10, 5, true), MouseEvent(10, 5, false)}},
        // Alt with a letter would be a mnemonic, and the dialogs have none.
        {"Alt+a, Esc-prefixed", "\x1b" "a", {}},
        {"a click", "\x1b[<0;11;6M\x1b[<0;11;6m", {MouseEvent(10, 5, true), MouseEvent(10, 5, false)}},
        {"two clicks and a key", "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;80;25M\x1b[<0;80;25m\t",
         {MouseEvent(0, 0, true), MouseEvent(0, 0, false), MouseEvent(79, 24, true), MouseEvent(79, 24, false),
          KeyEvent(VK_TAB)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(Press(c.bytes)), Describe(c.expected)) << c.what;
    }
}

// Typed text is read in the locale's character set. A byte that is no
// character there is dropped on its own: the keys typed with it still
// arrive (a terminal in UTF-8 with the program in plain ASCII, or the other
// way round, loses only the letters it cannot read).
TEST_F(KeyDecoding, TypedTextIsReadInTheLocalesCharacterSet)
{
    struct Case {
        const char* locale;
        const char* what;
        std::string bytes;
        std::u32string expected;  // typed characters; Tab shown as \t
    } cases[] = {
        {"C.UTF-8", "ñ in UTF-8", "X\xc3\xb1Y", U"XñY"},
        {"C.UTF-8", "a name with ñ", "\xc3\xb1o\xc3\xb1o.bin", U"ñoño.bin"},
        {"C.UTF-8", "ñ in Latin-1: dropped alone", "X\xf1Y", U"XY"},
        {"C.UTF-8", "a name in Latin-1", "\xf1o\xf1o.bin", U"oo.bin"},
        {"C.UTF-8", "a character cut short", "X\xe2\x82Y", U"XY"},
        {"C.UTF-8", "a stray continuation byte", "\x80\xbf" "a", U"a"},
        {"C.UTF-8", "a key after a cut character", "\xc3\t", U"\t"},
        {"C.UTF-8", "Alt+ñ, Esc-prefixed, then a letter", "\x1b\xc3\xb1" "a", U"a"},
        {"C", "UTF-8 in plain ASCII", "X\xc3\xb1Y", U"XY"},
        {"C", "a name in UTF-8 in plain ASCII", "\xc3\xb1o\xc3\xb1o.bin", U"oo.bin"},
        {"C", "Latin-1 in plain ASCII", "X\xf1Y", U"XY"},
        {"Latin-1", "ñ in Latin-1", "X\xf1Y", U"XñY"},
        {"Latin-1", "a name in Latin-1", "\xf1o\xf1o.bin", U"ñoño.bin"},
        {"Latin-1", "UTF-8 read as Latin-1", "X\xc3\xb1Y", U"XÃ±Y"},
        {"Latin-1", "a C1 control is no character", "X\x85Y", U"XY"},
    };
    for (const Case& c : cases) {
        if (!UseLocale(c.locale)) {
            std::printf("  not checked (no %s locale here): %s\n", c.locale, c.what);
            continue;
        }
        std::u32string typed;
        for (const InputEvent& e : Press(c.bytes)) {
            if (e.kind == InputKind::Char) typed.push_back(e.ch);
            else if (e.kind == InputKind::Key && e.vk == VK_TAB) typed.push_back(U'\t');
            else typed += U"<other>";
        }
        EXPECT_EQ(ToUtf8(typed), ToUtf8(c.expected)) << c.locale << ": " << c.what;
    }
}

TEST(KeyDecodingOnATerminal, ResizeIsReportedWithTheNewSize)
{
    setlocale(LC_CTYPE, "C.UTF-8");
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Ok());
    TerminalFrontend frontend;
    std::string error;
    ASSERT_TRUE(frontend.Open(terminal.In(), terminal.Out(), "xterm-256color", error)) << error;
    EXPECT_EQ(frontend.Size().cx, 80);
    EXPECT_EQ(frontend.Size().cy, 25);
    terminal.Resize(100, 30);
    raise(SIGWINCH);  // the kernel sends it only to the terminal's own processes
    EXPECT_EQ(Describe(frontend.ReadInput()), Describe({SimpleEvent(InputKind::Resize)}));
    EXPECT_EQ(frontend.Size().cx, 100);
    EXPECT_EQ(frontend.Size().cy, 30);
    frontend.Shutdown();
    setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace standin::terminal
