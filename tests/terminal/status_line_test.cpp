// The status line under the desktop: the folder being filled, cut from the
// left when it is too long, on the terminal's last row.
#include <gtest/gtest.h>

#include "platform/terminal/screen_text.h"
#include "platform/terminal/status_line.h"

namespace standin::terminal {
namespace {

TEST(StatusLine, ShowsTheFolderCutFromTheLeftWhenTooLong)
{
    struct Case {
        std::u32string folder;
        int width;
        std::u32string ellipsis;
        std::u32string expected;
    } cases[] = {
        {U"/media/usb", 40, U"…", U"Carpeta: /media/usb"},
        {U"/media/usb", 19, U"…", U"Carpeta: /media/usb"},                // exactly as wide
        {U"/media/usb/fotos", 20, U"…", U"Carpeta: …/usb/fotos"},
        {U"/media/usb/fotos", 20, U"...", U"Carpeta: ...sb/fotos"},       // ASCII: three cells
        {U"/mnt/año/日本", 17, U"…", U"Carpeta: …ño/日本"},                 // widths in cells
        {U"/mnt/año/日本", 15, U"…", U"Carpeta: …/日本"},
        {U"/mnt/año/日本", 13, U"…", U"Carpeta: …本"},                      // half a wide one is none
        {U"/media/usb", 10, U"…", U"Carpeta: "},                           // no room for any of it
        {U"/media/usb", 5, U"…", U"Carpe"},
        {U"", 40, U"…", U""},                                              // no folder, no line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(StatusText(c.folder, c.width, c.ellipsis)), ToUtf8(c.expected))
            << ToUtf8(c.folder) << " in " << c.width;
    }
}

TEST(StatusLine, TakesTheLastRowUnderTheDesktop)
{
    Screen desktop(12, 3);
    desktop.Text(0, 0, U"ventana", Style{}, 0, 12);
    desktop.Text(0, 2, U"abajo", Style{}, 0, 12);
    desktop.caretVisible = true;
    desktop.caret = POINT{3, 1};
    const Screen picture = WithStatusLine(desktop, SIZE{12, 4}, U"/tmp", U"…");
    EXPECT_EQ(ScreenString(picture), "ventana\n\nabajo\nCarpeta: …mp\n");
    EXPECT_TRUE(picture.caretVisible);
    EXPECT_EQ(picture.At(11, 3).style.attributes & Reverse, Reverse) << "the whole row is the status bar";
    // A terminal one row short of the desktop: the status line stays, the
    // desktop's last row and a caret there do not.
    desktop.caret = POINT{1, 2};
    const Screen shorter = WithStatusLine(desktop, SIZE{12, 3}, U"/tmp", U"…");
    EXPECT_EQ(ScreenString(shorter), "ventana\n\nCarpeta: …mp\n");
    EXPECT_FALSE(shorter.caretVisible);
}

}  // namespace
}  // namespace standin::terminal
