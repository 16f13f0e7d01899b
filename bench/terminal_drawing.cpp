// What drawing in a terminal costs a fill: the program's own RunFill, with a
// small window holding a progress bar and a clock label, run alternately
// headless and with the terminal front-end drawing on a pseudo-terminal.
//
//   terminal_drawing [--gib N] [--rounds R] [FOLDER]
//
// N GiB per run (default 1), R rounds of both (default 5, at least 3), the
// file written in FOLDER (default: beside this executable) and removed after
// each run. Each run is a process of its own, so neither inherits the
// other's state; it reports the time RunFill took, and the terminal runs
// the frames drawn.
//
// RunFill writes beside the executable, so for another folder a copy of
// this executable runs there (removed at the end).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "display/elapsed_clock.h"
#include "fill/fill_run.h"
#include "fill/run_state.h"
#include "platform/terminal/terminal_frontend.h"
#include "platform/terminal/terminal_process.h"
#include "platform/win32.h"

namespace {

// The name RunFill writes under; main removes it once more after all rounds, in case a run that
// failed left it behind.
constexpr const char* kFileName = "terminal_drawing.fill";
// A dot name for the copy of this executable placed in FOLDER when FOLDER is not the executable's
// own folder.
constexpr const char* kWorkerName = ".terminal_drawing_worker";
// The driver puts its pipe here in the child, so the result line stays apart from stdout, which in
// a terminal run is the pseudo-terminal itself.
constexpr int kResultFd = 3;  // where a run writes its result line

// ---- one run (the worker process)

HBRUSH clockBrush = nullptr;

// Paints only the clock label white on black; any other static falls through to DefWindowProcW.
// IDT_CLOCK ticks advance the clock label through TickClock.
LRESULT CALLBACK BenchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_CLOCK) break;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(clockBrush);
    case WM_TIMER:
        if (wParam == IDT_CLOCK) TickClock(hwnd);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The brush is made before the window, so the first WM_CTLCOLORSTATIC for the clock already
// returns a real brush.
HWND CreateBenchWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TerminalDrawingBench";
    RegisterClassW(&wc);
    clockBrush = CreateSolidBrush(RGB(0, 0, 0));
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Terminal drawing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 4,
                                52, 8, nullptr, nullptr, wc.hInstance, nullptr);
    CreateWindowExW(0, L"STATIC", L"00:00:00", WS_CHILD | WS_VISIBLE | SS_CENTER, 15, 1, 20, 1, hwnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CLOCK)), wc.hInstance, nullptr);
    CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 3, 50, 3, hwnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_PROGRESS)), wc.hInstance, nullptr);
    return hwnd;
}

// A monotonic clock, so a change of the wall clock during a run cannot bend the measured time.
double Seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The worker's whole life: the optional terminal front-end is started first, then the window, the
// run and the cleanup, and the result line goes to kResultFd. A front-end that fails to start is
// reported there as "error ...".
int RunOnce(bool terminal, int gib)
{
    if (terminal) {
        std::string error;
        if (!standin::terminal::StartTerminal(error)) {
            dprintf(kResultFd, "error %s\n", error.c_str());
            return 1;
        }
    }
    InitCommonControls();
    HWND window = CreateBenchWindow();
    // The run's counts start from their defaults, with the capacity in GiB set for RunFill.
    runState = RunState{};
    runState.capacityGiB = SHORT(gib);
    StoreFileName(kFileName);
    SetTimer(window, IDT_CLOCK, 1000, nullptr);
    const double start = Seconds();
    RunFill(window);
    const double seconds = Seconds() - start;
    // Removing the file after every run means the next run starts without it and the disk gets its
    // space back.
    DeleteFileW(TargetPath().c_str());

    unsigned long long frames = 0;
    // The cast yields null unless the current front-end is the terminal one, so headless runs
    // report 0 frames.
    if (auto* frontend = dynamic_cast<standin::terminal::TerminalFrontend*>(standin::CurrentFrontend()))
        frames = frontend->FramesDrawn();
    DestroyWindow(window);
    DeleteObject(clockBrush);
    if (terminal) standin::terminal::StopTerminal();
    // The field order matches the sscanf in Run: seconds, chunks written, chunks not written,
    // frames.
    dprintf(kResultFd, "%.6f %lld %lld %llu\n", seconds, (long long)runState.chunksWritten,
            (long long)runState.chunksNotWritten, frames);
    return 0;
}

// ---- the driver

struct Result {
    // True only when all four result fields were read and the worker exited with status 0.
    bool ok = false;
    double seconds = 0;
    long long written = 0, notWritten = 0;
    unsigned long long frames = 0;
    unsigned long long terminalBytes = 0;  // what the terminal was sent
    double cpuSeconds = 0;                 // user and system time of the whole run
    std::string error;
};

