// Counts of what a process holds of the window system, for tests that create
// and destroy windows many times and show that nothing is left behind. On the
// stand-in they come from its own bookkeeping; on Windows from
// GetGuiResources (Wine may report 0 for those: the test then shows nothing
// there, but still runs the same calls).
#pragma once

#include <cstddef>
#include <string>

struct LiveObjects {
    size_t windows = 0;
    size_t gdiObjects = 0;      // fonts and brushes the process made
    size_t deviceContexts = 0;  // GetDC without ReleaseDC
    size_t timers = 0;
    size_t messageBoxes = 0;
    size_t queuedMessages = 0;

    bool operator==(const LiveObjects&) const = default;
};

LiveObjects CountLiveObjects();
std::string Describe(const LiveObjects& counts);
