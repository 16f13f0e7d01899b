// What bench/idle_cost.sh starts and leaves idle until it ends the process
// from outside.
//
//   idle_window          the program's main window, shown as the program
//                        shows it; on POSIX with the headless front-end,
//                        which draws nothing and reads no input, so only
//                        the modal loop's own polling is left
//   idle_window --sleeps nothing but Sleep(1) after Sleep(1): the floor of
//                        any loop that polls every millisecond, on this
//                        machine and platform
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--sleeps") == 0) {
        for (;;) Sleep(1);
    }
    const INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    ShowMainWindow(nullptr);
    return 0;
}
