/*
 * Converts UTF-16 text to code points, gives each code point's width in terminal cells, and wraps
 * text into lines no wider than a given cell count. FromUtf16 runs first, so CharWidth, TextWidth
 * and WrapLines all work on whole code points. A surrogate pair becomes one character, and any
 * part of the text can be measured in cells.
 */
#include "platform/posix/text_layout.h"

namespace standin {

std::u32string FromUtf16(std::wstring_view units)
{
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        // Each unit is masked to 16 bits because wchar_t may be wider on POSIX. For example, D83D
        // followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        const char32_t u = char32_t(units[i]) & 0xFFFF;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) {
            const char32_t low = char32_t(units[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate cannot be shown; it stands as the replacement character.
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : u);
    }
    return out;
}

int CharWidth(char32_t c)
{
    // Control characters below 0x20 take no cell. Zero-width marks and variation selectors also
    // take none, the listed East Asian and emoji ranges take two, and anything else takes one.
    if (c < 0x300) return c < 0x20 ? 0 : 1;
    if ((c >= 0x300 && c <= 0x36F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x20D0 && c <= 0x20FF) ||
        (c >= 0xFE00 && c <= 0xFE0F)) {
        return 0;
    }
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

int TextWidth(std::u32string_view text)
{
    int width = 0;
    for (char32_t c : text) width += CharWidth(c);
    return width;
}

std::vector<std::u32string> WrapLines(std::u32string_view text, int width)
{
    std::vector<std::u32string> lines;
    if (width <= 0) return lines;
    size_t start = 0;
    // The condition is "<=" rather than "<", so empty text gives one empty line. A text that ends
    // in a newline also gets a trailing empty line.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view paragraph = text.substr(start, end - start);
        // A CRLF ending is measured without its carriage return.
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        if (paragraph.empty()) lines.emplace_back();
        while (!paragraph.empty()) {
            // The longest prefix that fits.
            size_t fit = 0;
            int used = 0;
            while (fit < paragraph.size() && used + CharWidth(paragraph[fit]) <= width) used += CharWidth(paragraph[fit++]);
            if (fit == 0) fit = 1;  // a character wider than the line still takes a line
            if (fit < paragraph.size()) {
                // The search covers one character past the fitting prefix, so a space right after
                // it counts as a break. For "ab cd" at width 4, fit is first 4, the space at 2
                // wins, and the lines are "ab" and "cd".
                const size_t space = paragraph.substr(0, fit + 1).rfind(U' ');
                if (space != std::u32string_view::npos && space > 0) fit = space;
            }
            std::u32string_view line = paragraph.substr(0, fit);
            while (!line.empty() && line.back() == U' ') line.remove_suffix(1);
            lines.emplace_back(line);
            paragraph.remove_prefix(fit);
            while (!paragraph.empty() && paragraph.front() == U' ') paragraph.remove_prefix(1);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace standin
