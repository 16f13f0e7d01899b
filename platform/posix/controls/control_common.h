// What the control classes share: telling the parent through WM_COMMAND, the
// font a control shows, and the view of that font for the front-ends.
#pragma once

#include "platform/posix/desktop.h"

namespace standin::controls {

// WM_COMMAND to the parent: the control's id and the code, the control as lParam.
void NotifyParent(HWND hwnd, int code);

// Fills the view's font height and weight from a font handle (none: 0).
void FontIntoView(HFONT font, WindowView& view);

// The stand-in draws one character per cell: a client area of n cells shows
// n characters, and an item of a list is one row high.
constexpr int kCharWidth = 1;
constexpr int kRowHeight = 1;

// The state of the edit field (used by the combo box for its view).
struct EditView {
    int caret = 0;
    int scroll = 0;
};
bool EditViewOf(HWND edit, EditView& out);

}  // namespace standin::controls
