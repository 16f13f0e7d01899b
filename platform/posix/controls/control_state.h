// One registry of per-window state for the control classes. A class keeps
// its windows' state here: made when a window gets WM_NCCREATE, freed on
// its WM_NCDESTROY, and found by the window's handle in between. The font a
// control is given is part of every control's state and is kept the same
// way for all: WM_SETFONT stores it and, only when its lParam asks, redraws
// the control the way its class does; WM_GETFONT gives it back.
#pragma once

#include <map>

#include "platform/posix/desktop.h"

namespace standin::controls {

// How a class redraws when WM_SETFONT asks it to (lParam TRUE), as Windows'
// controls do under Wine: a label paints before the message returns, an
// edit box and a button are made invalid and paint from the queue, and a
// progress bar, which shows no text, does not redraw. A combo box fits its
// parts to the font and so paints before the message returns, asked or not.
enum class FontRedraw { AtOnce, Queued, Never, AtOnceAskedOrNot };

// State is the class's own struct; it has an `HFONT font` member.
template <typename State>
class ControlStates {
public:
    explicit ControlStates(FontRedraw fontRedraw) : fontRedraw_(fontRedraw) {}

    // A fresh state for a window being made (from its WM_NCCREATE).
    State& Make(HWND hwnd) { return states_[hwnd] = State{}; }

    // The window's state; nullptr before WM_NCCREATE or after WM_NCDESTROY,
    // and after a message that destroyed the window.
    State* Find(HWND hwnd)
    {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : &it->second;
    }

    // The end of a control's window procedure: the font messages and the
    // state's release, then the default procedure for the rest.
    LRESULT Default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        State* state = Find(hwnd);
        switch (msg) {
        case WM_SETFONT:
            if (!state) break;
            state->font = reinterpret_cast<HFONT>(wParam);
            if (fontRedraw_ == FontRedraw::Never) return 0;
            if (!LOWORD(lParam) && fontRedraw_ != FontRedraw::AtOnceAskedOrNot) return 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            // The control alone, not its children: RDW_UPDATENOW without RDW_ALLCHILDREN.
            if (fontRedraw_ != FontRedraw::Queued && IsWindowVisible(hwnd)) SendMessageW(hwnd, WM_PAINT, 0, 0);
            return 0;
        case WM_GETFONT:
            return state ? reinterpret_cast<LRESULT>(state->font) : 0;
        case WM_NCDESTROY:
            states_.erase(hwnd);
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }

private:
    FontRedraw fontRedraw_;
    std::map<HWND, State> states_;
};

}  // namespace standin::controls
