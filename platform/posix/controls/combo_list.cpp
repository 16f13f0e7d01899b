/*
 * Keeps a ComboList's selection, caret and first shown row on the same items while items are
 * inserted, deleted or cleared, and answers searches and arrow-key targets. Everything works on
 * the passed struct alone; SelectItem scrolls through ScrollIntoView, which keeps the row inside
 * VisibleRows.
 */
#include "platform/posix/controls/combo_list.h"

#include <algorithm>

#include "platform/posix/controls/combo_sort_order.h"

namespace standin::controls {

int ItemCount(const ComboList& list) { return static_cast<int>(list.items.size()); }

int VisibleRows(const ComboList& list) { return std::max(1, std::min(ItemCount(list), list.listRows)); }

int InsertItem(ComboList& list, int at, const std::wstring& text)
{
    // A negative index appends: with 3 items, -1 becomes 3.
    if (at < 0) at = ItemCount(list);
    if (at > ItemCount(list)) return -1;
    list.items.insert(list.items.begin() + at, ComboItem{text, 0});
    // Indices at or past the new item rise by one so they name the same items; -1 stays.
    if (list.sel >= at) ++list.sel;
    if (list.caret >= at) ++list.caret;
    return at;
}

int SortedPlace(const ComboList& list, const std::wstring& text)
{
    int i = 0;
    while (i < ItemCount(list) && CompareForSort(list.items[i].text, text) < 0) ++i;
    return i;
}

int DeleteItem(ComboList& list, int index)
{
    if (index < 0 || index >= ItemCount(list)) return -1;
    list.items.erase(list.items.begin() + index);
    if (list.sel == index) list.sel = -1;
    else if (list.sel > index) --list.sel;
    // A caret on the deleted item stays and so names the next one, unless it was last: 3 items,
    // caret 2, delete 2 gives caret 1.
    if (list.caret > index || list.caret >= ItemCount(list)) --list.caret;
    list.topIndex = std::clamp(list.topIndex, 0, std::max(0, ItemCount(list) - 1));
    return ItemCount(list);
}

void ClearItems(ComboList& list)
{
    list.items.clear();
    list.sel = list.caret = -1;
    list.topIndex = 0;
}

int FindItem(const ComboList& list, int start, const std::wstring& text, bool exact)
{
    const int n = ItemCount(list);
    if (text.empty() || n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        // From start 1 of 3 items this tries 2, 0, then 1, so the start item is tried last.
        const int i = (start + k) % n;
        const std::wstring& item = list.items[i].text;
        if (exact ? SameTextIgnoringCase(item, text) : StartsWithIgnoringCase(item, text)) return i;
    }
    return -1;
}

void ScrollIntoView(ComboList& list, int index)
{
    if (index < 0) return;
    const int rows = VisibleRows(list);
    if (index < list.topIndex) list.topIndex = index;
    if (index >= list.topIndex + rows) list.topIndex = index - rows + 1;
    list.topIndex = std::clamp(list.topIndex, 0, std::max(0, ItemCount(list) - rows));
}

void SelectItem(ComboList& list, int index)
{
    list.sel = index;
    if (index < 0) return;
    list.caret = index;
    ScrollIntoView(list, index);
}

int StepTarget(const ComboList& list, int delta)
{
    const int n = ItemCount(list);
    if (n == 0) return -1;
    if (list.sel < 0) return list.caret >= 0 ? list.caret : 0;
    return std::clamp(list.sel + delta, 0, n - 1);
}

}  // namespace standin::controls
