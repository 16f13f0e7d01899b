// The font a dialog template names (DS_SETFONT): made when the dialog is
// created, given to it with WM_SETFONT, deleted with the dialog.
#pragma once

#include <string>

#include "platform/posix/win32_types.h"

namespace standin::wm {

struct DialogFontSpec {
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::wstring face;
};

HFONT CreateDialogFont(const DialogFontSpec& wanted);
void DeleteDialogFont(HFONT font);

}  // namespace standin::wm