// Starts one run of the worker, headless or on a new 80 x 25 pseudo-terminal
// whose output is read (and dropped) as a terminal would.
Result Run(const std::string& worker, bool terminal, int gib)
{
    Result result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        result.error = "pipe failed";
        return result;
    }
    int master = -1, slave = -1;
    if (terminal) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        // The pseudo-terminal is opened at 80 columns by 25 rows before the fork, so the worker
        // finds that size from its first frame.
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
            result.error = "no pseudo-terminal";
            return result;
        }
    }
    const std::string gibText = std::to_string(gib);
    const pid_t child = fork();
    // The child gets the pipe as fd 3. A terminal run also gets the slave as stdin and stdout,
    // with TERM and LC_ALL fixed so every terminal run draws under the same terminal type and
    // locale. A headless run reads /dev/null.
    if (child == 0) {
        dup2(pipeFds[1], kResultFd);
        if (terminal) {
            setsid();
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
        } else {
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, STDIN_FILENO);
        }
        execl(worker.c_str(), worker.c_str(), "--run", terminal ? "terminal" : "headless", gibText.c_str(), nullptr);
        // _exit rather than exit, so a failed exec does not flush the stdio buffers the child
        // copied from the parent.
        _exit(127);
    }
    // Without closing the parent's write end, the pipe would never reach end of file and the loop
    // would not end.
    close(pipeFds[1]);
    if (slave >= 0) close(slave);

    std::string line;
    char buffer[65536];
    bool resultOpen = true, terminalOpen = master >= 0;
    // Draining the master keeps the worker from blocking on a full terminal buffer; only the byte
    // count is kept. Once the terminal is done, only the pipe is polled.
    while (resultOpen || terminalOpen) {
        pollfd fds[2] = {{pipeFds[0], short(resultOpen ? POLLIN : 0), 0}, {master, short(terminalOpen ? POLLIN : 0), 0}};
        // A 1 s timeout just loops again. Only a real poll error, not an interrupted call, ends
        // the reading early.
        if (poll(fds, terminalOpen ? 2 : 1, 1000) < 0 && errno != EINTR) break;
        if (resultOpen && (fds[0].revents & (POLLIN | POLLHUP))) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0) line.append(buffer, size_t(n));
            else resultOpen = false;
        }
        if (terminalOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) result.terminalBytes += (unsigned long long)n;
            else terminalOpen = false;  // EIO: the run closed its terminal
        }
        if (!resultOpen && terminalOpen) {
            // The run is over once it has given its result; the terminal
            // stays open until it exits.
            siginfo_t info{};
            // WNOWAIT leaves the child unreaped, so wait4 below still gets its exit status and
            // resource usage.
            if (waitid(P_PID, pid_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
                terminalOpen = false;
        }
    }
    close(pipeFds[0]);
    if (master >= 0) close(master);
    int status = 0;
    rusage usage{};
    // Reaps the worker and sums its user and system time. For example, 2 s + 400000 µs of user
    // time and 0 s + 700000 µs of system time give 2 + 1.1 = 3.1 s.
    wait4(child, &status, 0, &usage);
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (sscanf(line.c_str(), "%lf %lld %lld %llu", &result.seconds, &result.written, &result.notWritten,
               &result.frames) == 4) {
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The error is the worker's own line when there is one, for example its "error ..." line, and
    // otherwise the raw wait status.
    if (!result.ok) result.error = line.empty() ? "the run failed (status " + std::to_string(status) + ")" : line;
    return result;
}

// "/a/b/terminal_drawing" gives "/a/b"; a path without a slash gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string SelfPath()
{
    char path[4096];
    // readlink does not end the name with a null, so the returned length alone bounds the string.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    return std::string(path, size_t(n));
}

bool CopyFile(const std::string& from, const std::string& to)
{
    const int in = open(from.c_str(), O_RDONLY);
    // Mode 0755 so the copy can be executed as the worker.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
    bool ok = in >= 0 && out >= 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n == 0) break;
        ok = n > 0 && write(out, buffer, size_t(n)) == n;
    }
    if (in >= 0) close(in);
    if (out >= 0 && close(out) != 0) ok = false;
    return ok;
}

