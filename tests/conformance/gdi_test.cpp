// GDI as the program uses it for its fonts and the clock's colours: device
// contexts of a control, the screen's resolution, font and brush objects and
// their deletion, the colours of a DC, the system colours.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/conformance/control_host.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

// Each test gets its own centred STATIC label, so a control DC can be compared with the screen DC
// that GetDC(nullptr) gives.
class Gdi : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        label = host->AddControl(L"STATIC", L"Nombre del fichero colmatron", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                 1004, 1, 4, 50, 2);
        ASSERT_NE(label, nullptr);
    }
    HWND label = nullptr;
};

TEST_F(Gdi, ControlDcIsReleasedOnce)
{
    HDC hdc = GetDC(label);
    ASSERT_NE(hdc, nullptr);
    // ReleaseDC answers 1 for a DC it releases and 0 when there is nothing left to release, so a
    // second release of the same handle is harmless but reports failure.
    EXPECT_EQ(ReleaseDC(label, hdc), 1);
    EXPECT_EQ(ReleaseDC(label, hdc), 0) << "a released DC is not released again";
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST_F(Gdi, ScreenResolutionIsTheSameForEveryDc)
{
    HDC screen = GetDC(nullptr);
    HDC control = GetDC(label);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    EXPECT_GT(dpi, 0);
    // The control's DC must report the same LOGPIXELSY as the screen, so a font height worked out
    // from either DC comes out the same.
    EXPECT_EQ(GetDeviceCaps(control, LOGPIXELSY), dpi);
    ReleaseDC(label, control);
    ReleaseDC(nullptr, screen);
}

TEST_F(Gdi, FontKeepsItsLogicalDescription)
{
    // A negative lfHeight asks for a character height rather than a cell height; it must come back
    // unchanged as -23, not converted to a positive cell height.
    const LOGFONTW lf = ControlFont(-23);
    HFONT font = CreateFontIndirectW(&lf);
    ASSERT_NE(font, nullptr);
    // A null buffer with size 0 asks only for the size GetObjectW needs, here the whole LOGFONTW.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTW))) << "no buffer: the size";
    LOGFONTW back;
    // Filling with 0xCC first means any field GetObjectW left unwritten fails its check below
    // instead of passing by chance as zero.
    std::memset(&back, 0xCC, sizeof back);
    EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(back.lfHeight, -23);
    EXPECT_EQ(back.lfWidth, 0);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 0);
    EXPECT_EQ(back.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(back.lfQuality, 0);
    EXPECT_EQ(std::wstring(back.lfFaceName), L"MS Sans Serif");
    EXPECT_TRUE(DeleteObject(font));
}

TEST_F(Gdi, DeleteObjectOnceOnly)
{
    const LOGFONTW lf = ControlFont(-13);
    HFONT font = CreateFontIndirectW(&lf);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(brush, nullptr);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font)) << "a deleted font is gone";
    // After deletion the handle no longer resolves: GetObjectW answers 0 rather than a stale
    // description.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), 0);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST_F(Gdi, SystemColourBrushOutlivesDeleteObject)
{
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    DeleteObject(face);  // the program's clean-up may do this when its own brush failed
    LOGBRUSH lb{};
    // Brushes from GetSysColorBrush belong to the system, so the DeleteObject above must leave
    // this one working.
    EXPECT_EQ(GetObjectW(face, sizeof lb, &lb), static_cast<int>(sizeof(LOGBRUSH))) << "the brush is still there";
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face) << "and still the one handed out";
}

TEST_F(Gdi, SetColourAnswersThePreviousColour)
{
    HDC hdc = GetDC(label);
    ASSERT_NE(hdc, nullptr);
    // Each pair of calls checks that a setter hands back the colour it replaces: first the DC's
    // default, then the colour just set.
    EXPECT_EQ(SetTextColor(hdc, RGB(255, 255, 255)), RGB(0, 0, 0)) << "a new DC writes black";
    EXPECT_EQ(SetTextColor(hdc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(hdc, RGB(0, 0, 0)), RGB(255, 255, 255)) << "on white";
    EXPECT_EQ(SetBkColor(hdc, RGB(4, 5, 6)), RGB(0, 0, 0));
    ReleaseDC(label, hdc);

    HDC again = GetDC(label);
    EXPECT_EQ(SetTextColor(again, 0), RGB(0, 0, 0)) << "a DC from GetDC starts afresh";
    ReleaseDC(label, again);

    // A null DC gives CLR_INVALID, which is not a colour a caller set, so callers can tell a
    // failed call from a previous colour.
    EXPECT_EQ(SetTextColor(nullptr, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(nullptr, 0), CLR_INVALID);
}

TEST_F(Gdi, SolidBrushKeepsItsColour)
{
    HBRUSH brush = CreateSolidBrush(RGB(12, 34, 56));
    ASSERT_NE(brush, nullptr);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(lb.lbColor, RGB(12, 34, 56));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Gdi, SystemColourBrushesHaveTheSystemColours)
{
    // For each of these six indices the brush must be solid, carry the current GetSysColor value,
    // and be handed out again as the same handle.
    for (int index : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_HIGHLIGHT, COLOR_GRAYTEXT}) {
        HBRUSH brush = GetSysColorBrush(index);
        ASSERT_NE(brush, nullptr) << index;
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectW(brush, sizeof lb, &lb), static_cast<int>(sizeof(LOGBRUSH))) << index;
        EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID)) << index;
        EXPECT_EQ(lb.lbColor, GetSysColor(index)) << index;
        EXPECT_EQ(GetSysColorBrush(index), brush) << index << ": one brush per colour";
    }
}

}  // namespace
