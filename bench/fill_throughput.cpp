// The measuring half of bench/fill_throughput.sh, built for both homes: one
// measurement per process, its figures printed as one line. The script
// copies this executable into the folder to measure (the fill writes beside
// the executable), runs it there, natively or under Wine, and alternates it
// with dd.
//
//   fill_throughput fill GIB     a fill of GIB through the program's own
//                                window: the program started as WinMain
//                                starts it, and Play pressed in its window
//      -> fill SECONDS ON_DISK NOT_WRITTEN PEAK_KIB_BEFORE PEAK_KIB_AFTER BAR_SECONDS MAX_GAP_SECONDS
//   fill_throughput chunks GIB   GIB x 1024 chunks written as the design
//                                writes one, with nothing between them
//      -> chunks SECONDS COUNT WRITING_SECONDS
//   fill_throughput loop GIB     the same chunks, each after a Sleep(1): the
//                                design's loop with nothing else in it
//      -> loop SECONDS COUNT WRITING_SECONDS
//   fill_throughput sleeps COUNT COUNT Sleep(1), with the 1 ms timer period
//                                a run asks for
//      -> sleeps SECONDS COUNT
//   fill_throughput calls COUNT  what the calls a run makes for each chunk
//                                cost, one by one, each made COUNT times in
//                                the real main window, idle: microseconds
//                                per call
//      -> calls NAME=US ...
//
// SECONDS is the time of the measured part alone, without the process's
// start; WRITING_SECONDS the part of it spent in the chunks themselves;
// BAR_SECONDS the part of the fill spent in the progress bar's handling of
// PBM_SETPOS, drawing included where the platform draws at once;
// MAX_GAP_SECONDS the longest the window went without answering during the
// run (between two calls of a 10 ms thread timer, which the run's pump
// dispatches like any message: a chunk's write or a flush holds it back). PEAK_KIB
// is the process's peak resident memory (VmHWM), read just before Play and
// right after the run.
//
// The chunks and the loop are the floor the design sets on this machine: a
// fresh zero-filled buffer got the cheapest way, then open, file type,
// seek, write and close with the host's own calls. On Windows (or Wine)
// those are the Win32 calls the fill makes; on POSIX the system calls
// underneath them (open, fstat, lseek, write, close), so that whatever the
// stand-in adds shows up as a gap between the fill and this floor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/control_ids.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "display/capacity_texts.h"
#include "fill/fill_target.h"
#include "fill/run_state.h"
#include "platform/win32.h"

namespace {

constexpr const wchar_t* kFillName = L"fill_throughput.fill";
constexpr const wchar_t* kChunksName = L"fill_throughput.chunks";

double Seconds()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

// The folder of this executable, with its trailing backslash.
std::wstring OwnFolder()
{
    WCHAR module[1024] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    std::wstring path(module, length);
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// The peak resident memory of this process in KiB: VmHWM from /proc on
// POSIX; on Windows the peak working set, which Wine gives as the
// process's own VmHWM. (Z:\proc\self would not do under Wine: the
// wineserver opens files, so "self" is the server.)
long PeakResidentKiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return long(counters.PeakWorkingSetSize / 1024);
#else
    FILE* in = std::fopen("/proc/self/status", "r");
    if (!in) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, in))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(in);
    return kib;
#endif
}

// ---- fill: Play in the real main window

struct FillRun {
    SHORT gib = 0;
    int row = -1;  // the capacity list's row of gib
    double seconds = 0;
    double barSeconds = 0;  // spent in the progress bar's PBM_SETPOS
    WNDPROC barProc = nullptr;
    long peakBefore = -1, peakAfter = -1;
    bool played = false, returned = false;
    int stuckTicks = 0;
    double lastAnswer = 0, maxGap = 0;  // the gap probe's last call, and the longest gap between two
} fill;

void CALLBACK GapProbe(HWND, UINT, UINT_PTR, DWORD)
{
    const double now = Seconds();
    if (fill.played && fill.lastAnswer > 0 && now - fill.lastAnswer > fill.maxGap)
        fill.maxGap = now - fill.lastAnswer;
    fill.lastAnswer = now;
}

// Times what the progress bar does with each PBM_SETPOS, drawing included
// where the platform draws at once.
LRESULT CALLBACK TimedBar(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != PBM_SETPOS) return CallWindowProcW(fill.barProc, hwnd, msg, wParam, lParam);
    const double start = Seconds();
    const LRESULT result = CallWindowProcW(fill.barProc, hwnd, msg, wParam, lParam);
    fill.barSeconds += Seconds() - start;
    return result;
}

