// The terminal front-end's test dialog as a program of its own, started
// like the real program: the POSIX main() takes the terminal and calls
// WinMain, which uses nothing but Win32 calls.
#include "platform/win32.h"
#include "tests/terminal/demo_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return RunDemoDialog(CreateDemoDialog(instance));
}
