// How USER32's window manager and the system control classes meet.
//
// The control classes (STATIC, EDIT, COMBOBOX, BUTTON, msctls_progress32)
// are ordinary window procedures registered with RegisterClassW; the window
// manager registers them before it first looks a class up, as Windows has
// them from the start. Each class tells the front-ends what to draw through
// a view filler.
#pragma once

#include "platform/posix/desktop.h"

namespace standin {

// Registers every system control class. Defined with the controls; called
// once by the window manager before its first class lookup.
void RegisterSystemClasses();

// Completes the view of a window of one class (its kind and its own state:
// items, caret, position...). The window manager fills the common part
// (rectangles, text, visibility, focus) first, then calls the filler.
using ViewFiller = void (*)(HWND hwnd, WindowView& view);
void SetViewFiller(LPCWSTR className, WindowKind kind, ViewFiller filler);

}  // namespace standin
