// One registry of per-window state for the control classes. A class keeps
// its windows' state here: made when a window gets WM_NCCREATE, freed on
// its WM_NCDESTROY, and found by the window's handle in between. The font a
// control is given is part of every control's state and is kept the same
// way for all: WM_SETFONT stores it (the control now looks different),
// WM_GETFONT gives it back.
#pragma once

#include <map>

#include "platform/posix/desktop.h"

namespace standin::controls {

// State is the class's own struct; it has an `HFONT font` member.
template <typename State>
class ControlStates {
public:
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
            InvalidateRect(hwnd, nullptr, TRUE);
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
    std::map<HWND, State> states_;
};

}  // namespace standin::controls
