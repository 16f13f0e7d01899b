// COMBOBOX with CBS_DROPDOWN | CBS_SORT, as the capacity list uses it: its
// items and their order, the selection, the texts in UTF-16 units, and what
// typing, the keyboard and the mouse do to the selection and the edit field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/conformance/control_host.h"

namespace {

using namespace control_host;

constexpr int kComboId = 1003;
// CBS_SORT makes CB_ADDSTRING insert each item at its sorted place and return that index.
// CBS_DROPDOWN gives the box an edit field, which SetUp requires.
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT;

// Sizes are padded to three digits so that text order is size order: "010" sorts before "050" and
// "100", where an unpadded "10" would sort before "2".
const std::vector<std::wstring> kCapacityTexts = {
    L"001 Gbyte (1.073.741.824'00 bytes)", L"002 Gbyte (2.147.483.648'00 bytes)",
    L"010 Gbyte (10.737.418.240'00 bytes)", L"050 Gbyte (53.687.091.200'00 bytes)",
    L"100 Gbyte (107.374.182.400'00 bytes)", L"200 Gbyte (214.748.364.800'00 bytes)",
};

// Each test gets a fresh sorted drop-down combo box in the ControlTest host, with its edit field
// found. The helpers wrap the CB_ messages that the tests read back.
class ComboBox : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        combo = host->AddControl(L"COMBOBOX", L"", kComboStyle, kComboId, 1, 1, 50, 8);
        ASSERT_NE(combo, nullptr);
        // The first child of a drop-down combo box is its edit field, and FocusBox expects the
        // focus to land there.
        field = GetWindow(combo, GW_CHILD);
        ASSERT_NE(field, nullptr) << "a drop-down combo box has an edit field";
    }

    LRESULT Add(const std::wstring& text)
    {
        return SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void AddCapacities()
    {
        for (const std::wstring& t : kCapacityTexts) Add(t);
    }
    // Asks for the length first, allocates one more unit for the NUL, then trims to the count
    // CB_GETLBTEXT returns. A bad index yields the marker "<CB_ERR>", so it shows up in a failure
    // message instead of passing as an empty text.
    std::wstring Item(int index)
    {
        const LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
        if (n < 0) return L"<CB_ERR>";
        std::wstring text(static_cast<size_t>(n) + 1, L'\0');
        const LRESULT got = SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(got < 0 ? 0 : got));
        return text;
    }
    std::vector<std::wstring> Items()
    {
        std::vector<std::wstring> items;
        const LRESULT n = SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) items.push_back(Item(i));
        return items;
    }
    int CurSel() { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
    bool Dropped() { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    // The combo box's window text is its edit field's text.
    std::wstring FieldText() { return WindowText(combo); }

    // Focuses the box (its edit field takes the focus for it) in the
    // foreground host, ready for keys.
    void FocusBox()
    {
        ASSERT_TRUE(host->Activate());
        SetFocus(combo);
        Settle();
        ASSERT_EQ(GetFocus(), field) << "the box's focus is its edit field's";
    }

    // The middle of an item of the dropped list: the list hangs below the
    // closed box, one item per item height.
    POINT ItemOnScreen(int index)
    {
        RECT box{};
        GetWindowRect(combo, &box);
        const LONG itemHeight = static_cast<LONG>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        EXPECT_GT(itemHeight, 0);
        // Example: a box bottom of 200 and an item height of 16 give, for index 2, y = 200 + 32 +
        // 8 = 240, the middle of the third item.
        return {(box.left + box.right) / 2, box.bottom + index * itemHeight + itemHeight / 2};
    }

    HWND combo = nullptr;
    HWND field = nullptr;
};

// Traced: "001" goes before "050" at 0, "200" lands at 2 and "010" at 1. "banana" follows the four
// digit items at 4, and "Apple" goes before it at 4 because case is ignored. "cherry" and "fig"
// take 6 and 7. "éclair" then falls between "cherry" and "fig" at 7, and "Cherry pie" lands right
// after "cherry", also at 7.
TEST_F(ComboBox, AddStringTakesItsSortedPlaceAndReturnsIt)
{
    struct Case {
        std::wstring text;
        LRESULT place;
    } cases[] = {
        {L"050 Gbyte", 0}, {L"001 Gbyte", 0}, {L"200 Gbyte", 2}, {L"010 Gbyte", 1},
        {L"banana", 4},    {L"Apple", 4},     {L"cherry", 6},    {L"fig", 7},
        {L"\u00E9clair", 7},  // an accented letter sorts with its plain letter
        {L"Cherry pie", 7},   // case does not count
    };
    LRESULT count = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Add(c.text), c.place) << "adding " << testing::PrintToString(c.text);
        // The count is checked after each add, so an insert that is lost or doubled fails at that
        // case.
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), ++count);
    }
    const std::vector<std::wstring> sorted = {L"001 Gbyte", L"010 Gbyte", L"050 Gbyte", L"200 Gbyte",
                                              L"Apple",     L"banana",    L"cherry",    L"Cherry pie",
                                              L"\u00E9clair", L"fig"};
    EXPECT_EQ(Items(), sorted);
}

