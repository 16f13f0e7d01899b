/*
 * Converts between the system ANSI code page and UTF-16 in two passes: a first call with no buffer
 * returns the length needed, and a second fills a string of exactly that length. Empty input, or a
 * length of zero or less from the first call, gives an empty string.
 */
#include "display/ansi_text.h"

#include <vector>

std::wstring AnsiToWide(std::string_view text)
{
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), size, wide.data(), units);
    return wide;
}

std::string WideToAnsi(std::wstring_view text)
{
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::string();
    std::string ansi(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), bytes, nullptr, nullptr);
    return ansi;
}

std::string WindowTextAnsi(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One unit more than the length for the terminator GetWindowTextW writes; the count it returns
    // leaves that out, so the view below drops it.
    std::vector<WCHAR> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return WideToAnsi(std::wstring_view(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0)));
}
