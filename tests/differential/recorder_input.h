// Where the differential's clicks land, the same on both homes: a share of
// a control's width rather than a pixel, edit fields past their text, the
// combo box's arrow near its right end, and the mouse put back in the
// screen's corner after every click.
#pragma once

#include "platform/win32.h"

// Left click on control id of dialog. While the capacity list is dropped, a
// click meant for another control is made on the label above the box.
void ClickControl(HWND dialog, int id);

// Left click on the combo box's arrow.
void ClickArrow(HWND dialog);

// Left click in the middle of a window (a message box's button).
void ClickMiddle(HWND window);

// Moves the mouse to the screen's corner, where no window ever is.
void PutMouseAway();
