// STATIC: a label. Its text is the window text; its colours come from the
// parent, which it asks with WM_CTLCOLORSTATIC each time it paints, as
// Windows does, so a paint shows the parent's choice at that moment.
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

struct Colours {
    bool own = false;  // the parent's answer chose them
    COLORREF text = 0;
    COLORREF back = 0;
};

struct Label {
    HFONT font = nullptr;
    Colours colours;  // as the last paint asked them
};

ControlStates<Label> labels{FontRedraw::AtOnce};

// Asks the parent for the colours with the paint's DC. A parent that
// answers with a brush has chosen the colours set into the DC; the brush
// fills the label's field. Without an answer the system's colours apply.
Colours AskColours(HWND hwnd, HDC hdc)
{
    Colours colours{false, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE)};
    HWND parent = GetParent(hwnd);
    if (!hdc || !parent) return colours;
    const LRESULT answer =
        SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    COLORREF brushColour = 0;
    // The default window procedure answers with the system's own brush:
    // that is no colour of the parent's choosing.
    const HBRUSH systemBrush = GetSysColorBrush(COLOR_BTNFACE);
    if (answer && reinterpret_cast<HBRUSH>(answer) != systemBrush &&
        BrushColour(reinterpret_cast<HBRUSH>(answer), &brushColour)) {
        DeviceContextColours(hdc, &colours.text, &colours.back);
        colours.back = brushColour;
        colours.own = true;
    }
    return colours;
}

// Draws the label now, outside WM_PAINT, through a DC of its own: the
// colours are asked as a paint asks them.
void DrawAtOnce(HWND hwnd)
{
    const HDC hdc = GetDC(hwnd);
    const Colours colours = AskColours(hwnd, hdc);
    if (hdc) ReleaseDC(hwnd, hdc);
    Label* label = labels.Find(hwnd);  // the parent's answer may have destroyed it
    if (!label) return;
    label->colours = colours;
    RecordDrawing(hwnd);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) labels.Make(hwnd);
    if (!labels.Find(hwnd)) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC hdc = BeginPaint(hwnd, &ps);
        const Colours colours = AskColours(hwnd, hdc);
        // The parent's answer may have destroyed the label.
        Label* label = labels.Find(hwnd);
        if (label) label->colours = colours;
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        // A shown label draws its new text before the call returns, asking
        // its colours inside it, as Windows' static control does; a hidden
        // one waits to be shown. The drawing leaves no paint behind, nor
        // takes away one that was due for another reason.
        const bool wasDue = GetUpdateRect(hwnd, nullptr, FALSE) != FALSE;
        const LRESULT result = labels.Default(hwnd, msg, wParam, lParam);
        if (labels.Find(hwnd) && IsWindowVisible(hwnd)) {
            DrawAtOnce(hwnd);
            if (!wasDue) ValidateRect(hwnd, nullptr);
        }
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return labels.Default(hwnd, msg, wParam, lParam);
    }
}

void FillStaticView(HWND hwnd, WindowView& view)
{
    const Label* label = labels.Find(hwnd);
    if (!label) return;
    FontIntoView(label->font, view);
    view.ownColours = label->colours.own;
    view.textColour = label->colours.text;
    view.backColour = label->colours.back;
}

}  // namespace

void RegisterStatic()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = StaticProc;
    wc.lpszClassName = L"Static";
    RegisterClassW(&wc);
    SetViewFiller(L"Static", WindowKind::Static, FillStaticView);
}

}  // namespace standin::controls
