// Runs one fill beside this executable and prints what it achieved, for the
// checks that need the executable where a test binary cannot be: on a small
// disk, under a long path. The chunks' last bytes start from generator
// state 0 (1, 9, 220, 52, 70, ...).
//
//   fill_probe CAPACITY_GIB FILE_NAME
//   -> written N notwritten N diskfull 0|1 attempted N
#include <cstdlib>
#include <iostream>

#include "fill/fill_run.h"
#include "fill/run_state.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fill_probe CAPACITY_GIB FILE_NAME\n";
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

    runState.capacityGiB = static_cast<SHORT>(std::atoi(argv[1]));
    StoreFileName(argv[2]);
    runState.randomState = 0;
    RunFill(window);
    std::cout << "written " << runState.chunksWritten << " notwritten " << runState.chunksNotWritten << " diskfull "
              << (runState.diskFull ? 1 : 0) << " attempted " << (runState.writePosition - 1) / CHUNK_SIZE
              << std::endl;
    DestroyWindow(window);
    return 0;
}
