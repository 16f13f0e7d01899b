/*
 * Flattens a Screen into UTF-8 text, one string per row, dropping styles and the caret.
 */
#include "platform/terminal/screen_text.h"

namespace standin::terminal {

std::vector<std::string> ScreenLines(const Screen& screen)
{
    std::vector<std::string> lines;
    for (int y = 0; y < screen.Rows(); ++y) {
        std::u32string row;
        for (int x = 0; x < screen.Columns(); ++x) {
            const char32_t ch = screen.At(x, y).ch;
            // The tail cell of a double-width character is skipped, so each such character appears
            // once.
            if (ch != kWideTail) row.push_back(ch);
        }
        while (!row.empty() && row.back() == U' ') row.pop_back();
        lines.push_back(ToUtf8(row));
    }
    return lines;
}

std::string ScreenString(const Screen& screen)
{
    std::string text;
    for (const std::string& line : ScreenLines(screen)) text += line + '\n';
    return text;
}

}  // namespace standin::terminal
