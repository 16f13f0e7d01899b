// Controls written into a dialog template, for test dialogs that, unlike
// the program's window, let the dialog manager make their controls. The
// template itself is the program's (MainWindowTemplate), so header and
// items are each written in one place.
#pragma once

#include <vector>

#include "platform/win32.h"

// Appends one DLGITEMTEMPLATEEX (on a 32-bit boundary) and counts it in the
// template's cDlgItems. A predefined class (BUTTON, EDIT, STATIC,
// COMBOBOX) is written by its ordinal, as resource compilers write it; any
// other by its name.
void AppendDialogItem(std::vector<WORD>& dialogTemplate, DWORD style, DWORD exStyle, short x, short y, short cx,
                      short cy, DWORD id, LPCWSTR className, LPCWSTR text);
