// The program's main window without its procedure: the program's own
// template (MainWindowTemplate) and control table (MAIN_CONTROLS), made by
// the program's own steps, under a dialog procedure the test chooses.
// Conformance tests use it to ask the platform the questions the program
// depends on; whole-program tests may compare the real window against it.
#pragma once

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "platform/win32.h"

namespace program_dialog {

// Makes sure the progress bar class exists (InitCommonControlsEx).
void InitControlClasses();

// CreateDialogIndirectParamW of the template, then the ten controls with
// the dialog's font; the dialog stays hidden. Null when the dialog could
// not be made.
HWND CreateProgramDialog(DLGPROC proc, LPARAM param = 0);

// The program's own fonts and the clock's brush, made and handed out the
// way the program does after creating its controls.
struct ProgramResources {
    HFONT fonts[4] = {};  // MAIN_FONT_POINTS order
    HBRUSH clockBrush = nullptr;
};
// Creates the four fonts and the black brush, and gives the nine controls
// with a size their font.
ProgramResources GiveProgramFonts(HWND dialog);
// Deletes what GiveProgramFonts made (fonts only after the window is gone).
void DeleteProgramResources(ProgramResources& resources);

// lfHeight for a point size on a device context, as the program computes it.
LONG FontHeightFor(HDC dc, int points);

// The program's control font at a height, made.
HFONT CreateProgramFont(LONG height);

}  // namespace program_dialog
