/*
 * Holds the terminal picture as a row-major vector of cells, indexed y * columns + x, and converts
 * text between UTF-32 and UTF-8. Text lays characters out by CharWidth, writing a double-width one
 * as the character plus a kWideTail cell. Put keeps such pairs whole when either half is
 * overwritten. Put, Fill and Restyle clip to the grid without reporting it, and FromUtf8 turns
 * each byte that starts no valid sequence into U+FFFD.
 */
#include "platform/terminal/screen.h"

#include <algorithm>

namespace standin::terminal {

// Negative sizes become zero, giving an empty grid in which Put and Restyle do nothing.
Screen::Screen(int columns, int rows)
    : columns_(std::max(columns, 0)), rows_(std::max(rows, 0)), cells_(size_t(columns_) * size_t(rows_))
{
}

void Screen::Put(int x, int y, char32_t ch, Style style)
{
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
    Cell& cell = cells_[size_t(y) * size_t(columns_) + size_t(x)];
    // Overwriting half of a double-width character blanks its other half,
    // so no orphan half is left on the screen.
    if (cell.ch == kWideTail && x > 0) cells_[size_t(y) * size_t(columns_) + size_t(x - 1)].ch = U' ';
    // Likewise, overwriting the lead half of a double-width character blanks the tail cell to its
    // right, when that cell is on the screen.
    if (cell.ch != kWideTail && CharWidth(cell.ch) == 2 && x + 1 < columns_) {
        cells_[size_t(y) * size_t(columns_) + size_t(x + 1)].ch = U' ';
    }
    cell.ch = ch;
    cell.style = style;
}

void Screen::Fill(const RECT& r, char32_t ch, Style style)
{
    // Right and bottom are exclusive, so {-2, 0, 3, 1} fills columns 0 to 2 of row 0.
    const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, columns_);
    const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, rows_);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Put(x, y, ch, style);
}

int Screen::Text(int x, int y, std::u32string_view text, Style style, int left, int right)
{
    right = std::min(right, columns_);
    left = std::max(left, 0);
    for (char32_t ch : text) {
        const int width = CharWidth(ch);
        if (width == 0) continue;  // a cell holds one character; combining marks are left out
        // A character that would cross `right` ends the text: with x = 9, right = 10 and a wide
        // character, nothing more is written and 9 is returned.
        if (x + width > right) break;
        // Characters left of `left` still advance x, so the rest keeps its columns; a wide
        // character straddling `left` is skipped whole.
        if (x >= left) {
            Put(x, y, ch, style);
            if (width == 2) Put(x + 1, y, kWideTail, style);
        }
        x += width;
    }
    return x;
}

void Screen::Restyle(int x, int y, Style style)
{
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
    cells_[size_t(y) * size_t(columns_) + size_t(x)].style = style;
}

// Standard UTF-8 encoding; for example U+00E9 becomes C3 A9.
std::string ToUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u32string FromUtf8(std::string_view text)
{
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Lead bytes C0, C1 (only ever overlong) and F5 and above get length 0, so they count as
        // invalid.
        const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence cut off by the end of the text is invalid too.
        bool valid = length > 0 && i + size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) valid = false;
        out.push_back(valid ? c : U'\uFFFD');
        // An invalid sequence consumes only its first byte, so E2 41 42 yields U+FFFD, 'A', 'B'.
        i += valid ? size_t(length) : 1;
    }
    return out;
}

}  // namespace standin::terminal
