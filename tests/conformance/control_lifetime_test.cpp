// The program's ten controls, their fonts and the clock's brush, made, used
// and destroyed over and over: nothing may stay behind in the stand-in.
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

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
    if (!before.counted) GTEST_SKIP() << "the system keeps its own counts";
    HWND label = host->AddControl(L"STATIC", L"x", WS_CHILD | WS_VISIBLE, 1, 1, 1, 10, 1);
    HDC hdc = GetDC(label);
    HBRUSH brush = CreateSolidBrush(0);
    const LiveObjects during = CountLiveObjects();
    EXPECT_EQ(during.windows, before.windows + 1);
    EXPECT_EQ(during.deviceContexts, before.deviceContexts + 1);
    EXPECT_EQ(during.gdiObjects, before.gdiObjects + 1);
    ReleaseDC(label, hdc);
    DeleteObject(brush);
    DestroyWindow(label);
    EXPECT_EQ(CountLiveObjects(), before);
}

TEST_F(ControlLifetime, TheProgramsControlsMadeAndDestroyedManyTimes)
{
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), 0x706F};
    InitCommonControlsEx(&icc);
    const LiveObjects before = CountLiveObjects();
    for (int round = 0; round < 40; ++round) {
        HWND progress = host->AddControl(PROGRESS_CLASSW, L"ProgressBar1", 0x50800000, 1001, 0, 16, 50, 3);
        HWND capacityLabel = host->AddControl(L"STATIC", L"Capacidad del fichero colmatron", 0x50000001, 1002, 0, 0, 50, 2);
        HWND capacity = host->AddControl(L"COMBOBOX", L"", 0x50010102, 1003, 0, 2, 50, 5);
        HWND nameLabel = host->AddControl(L"STATIC", L"Nombre del fichero colmatron", 0x50000001, 1004, 0, 4, 50, 2);
        HWND name = host->AddControl(L"EDIT", L"", 0x50010080, 1005, 0, 6, 50, 2, WS_EX_CLIENTEDGE);
        HWND play = host->AddControl(L"BUTTON", L"Play", 0x50010000, 1006, 0, 9, 8, 2);
        HWND stop = host->AddControl(L"BUTTON", L"Stop", 0x50010000, 1007, 8, 9, 8, 2);
        HWND pause = host->AddControl(L"BUTTON", L"''", 0x50010000, 1008, 16, 9, 8, 2);
        HWND exit = host->AddControl(L"BUTTON", L"X", 0x50010000, 1009, 44, 9, 6, 2);
        HWND clock = host->AddControl(L"STATIC", L"00:00:00", 0x50000001, 1011, 24, 9, 20, 2);
        for (HWND w : {progress, capacityLabel, capacity, nameLabel, name, play, stop, pause, exit, clock})
            ASSERT_NE(w, nullptr) << "round " << round;

        HFONT f10 = BoldFont(capacityLabel, 10);
        HFONT f14 = BoldFont(name, 14);
        HFONT f18 = BoldFont(pause, 18);
        HFONT f17 = BoldFont(clock, 17);
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        host->colourAnswers = {{clock, RGB(255, 255, 255), RGB(0, 0, 0), black}};
        SendMessageW(progress, CCM_SETUNICODEFORMAT, TRUE, 0);
        for (HWND w : {capacityLabel, capacity, nameLabel, play, stop})
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(f10), TRUE);
        SendMessageW(name, WM_SETFONT, reinterpret_cast<WPARAM>(f14), TRUE);
        SendMessageW(pause, WM_SETFONT, reinterpret_cast<WPARAM>(f18), TRUE);
        SendMessageW(exit, WM_SETFONT, reinterpret_cast<WPARAM>(f18), TRUE);
        SendMessageW(clock, WM_SETFONT, reinterpret_cast<WPARAM>(f17), TRUE);

        SendMessageW(capacity, CB_RESETCONTENT, 0, 0);
        for (int gib : {1, 2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 200}) {
            wchar_t text[40];
            swprintf(text, 40, L"%03d Gbyte", gib);
            SendMessageW(capacity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        SendMessageW(capacity, CB_SETCURSEL, 0, 0);
        SendMessageW(progress, PBM_SETRANGE32, 0, 100);
        SendMessageW(progress, PBM_SETPOS, round, 0);
        SetWindowTextW(name, L"relleno.bin");
        SetWindowTextW(clock, L"00:00:01");
        DrawNow(clock);
        DrawNow(capacityLabel);
        SendMessageW(play, BM_CLICK, 0, 0);

        host->Clear();  // destroys the controls
        EXPECT_TRUE(DeleteObject(f10));
        EXPECT_TRUE(DeleteObject(f14));
        EXPECT_TRUE(DeleteObject(f18));
        EXPECT_TRUE(DeleteObject(f17));
        EXPECT_TRUE(DeleteObject(black));
    }
    Settle();
    EXPECT_EQ(CountLiveObjects(), before);
}

}  // namespace
