// Device contexts. A DC here is only the pair of colours a window procedure
// may set into it (as the answer to WM_CTLCOLOR* does) and the screen's
// resolution; GetDC hands out a fresh one each time and ReleaseDC frees it.
#include <map>

#include "platform/posix/gdi32/gdi_objects.h"

namespace standin {
namespace {

struct DeviceContext {
    HWND hwnd;
    COLORREF text = 0x000000;
    COLORREF back = 0xFFFFFF;
};

std::map<HDC, DeviceContext>& Contexts()
{
    static std::map<HDC, DeviceContext> contexts;
    return contexts;
}

DeviceContext* Find(HDC hdc)
{
    auto it = Contexts().find(hdc);
    return it == Contexts().end() ? nullptr : &it->second;
}

}  // namespace

size_t LiveDeviceContexts() { return Contexts().size(); }

bool DeviceContextColours(HDC hdc, COLORREF* text, COLORREF* back)
{
    const DeviceContext* dc = Find(hdc);
    if (!dc) return false;
    *text = dc->text;
    *back = dc->back;
    return true;
}

}  // namespace standin

// GetDC(NULL) is the screen's DC; any other handle must be a window.
HDC GetDC(HWND hWnd)
{
    if (hWnd && !IsWindow(hWnd)) return nullptr;
    static uintptr_t next = 0x00D00000;
    next += 4;
    HDC hdc = reinterpret_cast<HDC>(next);
    standin::Contexts().emplace(hdc, standin::DeviceContext{hWnd});
    return hdc;
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    auto it = standin::Contexts().find(hDC);
    if (it == standin::Contexts().end() || it->second.hwnd != hWnd) return 0;
    standin::Contexts().erase(it);
    return 1;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    standin::DeviceContext* dc = standin::Find(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->text;
    dc->text = color;
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    standin::DeviceContext* dc = standin::Find(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF previous = dc->back;
    dc->back = color;
    return previous;
}

// The stand-in's screen is one of 96 dots per inch, the usual Windows setting.
int GetDeviceCaps(HDC hdc, int index)
{
    if (!standin::Find(hdc)) return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}
