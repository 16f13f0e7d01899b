// How text takes the screen's cells: one rule for the window manager, which
// sizes windows to their text (a message box), and for the front-ends, which
// draw it. One screen pixel of the stand-in is one cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// UTF-16 units (one per WCHAR) as characters; a lone surrogate stands as
// the replacement character.
std::u32string FromUtf16(std::wstring_view units);

// Columns a character takes: 2 for East Asian wide ones, 0 for combining
// marks and other zero-width characters, 1 otherwise. Independent of the
// locale, so the picture is the same everywhere.
int CharWidth(char32_t ch);
int TextWidth(std::u32string_view text);

// Breaks text into lines no wider than width: at line ends ("\n" or
// "\r\n"), then at spaces, and inside a word only when the word alone is too
// wide. Empty when width is not positive.
std::vector<std::u32string> WrapLines(std::u32string_view text, int width);

}  // namespace standin
