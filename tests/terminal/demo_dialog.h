// A small dialog like the program's main window, for the terminal
// front-end's tests and its end-to-end check: two labels, an editable
// drop-down list with items, an edit box, three push buttons, a white-on-black
// clock label and a progress bar, placed by the same dialog units.
//
// Its buttons do things a person can see: "Paso" advances the progress bar
// and writes what the list and the edit box hold into the top label and the
// step count into the clock; "Aviso" shows a message box; "X" ends it. The
// system close command ends it too; Enter and Esc (IDOK, IDCANCEL) do
// nothing, as in the program.
#pragma once

#include "platform/win32.h"

#define IDC_DEMO_PROGRESS 1001
#define IDC_DEMO_TOP_LABEL 1002
#define IDC_DEMO_LIST 1003
#define IDC_DEMO_NAME_LABEL 1004
#define IDC_DEMO_NAME 1005
#define IDC_DEMO_STEP 1006
#define IDC_DEMO_NOTICE 1007
#define IDC_DEMO_EXIT 1009
#define IDC_DEMO_CLOCK 1011

// Creates the dialog, hidden, at its template's place.
HWND CreateDemoDialog(HINSTANCE instance);

// Shows it as the program shows its window and runs a modal loop like the
// program's until the dialog is gone.
int RunDemoDialog(HWND dialog);
