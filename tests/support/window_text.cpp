/*
 * Reads the length, then the text into a buffer one unit longer for the terminator, keeping only
 * what was copied.
 */
#include "tests/support/window_text.h"

std::wstring WindowText(HWND hwnd)
{
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}
