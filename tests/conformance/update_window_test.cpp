// UpdateWindow paints the window if it is out of date and then its children
// that are, before it returns: what the program shows after it is on the
// screen, children included. Windows documents UpdateWindow as sending
// WM_PAINT when the update region is not empty; the children's part is what
// Wine shows (RedrawWindow's RDW_UPDATENOW over the window's children).
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"
#include "tests/conformance/paint_probe.h"

namespace {

using namespace control_host;
using paint_probe::PaintDue;

using UpdateWindowTest = ControlTest;

TEST_F(UpdateWindowTest, PaintsTheWindowsChildrenThatAreOutOfDate)
{
    ASSERT_TRUE(host->Activate());
    HWND label = host->AddControl(L"STATIC", L"00:00:00", WS_CHILD | WS_VISIBLE | SS_CENTER, 1011, 1, 1, 20, 3);
    HWND hidden = host->AddControl(L"STATIC", L"00:00:00", WS_CHILD | SS_CENTER, 1012, 1, 5, 20, 3);
    ASSERT_NE(label, nullptr);
    for (bool hostDue : {false, true}) {
        SCOPED_TRACE(hostDue ? "the host out of date too" : "only the child out of date");
        Settle();
        host->colourQueries.clear();
        if (hostDue) InvalidateRect(host->hwnd(), nullptr, TRUE);
        InvalidateRect(label, nullptr, TRUE);
        // While the host is due, its paint comes first: the queue offers none
        // of the label's yet, even to a look at the label alone.
        ASSERT_EQ(PaintDue(label), !hostDue);
        UpdateWindow(host->hwnd());
        EXPECT_EQ(host->colourQueries.size(), 1u) << "the label painted, once, inside the call";
        EXPECT_FALSE(PaintDue(label));
        EXPECT_FALSE(PaintDue(host->hwnd()));
        EXPECT_FALSE(PaintDue(hidden)) << "a hidden child has nothing to paint";
    }
}

}  // namespace
