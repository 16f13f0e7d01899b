// Tells what a person would read on the screen of a running Windows
// program: every visible top-level window and its controls, one line each,
// tab-separated, UTF-8:
//
//   window   TITLE  CLASS  LEFT,TOP,RIGHT,BOTTOM  FLAGS
//   control  TITLE  ID  CLASS  TEXT  LEFT,TOP,RIGHT,BOTTOM  FLAGS
//
// TITLE is that of the top-level window; rectangles are in screen pixels.
// FLAGS is a comma-separated list of: enabled, hidden, active (the window),
// focus (the control with the keyboard focus, or the one holding it, as a
// combo box holds its edit field), pos=N (a progress bar's position).
// The end-to-end scripts run it under Wine beside the program and read its
// lines instead of guessing from pixels.
#include <cstdio>
#include <string>

#include "platform/win32.h"

namespace {

// A window in another process can be busy; a probe never waits long.
constexpr UINT kReplyTimeoutMs = 2000;

std::string Utf8(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
    // Tabs and line ends would break the line format.
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// GetWindowTextW does not ask a control of another process for its text,
// so the probe sends WM_GETTEXT itself.
std::wstring TextOf(HWND hwnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kReplyTimeoutMs, &copied)) {
        return L"";
    }
    text.resize(copied);
    return text;
}

std::string ClassOf(HWND hwnd)
{
    WCHAR name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return Utf8(name);
}

std::string RectOf(HWND hwnd)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

void AddFlag(std::string& flags, const std::string& flag)
{
    if (!flags.empty()) flags += ',';
    flags += flag;
}

struct TopLevel {
    HWND window;
    std::string title;
    GUITHREADINFO thread;
};

BOOL CALLBACK PrintControl(HWND hwnd, LPARAM param)
{
    const TopLevel& top = *reinterpret_cast<const TopLevel*>(param);
    std::string flags;
    if (IsWindowEnabled(hwnd)) AddFlag(flags, "enabled");
    if (!IsWindowVisible(hwnd)) AddFlag(flags, "hidden");
    HWND focus = top.thread.hwndFocus;
    if (focus && (hwnd == focus || IsChild(hwnd, focus))) AddFlag(flags, "focus");
    const std::string className = ClassOf(hwnd);
    if (className == "msctls_progress32") {
        DWORD_PTR position = 0;
        if (SendMessageTimeoutW(hwnd, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &position)) {
            AddFlag(flags, "pos=" + std::to_string(position));
        }
    }
    std::printf("control\t%s\t%d\t%s\t%s\t%s\t%s\n", top.title.c_str(), GetDlgCtrlID(hwnd), className.c_str(),
                Utf8(TextOf(hwnd)).c_str(), RectOf(hwnd).c_str(), flags.c_str());
    return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND hwnd, LPARAM)
{
    if (!IsWindowVisible(hwnd)) return TRUE;
    TopLevel top = {hwnd, Utf8(TextOf(hwnd)), {}};
    top.thread.cbSize = sizeof(GUITHREADINFO);
    GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &top.thread);
    std::string flags;
    if (IsWindowEnabled(hwnd)) AddFlag(flags, "enabled");
    if (hwnd == top.thread.hwndActive) AddFlag(flags, "active");
    std::printf("window\t%s\t%s\t%s\t%s\n", top.title.c_str(), ClassOf(hwnd).c_str(), RectOf(hwnd).c_str(),
                flags.c_str());
    EnumChildWindows(hwnd, PrintControl, reinterpret_cast<LPARAM>(&top));
    return TRUE;
}

}  // namespace

int main()
{
    EnumWindows(PrintTopLevel, 0);
    std::fflush(stdout);
    return 0;
}
