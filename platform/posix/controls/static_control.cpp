// STATIC: a label. Its text is the window text; its colours come from the
// parent, which it asks with WM_CTLCOLORSTATIC whenever it is drawn, as
// Windows does, so the answer always reflects the parent's current choice.
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

struct Label {
    HFONT font = nullptr;
};

ControlStates<Label> labels;

// Asks the parent for the colours, with a DC of the label as Windows passes
// it. A parent that answers with a brush has chosen the colours set into the
// DC; the brush fills the label's field. Without an answer the system's
// colours apply.
void AskColours(HWND hwnd, WindowView* view)
{
    HWND parent = GetParent(hwnd);
    HDC hdc = GetDC(hwnd);
    if (!hdc) return;
    const LRESULT answer =
        parent ? SendMessageW(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd))
               : 0;
    if (view) {
        COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = GetSysColor(COLOR_BTNFACE);
        COLORREF brushColour = 0;
        // The default window procedure answers with the system's own brush:
        // that is no colour of the parent's choosing.
        const HBRUSH systemBrush = GetSysColorBrush(COLOR_BTNFACE);
        if (answer && reinterpret_cast<HBRUSH>(answer) != systemBrush &&
            BrushColour(reinterpret_cast<HBRUSH>(answer), &brushColour)) {
            DeviceContextColours(hdc, &text, &back);
            back = brushColour;
            view->ownColours = true;
        }
        view->textColour = text;
        view->backColour = back;
    }
    ReleaseDC(hwnd, hdc);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) labels.Make(hwnd);
    if (!labels.Find(hwnd)) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        AskColours(hwnd, nullptr);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        NoteChange();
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
    AskColours(hwnd, &view);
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