// Presses Play once the window is up, and ends the window when the run is
// over, as the exit button would.
void CALLBACK PressPlay(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND window = mainWindow.window;
    if (window == nullptr) return;
    SendMessageW(GetDlgItem(window, IDC_CAPACITY), CB_SETCURSEL, WPARAM(fill.row), 0);
    SetWindowTextW(GetDlgItem(window, IDC_NAME), kFillName);
    HWND bar = GetDlgItem(window, IDC_PROGRESS);
    fill.barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimedBar)));
    fill.peakBefore = PeakResidentKiB();
    fill.played = true;
    const UINT_PTR probe = SetTimer(nullptr, 0, 10, GapProbe);
    const double start = Seconds();
    fill.lastAnswer = start;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PLAY, BN_CLICKED), LPARAM(GetDlgItem(window, IDC_PLAY)));
    fill.seconds = Seconds() - start;
    KillTimer(nullptr, probe);
    GapProbe(nullptr, 0, 0, 0);  // the last flush holds the window too, until Play returns
    fill.peakAfter = PeakResidentKiB();
    fill.returned = true;
    EndMainWindow(window, 0);
}

// A run that could not write every chunk tells the user in a message box,
// which would wait for a click that never comes.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    if (!fill.played || fill.returned || runState.stop != 1) return;
    if (++fill.stuckTicks < 3) return;
    std::printf("error the run ended with %lld chunks not written\n", (long long)runState.chunksNotWritten);
    std::fflush(stdout);
    ExitProcess(1);
}

int Fill(int gib)
{
    fill.gib = SHORT(gib);
    for (int row = 0; row < CAPACITY_ROWS; ++row)
        if (CAPACITY_TABLE[row].capacityGiB == gib) fill.row = row;
    if (fill.row < 0) {
        std::printf("error %d GiB is not in the capacity list\n", gib);
        return 2;
    }
    SetTimer(nullptr, 0, 50, PressPlay);
    SetTimer(nullptr, 0, 500, Watchdog);
    RunProgram();
    DeleteFileW((OwnFolder() + kFillName).c_str());
    if (!fill.returned) {
        std::printf("error the window ended before the run\n");
        return 1;
    }
    std::printf("fill %.6f %lld %lld %ld %ld %.6f %.6f\n", fill.seconds, (long long)runState.chunksOnDisk,
                (long long)runState.chunksNotWritten, fill.peakBefore, fill.peakAfter, fill.barSeconds, fill.maxGap);
    return 0;
}

// ---- chunks: what the design asks of one chunk, and nothing else

// A chunk's fresh zero-filled buffer, got the cheapest way: calloc, which
// need not zero again what the system gives it zeroed.
using Buffer = std::unique_ptr<BYTE, decltype(&std::free)>;
Buffer FreshBuffer()
{
    Buffer buffer(static_cast<BYTE*>(std::calloc(CHUNK_SIZE, 1)), &std::free);
    if (buffer) buffer.get()[CHUNK_SIZE - 1] = 1;
    return buffer;
}

#ifdef _WIN32

bool WriteOneChunk(const std::wstring& path, LONGLONG offset, const BYTE* buffer)
{
    SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &security, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    at.QuadPart = offset;
    DWORD written = 0;
    const bool ok = GetFileType(file) == FILE_TYPE_DISK && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                    WriteFile(file, buffer, DWORD(CHUNK_SIZE), &written, nullptr) && written == CHUNK_SIZE;
    return CloseHandle(file) && ok;
}

void RemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

#else

std::string HostPath(const std::wstring& path)
{
    std::string host;
    for (wchar_t c : path) host += c == L'\\' ? '/' : char(c);  // the names here are ASCII
    return host;
}

