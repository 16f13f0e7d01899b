#include "tests/differential/scripts.h"

#include <cstdint>

#include "app/control_ids.h"
#include "platform/win32.h"

namespace {

// SplitMix64: small, fully specified, the same numbers everywhere.
struct Draw {
    uint64_t state;

    uint32_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

Event K(int vk) { return {EventKind::Key, vk}; }
Event Click(int id) { return {EventKind::Click, id}; }

// What a person at the window does, roughly as often as they would do it;
// closing the window is rare, so that scripts get deep into the window's
// state before they start again from a new window.
struct Choice {
    int weight;
    EventKind kind;
    std::vector<int> params;
};

const std::vector<Choice>& Choices()
{
    static const std::vector<Choice> choices = {
        {14, EventKind::Key, {VK_TAB}},
        {7, EventKind::ShiftTab, {0}},
        {7, EventKind::Key, {VK_RETURN}},
        {4, EventKind::Key, {VK_ESCAPE}},
        {6, EventKind::Key, {VK_SPACE}},
        {12, EventKind::Key, {VK_UP, VK_DOWN, VK_DOWN, VK_LEFT, VK_RIGHT}},
        {4, EventKind::Key, {VK_HOME, VK_END}},
        {9, EventKind::Key, {'A', 'X', '0', '1', '2'}},
        {4, EventKind::AltKey, {VK_DOWN}},
        {4, EventKind::Key, {VK_F4}},
        {1, EventKind::AltKey, {VK_F4}},
        {12, EventKind::Click, {IDC_CAPACITY, IDC_NAME, IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT, IDC_CLOCK}},
        {4, EventKind::ClickArrow, {0}},
        {4, EventKind::Focus, {IDC_CAPACITY, IDC_NAME, IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT}},
        {3, EventKind::Disable, {IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT}},
        {3, EventKind::Enable, {IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT}},
        {2, EventKind::PostClose, {0}},
        {2, EventKind::PostCommand, {IDOK, IDCANCEL, IDC_PAUSE}},
        {1, EventKind::Box, {0}},
    };
    return choices;
}

Script RandomScript(uint64_t seed, int length)
{
    Draw draw{seed};
    int total = 0;
    for (const Choice& c : Choices()) total += c.weight;
    Script s{"seed " + std::to_string(seed), {}};
    for (int i = 0; i < length; ++i) {
        int pick = draw.Below(total);
        for (const Choice& c : Choices()) {
            if (pick < c.weight) {
                s.events.push_back({c.kind, c.params[draw.Below(static_cast<int>(c.params.size()))]});
                break;
            }
            pick -= c.weight;
        }
    }
    return s;
}

// Faults once found by hand, kept as they were first told.
std::vector<Script> HandWritten()
{
    const Event tab = K(VK_TAB);
    return {
        // Tab onto Pause, then a click into the name box and Enter: the
        // dialog's plain Enter (IDOK), not a press of Pause.
        {"enter after tab and click", {tab, tab, tab, tab, Click(IDC_NAME), K(VK_RETURN), tab, K(VK_RETURN)}},
        // A button that had the focus is no longer the default once the focus
        // has left the buttons.
        {"default leaves with the focus", {tab, tab, tab, {EventKind::ShiftTab, 0}, {EventKind::ShiftTab, 0},
                                           K(VK_RETURN), {EventKind::Focus, IDC_STOP}, {EventKind::Focus,
                                           IDC_NAME}, K(VK_RETURN)}},
        // A letter typed into the combo box's field after Down chose an item.
        {"letter after down", {K(VK_DOWN), K('X'), K(VK_DOWN), K('1'), tab, K(VK_DOWN), {EventKind::ShiftTab, 0},
                               K('A')}},
        // What the combo box says when it loses the focus, closed and dropped.
        {"combo loses the focus", {K(VK_F4), tab, {EventKind::ShiftTab, 0}, {EventKind::AltKey, VK_DOWN},
                                   Click(IDC_PLAY), {EventKind::Focus, IDC_CAPACITY}, {EventKind::ClickArrow, 0},
                                   {EventKind::ClickArrow, 0}, Click(IDC_NAME)}},
        // The focused button disabled, then keys with no focus anywhere.
        {"focused button disabled", {tab, tab, {EventKind::Disable, IDC_PLAY}, tab, K(VK_RETURN), K(VK_SPACE),
                                     {EventKind::Enable, IDC_PLAY}, {EventKind::ShiftTab, 0}}},
        // A message box over the window, and the focus it finds on return.
        {"message box", {tab, tab, tab, {EventKind::Box, 0}, K(VK_RETURN), {EventKind::Box, 0}, tab}},
        // The close request and the system close command.
        {"closing", {{EventKind::PostClose, 0}, K(VK_ESCAPE), {EventKind::AltKey, VK_F4}, tab, K(VK_RETURN)}},
    };
}

}  // namespace

std::string EventName(const Event& e)
{
    auto key = [](int vk) -> std::string {
        switch (vk) {
        case VK_TAB: return "Tab";
        case VK_RETURN: return "Enter";
        case VK_ESCAPE: return "Esc";
        case VK_SPACE: return "Space";
        case VK_UP: return "Up";
        case VK_DOWN: return "Down";
        case VK_LEFT: return "Left";
        case VK_RIGHT: return "Right";
        case VK_HOME: return "Home";
        case VK_END: return "End";
        case VK_F4: return "F4";
        default: return std::string(1, static_cast<char>(vk));
        }
    };
    const std::string id = std::to_string(e.param);
    switch (e.kind) {
    case EventKind::Key: return key(e.param);
    case EventKind::ShiftTab: return "Shift+Tab";
    case EventKind::AltKey: return "Alt+" + key(e.param);
    case EventKind::Click: return "Click " + id;
    case EventKind::ClickArrow: return "Click arrow";
    case EventKind::Focus: return "SetFocus " + id;
    case EventKind::Disable: return "Disable " + id;
    case EventKind::Enable: return "Enable " + id;
    case EventKind::PostClose: return "Post WM_CLOSE";
    case EventKind::PostCommand: return "Post command " + id;
    case EventKind::Box: return "Message box";
    }
    return "?";
}

std::vector<Script> AllScripts(int count, int length)
{
    std::vector<Script> scripts = HandWritten();
    for (int seed = 1; seed <= count; ++seed) scripts.push_back(RandomScript(static_cast<uint64_t>(seed), length));
    return scripts;
}
