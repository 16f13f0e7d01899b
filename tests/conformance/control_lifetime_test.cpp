// The program's ten controls (its own control table), their fonts and the
// clock's brush, made, used and destroyed over and over: nothing may stay
// behind in the stand-in.
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

// Turns points into a height through the control's own DC and releases that DC before the font is
// made, so no DC stays counted live; the caller owns and deletes the returned font.
HFONT BoldFont(HWND control, int points)
{
    HDC hdc = GetDC(control);
    const LONG height = program_dialog::FontHeightFor(hdc, points);
    ReleaseDC(control, hdc);
    return program_dialog::CreateProgramFont(height);
}

using ControlLifetime = ControlTest;

TEST_F(ControlLifetime, LiveCountsSeeEachObject)
{
    const LiveObjects before = CountLiveObjects();
    // On Windows nothing is counted, so comparing counts would prove nothing.
    if (!before.counted) GTEST_SKIP() << "the system keeps its own counts";
    HWND label = host->AddControl(L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 1, 1, 1, 10, 1);
    HDC hdc = GetDC(label);
    HBRUSH brush = CreateSolidBrush(0);
    // The label, its DC and the brush each add exactly one to their own count.
    const LiveObjects during = CountLiveObjects();
    EXPECT_EQ(during.windows, before.windows + 1);
    EXPECT_EQ(during.deviceContexts, before.deviceContexts + 1);
    EXPECT_EQ(during.gdiObjects, before.gdiObjects + 1);
    ReleaseDC(label, hdc);
    DeleteObject(brush);
    DestroyWindow(label);
    EXPECT_EQ(CountLiveObjects(), before);
}

// The program's own control table, placed in the host (dialog units: four
// across and eight down to a base unit).
HWND AddProgramControl(ControlHost& host, const MainControl& c)
{
    wchar_t text[64] = {};
    MultiByteToWideChar(CP_ACP, 0, c.text, -1, text, 64);
    // Dialog units become base units by integer division, e.g. x 10 gives 2 and cy 14 gives 1; the
    // text is converted from ANSI into at most 64 units.
    return host.AddControl(c.className, text, c.style, c.id, c.x / 4, c.y / 8, c.cx / 4, c.cy / 8, c.exStyle);
}

TEST_F(ControlLifetime, TheProgramsControlsMadeAndDestroyedManyTimes)
{
    program_dialog::InitControlClasses();
    const LiveObjects before = CountLiveObjects();
    for (int round = 0; round < 40; ++round) {
        // Zeroed so that fonts of controls without a point size stay null and are skipped at
        // deletion.
        HWND controls[MAIN_CONTROL_COUNT] = {};
        HFONT fonts[MAIN_CONTROL_COUNT] = {};
        for (int i = 0; i < MAIN_CONTROL_COUNT; ++i) {
            controls[i] = AddProgramControl(*host, MAIN_CONTROLS[i]);
            ASSERT_NE(controls[i], nullptr) << "control " << MAIN_CONTROLS[i].id << ", round " << round;
        }
        HWND clock = GetDlgItem(host->hwnd(), IDC_CLOCK);
        HWND capacity = GetDlgItem(host->hwnd(), IDC_CAPACITY);
        HWND progress = GetDlgItem(host->hwnd(), IDC_PROGRESS);

        // Each control with a size gets a font of its own, as bold as the program's.
        for (int i = 0; i < MAIN_CONTROL_COUNT; ++i) {
            if (MAIN_CONTROLS[i].points == 0) continue;
            fonts[i] = BoldFont(controls[i], MAIN_CONTROLS[i].points);
            SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts[i]), TRUE);
        }
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        // The host answers the clock's WM_CTLCOLORSTATIC with white on black and returns this
        // brush; the host never deletes it, so the test does below.
        host->colourAnswers = {{clock, RGB(255, 255, 255), RGB(0, 0, 0), black}};
        SendMessageW(progress, CCM_SETUNICODEFORMAT, TRUE, 0);

        SendMessageW(capacity, CB_RESETCONTENT, 0, 0);
        for (int gib : {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 200}) {
            wchar_t text[40];
            // Three digits at least, e.g. 5 gives "005 Gbyte" and 200 gives "200 Gbyte".
            swprintf(text, 40, L"%03d Gbyte", gib);
            SendMessageW(capacity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendMessageW(capacity, CB_SETCURSEL, 0, 0);
        SendMessageW(progress, PBM_SETRANGE32, 0, 100);
        // round runs 0..39, always inside the range 0..100.
        SendMessageW(progress, PBM_SETPOS, round, 0);
        SetWindowTextW(GetDlgItem(host->hwnd(), IDC_NAME), L"relleno.bin");
        SetWindowTextW(clock, L"00:00:01");
        DrawNow(clock);
        DrawNow(GetDlgItem(host->hwnd(), IDC_CAPACITY_LABEL));
        // The click sends the host a WM_COMMAND, which is recorded and forgotten again by Clear.
        SendMessageW(GetDlgItem(host->hwnd(), IDC_PLAY), BM_CLICK, 0, 0);

        // The controls go before their fonts and brush are deleted, so no control is left holding
        // a deleted object.
        host->Clear();  // destroys the controls
        for (HFONT f : fonts) {
            if (f) EXPECT_TRUE(DeleteObject(f));
        }
        EXPECT_TRUE(DeleteObject(black));
    }
    // Queued messages are handled before counting, so anything they still hold is released first.
    Settle();
    EXPECT_EQ(CountLiveObjects(), before);
}

}  // namespace
