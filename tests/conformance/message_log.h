// A log of the messages windows receive, for tests that pin an order.
// Windows are named when they are watched, so a failure prints
// "dialog WM_ACTIVATE(1, box)" rather than handles.
#pragma once

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32.h"

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    HWND focus;  // GetFocus() when the message came
};

class MessageLog {
public:
    // Only these messages are kept.
    explicit MessageLog(std::set<UINT> kept) : kept_(std::move(kept)) {}

    void Name(HWND hwnd, const std::string& name) { names_[hwnd] = name; }
    void Add(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (kept_.count(msg)) entries_.push_back({hwnd, msg, wParam, lParam, GetFocus()});
    }
    void Clear() { entries_.clear(); }
    const std::vector<LoggedMessage>& Entries() const { return entries_; }

    std::string NameOf(HWND hwnd) const
    {
        if (!hwnd) return "null";
        auto it = names_.find(hwnd);
        if (it != names_.end()) return it->second;
        std::ostringstream s;
        s << "hwnd " << hwnd;
        return s.str();
    }

    // "dialog WM_NCACTIVATE(1, box)", one line per entry. With withParams
    // false only the window and message are shown; withFocus adds where the
    // focus was: "dialog WM_NCACTIVATE(0, box) focus name".
    std::string Text(bool withParams = true, bool withFocus = false) const
    {
        std::string out;
        for (const LoggedMessage& e : entries_) {
            out += NameOf(e.hwnd) + " " + MessageName(e.msg);
            if (withParams) out += "(" + ParamText(e.msg, e.wParam, true) + ", " + ParamText(e.msg, e.lParam, false) + ")";
            if (withFocus) out += " focus " + NameOf(e.focus);
            out += "\n";
        }
        return out;
    }

    static std::string MessageName(UINT msg)
    {
        switch (msg) {
        case WM_CREATE: return "WM_CREATE";
        case WM_DESTROY: return "WM_DESTROY";
        case WM_NCDESTROY: return "WM_NCDESTROY";
        case WM_ACTIVATE: return "WM_ACTIVATE";
        case WM_NCACTIVATE: return "WM_NCACTIVATE";
        case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
        case WM_SETFOCUS: return "WM_SETFOCUS";
        case WM_KILLFOCUS: return "WM_KILLFOCUS";
        case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
        case WM_CLOSE: return "WM_CLOSE";
        case WM_COMMAND: return "WM_COMMAND";
        case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
        case WM_INITDIALOG: return "WM_INITDIALOG";
        case WM_TIMER: return "WM_TIMER";
        case WM_KEYDOWN: return "WM_KEYDOWN";
        case WM_KEYUP: return "WM_KEYUP";
        case WM_CHAR: return "WM_CHAR";
        case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
        case WM_SYSKEYUP: return "WM_SYSKEYUP";
        case WM_SYSCHAR: return "WM_SYSCHAR";
        case WM_ENABLE: return "WM_ENABLE";
        case WM_SETFONT: return "WM_SETFONT";
        default: {
            std::ostringstream s;
            s << "0x" << std::hex << msg;
            return s.str();
        }
        }
    }

private:
    std::string ParamText(UINT msg, ULONG_PTR value, bool isWParam) const
    {
        const bool handleParam = (!isWParam && (msg == WM_ACTIVATE || msg == WM_NCACTIVATE)) ||
                                 (isWParam && (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)) ||
                                 (!isWParam && msg == WM_COMMAND);
        if (handleParam) return NameOf(reinterpret_cast<HWND>(value));
        std::ostringstream s;
        if (msg == WM_SYSCOMMAND || msg == WM_COMMAND || value > 0xFFFF) s << "0x" << std::hex;
        s << value;
        return s.str();
    }

    std::set<UINT> kept_;
    std::map<HWND, std::string> names_;
    std::vector<LoggedMessage> entries_;
};
