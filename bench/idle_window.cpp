// What bench/idle_cost.sh starts and leaves idle until it ends the process
// from outside.
//
//   idle_window          the program as WinMain runs it (COM, the common
//                        controls, ProgramMain and its main window); on
//                        POSIX with the headless front-end, which draws
//                        nothing and reads no input, so only the modal
//                        loop's own polling is left
//   idle_window --paused the same window with a run held paused: Pause,
//                        then Play with the name idle-paused.bin, so the
//                        run waits in its pump before its first chunk and
//                        writes nothing (no file is made)
//   idle_window --sleeps nothing but Sleep(1) after Sleep(1): the floor of
//                        any loop that polls every millisecond, on this
//                        machine and platform
#include <cstring>

#include "app/control_ids.h"
#include "app/program_main.h"
#include "platform/win32.h"

namespace {

// Presses Pause, then Play, once the main window is up: posted in this
// order, the run starts paused.
void CALLBACK StartPausedRun(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND window = FindWindowW(nullptr, L"Colmatron Profesional");
    if (!window) return;
    KillTimer(nullptr, id);
    SetWindowTextW(GetDlgItem(window, IDC_NAME), L"idle-paused.bin");
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PAUSE, BN_CLICKED), 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--sleeps") == 0) {
        for (;;) Sleep(1);
    }
    if (argc == 2 && std::strcmp(argv[1], "--paused") == 0) SetTimer(nullptr, 0, 100, StartPausedRun);
    RunProgram();
    return 0;
}
