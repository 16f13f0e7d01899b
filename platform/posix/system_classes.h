// How USER32's window manager and the system control classes meet.
//
// The control classes (STATIC, EDIT, COMBOBOX, BUTTON, msctls_progress32)
// are ordinary window procedures registered with RegisterClassW; the window
// manager registers them before it first looks a class up, as Windows has
// them from the start. Each class says what its windows show through a view
// filler, which EndPaint calls to record a paint for the front-ends.
#pragma once

#include "platform/posix/desktop.h"

namespace standin {

// Registers every system control class. Defined with the controls; called
// once by the window manager before its first class lookup.
void RegisterSystemClasses();

// Completes the view of a window of one class (its kind and its own state:
// items, caret, position...). The window manager fills the common part
// (rectangles, text, visibility, focus) first, then calls the filler. A
// filler only reads the control's state; it sends no message (what a paint
// must ask, such as a label's colours, the control asks in its WM_PAINT).
using ViewFiller = void (*)(HWND hwnd, WindowView& view);
void SetViewFiller(LPCWSTR className, WindowKind kind, ViewFiller filler);

// Marks a registered class whose windows draw their children as part of
// themselves (a combo box draws its edit field): a change to such a child
// makes its parent paint. Part of the class, as its style is.
void SetClassDrawsItsChildren(LPCWSTR className);

// Records what a control shows after it drew outside WM_PAINT, through
// GetDC, as a static control does when its text changes: the front-ends
// then show that drawing, as a screen shows the pixels.
void RecordDrawing(HWND hwnd);

}  // namespace standin
