// msctls_progress32 as the program makes and drives it: created with a
// border and a text, given a 0..100 range, moved to each percentage.
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"

namespace {

using namespace control_host;

constexpr int kProgressId = 1001;
constexpr DWORD kProgressStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;  // 0x50800000

class ProgressBar : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        ASSERT_TRUE(InitCommonControlsEx(&icc));
        bar = host->AddControl(PROGRESS_CLASSW, L"ProgressBar1", kProgressStyle, kProgressId, 1, 12, 50, 3);
        ASSERT_NE(bar, nullptr);
    }

    int Pos() { return static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)); }
    PBRANGE Range()
    {
        // Starting at -1, -1 makes a PBRANGE that the call never filled show up as a range no test
        // expects, rather than as a zeroed 0..0.
        PBRANGE range{-1, -1};
        // wParam TRUE makes the return value the low bound; that value is ignored, and both bounds
        // are read from the structure.
        SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        return range;
    }

    HWND bar = nullptr;
};

TEST_F(ProgressBar, CreatedWithTheProgramsStyleAndText)
{
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bar, GWL_STYLE)), 0x50800000u);
    EXPECT_EQ(WindowText(bar), L"ProgressBar1") << "the bar keeps the window text it was created with";
    const PBRANGE range = Range();
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    EXPECT_EQ(Pos(), 0);
}

TEST_F(ProgressBar, SetRange32AnswersThePreviousRangeInTwoHalves)
{
    // Each answer packs the old low bound into the low word and the old high bound into the high
    // word. The first call finds the 0..100 range set at creation, so it answers that even though
    // the range does not change.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 100), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 10, 50), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 100000), MAKELRESULT(10, 50));
    EXPECT_EQ(Range().iHigh, 100000) << "the range itself is 32 bits wide";
    // 100000 is 0x186A0, so the high word of the answer carries only 0x86A0 while the range itself
    // keeps the full value.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 100), MAKELRESULT(0, 100000 & 0xFFFF))
        << "only the low 16 bits of each bound fit in the answer";
}

TEST_F(ProgressBar, SetPosAnswersThePreviousPositionAndStaysInTheRange)
{
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    // The rows run in order as one sequence: each previous is the now of the row before.
    // Out-of-range requests are clamped, so 150 leaves 100 and -5 leaves 0, and the answer is
    // still the position held before the clamp.
    struct Case {
        int to;
        int previous;
        int now;
    } cases[] = {
        {30, 0, 30}, {30, 30, 30}, {100, 30, 100}, {150, 100, 100}, {-5, 100, 0}, {0, 0, 0}, {99, 0, 99},
    };
    for (const Case& c : cases) {
        // -5 is cast to WPARAM, and the expected 0 pins that the bar reads it back as negative and
        // clamps it to the low bound.
        EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(c.to), 0), c.previous) << "to " << c.to;
        EXPECT_EQ(Pos(), c.now) << "to " << c.to;
    }
}

TEST_F(ProgressBar, NarrowingTheRangePullsThePositionIn)
{
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar, PBM_SETPOS, 80, 0);
    // Narrowing to 0..50 leaves 80 outside, so the position drops to the new high, 50. Then 60..90
    // leaves 50 below, so it rises to the new low, 60.
    SendMessageW(bar, PBM_SETRANGE32, 0, 50);
    EXPECT_EQ(Pos(), 50);
    SendMessageW(bar, PBM_SETRANGE32, 60, 90);
    EXPECT_EQ(Pos(), 60);
}

TEST_F(ProgressBar, UnicodeFormatChangesNothingElse)
{
    SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    SendMessageW(bar, PBM_SETPOS, 42, 0);
    // The answer is not used by the program, and not pinned here.
    SendMessageW(bar, CCM_SETUNICODEFORMAT, TRUE, 0);
    EXPECT_EQ(Pos(), 42);
    EXPECT_EQ(Range().iHigh, 100);
    EXPECT_EQ(WindowText(bar), L"ProgressBar1");
}

}  // namespace
