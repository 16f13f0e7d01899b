// WM_SETFONT and WM_GETFONT on every control class the program gives a
// font: each keeps the handle it was given and answers it back, and never
// takes the font over (the caller deletes it once the control is gone).
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"
#include "tests/conformance/paint_probe.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

using program_dialog::CreateProgramFont;

using ControlFont = ControlTest;

// How a class redraws when WM_SETFONT asks it to.
enum class Redraw { WithinTheCall, FromTheQueue, Never };

// Every class the program gives a font, as the program makes it.
struct Case {
    LPCWSTR className;
    DWORD style;
    Redraw redraw;
    bool unasked;  // paints within the call when not asked, too
};
const Case kCases[] = {
    {L"STATIC", WS_CHILD | WS_VISIBLE | SS_CENTER, Redraw::WithinTheCall, false},
    {L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, Redraw::FromTheQueue, false},
    {L"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, Redraw::WithinTheCall, true},
    {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Redraw::FromTheQueue, false},
    {PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE | WS_BORDER, Redraw::Never, false},
};

TEST_F(ControlFont, EachClassKeepsTheFontItIsGiven)
{
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    HFONT small = CreateProgramFont(-13);
    HFONT large = CreateProgramFont(-24);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    for (const Case& c : kCases) {
        const std::string name = testing::PrintToString(std::wstring(c.className));
        HWND control = host->AddControl(c.className, L"x", c.style, 100, 1, 1, 20, 4);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << name << ": no font given yet";
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), small) << name;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), large) << name;
        SendMessageW(control, WM_SETFONT, 0, FALSE);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << name << ": back to the system font";
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
        DestroyWindow(control);
    }
    EXPECT_TRUE(DeleteObject(small)) << "still the caller's to delete";
    EXPECT_TRUE(DeleteObject(large));
}

// WM_SETFONT redraws the control only when its lParam asks ("If this
// parameter is TRUE, the control redraws itself"). How each class redraws
// is not documented; Wine shows: a label paints within the call, an edit
// box and a push button from the queue, and a progress bar, which shows no
// text, not at all. A combo box fits its parts to the new font and paints
// within the call whether asked or not (its edit field, when asked, from
// the queue).
TEST_F(ControlFont, RedrawsOnlyWhenAskedAndEachClassInItsWay)
{
    using paint_probe::PaintDue;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    ASSERT_TRUE(host->Activate());
    HFONT font = CreateProgramFont(-13);
    for (const Case& c : kCases) {
        const std::string name = testing::PrintToString(std::wstring(c.className));
        HWND control = host->AddControl(c.className, L"x", c.style, 100, 1, 1, 20, 4);
        ASSERT_NE(control, nullptr) << name;
        Settle();
        {
            paint_probe::PaintCounter counter(control);
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            EXPECT_EQ(counter.paints, c.unasked ? 1 : 0) << name << ": not asked";
            EXPECT_FALSE(PaintDue(control)) << name << ": not asked";
        }
        Settle();
        {
            paint_probe::PaintCounter counter(control);
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            EXPECT_EQ(counter.paints, c.redraw == Redraw::WithinTheCall ? 1 : 0) << name;
            EXPECT_EQ(PaintDue(control), c.redraw == Redraw::FromTheQueue) << name;
        }
        if (HWND field = GetWindow(control, GW_CHILD)) {
            EXPECT_TRUE(PaintDue(field)) << name << ": its edit field was given the font to redraw";
        }
        Settle();
        SendMessageW(control, WM_SETFONT, 0, FALSE);
        DestroyWindow(control);
    }
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
