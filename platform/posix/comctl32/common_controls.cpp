// COMCTL32's initialisation. The progress bar class is registered with the
// other system classes when the window manager starts, so there is nothing
// to load here; the calls only check their argument as Windows does.
#include "platform/win32.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    return TRUE;
}

void InitCommonControls() {}