TEST_F(ComboBox, CapacityTextsAddedInAnyOrderComeOutInSizeOrder)
{
    // In reverse order each new item is smaller than every item already present, so each one lands
    // at index 0.
    for (auto it = kCapacityTexts.rbegin(); it != kCapacityTexts.rend(); ++it)
        EXPECT_EQ(Add(*it), 0) << "each smaller size goes first";
    EXPECT_EQ(Items(), kCapacityTexts);
    EXPECT_EQ(CurSel(), CB_ERR) << "adding selects nothing";
    EXPECT_EQ(FieldText(), L"");
}

TEST_F(ComboBox, ResetContentEmptiesTheListTheSelectionAndTheField)
{
    AddCapacities();
    // The selection is asserted first so that the reset is seen to clear a real selection.
    ASSERT_EQ(SendMessageW(combo, CB_SETCURSEL, 2, 0), 2);
    // Its answer is not pinned: CB_OKAY by the documentation, TRUE under Wine.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_EQ(FieldText(), L"");
    EXPECT_EQ(Add(L"x"), 0) << "the emptied box takes new items";
}

TEST_F(ComboBox, SetCurSelSelectsShowsAndRefusesBadIndexes)
{
    AddCapacities();
    const int last = static_cast<int>(kCapacityTexts.size()) - 1;

    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(CurSel(), 0);
    EXPECT_EQ(FieldText(), kCapacityTexts[0]) << "the field shows the selected item";

    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, last, 0), last);
    EXPECT_EQ(CurSel(), last);
    EXPECT_EQ(FieldText(), kCapacityTexts[last]);

    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, last + 1, 0), CB_ERR) << "past the end";
    EXPECT_EQ(CurSel(), last) << "past the end: the selection stays";
    EXPECT_EQ(FieldText(), kCapacityTexts[last]) << "past the end: the field stays";

    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR) << "-1 clears";
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_EQ(FieldText(), L"") << "-1 clears the field too";
}

TEST_F(ComboBox, TextsAndLengthsAreInUtf16Units)
{
    // U+1F5C4 (a file cabinet) is one character but two UTF-16 units.
    const std::wstring wide = std::wstring(L"caf\u00E9 ") + static_cast<wchar_t>(0xD83D) +
                              static_cast<wchar_t>(0xDDC4) + L" \u00D1and\u00FA";
    // In units, "café " is 5, the surrogate pair is 2 and " Ñandú" is 6, for 13.
    ASSERT_EQ(wide.size(), 13u);
    Add(L"plain");
    const int index = static_cast<int>(Add(wide));
    ASSERT_GE(index, 0);

    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, index, 0), 13);
    // The first 14 units hold the 13-unit text and its NUL. The 4 extra '#' units catch any write
    // past the end, and buffer[14] is the first of them.
    std::vector<WCHAR> buffer(14 + 4, L'#');
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer.data())), 13);
    EXPECT_EQ(std::wstring(buffer.data()), wide) << "copied whole, surrogate pair included, and ended by a NUL";
    EXPECT_EQ(buffer[14], L'#') << "nothing written past the NUL";

    SendMessageW(combo, CB_SETCURSEL, index, 0);
    // The edit field's length also counts UTF-16 units, not characters.
    EXPECT_EQ(GetWindowTextLengthW(combo), 13);
    EXPECT_EQ(FieldText(), wide);
}

