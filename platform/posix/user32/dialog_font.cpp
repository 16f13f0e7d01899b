// Dialog fonts. Until the stand-in has GDI objects, a template's font
// exists only as its description: no font object is made.
#include "platform/posix/user32/dialog_font.h"

namespace standin::wm {

HFONT CreateDialogFont(const DialogFontSpec&) { return nullptr; }

void DeleteDialogFont(HFONT) {}

}  // namespace standin::wm
