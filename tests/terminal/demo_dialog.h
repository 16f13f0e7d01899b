// A small dialog like the program's main window, for the terminal
// front-end's tests and its end-to-end check: the program's template and
// its controls (places, styles, ids) but Pause, here made by the dialog
// manager from template items; two labels, an editable drop-down list with
// items, an edit box, three push buttons, a white-on-black clock label and a
// progress bar.
//
// Its buttons do things a person can see: "Paso" advances the progress bar
// and writes what the list and the edit box hold into the top label and the
// step count into the clock; "Aviso" shows a message box; "X" ends it. The
// system close command ends it too; Enter and Esc (IDOK, IDCANCEL) do
// nothing, as in the program.
#pragma once

#include "app/control_ids.h"
#include "platform/win32.h"

#define IDC_DEMO_PROGRESS IDC_PROGRESS
#define IDC_DEMO_TOP_LABEL IDC_CAPACITY_LABEL
#define IDC_DEMO_LIST IDC_CAPACITY
#define IDC_DEMO_NAME_LABEL IDC_NAME_LABEL
#define IDC_DEMO_NAME IDC_NAME
#define IDC_DEMO_STEP IDC_PLAY      // in Play's place
#define IDC_DEMO_NOTICE IDC_STOP    // in Stop's place
#define IDC_DEMO_EXIT IDC_EXIT
#define IDC_DEMO_CLOCK IDC_CLOCK

// Creates the dialog, hidden, at its template's place.
HWND CreateDemoDialog(HINSTANCE instance);

// Shows it as the program shows its window and runs a modal loop like the
// program's until the dialog is gone.
int RunDemoDialog(HWND dialog);