TEST_F(ComboBox, BadIndexesGiveCbErr)
{
    Add(L"only");
    WCHAR buffer[16] = L"untouched";
    // With one item, 1 is just past the end. Negative indexes and far ones are refused alike, and
    // the buffer is left as it was.
    for (int bad : {-1, 1, 7, -5}) {
        EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(bad), 0), CB_ERR) << bad;
        EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(bad), reinterpret_cast<LPARAM>(buffer)),
                  CB_ERR)
            << bad;
    }
    EXPECT_EQ(std::wstring(buffer), L"untouched");
}

TEST_F(ComboBox, TypingWithTheListClosedClearsTheSelection)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    FocusBox();
    // The focus selected the whole field text, so typing replaces it.
    Type(L"01");
    Settle();
    EXPECT_EQ(FieldText(), L"01");
    EXPECT_EQ(CurSel(), CB_ERR) << "a prefix of an item does not select it";

    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    // Emptying the field through SetWindowTextW lets the whole item text be typed into a blank
    // field.
    SetWindowTextW(combo, L"");
    EXPECT_EQ(CurSel(), 3) << "setting the field's text is not typing";
    Type(kCapacityTexts[0]);
    Settle();
    EXPECT_EQ(FieldText(), kCapacityTexts[0]);
    EXPECT_EQ(CurSel(), CB_ERR) << "even an item's whole text does not select it";
}

// Traced: "0" first matches "001 ...", index 0, and "05" first matches "050 ...", index 3. "05x"
// matches nothing.
TEST_F(ComboBox, TypingWithTheListDroppedSelectsTheFirstItemBeginningWithTheText)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 4, 0);
    FocusBox();
    Press(VK_F4);
    Settle();
    ASSERT_TRUE(Dropped());
    Type(L"0");
    Settle();
    EXPECT_EQ(FieldText(), L"0") << "the typed text stays as typed";
    EXPECT_EQ(CurSel(), 0);
    Type(L"5");
    Settle();
    EXPECT_EQ(FieldText(), L"05");
    EXPECT_EQ(CurSel(), 3);
    Type(L"x");
    Settle();
    EXPECT_EQ(CurSel(), CB_ERR) << "no item begins with 05x";
    Press(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Dropped());
}

// Typing with the list closed drops the selection to CB_ERR. F4 then picks the first item
// beginning with "05", index 3, and puts its whole text in the field.
TEST_F(ComboBox, DroppingAfterTypingSelectsTheFirstItemBeginningWithTheText)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    FocusBox();
    Type(L"05");
    Settle();
    ASSERT_EQ(CurSel(), CB_ERR);
    Press(VK_F4);
    Settle();
    EXPECT_TRUE(Dropped());
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[3]) << "the field shows the whole item";
    Press(VK_RETURN);
    Settle();
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[3]);
}

// Here the list is dropped before typing. Enter keeps selection 3 but leaves "05" in the field,
// unlike dropping after typing, which fills in the whole item.
TEST_F(ComboBox, EnterAfterTypingInTheDroppedListKeepsTheMatch)
{
    AddCapacities();
    FocusBox();
    Press(VK_F4);
    Settle();
    Type(L"05");
    Settle();
    ASSERT_EQ(CurSel(), 3);
    Press(VK_RETURN);
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), L"05") << "the typed text stays in the field";
}

// Down moves on from the typed match, not from the earlier selection 0: "05" gives 3, where the
// old selection would give 1. With no match, Down starts from the top.
TEST_F(ComboBox, ArrowsAfterTypingStartFromTheTypedMatch)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    FocusBox();
    Type(L"05");
    Settle();
    ASSERT_EQ(CurSel(), CB_ERR);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[3]);
    Type(L"zz");
    Settle();
    ASSERT_EQ(CurSel(), CB_ERR);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ(CurSel(), 0) << "no match: from the top";
}

// Two presses of Down from selection 1 reach 3. Enter closes the list, and the focus stays in the
// edit field.
TEST_F(ComboBox, F4DropsTheListArrowsChooseEnterKeeps)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    FocusBox();
    Press(VK_F4);
    Settle();
    EXPECT_TRUE(Dropped());
    EXPECT_EQ(CurSel(), 1);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[3]) << "the field follows the arrows";
    Press(VK_RETURN);
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[3]);
    EXPECT_EQ(GetFocus(), field);

    Press(VK_F4);
    Settle();
    EXPECT_TRUE(Dropped());
    Press(VK_F4);
    Settle();
    EXPECT_FALSE(Dropped()) << "F4 also closes the list";
}

