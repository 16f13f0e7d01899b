// The combo box's list without its window: the items and their data, the
// selection, where the arrows start from when nothing is selected, and the
// first row the dropped list shows. Each call keeps those indices on the
// items they named while items come and go. Nothing here sends a message;
// combo_box.cpp tells the parent and the edit field.
#pragma once

#include <string>
#include <vector>

#include "platform/posix/win32_types.h"

namespace standin::controls {

struct ComboItem {
    std::wstring text;
    LPARAM data = 0;
};

struct ComboList {
    std::vector<ComboItem> items;
    int sel = -1;
    int caret = -1;     // where the arrows start from when nothing is selected
    int topIndex = 0;   // the first row the dropped list shows
    int listRows = 0;   // rows the dropped list has room for
};

int ItemCount(const ComboList& list);

// Rows the dropped list shows: as many as there are items, at most its
// room, and never none.
int VisibleRows(const ComboList& list);

// Inserts at an index (past the end: -1 and no change); the selection and
// caret stay on their items. Returns the index.
int InsertItem(ComboList& list, int at, const std::wstring& text);

// Where CBS_SORT puts a text: before the first item that sorts after it or
// equal to it.
int SortedPlace(const ComboList& list, const std::wstring& text);

// Deletes an item (a bad index: -1 and no change); a selected item takes the
// selection with it. Returns how many items are left.
int DeleteItem(ComboList& list, int index);

void ClearItems(ComboList& list);

// The first item after start (wrapping round) whose text begins with, or
// with exact is, the given text, ignoring case; -1 when none. An empty text
// matches nothing; a start outside the list searches from the top.
int FindItem(const ComboList& list, int start, const std::wstring& text, bool exact);

// Selects an item (or none, with -1); a selected item becomes the caret and
// is scrolled into view.
void SelectItem(ComboList& list, int index);

// Scrolls the dropped list just enough to show an item.
void ScrollIntoView(ComboList& list, int index);

// Where an arrow key moving by delta lands: from the selection, clamped to
// the list; from no selection, on the caret or the first item. -1 for an
// empty list.
int StepTarget(const ComboList& list, int delta);

}  // namespace standin::controls
