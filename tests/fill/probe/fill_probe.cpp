// Runs one fill beside this executable and prints what it achieved, for the
// checks that need the executable where a test binary cannot be: on a small
// disk, under a long path. The chunks' last bytes start from generator
// state 0 (1, 9, 220, 52, 70, ...). Given CHUNKS, the generator is seeded
// from the clock, as Play seeds it, and the run is stopped, as Stop stops
// it, once CHUNKS chunks have been tried: a real fill of a few MiB.
//
//   fill_probe CAPACITY_GIB FILE_NAME [CHUNKS]
//   -> written N notwritten N diskfull 0|1 attempted N
#include <cstdlib>
#include <iostream>

#include "fill/fill_run.h"
#include "fill/run_state.h"

namespace {

constexpr UINT kCheckStop = WM_APP + 1;
long long stopAfter = 0;  // chunks; 0: run to the end

// The run handles one message before each chunk, so a message that posts
// itself again looks at every chunk boundary.
LRESULT CALLBACK ProbeWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != kCheckStop) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if ((runState.writePosition - 1) / CHUNK_SIZE >= stopAfter) runState.stop = 1;
    else PostMessageW(hwnd, kCheckStop, 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: fill_probe CAPACITY_GIB FILE_NAME [CHUNKS]\n";
        return 2;
    }
    // A run ends when its window is gone, so a bare window stands in for
    // the main window; it has none of its controls, and the run's window
    // operations on them do nothing.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProbeWindowProc;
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
    if (argc == 4) {
        stopAfter = std::atoll(argv[3]);
        SeedRandom();
        PostMessageW(window, kCheckStop, 0, 0);
    }
    RunFill(window);
    std::cout << "written " << runState.chunksWritten << " notwritten " << runState.chunksNotWritten << " diskfull "
              << (runState.diskFull ? 1 : 0) << " attempted " << (runState.writePosition - 1) / CHUNK_SIZE
              << std::endl;
    DestroyWindow(window);
    return 0;
}
