// How many of the window manager's own objects are alive, so that a test can
// show that creating and destroying windows leaves nothing behind. Not part
// of the Win32 face; GDI objects and device contexts are counted by
// gdi32/gdi_objects.h.
#pragma once

#include <cstddef>

namespace standin {

size_t LiveWindows();       // windows not yet destroyed, children included
size_t LiveTimers();        // window and thread timers set and not killed
size_t LiveMessageBoxes();  // message boxes whose call has not returned
size_t QueuedMessages();    // posted and input messages waiting in the queue

}  // namespace standin
