// The ANSI forms of the calls the program makes: texts in the system code
// page become UTF-16 on the way in. SendMessageA carries only messages
// without text here (the program sends WM_CLOSE with it), so it passes
// them through unchanged.
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

std::wstring Widen(LPCSTR text)
{
    if (!text) return std::wstring();
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (units <= 1) return std::wstring();
    std::vector<WCHAR> wide(static_cast<size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    return std::wstring(wide.data());
}

}  // namespace

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(hWnd, Msg, wParam, lParam);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const std::wstring text = Widen(lpText);
    const std::wstring caption = Widen(lpCaption);
    return MessageBoxW(hWnd, text.c_str(), lpCaption ? caption.c_str() : nullptr, uType);
}
