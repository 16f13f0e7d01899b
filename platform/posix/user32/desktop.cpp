// The seam to the front-ends: what they read to draw (the window list and
// what each window showed at its last paint), the screen size and the
// plugged-in front-end; and what a paint records of a window.
#include <map>

#include "platform/posix/system_classes.h"
#include "platform/posix/user32/window_manager.h"

namespace standin {
namespace {

SIZE screen{80, 25};
Frontend* frontend = nullptr;

struct ClassView {
    std::wstring name;
    WindowKind kind;
    ViewFiller filler;
};

std::vector<ClassView>& ClassViews()
{
    static std::vector<ClassView> views;
    return views;
}

}  // namespace

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> out;
    for (wm::Window* w : wm::TopLevels()) out.push_back(w->handle);
    return out;
}

std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> out;
    if (wm::Window* w = wm::Find(parent)) {
        for (wm::Window* c : w->children) out.push_back(c->handle);
    }
    return out;
}

namespace {

const ClassView* ViewOfClass(const wm::Window* w)
{
    for (const ClassView& c : ClassViews()) {
        if (wm::SameText(w->cls->name, c.name.c_str())) return &c;
    }
    return nullptr;
}

}  // namespace

namespace wm {

void MakeView(Window* w, WindowView& view)
{
    const HWND hwnd = w->handle;
    view = WindowView{};
    view.hwnd = hwnd;
    view.kind = WindowKind::Other;
    if (w->dialog) view.kind = w->dialog->messageBox ? WindowKind::MessageBox : WindowKind::Dialog;
    view.style = w->style;
    view.exStyle = w->exStyle;
    GetWindowRect(hwnd, &view.window);
    POINT origin = ClientOriginOnScreen(w);
    RECT client;
    GetClientRect(hwnd, &client);
    view.client = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    view.text = w->text;
    view.visible = IsShown(w);
    view.enabled = !(w->style & WS_DISABLED);
    view.focused = Focus() == hwnd;
    view.active = !w->parent && Active() == hwnd;
    if (const ClassView* c = ViewOfClass(w)) {
        if (!w->dialog) view.kind = c->kind;
        if (c->filler) c->filler(hwnd, view);
    }
}

}  // namespace wm

// A plain read: what the window showed when it last painted, where the
// window manager has it now. As on Windows, a window that moves takes its
// picture along unpainted; only what it shows needs a paint.
bool ViewWindow(HWND hwnd, WindowView& view)
{
    wm::Window* w = wm::Find(hwnd);
    if (!w) return false;
    if (w->painted) {
        view = w->shown;
    } else {
        view = WindowView{};
        view.hwnd = hwnd;
    }
    view.visible = w->painted && wm::IsShown(w);
    RECT now{};
    GetWindowRect(hwnd, &now);
    const LONG dx = now.left - view.window.left, dy = now.top - view.window.top;
    if (w->painted && (dx || dy)) {
        for (RECT* r : {&view.client, &view.list}) *r = {r->left + dx, r->top + dy, r->right + dx, r->bottom + dy};
    }
    view.window = now;
    return true;
}

void SetViewFiller(LPCWSTR className, WindowKind kind, ViewFiller filler)
{
    for (ClassView& c : ClassViews()) {
        if (wm::SameText(c.name, className)) {
            c.kind = kind;
            c.filler = filler;
            return;
        }
    }
    ClassViews().push_back({className, kind, filler});
}

void SetScreenSize(int columns, int rows)
{
    screen = {columns > 0 ? columns : 1, rows > 0 ? rows : 1};
    wm::RepaintDesktop();
    std::vector<HWND> tops = TopLevelWindows();
    for (HWND h : tops) {
        if (wm::Window* w = wm::Find(h)) wm::KeepOnScreen(w);
    }
}

SIZE ScreenSize() { return screen; }


void SetFrontend(Frontend* f) { frontend = f; }
Frontend* CurrentFrontend() { return frontend; }

}  // namespace standin
