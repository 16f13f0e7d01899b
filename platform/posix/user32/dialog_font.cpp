// Dialog fonts: a template's font becomes a font object of its point size on
// the screen's resolution, as Windows makes it; the dialog deletes it when
// it goes.
#include "platform/posix/user32/dialog_font.h"

#include "platform/win32.h"

namespace standin::wm {

HFONT CreateDialogFont(const DialogFontSpec& wanted)
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    LOGFONTW lf{};
    // The dialog manager rounds as MulDiv does (halves away from zero), not
    // as the program rounds its own fonts.
    lf.lfHeight = -MulDiv(wanted.pointSize, dpi, 72);
    lf.lfWeight = wanted.weight;
    lf.lfItalic = wanted.italic;
    lf.lfCharSet = wanted.charset;
    size_t n = 0;
    for (; n < wanted.face.size() && n < LF_FACESIZE - 1; ++n) lf.lfFaceName[n] = wanted.face[n];
    lf.lfFaceName[n] = 0;
    return CreateFontIndirectW(&lf);
}

void DeleteDialogFont(HFONT font)
{
    if (font) DeleteObject(font);
}

}  // namespace standin::wm
