// msctls_progress32: a range and a position kept inside it. Nothing is drawn
// here; the front-end shows the position from the view.
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

struct Progress {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    HFONT font = nullptr;
};

ControlStates<Progress> bars{FontRedraw::Never};

int Clamp(const Progress& p, int value)
{
    const int lo = p.low < p.high ? p.low : p.high;
    const int hi = p.low < p.high ? p.high : p.low;
    return value < lo ? lo : value > hi ? hi : value;
}

// The previous range, as PBM_SETRANGE and PBM_SETRANGE32 answer it: two
// 16-bit halves, whatever the width of the bounds.
LRESULT SetRange(HWND hwnd, Progress& p, int low, int high)
{
    const LRESULT previous = MAKELRESULT(p.low, p.high);
    p.low = low;
    p.high = high;
    p.pos = Clamp(p, p.pos);
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

LRESULT SetPos(HWND hwnd, Progress& p, int pos)
{
    const int previous = p.pos;
    p.pos = Clamp(p, pos);
    if (p.pos != previous) InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) bars.Make(hwnd);
    Progress* found = bars.Find(hwnd);
    if (!found) return DefWindowProcW(hwnd, msg, wParam, lParam);
    Progress& p = *found;
    switch (msg) {
    case PBM_SETRANGE:
        return SetRange(hwnd, p, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return SetRange(hwnd, p, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = p.low;
            range->iHigh = p.high;
        }
        return wParam ? p.low : p.high;
    case PBM_SETPOS:
        return SetPos(hwnd, p, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(hwnd, p, p.pos + static_cast<int>(wParam));
    case PBM_GETPOS:
        return p.pos;
    case PBM_SETSTEP: {
        const int previous = p.step;
        p.step = static_cast<int>(wParam);
        return previous;
    }
    case PBM_STEPIT: {
        // Past the top the bar starts again from the bottom.
        int next = p.pos + p.step;
        if (next > p.high) next = p.low + (next - p.high);
        return SetPos(hwnd, p, next);
    }
    // The bar keeps no text of its own, so the format changes nothing; the
    // answer is 0 as under Wine.
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return bars.Default(hwnd, msg, wParam, lParam);
    }
}

void FillProgressView(HWND hwnd, WindowView& view)
{
    const Progress* p = bars.Find(hwnd);
    if (!p) return;
    view.rangeMin = p->low;
    view.rangeMax = p->high;
    view.pos = p->pos;
    FontIntoView(p->font, view);
}

}  // namespace

void RegisterProgressBar()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ProgressProc;
    wc.lpszClassName = PROGRESS_CLASSW;
    RegisterClassW(&wc);
    SetViewFiller(PROGRESS_CLASSW, WindowKind::Progress, FillProgressView);
}

}  // namespace standin::controls