// Takes its own copy, so sorting does not reorder the caller's list. For example, {3, 1, 2, 5}
// sorts to 1 2 3 5, and the median is (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int Usage()
{
    std::fprintf(stderr, "usage: terminal_drawing [--gib N] [--rounds R] [FOLDER]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Worker mode: exactly "--run MODE GIB". Any MODE other than "terminal" runs headless.
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) return RunOnce(std::strcmp(argv[2], "terminal") == 0, std::atoi(argv[3]));

    int gib = 1, rounds = 5;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gib" && i + 1 < argc) gib = std::atoi(argv[++i]);
        else if (arg == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (!arg.empty() && arg[0] != '-' && folder.empty()) folder = arg;
        else return Usage();
    }
    // A non-numeric value turns into 0 through atoi and is refused here along with out-of-range
    // ones; at least 3 rounds keep the medians meaningful.
    if (gib < 1 || gib > 200 || rounds < 3) return Usage();

    const std::string self = SelfPath();
    const std::string home = FolderOf(self);
    if (folder.empty()) folder = home;
    char resolved[PATH_MAX];
    // The path is resolved so it can be compared with home, which comes from /proc/self/exe and is
    // already resolved.
    if (!realpath(folder.c_str(), resolved)) {
        std::fprintf(stderr, "terminal_drawing: no folder %s\n", folder.c_str());
        return 1;
    }
    folder = resolved;
    struct statvfs disk{};
    // One run's file plus a 64 MiB margin. For 1 GiB: 1073741824 + 67108864 = 1140850688 bytes
    // must be available.
    const unsigned long long needed = (unsigned long long)gib << 30;
    if (statvfs(folder.c_str(), &disk) != 0 || (unsigned long long)disk.f_bavail * disk.f_frsize < needed + (64ULL << 20)) {
        std::fprintf(stderr, "terminal_drawing: %s has not %d GiB free\n", folder.c_str(), gib);
        return 1;
    }
    std::string worker = self;
    // RunFill writes beside its executable, so a run in another folder needs a copy of this
    // executable there.
    if (folder != home) {
        worker = folder + "/" + kWorkerName;
        if (!CopyFile(self, worker)) {
            std::fprintf(stderr, "terminal_drawing: cannot copy itself into %s\n", folder.c_str());
            unlink(worker.c_str());
            return 1;
        }
    }

    std::printf("RunFill of %d GiB in %s, headless and drawn on an 80x25 pseudo-terminal, %d rounds\n", gib,
                folder.c_str(), rounds);
    std::printf("%-6s %-9s %9s %9s %9s %7s %7s %12s\n", "round", "run", "seconds", "MiB/s", "cpu s", "frames", "fps",
                "to terminal");
    std::vector<double> headless, drawn, headlessCpu, drawnCpu;
    bool failed = false;
    const double mib = double(gib) * 1024;
    for (int round = 1; round <= rounds && !failed; ++round) {
        // Alternate which goes first, so neither always runs on a warmer cache.
        for (int k = 0; k < 2; ++k) {
            // Odd rounds run headless first, then terminal; even rounds run terminal first.
            const bool terminal = (round % 2 == 1) == (k == 1);
            const Result r = Run(worker, terminal, gib);
            // A run with any chunk not written is no full fill, so its time would not compare; all
            // remaining rounds stop.
            if (!r.ok || r.notWritten != 0) {
                std::fprintf(stderr, "terminal_drawing: %s run failed: %s (%lld chunks not written)\n",
                             terminal ? "terminal" : "headless", r.error.c_str(), r.notWritten);
                failed = true;
                break;
            }
            (terminal ? drawn : headless).push_back(r.seconds);
            (terminal ? drawnCpu : headlessCpu).push_back(r.cpuSeconds);
            char bytes[32] = "";
            if (terminal) std::snprintf(bytes, sizeof bytes, "%llu B", r.terminalBytes);
            std::printf("%-6d %-9s %9.3f %9.1f %9.3f %7llu %7.1f %12s\n", round, terminal ? "terminal" : "headless",
                        r.seconds, mib / r.seconds, r.cpuSeconds, r.frames,
                        terminal ? double(r.frames) / r.seconds : 0.0, bytes);
            std::fflush(stdout);
        }
    }
    // The fill file and the worker copy are removed on failure too, before the exit code is
    // returned.
    unlink((folder + "/" + kFileName).c_str());
    if (worker != self) unlink(worker.c_str());
    if (failed) return 1;

    // The best run shows what a run costs when nothing else on the machine
    // gets in its way; the median, what to expect.
    const double h = Median(headless), t = Median(drawn);
    // The lists are never empty here: a failure returned earlier, and at least 3 rounds each added
    // to both.
    const double hBest = *std::min_element(headless.begin(), headless.end());
    const double tBest = *std::min_element(drawn.begin(), drawn.end());
    // The ratio is terminal over headless. For example, 10.00 s headless and 10.25 s terminal
    // print 1.0250 (+2.50 %).
    std::printf("median: headless %.3f s (%.1f MiB/s), terminal %.3f s (%.1f MiB/s), terminal / headless %.4f (%+.2f %%)\n",
                h, mib / h, t, mib / t, t / h, (t / h - 1) * 100);
    std::printf("best:   headless %.3f s (%.1f MiB/s), terminal %.3f s (%.1f MiB/s), terminal / headless %.4f (%+.2f %%)\n",
                hBest, mib / hBest, tBest, mib / tBest, tBest / hBest, (tBest / hBest - 1) * 100);
    std::printf("cpu time, median: headless %.3f s, terminal %.3f s\n", Median(headlessCpu), Median(drawnCpu));
    std::printf("target: the terminal run at most 3 %% slower than headless\n");
    return 0;
}