// Alt+Down from selection 2, then Up, gives 1. Esc keeps this choice, unlike the click beside the
// list in the last test.
TEST_F(ComboBox, AltDownDropsArrowsChooseEscapeCloses)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    FocusBox();
    PressWith(VK_MENU, VK_DOWN);
    Settle();
    EXPECT_TRUE(Dropped());
    Press(VK_UP);
    Settle();
    EXPECT_EQ(CurSel(), 1);
    Press(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 1) << "Esc closes the list; the choice made with the arrows stays";
    EXPECT_EQ(FieldText(), kCapacityTexts[1]);

    PressWith(VK_MENU, VK_DOWN);
    Settle();
    EXPECT_TRUE(Dropped());
    PressWith(VK_MENU, VK_UP);
    Settle();
    EXPECT_FALSE(Dropped()) << "Alt+Up closes";
}

// With the list closed, the arrows move the selection and the field without dropping the list.
// They stop at both ends instead of wrapping.
TEST_F(ComboBox, ArrowsWithTheListClosedMoveTheSelection)
{
    AddCapacities();
    const int last = static_cast<int>(kCapacityTexts.size()) - 1;
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    FocusBox();
    Press(VK_DOWN);
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 1);
    EXPECT_EQ(FieldText(), kCapacityTexts[1]);
    Press(VK_UP);
    Press(VK_UP);
    Settle();
    EXPECT_EQ(CurSel(), 0) << "the arrows stop at the first item";
    SendMessageW(combo, CB_SETCURSEL, last, 0);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ(CurSel(), last) << "and at the last";
    EXPECT_FALSE(Dropped());
}

TEST_F(ComboBox, ClickOnAnItemOfTheDroppedListChoosesIt)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    FocusBox();
    // CB_SHOWDROPDOWN drops the list without keys, so the click is the only input the test sends.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    ASSERT_TRUE(Dropped());
    const int target = 2;
    ClickAt(ItemOnScreen(target));
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), target);
    EXPECT_EQ(FieldText(), kCapacityTexts[target]);
}

// While the list is dropped, hovering changes the selection but not the field. Down then goes on
// from the hovered item and updates the field.
TEST_F(ComboBox, TheItemUnderTheMouseInTheDroppedListIsTheSelection)
{
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    FocusBox();
    Press(VK_F4);
    Settle();
    MouseMoveTo(ItemOnScreen(3));
    Settle();
    EXPECT_EQ(CurSel(), 3);
    EXPECT_EQ(FieldText(), kCapacityTexts[0]) << "the field waits for a choice";
    MouseMoveTo(ItemOnScreen(1));
    Settle();
    EXPECT_EQ(CurSel(), 1);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ(CurSel(), 2) << "the arrows go on from the item under the mouse";
    EXPECT_EQ(FieldText(), kCapacityTexts[2]);
    MouseMoveTo(ItemOnScreen(4));
    Settle();
    Press(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 4) << "Esc keeps it";
}

TEST_F(ComboBox, ClickBesideTheDroppedListGivesBackTheSelectionItDroppedWith)
{
    // The button sits to the right of the combo box (x 55 is past 1 + 50), so the click lands
    // outside the dropped list.
    HWND button = host->AddControl(L"BUTTON", L"Play", WS_CHILD | WS_VISIBLE, 1006, 55, 1, 10, 2);
    AddCapacities();
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    FocusBox();
    Press(VK_F4);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Settle();
    ASSERT_EQ(CurSel(), 3);
    // Two presses of Down had reached 3, yet the click is expected to give back selection 1, the
    // one the list dropped with.
    ClickAt(CentreOnScreen(button));
    Settle();
    EXPECT_FALSE(Dropped());
    // Only the selection is pinned: under Wine the field keeps showing the
    // item the arrows reached.
    EXPECT_EQ(CurSel(), 1);
    EXPECT_TRUE(host->CommandsWithCode(BN_CLICKED).empty()) << "the click only closed the list";
}

}  // namespace
