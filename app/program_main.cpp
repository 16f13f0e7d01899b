/*
 * Starts the process proper. RunProgram sets up COM and registers the common control classes, then
 * calls ProgramMain. ProgramMain loads COMCTL32 and registers the classes again, through
 * InitCommonControlsEx when the library exports it or InitCommonControls when not, then runs the
 * main window.
 */
#include "app/program_main.h"

#include "app/main_window.h"

namespace {

// The signature the export found by name is called through.
typedef BOOL(WINAPI* InitCommonControlsExProc)(const INITCOMMONCONTROLSEX*);

}  // namespace

int ProgramMain()
{
    HMODULE library = LoadLibraryA("COMCTL32.DLL");
    if (library) {
        const FARPROC found = GetProcAddress(library, "InitCommonControlsEx");
        if (found) {
            const INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX),
                                                  ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
            reinterpret_cast<InitCommonControlsExProc>(reinterpret_cast<void*>(found))(&classes);
        } else {
            InitCommonControls();
        }
        FreeLibrary(library);
    }
    ShowMainWindow(nullptr);
    return 0;
}

int RunProgram()
{
    CoInitialize(nullptr);  // a failure changes nothing: no COM object is used
    const INITCOMMONCONTROLSEX classes = {
        sizeof(INITCOMMONCONTROLSEX),
        ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
            ICC_HOTKEY_CLASS | ICC_PAGESCROLLER_CLASS | ICC_NATIVEFNTCTL_CLASS | ICC_STANDARD_CLASSES};
    // The progress bar the window uses is among these classes.
    InitCommonControlsEx(&classes);
    const int exitCode = ProgramMain();
    CoUninitialize();
    return exitCode;
}
