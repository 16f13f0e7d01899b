#include "app/program_main.h"

#include "app/main_window.h"

namespace {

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
