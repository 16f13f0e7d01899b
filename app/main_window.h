// The program's only window: a fixed-size dialog built from a template in
// memory, with its ten controls, four fonts and the clock's colours, shown
// modally and served by a polling loop until it is destroyed.
//
// Everything runs on the one thread. A fill runs inside the Play handler
// and pumps messages itself, so this window's messages are also handled
// re-entrantly while the modal loop waits beneath it.
#pragma once

#include "platform/win32.h"

struct MainWindowState {
    HWND window;             // null before creation and after destruction
    bool handlerRegistered;  // MainDialogProc passes messages to MainWindowProc
    HFONT windowFont;        // the font the system made from the template
    int result;              // stored by EndMainWindow, returned by ShowMainWindow
    HFONT fonts[4];          // 10, 14, 18 and 17 points, made as controls first need them
    HBRUSH clockBrush;       // the clock's black field
};

extern MainWindowState mainWindow;

// Builds the window, shows it and runs the modal loop until the window is
// gone; returns what EndMainWindow was given. owner is null in the program.
int ShowMainWindow(HWND owner);

// The dialog procedure: keeps ActiveDialog, passes messages to the event
// handler, and adds the defaults the handler relies on (colours, the
// system close command, clean-up).
INT_PTR CALLBACK MainDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The steps of building the window that tests repeat on windows of their
// own. CreateMainControls makes the controls of MAIN_CONTROLS in window,
// each placed by its dialog units and given font. GiveMainFonts gives each
// control with a size its font from fonts (in MAIN_FONT_POINTS order),
// making a missing one from the device context of the first control that
// needs it, so later controls of the size share it; a control whose font
// cannot be made keeps the one it has.
void CreateMainControls(HWND window, HINSTANCE instance, HFONT font);
void GiveMainFonts(HWND window, HFONT (&fonts)[4]);

// Ends the window with a result: WM_CLOSE, then DestroyWindow.
void EndMainWindow(HWND hwnd, int result);
