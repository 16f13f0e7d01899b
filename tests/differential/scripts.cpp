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

// A box's Yes and No buttons (IDYES, IDNO).
constexpr int kYes = 6;
constexpr int kNo = 7;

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

// What a person does with runs: names, capacities, Play, Pause, Stop and
// the ways out, boxes answered by key or click; Write lets a held run go on
// by one chunk, so how far a run gets depends on the script, not on speed.
const std::vector<Choice>& RunChoices()
{
    static const std::vector<Choice> choices = {
        {6, EventKind::Key, {VK_TAB}},
        {3, EventKind::ShiftTab, {0}},
        {5, EventKind::Key, {VK_RETURN}},
        {3, EventKind::Key, {VK_ESCAPE}},
        {5, EventKind::Key, {VK_SPACE}},
        {3, EventKind::Key, {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}},
        {2, EventKind::Key, {'A', '1'}},
        {2, EventKind::AltKey, {VK_F4}},
        {16, EventKind::Click, {IDC_PLAY, IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_PAUSE, IDC_EXIT, IDC_NAME, IDC_CAPACITY}},
        {1, EventKind::ClickArrow, {0}},
        {2, EventKind::Focus, {IDC_NAME, IDC_PLAY, IDC_STOP, IDC_PAUSE}},
        {6, EventKind::Name, {0, 0, 0, 1, 1, 2, 3}},
        {2, EventKind::Capacity, {0, 1, 11}},
        {14, EventKind::Write, {0}},
        {2, EventKind::Foreign, {0, 1}},
        {1, EventKind::PostClose, {0}},
        {1, EventKind::PostSysClose, {0}},
        {6, EventKind::ClickBox, {IDOK, kYes, kNo, IDCANCEL}},
    };
    return choices;
}

Script RandomScript(const std::string& name, const std::vector<Choice>& choices, uint64_t seed, int length)
{
    Draw draw{seed};
    int total = 0;
    for (const Choice& c : choices) total += c.weight;
    Script s{name + std::to_string(seed), {}};
    for (int i = 0; i < length; ++i) {
        int pick = draw.Below(total);
        for (const Choice& c : choices) {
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

Event Do(EventKind kind, int param = 0) { return {kind, param}; }

// The runs people make most, each told once, before the drawn ones.
std::vector<Script> HandWrittenRuns()
{
    const Event write = Do(EventKind::Write);
    const Event name = Do(EventKind::Name, 0);
    return {
        {"run: play, pause, pause again, stop",
         {name, Click(IDC_PLAY), write, Click(IDC_PAUSE), write, Click(IDC_PAUSE), write, write, Click(IDC_STOP)}},
        {"run: play from the keyboard, stop from the keyboard",
         {name, Do(EventKind::Capacity, 1), Do(EventKind::Focus, IDC_PLAY), K(VK_SPACE), write, K(VK_SPACE), write,
          K(VK_TAB), K(VK_SPACE), K(VK_SPACE)}},
        {"run: the exit button and the close command during a run",
         {name, Click(IDC_PLAY), write, Click(IDC_EXIT), write, {EventKind::AltKey, VK_F4}, Click(IDC_PLAY), write,
          Do(EventKind::PostSysClose), name, Click(IDC_PLAY), Do(EventKind::PostClose), write, Click(IDC_STOP)}},
        {"run: the name check's box, by key and by click",
         {Do(EventKind::Name, 2), Click(IDC_PLAY), K(VK_RETURN), Do(EventKind::Name, 3), Click(IDC_PLAY),
          Do(EventKind::ClickBox, IDOK), Click(IDC_PLAY), K(VK_ESCAPE)}},
        {"run: a box left up while the window goes on",
         {Do(EventKind::Name, 2), Click(IDC_PLAY), Click(IDC_NAME), name, Click(IDC_PLAY), write,
          Click(IDC_STOP), Do(EventKind::ClickBox, IDOK), {EventKind::AltKey, VK_F4}}},
        {"run: a file that is not a filler, kept and replaced",
         {Do(EventKind::Foreign, 1), Do(EventKind::Name, 1), Click(IDC_PLAY), Do(EventKind::ClickBox, kNo),
          Click(IDC_PLAY), Do(EventKind::ClickBox, kYes), write, Click(IDC_STOP), Do(EventKind::Foreign, 1),
          Click(IDC_PLAY), K(VK_RETURN), Click(IDC_PLAY), K(VK_ESCAPE), K(VK_TAB), K(VK_SPACE), Click(IDC_STOP)}},
        // The list's item chosen while another control has the focus, then
        // the focus brought back by the keyboard and by SetFocus.
        {"run: capacity chosen elsewhere",
         {Do(EventKind::Focus, IDC_NAME), Do(EventKind::Capacity, 1), {EventKind::ShiftTab, 0}, K(VK_TAB),
          Do(EventKind::Capacity, 11), {EventKind::ShiftTab, 0}, Do(EventKind::Focus, IDC_PLAY),
          Do(EventKind::Capacity, 0), Do(EventKind::Focus, IDC_CAPACITY), Do(EventKind::Capacity, 1)}},
        {"run: until the disk is full",
         {name, Click(IDC_PLAY), write, write, write, write, write, write, write, write, write, write, K(VK_RETURN),
          Click(IDC_PLAY), write, write, write, write, write, write, write, write, Do(EventKind::ClickBox, IDOK)}},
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
    case EventKind::Name: return std::string("Name \"") + kRunNames[e.param] + "\"";
    case EventKind::Capacity: return "Capacity row " + id;
    case EventKind::Write: return "Write a chunk";
    case EventKind::Foreign: return std::string("Foreign file \"") + kRunNames[e.param] + "\"";
    case EventKind::PostSysClose: return "Post SC_CLOSE";
    case EventKind::ClickBox: return "Click box button " + id;
    }
    return "?";
}

std::vector<Script> AllScripts(int count, int length)
{
    std::vector<Script> scripts = HandWritten();
    for (int seed = 1; seed <= count; ++seed)
        scripts.push_back(RandomScript("seed ", Choices(), static_cast<uint64_t>(seed), length));
    return scripts;
}

std::vector<Script> AllRunScripts(int count, int length)
{
    std::vector<Script> scripts = HandWrittenRuns();
    for (int seed = 1; seed <= count; ++seed)
        scripts.push_back(RandomScript("run seed ", RunChoices(), static_cast<uint64_t>(seed), length));
    return scripts;
}
