/*
 * Gathers the desktop into view trees through TopLevelWindows, ChildWindows and ViewWindow, paints
 * them at the screen's size and turns the result into text. A window whose view is missing or
 * invisible drops its whole subtree.
 */
#include "platform/terminal/desktop_capture.h"

#include "platform/terminal/screen_text.h"

namespace standin::terminal {

namespace {

void CollectChildren(HWND parent, WindowTree& tree)
{
    for (HWND child : ChildWindows(parent)) {
        WindowTree node;
        if (!ViewWindow(child, node.view) || !node.view.visible) continue;
        // A combo box's view already holds its edit field and its list.
        if (node.view.kind != WindowKind::ComboBox) CollectChildren(child, node);
        tree.children.push_back(std::move(node));
    }
}

}  // namespace

std::vector<WindowTree> CollectDesktop()
{
    std::vector<WindowTree> windows;
    for (HWND hwnd : TopLevelWindows()) {
        WindowTree tree;
        if (!ViewWindow(hwnd, tree.view) || !tree.view.visible) continue;
        CollectChildren(hwnd, tree);
        windows.push_back(std::move(tree));
    }
    return windows;
}

Screen PaintCurrentDesktop() { return PaintDesktop(ScreenSize(), CollectDesktop()); }

std::vector<std::string> HeadlessScreenLines() { return ScreenLines(PaintCurrentDesktop()); }

std::string HeadlessScreenString() { return ScreenString(PaintCurrentDesktop()); }

}  // namespace standin::terminal
