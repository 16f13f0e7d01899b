// Window classes: RegisterClassW, UnregisterClassW, the lookup by name or
// atom, and the system classes that exist before the program registers any.
#include <cwctype>

#include "platform/posix/system_classes.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

// Classes are owned here. A WindowClass pointer handed out stays valid until UnregisterClassW
// erases that class.
std::vector<std::unique_ptr<WindowClass>>& Classes()
{
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

// Atoms are given out upward from 0xC000 and never reused, even after a class is unregistered.
ATOM nextAtom = 0xC000;
bool systemClassesReady = false;

// A name value up to 0xFFFF is an atom carried in the pointer itself, so it must not be read as a
// string.
bool IsAtom(LPCWSTR name) { return reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF; }

WindowClass* Lookup(LPCWSTR name)
{
    if (!name) return nullptr;
    // Lookup does not register the system classes first. Callers that need them go through
    // FindClass or RegisterClassW.
    for (auto& c : Classes()) {
        if (IsAtom(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)) : SameText(c->name, name))
            return c.get();
    }
    return nullptr;
}

}  // namespace

// The comparison is case-insensitive, one unit at a time. b must be a non-null, terminated string,
// and the result is true only when both strings end at the same length.
bool SameText(const std::wstring& a, LPCWSTR b)
{
    size_t i = 0;
    for (; b[i]; ++i) {
        if (i >= a.size() || std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return i == a.size();
}

// The dialog class is the window manager's own; the control classes come
// from the controls. Both exist before the first class lookup, as on Windows.
void EnsureSystemClasses()
{
    if (systemClassesReady) return;
    // The flag is set before registering because RegisterClassW calls back into this function.
    // Without it the call would recurse.
    systemClassesReady = true;
    WNDCLASSW dialogClass{};
    dialogClass.lpfnWndProc = DefDlgProcW;
    dialogClass.cbWndExtra = 3 * static_cast<int>(sizeof(LONG_PTR));  // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
    dialogClass.lpszClassName = L"#32770";
    RegisterClassW(&dialogClass);
    RegisterSystemClasses();
}

const WindowClass* FindClass(LPCWSTR name)
{
    EnsureSystemClasses();
    return Lookup(name);
}

}  // namespace standin::wm

void standin::SetClassDrawsItsChildren(LPCWSTR className)
{
    if (wm::WindowClass* c = wm::Lookup(className)) c->drawsItsChildren = true;
}

using namespace standin::wm;

ATOM RegisterClassW(const WNDCLASSW* wc)
{
    EnsureSystemClasses();
    // A class needs a procedure and a real, non-empty string name. A name already registered, in
    // any letter case, fails with 0.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IsAtom(wc->lpszClassName) || !wc->lpszClassName[0] ||
        wc->cbWndExtra < 0 || Lookup(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->atom = nextAtom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cbWndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->background = wc->hbrBackground;
    ATOM atom = c->atom;
    Classes().push_back(std::move(c));
    return atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE)
{
    WindowClass* c = Lookup(lpClassName);
    if (!c) return FALSE;
    // A class stays while a window of it lives.
    std::vector<Window*> pending(TopLevels().begin(), TopLevels().end());
    while (!pending.empty()) {
        Window* w = pending.back();
        pending.pop_back();
        if (w->cls == c) return FALSE;
        pending.insert(pending.end(), w->children.begin(), w->children.end());
    }
    auto& all = Classes();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->get() == c) {
            all.erase(it);
            break;
        }
    }
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    Window* w = Find(hWnd);
    if (!w || !lpClassName || nMaxCount <= 0) return 0;
    int n = static_cast<int>(w->cls->name.size());
    // The copy is cut to nMaxCount - 1 units and always ends with a terminator. For "#32770" with
    // nMaxCount 4, "#32" is copied and 3 is returned.
    if (n > nMaxCount - 1) n = nMaxCount - 1;
    for (int i = 0; i < n; ++i) lpClassName[i] = w->cls->name[i];
    lpClassName[n] = 0;
    return n;
}
