/*
 * Builds the picture for the whole terminal. The desktop screen is copied into all rows above the
 * last kStatusRows, and a reversed status line names the current folder. StatusText shortens a
 * long folder from the left, keeping its end after the ellipsis, so that the line fits the
 * terminal width.
 */
#include "platform/terminal/status_line.h"

#include <algorithm>

namespace standin::terminal {

namespace {

constexpr std::u32string_view kLabel = U"Carpeta: ";
// Reversed, like a status bar, so it reads apart from the desktop.
constexpr Style kStatus{Colour::Default, Colour::Default, Reverse};

}  // namespace

std::u32string StatusText(std::u32string_view folder, int width, std::u32string_view ellipsis)
{
    if (folder.empty() || width <= 0) return U"";
    std::u32string text = std::u32string(kLabel) + std::u32string(folder);
    if (TextWidth(text) <= width) return text;
    // The folder's end, as much of it as fits behind the label and the ellipsis.
    const int room = width - TextWidth(kLabel) - TextWidth(ellipsis);
    // When not even the label and the ellipsis fit, only the label is shown, cut to the width.
    if (room <= 0) return std::u32string(kLabel.substr(0, size_t(width)));
    size_t start = folder.size();
    int used = 0;
    while (start > 0 && used + CharWidth(folder[start - 1]) <= room) used += CharWidth(folder[--start]);
    return std::u32string(kLabel) + std::u32string(ellipsis) + std::u32string(folder.substr(start));
}

Screen WithStatusLine(const Screen& desktop, SIZE terminal, std::u32string_view folder, std::u32string_view ellipsis)
{
    Screen picture(terminal.cx, terminal.cy);
    // Desktop rows or columns beyond the terminal's space are cut off. The caret is carried over
    // only when it lies inside the copied part.
    const int desktopRows = std::min(desktop.Rows(), int(terminal.cy) - kStatusRows);
    const int columns = std::min(desktop.Columns(), int(terminal.cx));
    for (int y = 0; y < desktopRows; ++y) {
        for (int x = 0; x < columns; ++x) picture.Put(x, y, desktop.At(x, y).ch, desktop.At(x, y).style);
    }
    if (desktop.caretVisible && desktop.caret.y < desktopRows && desktop.caret.x < columns) {
        picture.caretVisible = true;
        picture.caret = desktop.caret;
    }
    const int row = int(terminal.cy) - kStatusRows;
    // Row is negative when the terminal has fewer rows than kStatusRows, and the status line is
    // left out.
    if (row >= 0) {
        picture.Fill(RECT{0, row, terminal.cx, row + 1}, U' ', kStatus);
        picture.Text(0, row, StatusText(folder, terminal.cx, ellipsis), kStatus, 0, terminal.cx);
    }
    return picture;
}

}  // namespace standin::terminal
