// STATIC labels, as the two captions and the clock are: their text, and the
// colours they ask their parent for each time they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/conformance/control_host.h"
#include "tests/conformance/paint_probe.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

constexpr int kClockId = 1011;
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_CENTER;  // 0x50000001

HFONT ClockFont()
{
    return program_dialog::CreateProgramFont(-23);
}

class StaticControl : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        label = host->AddControl(L"STATIC", L"00:00:00", kLabelStyle, kClockId, 10, 8, 20, 3);
        ASSERT_NE(label, nullptr);
        // Each call makes a new font, and TearDown deletes it only after the label using it has
        // been destroyed.
        font = ClockFont();
        // lParam TRUE asks the label to redraw itself in the new font.
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        host->Activate();
    }
    void TearDown() override
    {
        // The label goes before its font, so it never holds a deleted HFONT while it lives.
        DestroyWindow(label);
        DeleteObject(font);
        ControlTest::TearDown();
    }

    size_t QueriesFor(HWND hwnd)
    {
        size_t n = 0;
        // colourQueries can hold entries for other windows, such as the extra labels some tests
        // add, so only those for hwnd are counted; each match adds 1.
        for (const ColourQuery& q : host->colourQueries) n += q.label == hwnd;
        return n;
    }

    HWND label = nullptr;
    HFONT font = nullptr;
};

TEST_F(StaticControl, TextIsTheWindowText)
{
    EXPECT_EQ(WindowText(label), L"00:00:00");
    EXPECT_TRUE(SetWindowTextW(label, L"01:02:03"));
    EXPECT_EQ(WindowText(label), L"01:02:03");
    EXPECT_TRUE(SetWindowTextW(label, L"Capacidad del fichero colmatron"));
    // The count is 31 characters: Capacidad 9, del 3, fichero 7, colmatron 9, plus three spaces.
    EXPECT_EQ(GetWindowTextLengthW(label), 31);
}

