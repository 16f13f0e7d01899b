#include "tests/differential/recorder_input.h"

#include "app/control_ids.h"
#include "tests/support/dialog_input.h"

namespace {

// Two clicks in a row land a few pixels apart on the Wine home, so that they
// are never taken for a double click, which hangs on how fast the clicks
// come (and selects a word in an edit field, or is ignored by a combo box's
// arrow).
bool oddClick = false;

// Where a click lands, as a share of the control's width at half its height.
// Edit fields are clicked past the end of their text, since where a click
// in the text puts the caret depends on the font's widths, which differ
// between homes.
POINT ClickPoint(HWND control, int id)
{
    oddClick = !oddClick;
    const int percent = (id == IDC_NAME || id == IDC_CAPACITY ? 78 : 40) + (oddClick ? 10 : 0);
    RECT r{};
    GetWindowRect(control, &r);
    return {r.left + (r.right - r.left) * percent / 100, (r.top + r.bottom) / 2};
}

void Click(POINT at)
{
    dialog_input::ClickAt(at);
    PutMouseAway();
}

}  // namespace

void PutMouseAway()
{
    INPUT away{};
    away.type = INPUT_MOUSE;
    away.mi.dx = static_cast<LONG>(32768 / GetSystemMetrics(SM_CXSCREEN));
    away.mi.dy = static_cast<LONG>(32768 / GetSystemMetrics(SM_CYSCREEN));
    away.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &away, sizeof(INPUT));
}

void ClickControl(HWND dialog, int id)
{
    HWND target = GetDlgItem(dialog, id);
    // A dropped list covers the controls below the box as far as its items
    // reach, and how far that is follows each home's fonts.
    if (id != IDC_CAPACITY && SendMessageW(GetDlgItem(dialog, IDC_CAPACITY), CB_GETDROPPEDSTATE, 0, 0))
        target = GetDlgItem(dialog, IDC_CAPACITY_LABEL);
    Click(ClickPoint(target, id));
}

void ClickArrow(HWND dialog)
{
    oddClick = !oddClick;
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, IDC_CAPACITY), &r);
    const int h = r.bottom - r.top;
    Click({r.right - 1 - (r.right - r.left) / 64, r.top + h / 2 + (oddClick ? h / 5 : 0)});
}

void ClickMiddle(HWND window)
{
    oddClick = !oddClick;
    RECT r{};
    GetWindowRect(window, &r);
    Click({(r.left + r.right) / 2 + (oddClick ? 2 : 0), (r.top + r.bottom) / 2});
}
