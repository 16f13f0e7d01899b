// The combo box's list model on its own: which index an insert, a delete, a
// search or an arrow key gives, and where the selection, the caret and the
// list's first row end up. The window around it (messages, the edit field,
// the drop-down) is held to Windows by the conformance suite; this reads
// the stand-in's model directly, so it runs on POSIX only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/controls/combo_list.h"

namespace standin::controls {
namespace {

ComboList ListOf(std::vector<std::wstring> texts, int sel = -1, int caret = -1, int listRows = 3)
{
    ComboList list;
    for (const std::wstring& t : texts) list.items.push_back({t, 0});
    list.sel = sel;
    list.caret = caret;
    list.listRows = listRows;
    return list;
}

std::wstring Texts(const ComboList& list)
{
    std::wstring all;
    for (const ComboItem& item : list.items) all += item.text + L"|";
    return all;
}

TEST(ComboList, InsertAndDeleteKeepSelectionAndCaretOnTheirItems)
{
    struct Row {
        const char* name;
        bool insert;
        int index;
        int result;
        const wchar_t* texts;
        int sel, caret;
    };
    // Each row starts from "a b c" with "b" selected and the caret on "c".
    const Row rows[] = {
        {"insert before both", true, 0, 0, L"x|a|b|c|", 2, 3},
        {"insert at the selection", true, 1, 1, L"a|x|b|c|", 2, 3},
        {"insert between", true, 2, 2, L"a|b|x|c|", 1, 3},
        {"insert at the end", true, 3, 3, L"a|b|c|x|", 1, 2},
        {"insert -1 appends", true, -1, 3, L"a|b|c|x|", 1, 2},
        {"insert past the end is refused", true, 4, -1, L"a|b|c|", 1, 2},
        {"delete before both", false, 0, 2, L"b|c|", 0, 1},
        {"delete the selected item", false, 1, 2, L"a|c|", -1, 1},
        {"delete the caret's item, the last", false, 2, 2, L"a|b|", 1, 1},
        {"delete a bad index is refused", false, 3, -1, L"a|b|c|", 1, 2},
        {"delete -1 is refused", false, -1, -1, L"a|b|c|", 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ComboList list = ListOf({L"a", L"b", L"c"}, 1, 2);
        const int result = r.insert ? InsertItem(list, r.index, L"x") : DeleteItem(list, r.index);
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(Texts(list), r.texts);
        EXPECT_EQ(list.sel, r.sel);
        EXPECT_EQ(list.caret, r.caret);
    }
}

TEST(ComboList, SortedInsertsGoBeforeTheFirstEqualOrLaterText)
{
    ComboList list = ListOf({});
    for (const wchar_t* t : {L"pear", L"Apple", L"10", L"apple", L"banana", L"1"})
        InsertItem(list, SortedPlace(list, t), t);
    EXPECT_EQ(Texts(list), L"1|10|apple|Apple|banana|pear|");
}

TEST(ComboList, FindWrapsFromAfterTheStartAndIgnoresCase)
{
    const ComboList list = ListOf({L"Ten GiB", L"ten", L"Two", L"t"});
    struct Row {
        int start;
        const wchar_t* text;
        bool exact;
        int found;
    };
    const Row rows[] = {
        {-1, L"te", false, 0},  {0, L"te", false, 1},   {1, L"te", false, 0},  {-1, L"TEN", true, 1},
        {-1, L"t", true, 3},    {3, L"t", false, 0},    {-1, L"", false, -1},  {-1, L"x", false, -1},
        {9, L"two", false, 2},  {-5, L"two", true, 2},  {2, L"two", true, 2},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FindItem(list, r.start, r.text, r.exact), r.found)
            << "start " << r.start << " exact " << r.exact;
    }
    EXPECT_EQ(FindItem(ListOf({}), -1, L"a", false), -1);
}

TEST(ComboList, ArrowsStepFromTheSelectionOrTheCaret)
{
    struct Row {
        int sel, caret, delta, to;
    };
    const Row rows[] = {
        {1, -1, 1, 2}, {1, -1, -1, 0}, {0, -1, -1, 0}, {4, -1, 1, 4},  {1, -1, 10, 4},
        {-1, 3, 1, 3}, {-1, 3, -1, 3}, {-1, -1, 1, 0}, {-1, -1, -1, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(StepTarget(ListOf({L"a", L"b", L"c", L"d", L"e"}, r.sel, r.caret), r.delta), r.to)
            << "sel " << r.sel << " caret " << r.caret << " delta " << r.delta;
    }
    EXPECT_EQ(StepTarget(ListOf({}), 1), -1);
}

TEST(ComboList, SelectingScrollsTheListJustEnoughToShowTheItem)
{
    struct Row {
        int top, select, sel, caret, newTop;
    };
    // Six items, three rows of room.
    const Row rows[] = {
        {0, 2, 2, 2, 0}, {0, 3, 3, 3, 1}, {0, 5, 5, 5, 3}, {3, 1, 1, 1, 1}, {2, 3, 3, 3, 2}, {2, -1, -1, 4, 2},
    };
    for (const Row& r : rows) {
        ComboList list = ListOf({L"a", L"b", L"c", L"d", L"e", L"f"}, 0, 4);
        list.topIndex = r.top;
        SelectItem(list, r.select);
        EXPECT_EQ(list.sel, r.sel) << "select " << r.select;
        EXPECT_EQ(list.caret, r.caret) << "select " << r.select;
        EXPECT_EQ(list.topIndex, r.newTop) << "select " << r.select << " from top " << r.top;
    }
    // A list shorter than its room never scrolls; an empty one shows a row.
    ComboList shortList = ListOf({L"a", L"b"}, -1, -1, 5);
    SelectItem(shortList, 1);
    EXPECT_EQ(shortList.topIndex, 0);
    EXPECT_EQ(VisibleRows(shortList), 2);
    EXPECT_EQ(VisibleRows(ListOf({})), 1);
}

TEST(ComboList, DeletingNearTheEndKeepsTheFirstRowOnAnItem)
{
    ComboList list = ListOf({L"a", L"b", L"c"});
    list.topIndex = 2;
    DeleteItem(list, 2);
    EXPECT_EQ(list.topIndex, 1);
    ClearItems(list);
    EXPECT_EQ(list.topIndex, 0);
    EXPECT_EQ(list.sel, -1);
    EXPECT_EQ(list.caret, -1);
}

}  // namespace
}  // namespace standin::controls
