// What the rest of the stand-in may ask GDI32 about its objects: a font's
// LOGFONTW, a brush's colour, the colours set into a device context, and how
// many objects are alive (so a test can show that nothing leaks).
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace standin {

// Fonts and brushes the program created and has not deleted (stock objects
// such as the system colour brushes are not counted).
size_t LiveGdiObjects();
// Device contexts handed out by GetDC and not yet released.
size_t LiveDeviceContexts();

bool FontLogFont(HFONT font, LOGFONTW* out);
bool BrushColour(HBRUSH brush, COLORREF* out);
bool DeviceContextColours(HDC hdc, COLORREF* text, COLORREF* back);

// A brush that DeleteObject leaves alone (the system colour brushes).
HBRUSH NewStockBrush(COLORREF colour);

}  // namespace standin
