// A terminal that cannot be drawn on is refused with the reason, in
// Spanish, before a single byte reaches it: nothing garbled is left on it.
#include <clocale>

#include <gtest/gtest.h>

#include "platform/terminal/terminal_frontend.h"
#include "tests/terminal/pseudo_terminal.h"

namespace standin::terminal {
namespace {

TEST(TerminalCapability, OnlyATerminalThatCanPlaceItsCursorIsTakenOver)
{
    struct Case {
        const char* term;
        const char* reason;  // part of the message; nullptr: taken over
    } cases[] = {
        {"dumb", "TERM=dumb: este terminal no puede colocar el cursor"},
        {"no-such-terminal", "TERM=no-such-terminal: la base de datos de terminales (terminfo) no conoce este terminal"},
        {"", "la variable TERM está vacía"},
        {"xterm-256color", nullptr},
        {"vt100", nullptr},
    };
    setlocale(LC_CTYPE, "C.UTF-8");
    for (const Case& c : cases) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        TerminalFrontend frontend;
        std::string error;
        const bool opened = frontend.Open(terminal.In(), terminal.Out(), c.term, error);
        if (c.reason == nullptr) {
            EXPECT_TRUE(opened) << c.term << ": " << error;
            frontend.Shutdown();
            continue;
        }
        EXPECT_FALSE(opened) << c.term;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.term << ": " << error;
        EXPECT_NE(error.find("Prueba con TERM=xterm-256color"), std::string::npos) << c.term << ": " << error;
        EXPECT_EQ(terminal.Drain(), "") << c.term << ": something was drawn";
    }
    setlocale(LC_CTYPE, "C");
}

TEST(TerminalCapability, MessagesGoOutInTheLocalesCharacterSet)
{
    const std::string text = "la variable TERM está vacía: «dumb»";
    setlocale(LC_CTYPE, "C.UTF-8");
    EXPECT_EQ(ToLocaleText(text), text);
    setlocale(LC_CTYPE, "C");
    EXPECT_EQ(ToLocaleText(text), "la variable TERM esta vacia: \"dumb\"");
}

}  // namespace
}  // namespace standin::terminal
