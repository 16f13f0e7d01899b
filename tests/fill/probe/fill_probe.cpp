// Runs one fill beside this executable and prints what it achieved, for the
// checks that need the executable where a test binary cannot be: on a small
// disk, under a long path. The chunks' last bytes start from generator
// state 0 (1, 9, 220, 52, 70, ...), or, given "clock", from the time of day
// as Play seeds them. With STOP_AFTER the run is stopped after that many
// chunks, as Stop would: a real fill of a few MiB.
//
//   fill_probe CAPACITY_GIB FILE_NAME [STOP_AFTER [clock]]
//   -> written N notwritten N diskfull 0|1 attempted N
//      box: the text of the box the window would show, or nothing
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/control_ids.h"
#include "app/run_report.h"
#include "fill/fill_run.h"
#include "fill/run_state.h"

namespace {

long stopAfter = -1;
long chunksSeen = 0;
WNDPROC barProc = nullptr;

// The bar is set once per chunk; Stop after the chosen one.
LRESULT CALLBACK CountingBar(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PBM_SETPOS && ++chunksSeen == stopAfter) runState.stop = 1;
    return CallWindowProcW(barProc, hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool clockSeed = argc == 5 && std::string(argv[4]) == "clock";
    if (argc < 3 || argc > 5 || (argc == 5 && !clockSeed)) {
        std::cerr << "usage: fill_probe CAPACITY_GIB FILE_NAME [STOP_AFTER [clock]]\n";
        return 2;
    }
    if (argc >= 4) stopAfter = std::atol(argv[3]);
    // A run ends when its window is gone, so a bare window stands in for
    // the main window; it has none of its controls, and the run's window
    // operations on them do nothing.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ColmatronFillProbe";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"fill probe", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (window == nullptr) {
        std::cerr << "fill_probe: could not make a window\n";
        return 2;
    }

    if (stopAfter > 0) {
        INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD, 0, 0, 10, 10, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PROGRESS)), wc.hInstance, nullptr);
        barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingBar)));
    }
    runState.capacityGiB = static_cast<SHORT>(std::atoi(argv[1]));
    StoreFileName(argv[2]);
    runState.randomState = 0;
    if (clockSeed) SeedRandom();
    RunFill(window);
    std::cout << "written " << runState.chunksWritten << " notwritten " << runState.chunksNotWritten << " diskfull "
              << (runState.diskFull ? 1 : 0) << " attempted " << (runState.writePosition - 1) / CHUNK_SIZE
              << "\nbox: " << RunReportText() << std::endl;
    DestroyWindow(window);
    return 0;
}
