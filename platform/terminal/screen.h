// A picture of the terminal: a grid of cells, each one character with its
// attributes and colours, plus where the caret stands.
//
// The painter fills it from the window manager's view, the terminal
// front-end copies it to ncurses, and the headless screen turns it into
// plain text. It knows nothing of ncurses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/text_layout.h"
#include "platform/win32.h"

namespace standin::terminal {

// The eight colours every colour terminal has; Default is the terminal's own.
enum class Colour : uint8_t { Default, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

enum Attribute : uint8_t {
    Bold = 1,
    Reverse = 2,
    Dim = 4,
    Underline = 8,
};

struct Style {
    Colour fg = Colour::Default;
    Colour bg = Colour::Default;
    uint8_t attributes = 0;
    bool operator==(const Style&) const = default;
};

// The second cell of a double-width character holds this instead of a
// character of its own.
constexpr char32_t kWideTail = 0xFFFFFFFF;

struct Cell {
    char32_t ch = U' ';
    Style style;
    bool operator==(const Cell&) const = default;
};

class Screen {
public:
    Screen(int columns = 0, int rows = 0);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    const Cell& At(int x, int y) const { return cells_[size_t(y) * size_t(columns_) + size_t(x)]; }

    // Paints a rectangle (clipped to the screen) with one character.
    void Fill(const RECT& r, char32_t ch, Style style);
    // Writes text from (x, y) rightwards, never beyond column `right` (or the
    // screen's edge) and never left of column `left`. Double-width characters
    // take two cells; one that does not fit is left out. Returns the column
    // after the last character written (or skipped for being left of `left`).
    int Text(int x, int y, std::u32string_view text, Style style, int left, int right);
    // Changes the style of a cell, keeping its character.
    void Restyle(int x, int y, Style style);
    // One cell, clipped.
    void Put(int x, int y, char32_t ch, Style style);

    // The caret of the focused edit field, where the terminal shows its cursor.
    bool caretVisible = false;
    POINT caret{};

    bool operator==(const Screen& other) const
    {
        return columns_ == other.columns_ && rows_ == other.rows_ && cells_ == other.cells_ &&
               caretVisible == other.caretVisible && caret.x == other.caret.x && caret.y == other.caret.y;
    }

private:
    int columns_;
    int rows_;
    std::vector<Cell> cells_;
};

// Text helpers shared by the painter and the front-end.
using standin::FromUtf16;
std::string ToUtf8(std::u32string_view text);
// Bytes that are not UTF-8 stand as the replacement character, one each.
std::u32string FromUtf8(std::string_view text);
// Columns a character takes, and text wrapped to a width: the window
// manager's own rule, so a window sized to its text shows it whole.
using standin::CharWidth;
using standin::TextWidth;
using standin::WrapLines;

}  // namespace standin::terminal
