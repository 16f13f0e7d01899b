/*
 * Builds the program's main window from its own template and control table under a dialog
 * procedure a test chooses, and makes and frees the fonts and brush the program hands its
 * controls. CreateProgramDialog registers the control classes, makes the dialog, then adds the
 * controls with the font the dialog manager chose. GiveProgramFonts is called on a made dialog,
 * and DeleteProgramResources after that window is destroyed.
 */
#include "tests/support/program_dialog.h"

#include <vector>

#include "app/main_window.h"

namespace program_dialog {

void InitControlClasses()
{
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

HWND CreateProgramDialog(DLGPROC proc, LPARAM param)
{
    InitControlClasses();
    // The template lives in t, which stays alive through CreateDialogIndirectParamW.
    const std::vector<WORD> t = MainWindowTemplate();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, proc,
                                             param);
    if (!dialog) return nullptr;
    // The controls come after the dialog exists, so they get the font the dialog manager made from
    // the template.
    CreateMainControls(dialog, instance, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    return dialog;
}

LONG FontHeightFor(HDC dc, int points) { return FontHeight(GetDeviceCaps(dc, LOGPIXELSY), points); }

HFONT CreateProgramFont(LONG height)
{
    const LOGFONTW lf = ControlFont(height);
    return CreateFontIndirectW(&lf);
}

ProgramResources GiveProgramFonts(HWND dialog)
{
    ProgramResources r;
    GiveMainFonts(dialog, r.fonts);
    r.clockBrush = CreateSolidBrush(RGB(0, 0, 0));
    return r;
}

void DeleteProgramResources(ProgramResources& r)
{
    for (HFONT font : r.fonts) {
        if (font) DeleteObject(font);
    }
    if (r.clockBrush) DeleteObject(r.clockBrush);
    // Resetting leaves every handle null, so a second call deletes nothing.
    r = ProgramResources{};
}

}  // namespace program_dialog