TEST_F(StaticControl, CentredTextHasTheSameRoomOnBothSides)
{
    // The slack is half the horizontal dialog base unit, at least 1. With a base unit of 8 it is
    // 4, so room of 30 and 33 on the two sides passes, while 30 and 35 fails.
    const int slack = std::max(1, LOWORD(GetDialogBaseUnits()) / 2);  // rounding and the letters' own edges
    const ShownMargins centred = TextMarginsShown(label);
    // The left room must exceed the slack, so text that fills the whole width cannot pass the
    // equal-sides check.
    EXPECT_GT(centred.left, slack);
    EXPECT_LE(std::abs(centred.left - centred.right), slack) << centred.left << " on the left, " << centred.right
                                                             << " on the right";

    // A left-aligned label with the same text, font and size is the reference. It must sit against
    // the left edge and leave more room on the right than the centred one does.
    HWND left = host->AddControl(L"STATIC", L"00:00:00", WS_CHILD | WS_VISIBLE | SS_LEFT, 1012, 10, 12, 20, 3);
    SendMessageW(left, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const ShownMargins plain = TextMarginsShown(left);
    EXPECT_LE(plain.left, slack) << "SS_LEFT: against the left edge";
    EXPECT_GT(plain.right, centred.right);
    DestroyWindow(left);
}

TEST_F(StaticControl, EachDrawAsksTheParentWithTheLabelAndAFreshDc)
{
    Settle();
    // Clearing after Settle drops queries from earlier draws, so the ones checked come from the
    // DrawNow below.
    host->colourQueries.clear();
    DrawNow(label);
    ASSERT_GE(QueriesFor(label), 1u) << "drawing asks WM_CTLCOLORSTATIC";
    const ColourQuery& q = host->colourQueries.back();
    EXPECT_EQ(q.label, label) << "lParam is the label";
    EXPECT_EQ(q.textBefore, RGB(0, 0, 0)) << "the DC comes with its default colours";
    EXPECT_EQ(q.backBefore, RGB(255, 255, 255));

    // The count before the second draw is the baseline. A draw that reused colours it already had
    // would leave the count unchanged.
    const size_t asked = QueriesFor(label);
    DrawNow(label);
    EXPECT_GT(QueriesFor(label), asked) << "every draw asks again";
}

TEST_F(StaticControl, ColoursAreAskedWhenTheLabelPaintsNotWhenItIsLookedAt)
{
    Settle();
    host->colourQueries.clear();
    LookAt(label);
    Settle();
    EXPECT_EQ(QueriesFor(label), 0u) << "looking at the screen calls nothing in the program";
    SetWindowTextW(label, L"12:34:56");
    Settle();
    EXPECT_GE(QueriesFor(label), 1u) << "the new text is painted, and the paint asks";
}

// Windows' static control draws a new text within SetWindowTextW when it
// is shown (through a DC of its own, not WM_PAINT), asking its colours
// there, and leaves no paint behind; a hidden one draws nothing. Not
// documented, and what Wine shows: the clock's second is on the screen
// when SetWindowTextW returns.
TEST_F(StaticControl, ShownLabelDrawsANewTextWithinTheCall)
{
    // Created without WS_VISIBLE, this label stays hidden for the last check.
    HWND hidden = host->AddControl(L"STATIC", L"00:00:00", WS_CHILD | SS_CENTER, 1012, 10, 12, 20, 3);
    // The first pass changes the text from 00:00:00; the second sets the text that is already
    // there.
    for (LPCWSTR text : {L"12:34:56", L"12:34:56"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        Settle();
        host->colourQueries.clear();
        // The counter is made after Settle and lives for one pass only, so it counts just the
        // paints during SetWindowTextW and gives the procedure back before the next pass.
        paint_probe::PaintCounter counter(label);
        EXPECT_TRUE(SetWindowTextW(label, text));
        EXPECT_EQ(QueriesFor(label), 1u) << "drawn inside the call, the same text too";
        EXPECT_EQ(counter.paints, 0) << "drawn without WM_PAINT";
        EXPECT_FALSE(paint_probe::PaintDue(label)) << "no paint left behind";
    }
    Settle();
    host->colourQueries.clear();
    // No Settle comes before the count, because the check is for drawing within the call itself.
    SetWindowTextW(hidden, L"12:34:56");
    EXPECT_EQ(QueriesFor(hidden), 0u) << "a hidden label draws nothing";
    DestroyWindow(hidden);
}

TEST_F(StaticControl, TheAnswerChoosesTextAndField)
{
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // The answer for label gives white text over the black brush, which the checks below read back
    // from the screen.
    host->colourAnswers.push_back({label, RGB(255, 255, 255), RGB(0, 0, 0), black});
    const ShownColours shown = ColoursShown(label);
    EXPECT_EQ(shown.field, RGB(0, 0, 0));
    EXPECT_EQ(shown.text, RGB(255, 255, 255));

    // A changed answer shows at the next draw.
    host->colourAnswers.clear();
    HBRUSH navy = CreateSolidBrush(RGB(0, 0, 128));
    host->colourAnswers.push_back({label, RGB(255, 255, 0), RGB(0, 0, 128), navy});
    const ShownColours changed = ColoursShown(label);
    EXPECT_EQ(changed.field, RGB(0, 0, 128));
    EXPECT_EQ(changed.text, RGB(255, 255, 0));

    host->colourAnswers.clear();
    // The label is destroyed, and the answers cleared, before the brushes are deleted, so no later
    // draw is handed a deleted brush.
    DestroyWindow(label);
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_TRUE(DeleteObject(navy));
}

TEST_F(StaticControl, WithoutAnAnswerTheSystemColoursShow)
{
    const ShownColours shown = ColoursShown(label);
    // The expected colours are read through GetSysColor, so the check holds under whatever colour
    // scheme is set.
    EXPECT_EQ(shown.field, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(shown.text, GetSysColor(COLOR_WINDOWTEXT));
}

}  // namespace
