// Reading a DLGTEMPLATE or DLGTEMPLATEEX from memory into plain values: the
// dialog's styles, place, class, title and font, and each item's. Nothing
// here makes a window; CreateDialogIndirectParamW (dialog.cpp) does that
// from what this returns.
//
// The reader never reads past the size it is given: a template that ends
// early is refused as a whole rather than read in part. The dialog calls
// have no size to give (a template is trusted as Windows trusts it), so they
// pass kUnboundedTemplate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/user32/dialog_font.h"
#include "platform/posix/win32_types.h"

namespace standin::wm {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::wstring className;  // a predefined class given by ordinal comes back by its name
    std::wstring title;      // a title given by ordinal (an icon's resource) comes back empty
    const void* creationData = nullptr;  // the size word and its bytes, or none
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::wstring className;  // empty: the dialog class
    std::wstring title;
    bool hasFont = false;    // DS_SETFONT
    DialogFontSpec font;
    std::vector<DialogItemTemplate> items;
};

constexpr std::size_t kUnboundedTemplate = SIZE_MAX;

// False, with out unspecified, when the template ends before its last item.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out);

}  // namespace standin::wm
