// What the main window is made of: its dialog template (style, place, size,
// font) and its ten controls with their classes, texts, dialog-unit
// rectangles, styles and font sizes, in creation order, which is also the
// tab order; and the one font the controls use at four sizes. Pure data and
// arithmetic: no window is needed. Tests build their copies of the window
// from these, so a change here reaches them too.
#pragma once

#include <vector>

#include "platform/win32.h"

// The window's style (hidden until shown), and its place and client size in
// dialog units.
constexpr DWORD MAIN_WINDOW_STYLE = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;
constexpr short MAIN_WINDOW_X = 70, MAIN_WINDOW_Y = 70, MAIN_WINDOW_CX = 201, MAIN_WINDOW_CY = 121;

struct MainControl {
    int id;
    LPCWSTR className;
    const char* text;  // ANSI, converted when the control is made
    short x, y, cx, cy;  // dialog units within the client area
    DWORD style;
    DWORD exStyle;
    int points;  // the control's font size; 0 keeps the window's own font
};

constexpr int MAIN_CONTROL_COUNT = 10;
extern const MainControl MAIN_CONTROLS[MAIN_CONTROL_COUNT];

// The four font sizes, in the order their objects are deleted.
constexpr int MAIN_FONT_POINTS[4] = {10, 14, 18, 17};

// The extended dialog template (DLGTEMPLATEEX) of the window, with no items:
// the controls are made after the window. As 16-bit units, so the data is
// suitably aligned.
std::vector<WORD> MainWindowTemplate();

// lfHeight of a font of this many points on a screen of this vertical
// resolution: -(dpi * points / 72), rounded to nearest, ties to even. The
// one place the program rounds a font's height.
LONG FontHeight(int dpi, int points);

// The controls' font at a height: bold "MS Sans Serif", ANSI character set.
LOGFONTW ControlFont(LONG height);
