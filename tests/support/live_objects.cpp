#include "tests/support/live_objects.h"

#include "platform/win32.h"

#ifndef _WIN32
#include "platform/posix/gdi32/gdi_objects.h"
#include "platform/posix/user32/live_objects.h"
#endif

LiveObjects CountLiveObjects()
{
    LiveObjects counts;
#ifdef _WIN32
    // GR_USEROBJECTS counts every USER object of the process, windows among them, so this is
    // compared before and after, not against an exact count.
    counts.windows = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    counts.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
#else
    counts.windows = standin::LiveWindows();
    counts.gdiObjects = standin::LiveGdiObjects();
    counts.deviceContexts = standin::LiveDeviceContexts();
    counts.timers = standin::LiveTimers();
    counts.messageBoxes = standin::LiveMessageBoxes();
    counts.queuedMessages = standin::QueuedMessages();
#endif
    return counts;
}

std::string Describe(const LiveObjects& c)
{
    return "windows " + std::to_string(c.windows) + ", GDI objects " + std::to_string(c.gdiObjects) +
           ", device contexts " + std::to_string(c.deviceContexts) + ", timers " + std::to_string(c.timers) +
           ", message boxes " + std::to_string(c.messageBoxes) + ", queued messages " +
           std::to_string(c.queuedMessages);
}
