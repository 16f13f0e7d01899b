/*
 * Sends a control's WM_COMMAND notifications to its parent and copies a font's height and weight
 * into a window view for drawing.
 */
#include "platform/posix/controls/control_common.h"

#include "platform/posix/gdi32/gdi_objects.h"

namespace standin::controls {

void NotifyParent(HWND hwnd, int code)
{
    HWND parent = GetParent(hwnd);
    // A window without a parent sends nothing.
    if (!parent) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

void FontIntoView(HFONT font, WindowView& view)
{
    LOGFONTW lf{};
    if (font && FontLogFont(font, &lf)) {
        view.fontHeight = lf.lfHeight;
        view.fontWeight = lf.lfWeight;
    }
}

}  // namespace standin::controls
