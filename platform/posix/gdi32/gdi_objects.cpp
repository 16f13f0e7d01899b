// Fonts and brushes. Nothing is rasterised: a font is the LOGFONTW it was
// made from, a brush its colour. Handles are never reused, so a stale handle
// stays invalid instead of naming a newer object.
#include "platform/posix/gdi32/gdi_objects.h"

#include <cstring>
#include <map>

namespace standin {
namespace {

// Tells fonts from brushes, so FontLogFont and BrushColour refuse a handle of the other kind.
enum class GdiKind { Font, Brush };

// Holds both a LOGFONTW and a colour, but only the part that matches kind is filled. stock marks
// an object that DeleteObject keeps and LiveGdiObjects leaves out.
struct GdiObject {
    GdiKind kind;
    bool stock = false;
    LOGFONTW font{};
    COLORREF colour = 0;
};

// The map is a function-local static, so it is built on first use, even when that use comes from
// another static initialiser.
std::map<HGDIOBJ, GdiObject>& Objects()
{
    static std::map<HGDIOBJ, GdiObject> objects;
    return objects;
}

HGDIOBJ NewObject(const GdiObject& object)
{
    // Each new object moves the counter on by 4 and nothing ever lowers it, so the first handle is
    // 0x00A00004 and no handle comes back after a delete.
    static uintptr_t next = 0x00A00000;
    next += 4;
    HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(next);
    Objects().emplace(handle, object);
    return handle;
}

const GdiObject* Find(HGDIOBJ handle)
{
    auto it = Objects().find(handle);
    return it == Objects().end() ? nullptr : &it->second;
}

}  // namespace

size_t LiveGdiObjects()
{
    size_t live = 0;
    for (const auto& [handle, object] : Objects())
        if (!object.stock) ++live;
    return live;
}

bool FontLogFont(HFONT font, LOGFONTW* out)
{
    const GdiObject* object = Find(font);
    if (!object || object->kind != GdiKind::Font) return false;
    *out = object->font;
    return true;
}

bool BrushColour(HBRUSH brush, COLORREF* out)
{
    const GdiObject* object = Find(brush);
    if (!object || object->kind != GdiKind::Brush) return false;
    *out = object->colour;
    return true;
}

HBRUSH NewStockBrush(COLORREF colour)
{
    GdiObject object{GdiKind::Brush};
    object.stock = true;
    object.colour = colour;
    return static_cast<HBRUSH>(NewObject(object));
}

}  // namespace standin

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (!lplf) return nullptr;
    standin::GdiObject object{standin::GdiKind::Font};
    object.font = *lplf;
    // Forces a terminator into the last unit, so a face name that fills all 32 units still ends
    // inside the array.
    object.font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return static_cast<HFONT>(standin::NewObject(object));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    standin::GdiObject object{standin::GdiKind::Brush};
    // Only the low three bytes are kept, so a colour of 0x01FF0000 is stored as 0x00FF0000.
    object.colour = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(standin::NewObject(object));
}

// Deleting a stock object is harmless and reports success, as on Windows;
// the object stays.
BOOL DeleteObject(HGDIOBJ ho)
{
    auto it = standin::Objects().find(ho);
    if (it == standin::Objects().end()) return FALSE;
    if (!it->second.stock) standin::Objects().erase(it);
    return TRUE;
}

int GetObjectW(HANDLE h, int c, LPVOID pv)
{
    const standin::GdiObject* object = standin::Find(h);
    // A negative buffer size reports failure as 0, the same as an unknown handle.
    if (!object || c < 0) return 0;
    if (object->kind == standin::GdiKind::Font) {
        if (!pv) return sizeof(LOGFONTW);
        // Copies no more than the caller's size. For example, c = 10 copies the first 10 bytes of
        // the LOGFONTW and returns 10.
        const int n = c < int(sizeof(LOGFONTW)) ? c : int(sizeof(LOGFONTW));
        std::memcpy(pv, &object->font, n);
        return n;
    }
    // Every object that is not a font is a brush, and it is reported as a solid brush with no
    // hatch.
    LOGBRUSH brush{BS_SOLID, object->colour, 0};
    if (!pv) return sizeof(LOGBRUSH);
    const int n = c < int(sizeof(LOGBRUSH)) ? c : int(sizeof(LOGBRUSH));
    std::memcpy(pv, &brush, n);
    return n;
}
