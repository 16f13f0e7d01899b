// Runs one fill beside this executable and prints what it achieved, for the
// checks that need the executable where a test binary cannot be: on a small
// disk, under a long path. The chunks' last bytes start from generator
// state 0 (1, 9, 220, 52, 70, ...), or, given "clock", from the time of day
// as Play seeds them. With STOP_AFTER the run is stopped after that many
// chunks, as Stop would: a real fill of a few MiB. Given "replace", an
// earlier file that is not a filler file is replaced, as after Yes to the
// window's question; without it such a file is kept and nothing is written.
//
//   fill_probe CAPACITY_GIB FILE_NAME [STOP_AFTER] [clock] [replace]
//   -> written N ondisk N notwritten N diskfull 0|1 attempted N
//      box: the text of the box the window would show, or nothing
//      notfull: the text of the box about a disk that did not fill, or nothing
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
    bool clockSeed = false, replace = false, usage = argc < 3;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "clock") clockSeed = true;
        else if (arg == "replace") replace = true;
        else if (i == 3 && !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) stopAfter = std::atol(argv[3]);
        else usage = true;
    }
    if (usage) {
        std::cerr << "usage: fill_probe CAPACITY_GIB FILE_NAME [STOP_AFTER] [clock] [replace]\n";
        return 2;
    }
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
    runState.replaceAnyEarlier = replace;
    RunFill(window);
    std::cout << "written " << runState.chunksWritten << " ondisk " << runState.chunksOnDisk << " notwritten "
              << runState.chunksNotWritten << " diskfull " << (runState.diskFull ? 1 : 0) << " attempted "
              << (runState.writePosition - 1) / CHUNK_SIZE << "\nbox: " << RunReportText()
              << "\nnotfull: " << NotFullText() << std::endl;
    DestroyWindow(window);
    return 0;
}