bool WriteOneChunk(const std::wstring& path, LONGLONG offset, const BYTE* buffer)
{
    const int fd = open(HostPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lseek(fd, offset, SEEK_SET) == offset &&
                    write(fd, buffer, CHUNK_SIZE) == CHUNK_SIZE;
    return close(fd) == 0 && ok;
}

void RemoveFile(const std::wstring& path) { unlink(HostPath(path).c_str()); }

#endif

// With sleeping, each chunk follows a Sleep(1), as in the design's loop
// with nothing else in it; the chunks' own share of the time is measured
// too, since a chunk written at that pace may cost more than one written
// straight after the last.
int Chunks(int gib, bool sleeping)
{
    const std::wstring path = OwnFolder() + kChunksName;
    RemoveFile(path);
    const LONGLONG count = LONGLONG(gib) * CHUNKS_PER_GIB;
    if (sleeping) timeBeginPeriod(1);
    double writing = 0;
    const double start = Seconds();
    for (LONGLONG i = 0; i < count; ++i) {
        if (sleeping) Sleep(1);
        const double chunkStart = Seconds();
        const Buffer buffer = FreshBuffer();
        if (!buffer || !WriteOneChunk(path, i * CHUNK_SIZE, buffer.get())) {
            std::printf("error chunk %lld could not be written\n", (long long)i);
            RemoveFile(path);
            return 1;
        }
        writing += Seconds() - chunkStart;
    }
    const double seconds = Seconds() - start;
    if (sleeping) timeEndPeriod(1);
    RemoveFile(path);
    std::printf("%s %.6f %lld %.6f\n", sleeping ? "loop" : "chunks", seconds, (long long)count, writing);
    return 0;
}

// ---- calls: a run's calls one by one

struct Calls {
    int count = 0;
    bool done = false;
} calls;

// The average microseconds of one call of what, made calls.count times.
template <typename What>
double Microseconds(What what)
{
    const double start = Seconds();
    for (int i = 0; i < calls.count; ++i) what(i);
    return (Seconds() - start) * 1e6 / calls.count;
}

void CALLBACK MeasureCalls(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND window = mainWindow.window;
    if (window == nullptr) return;
    HWND bar = GetDlgItem(window, IDC_PROGRESS);
    StoreFileName("fill_throughput.calls");
    const std::wstring path = TargetPath();
    std::printf("calls");
    // The window calls. The pump's look at an empty queue: whatever does
    // come is handled.
    std::printf(" PeekMessageW=%.2f", Microseconds([](int) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }));
    // A sleep of the pump's, the window up, with the 1 ms period a run asks for.
    timeBeginPeriod(1);
    std::printf(" Sleep1=%.2f", Microseconds([](int) { Sleep(1); }));
    timeEndPeriod(1);
    std::printf(" IsWindow=%.2f", Microseconds([&](int) { IsWindow(window); }));
    std::printf(" GetDlgItem=%.2f", Microseconds([&](int) { GetDlgItem(window, IDC_PROGRESS); }));
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    std::printf(" PBM_SETPOS_same=%.2f", Microseconds([&](int) { SendMessageW(bar, PBM_SETPOS, 50, 0); }));
    // A new share, which the bar shows at once: 100 of these in a run, far
    // apart, so each is measured after the messages of the one before and
    // a pause that lets the display catch up.
    double drawing = 0;
    for (int i = 1; i <= 100; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
        const double start = Seconds();
        SendMessageW(bar, PBM_SETPOS, WPARAM(i), 0);
        drawing += Seconds() - start;
    }
    std::printf(" PBM_SETPOS_new=%.2f", drawing * 1e6 / 100);

    // The chunk's own calls, the file's first megabyte written over and over.
    std::printf(" TargetPath=%.2f", Microseconds([](int) { TargetPath(); }));
    SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    std::printf(" open_type_close=%.2f", Microseconds([&](int) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &security, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        GetFileType(file);
        CloseHandle(file);
    }));
    // The same with the run's checks of where the handle leads.
    ChooseTarget();
    std::printf(" checked_open_type_close=%.2f", Microseconds([](int) {
        HANDLE file = OpenFillerFile();
        GetFileType(file);
        CloseHandle(file);
    }));
#ifndef _WIN32
    const std::string host = HostPath(path);
    std::printf(" host_open_stat_close=%.2f", Microseconds([&](int) {
        const int fd = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct stat st;
        fstat(fd, &st);
        close(fd);
    }));
#endif
    std::printf(" chunk_calloc=%.2f", Microseconds([&](int) { WriteOneChunk(path, 0, FreshBuffer().get()); }));
    // The buffer as new[]() gives it: zeroed again by the program.
    std::printf(" chunk_new_zeroed=%.2f", Microseconds([&](int) {
        std::unique_ptr<BYTE[]> buffer(new BYTE[CHUNK_SIZE]());
        buffer[CHUNK_SIZE - 1] = 1;
        WriteOneChunk(path, 0, buffer.get());
    }));
    RemoveFile(path);
    std::printf("\n");
    calls.done = true;
    EndMainWindow(window, 0);
}

int Calls(int count)
{
    calls.count = count;
    SetTimer(nullptr, 0, 200, MeasureCalls);
    RunProgram();
    if (!calls.done) {
        std::printf("error the window ended before the calls were measured\n");
        return 1;
    }
    return 0;
}

// ---- sleeps

int Sleeps(int count)
{
    timeBeginPeriod(1);
    Sleep(1);  // start on a tick
    const double start = Seconds();
    for (int i = 0; i < count; ++i) Sleep(1);
    const double seconds = Seconds() - start;
    timeEndPeriod(1);
    std::printf("sleeps %.6f %d\n", seconds, count);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int n = argc == 3 ? std::atoi(argv[2]) : 0;
    int result = 2;
    if (n <= 0) std::printf("error usage: fill_throughput fill|chunks|loop GIB, or fill_throughput sleeps|calls COUNT\n");
    else if (std::strcmp(argv[1], "fill") == 0) result = Fill(n);
    else if (std::strcmp(argv[1], "chunks") == 0) result = Chunks(n, false);
    else if (std::strcmp(argv[1], "loop") == 0) result = Chunks(n, true);
    else if (std::strcmp(argv[1], "sleeps") == 0) result = Sleeps(n);
    else if (std::strcmp(argv[1], "calls") == 0) result = Calls(n);
    else std::printf("error unknown measurement %s\n", argv[1]);
    std::fflush(stdout);
    return result;
}
