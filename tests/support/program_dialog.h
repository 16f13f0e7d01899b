// A dialog built the way the program builds its main window: an in-memory
// DLGTEMPLATEEX with no items (hidden, bold 8 pt "MS Sans Serif"), then the
// ten controls created one by one with CreateWindowExW in the program's
// order, each placed with MapDialogRect and given the dialog's font.
// Conformance tests use it to ask the platform the questions the program
// depends on; whole-program tests may compare the real window against it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace program_dialog {

// Control identifiers, as the program numbers them (there is no 1010).
constexpr int kProgress = 1001;
constexpr int kCapacityLabel = 1002;
constexpr int kCapacity = 1003;
constexpr int kNameLabel = 1004;
constexpr int kName = 1005;
constexpr int kPlay = 1006;
constexpr int kStop = 1007;
constexpr int kPause = 1008;
constexpr int kExit = 1009;
constexpr int kClock = 1011;

// The ten controls in creation order.
constexpr int kControlIds[] = {kProgress, kCapacityLabel, kCapacity, kNameLabel, kName,
                               kPlay,     kStop,          kPause,    kExit,      kClock};

// The template's style: WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT |
// DS_NOFAILCREATE | DS_3DLOOK, and no WS_VISIBLE.
constexpr DWORD kDialogStyle = 0x80C000D4;
// Position and client size in dialog units.
constexpr short kDialogX = 70, kDialogY = 70, kDialogCx = 201, kDialogCy = 121;

// The DLGTEMPLATEEX, as 16-bit units (so it is at least WORD-aligned; the
// vector's storage is DWORD-aligned as the call wants).
std::vector<WORD> MainWindowTemplate();

// Makes sure the progress bar class exists (InitCommonControlsEx).
void InitControlClasses();

// CreateDialogIndirectParamW of the template, then the ten controls; the
// dialog stays hidden. Null when the dialog could not be made.
HWND CreateProgramDialog(DLGPROC proc, LPARAM param = 0);

// The program's own fonts and the clock's brush, made and handed out the
// way the program does after creating its controls.
struct ProgramResources {
    HFONT font10 = nullptr;
    HFONT font14 = nullptr;
    HFONT font18 = nullptr;
    HFONT font17 = nullptr;
    HBRUSH clockBrush = nullptr;
};
// Creates the four fonts (heights from LOGPIXELSY of the first control that
// gets each) and the black brush, and sends WM_SETFONT to the nine controls.
ProgramResources GiveProgramFonts(HWND dialog);
// Deletes what GiveProgramFonts made (fonts only after the window is gone).
void DeleteProgramResources(ProgramResources& resources);

// lfHeight for a point size on a device context, as the program computes it.
LONG FontHeightFor(HDC dc, int points);

// The program's fonts: bold "MS Sans Serif", ANSI character set, at a height.
LOGFONTW ProgramFontDescription(LONG height);
HFONT CreateProgramFont(LONG height);

}  // namespace program_dialog
