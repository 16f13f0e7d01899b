// What a paint test looks at without disturbing it: whether a window has a
// paint due (its own WM_PAINT waiting in the queue), and how many WM_PAINT
// messages its procedure received during a call.
#pragma once

#include "platform/win32.h"

namespace paint_probe {

// The window's own WM_PAINT is waiting (not one of its children's).
inline bool PaintDue(HWND hwnd)
{
    MSG m;
    return PeekMessageW(&m, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE) && m.hwnd == hwnd;
}

// Counts the WM_PAINT messages a window's procedure gets while it lives:
// the window is subclassed and given back its procedure at the end.
class PaintCounter {
public:
    explicit PaintCounter(HWND hwnd) : hwnd_(hwnd)
    {
        counting_ = this;
        previous_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintCounter::Proc)));
    }
    ~PaintCounter()
    {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        counting_ = nullptr;
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;
    int paints = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_PAINT && counting_ && hwnd == counting_->hwnd_) ++counting_->paints;
        return CallWindowProcW(counting_->previous_, hwnd, msg, wParam, lParam);
    }
    static inline PaintCounter* counting_ = nullptr;
    HWND hwnd_;
    WNDPROC previous_ = nullptr;
};

}  // namespace paint_probe
