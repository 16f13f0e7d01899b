#include "fill/fill_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "display/elapsed_clock.h"
#include "fill/return_to_idle.h"
#include "fill/run_state.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"
#include "tests/support/scratch.h"
#include "tests/support/window_text.h"

namespace fs = std::filesystem;

namespace {

// What the test window does when its message arrives: the runState
// changes of the real window's Pause and Stop, the system close, and a
// look at the timer period the run asked for.
// Block stands for a write that holds the window for seconds: the handler
// sleeps, and no message (no clock tick) is taken meanwhile.
enum class Act { Pause, Stop, Close, CheckTimerPeriod, Block };
constexpr UINT WM_TEST_PAUSE = WM_APP + 1;
constexpr UINT WM_TEST_STOP = WM_APP + 2;
constexpr UINT WM_TEST_CHECK_TIMER_PERIOD = WM_APP + 3;
constexpr UINT WM_TEST_BLOCK = WM_APP + 4;
constexpr DWORD kBlockMs = 2600;
constexpr UINT_PTR kPauseTimer = 77;
constexpr UINT kClockPeriodMs = 10;  // the real clock ticks once a second; a run here is short

UINT MessageOf(Act act)
{
    switch (act) {
    case Act::Pause: return WM_TEST_PAUSE;
    case Act::Stop: return WM_TEST_STOP;
    case Act::Close: return WM_CLOSE;
    case Act::CheckTimerPeriod: return WM_TEST_CHECK_TIMER_PERIOD;
    case Act::Block: return WM_TEST_BLOCK;
    }
    return WM_NULL;
}

// What a test makes happen during a run, and what it saw there.
struct Script {
    std::map<size_t, Act> afterChunk;  // posted when the bar is first set after that chunk (0: before the run)
    Act whenPauseEnds = Act::Pause;    // what the pause timer does: Pause again resumes
    std::vector<int> positions;        // every PBM_SETPOS of the run, in order
    size_t chunksActedOn = 0;          // the last chunk whose act was looked up
    int aheadOfTheDisk = 0;            // bar positions that showed more than the disk held
    LONGLONG unflushedWhenPaused = -1;  // chunks written but not on disk when the pause was seen
    std::wstring clockAfterBlock;      // the label at the first tick after a Block
    bool blocked = false;
    UINT pauseMs = 30;                 // how long a pause lasts before the pause timer ends it
    int clockTicks = 0;
    LONGLONG attemptedWhenPaused = -1;  // chunks tried when the pause began, and when it ended
    LONGLONG attemptedWhenPauseEnded = -1;
    bool targetExistedWhilePaused = false;
    bool checkWhenPaused = false;       // a CheckTimerPeriod act as the pause begins
    // At each CheckTimerPeriod act: what timeEndPeriod(1) answered, and the
    // power throttling state where it can be read.
    std::vector<MMRESULT> periodChecks;
    std::vector<PROCESS_POWER_THROTTLING_STATE> throttlingSeen;
};

Script script;
fs::path targetOnDisk;  // the file the run is about, as the host library names it
WNDPROC barProc = nullptr;

LONGLONG ChunksAttempted() { return (runState.writePosition - 1) / CHUNK_SIZE; }

// The process's power throttling calls, where the system has them (Windows
// 8 and later has SetProcessInformation; reading this class back needs
// Windows 11).
typedef BOOL(WINAPI* ProcessInformationCall)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
ProcessInformationCall Kernel32Call(const char* name)
{
    return reinterpret_cast<ProcessInformationCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"KERNEL32.DLL"), name)));
}

bool ReadThrottling(PROCESS_POWER_THROTTLING_STATE& state)
{
    const ProcessInformationCall get = Kernel32Call("GetProcessInformation");
    state = {PROCESS_POWER_THROTTLING_CURRENT_VERSION, 0, 0};
    return get && get(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}

bool WriteThrottling(ULONG control, ULONG state)
{
    const ProcessInformationCall set = Kernel32Call("SetProcessInformation");
    PROCESS_POWER_THROTTLING_STATE wanted = {PROCESS_POWER_THROTTLING_CURRENT_VERSION, control, state};
    return set && set(GetCurrentProcess(), ProcessPowerThrottling, &wanted, sizeof wanted);
}

LRESULT CALLBACK BarSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == PBM_SETPOS) {
        script.positions.push_back(static_cast<int>(wParam));
        const LONGLONG count = static_cast<LONGLONG>(runState.capacityGiB) * CHUNKS_PER_GIB;
        if (count > 0 && static_cast<LONGLONG>(wParam) > runState.chunksOnDisk * 100 / count) ++script.aheadOfTheDisk;
        const size_t chunk = static_cast<size_t>(ChunksAttempted());
        if (chunk > script.chunksActedOn) {
            script.chunksActedOn = chunk;
            const auto act = script.afterChunk.find(chunk);
            if (act != script.afterChunk.end()) PostMessageW(GetParent(hwnd), MessageOf(act->second), 0, 0);
        }
    }
    return CallWindowProcW(barProc, hwnd, msg, wParam, lParam);
}

INT_PTR CALLBACK TestMainDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_TEST_PAUSE:
        runState.paused = 1 - runState.paused;
        if (runState.paused) {
            script.attemptedWhenPaused = ChunksAttempted();
            script.unflushedWhenPaused = -1;
            SetTimer(hwnd, kPauseTimer, script.pauseMs, nullptr);
            if (script.checkWhenPaused) PostMessageW(hwnd, WM_TEST_CHECK_TIMER_PERIOD, 0, 0);
        }
        return TRUE;
    case WM_TEST_BLOCK:
        Sleep(kBlockMs);
        script.blocked = true;
        return TRUE;
    case WM_TEST_STOP:
        ReturnToIdle(hwnd, ClockLabel::Reset);  // what the real window's Stop does
        return TRUE;
    case WM_TEST_CHECK_TIMER_PERIOD: {
        // Ending the run's period is the only way to see it; it is asked
        // for again at once.
        const MMRESULT ended = timeEndPeriod(1);
        if (ended == TIMERR_NOERROR) timeBeginPeriod(1);
        script.periodChecks.push_back(ended);
        PROCESS_POWER_THROTTLING_STATE state;
        if (ReadThrottling(state)) script.throttlingSeen.push_back(state);
        return TRUE;
    }
    case WM_CLOSE:
        // The system close command ends the real window; here the close
        // itself does, as a plain window's would.
        DestroyWindow(hwnd);
        return TRUE;
    case WM_TIMER:
        if (wParam == IDT_CLOCK && !runState.paused) {
            ++script.clockTicks;
            TickClock(hwnd);
            if (script.blocked && script.clockAfterBlock.empty())
                script.clockAfterBlock = WindowText(GetDlgItem(hwnd, IDC_CLOCK));
        } else if (wParam == kPauseTimer) {
            KillTimer(hwnd, kPauseTimer);
            // By now the run has seen the pause and flushed what it wrote.
            script.unflushedWhenPaused = runState.chunksWritten - runState.chunksOnDisk;
            script.attemptedWhenPauseEnded = ChunksAttempted();
            std::error_code ec;
            script.targetExistedWhilePaused = fs::exists(targetOnDisk, ec);
            PostMessageW(hwnd, MessageOf(script.whenPauseEnds), 0, 0);
        }
        return TRUE;
    }
    return FALSE;
}

// Ends a run that does not end by itself: fails the test and stops the run
// from inside its own pump, so a fault shows as a failure, not a hang.
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD)
{
    ADD_FAILURE() << "watchdog: the run did not end in time";
    runState.stop = 1;
    runState.paused = 0;
}

// The seconds a clock text shows.
int SecondsOf(const std::wstring& text)
{
    int h = -1, m = -1, sec = -1;
    if (std::swscanf(text.c_str(), L"%d:%d:%d", &h, &m, &sec) != 3) return -1;
    return h * 3600 + m * 60 + sec;
}

// Every byte 0 but the last, which is the chunk's draw.
void ExpectWholeChunk(const fs::path& file, LONGLONG chunk, int lastByte)
{
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(chunk * CHUNK_SIZE));
    std::vector<char> bytes(static_cast<size_t>(CHUNK_SIZE));
    in.read(bytes.data(), CHUNK_SIZE);
    ASSERT_EQ(in.gcount(), CHUNK_SIZE) << "chunk " << chunk;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "chunk " << chunk << " byte " << i;
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), lastByte) << "chunk " << chunk;
}

// The last bytes a run from randomState 0 gives its chunks, in order.
std::vector<int> DrawsFromZero(size_t n)
{
    const DWORD saved = runState.randomState;
    runState.randomState = 0;
    std::vector<int> draws;
    for (size_t i = 0; i < n; ++i) draws.push_back(NextRandom(1, 255));
    runState.randomState = saved;
    return draws;
}

// A short text file still holds its text (a failure shows its size, not
// a megabyte of content).
void ExpectContent(const fs::path& file, const std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(content == text) << file.filename() << " holds " << content.size() << " bytes, not \"" << text << '"';
}

// One run as Play starts it. The program's window, under a test dialog
// procedure, stands in for the main window, as Play leaves it when it calls
// RunFill (Play and Exit disabled, the clock timer running). The run's file
// lies beside the test executable and is removed at the end.
struct TestRun {
    std::string name;
    fs::path file;
    ScratchPath cleanup;
    HWND window = nullptr;

    explicit TestRun(const std::string& fileName = UniqueName("fill"))
        : name(fileName), file(ExecutableDirectory() / name), cleanup(file)
    {
        window = program_dialog::CreateProgramDialog(TestMainDialogProc);
        EXPECT_NE(window, nullptr);
        HWND bar = GetDlgItem(window, IDC_PROGRESS);
        EXPECT_NE(bar, nullptr);
        barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BarSpy)));
        EnableWindow(GetDlgItem(window, IDC_PLAY), FALSE);
        EnableWindow(GetDlgItem(window, IDC_EXIT), FALSE);

        script = Script{};
        targetOnDisk = file;
        runState.hours = runState.minutes = runState.seconds = 0;
        runState.paused = 0;
        runState.stop = 0;
        runState.capacityGiB = 1;
        runState.randomState = 0;
        runState.replaceAnyEarlier = false;
        StoreFileName(name);
    }

    ~TestRun()
    {
        if (IsWindow(window)) DestroyWindow(window);
        SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
        StoreFileName("");
    }

    TestRun(const TestRun&) = delete;
    TestRun& operator=(const TestRun&) = delete;

    // Runs the fill after whatever the window still had queued, so a posted
    // act lands in the pump right after its chunk.
    void Run(DWORD watchdogMs = 30000)
    {
        DrainQueue();
        const auto before = script.afterChunk.find(0);
        if (before != script.afterChunk.end()) PostMessageW(window, MessageOf(before->second), 0, 0);
        SetTimer(window, IDT_CLOCK, kClockPeriodMs, nullptr);
        const UINT_PTR watchdog = SetTimer(nullptr, 0, watchdogMs, Watchdog);
        RunFill(window);
        KillTimer(nullptr, watchdog);
    }

    void ExpectIdleWindow() const
    {
        EXPECT_EQ(runState.stop, 1);
        EXPECT_EQ(runState.paused, 0);
        EXPECT_EQ(runState.hours, 0);
        EXPECT_EQ(runState.minutes, 0);
        EXPECT_EQ(runState.seconds, 0);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_PLAY)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_EXIT)));
        const int ticks = script.clockTicks;
        PumpFor(5 * kClockPeriodMs);
        EXPECT_EQ(script.clockTicks, ticks) << "the clock timer was killed";
    }

    std::string ClockLabel() const
    {
        const std::wstring text = WindowText(GetDlgItem(window, IDC_CLOCK));
        return std::string(text.begin(), text.end());  // digits and colons only
    }

    uintmax_t FileSize() const { return fs::file_size(file); }

    void MakeEarlierFile(const std::string& content, DWORD attributes = 0) const
    {
        std::ofstream(file, std::ios::binary) << content;
        if (attributes) {
            EXPECT_TRUE(SetFileAttributesW(file.wstring().c_str(), attributes));
        }
    }
};

// What the run wrote, all of it on the disk by its end, and the bar never
// ahead of the disk.
void ExpectCounts(LONGLONG written, LONGLONG notWritten)
{
    EXPECT_EQ(runState.chunksWritten, written);
    EXPECT_EQ(runState.chunksOnDisk, written) << "the run ends with what it wrote on the disk";
    EXPECT_EQ(runState.chunksNotWritten, notWritten);
    EXPECT_FALSE(runState.diskFull);
    EXPECT_FALSE(runState.flushFailed);
    EXPECT_EQ(script.aheadOfTheDisk, 0) << "the bar showed chunks the disk did not hold yet";
}

// The bar's shares through a whole run of 1 GiB: set after every chunk and
// once more when the last flush is done, never going back, ending at 100.
void ExpectSharesOfOneGiB(const std::vector<int>& positions)
{
    ASSERT_EQ(positions.size(), 1025u) << "the bar is set after every chunk and after the last flush";
    for (size_t i = 1; i < positions.size(); ++i) ASSERT_GE(positions[i], positions[i - 1]) << "at " << i;
    EXPECT_EQ(positions.back(), 100);
}

constexpr uintmax_t Chunks(LONGLONG n) { return static_cast<uintmax_t>(n * CHUNK_SIZE); }

TEST(FillRun, CompleteRunWritesEveryChunkAndLeavesTheWindowIdle)
{
    if (FreeBytes(ExecutableDirectory()) < 2 * CHUNKS_PER_GIB * CHUNK_SIZE)
        GTEST_SKIP() << "a whole run writes 1 GiB; less than 2 GiB free beside the test executable";
    TestRun run;
    const ULONGLONG started = GetTickCount64();
    run.Run(120000);
    const ULONGLONG tookMs = GetTickCount64() - started;

    ExpectCounts(1024, 0);
    EXPECT_EQ(run.FileSize(), Chunks(1024));
    const std::vector<int> draws = DrawsFromZero(1024);
    {
        std::ifstream in(run.file, std::ios::binary);
        for (size_t k = 0; k < 1024; ++k) {
            in.seekg(static_cast<std::streamoff>(k * CHUNK_SIZE + CHUNK_SIZE - 1));
            ASSERT_EQ(in.get(), draws[k]) << "last byte of chunk " << k;
        }
    }
    for (LONGLONG k : {0, 1, 511, 1023}) ExpectWholeChunk(run.file, k, draws[k]);
    ExpectSharesOfOneGiB(script.positions);
    EXPECT_EQ(SendMessageW(GetDlgItem(run.window, IDC_PROGRESS), PBM_GETPOS, 0, 0), 100);

    run.ExpectIdleWindow();
    EXPECT_GT(script.clockTicks, 0) << "the clock ran during the run";
    // The label keeps the last time reached: the run's real time (its
    // timer here ticks every 10 ms, so the last tick came near the end).
    const int shown = SecondsOf(WindowText(GetDlgItem(run.window, IDC_CLOCK)));
    EXPECT_GE(shown, static_cast<int>(tookMs / 1000) - 1);
    EXPECT_LE(shown, static_cast<int>(tookMs / 1000) + 1);
}

// A name that cannot be written at all (here a folder holds it) ends the
// run at its first chunk, with the system's reason, instead of counting
// through every chunk of it.
TEST(FillRun, FolderOfTheNameIsLeftAloneAndTheRunEndsAtItsFirstChunkWithTheReason)
{
    TestRun run;
    fs::create_directory(run.file);
    std::ofstream(run.file / "inside.txt") << "keep";
    run.Run();

    ExpectCounts(0, 1);
    EXPECT_EQ(runState.cannotWrite, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ChunksAttempted(), 1);
    EXPECT_TRUE(fs::is_directory(run.file));
    ExpectContent(run.file / "inside.txt", "keep");
    EXPECT_EQ(script.positions, std::vector<int>({0}));
    run.ExpectIdleWindow();
}

TEST(FillRun, StopArrivingBetweenChunksEndsTheRunBeforeTheNextChunk)
{
    for (size_t stopAfter : {0, 3}) {
        SCOPED_TRACE("Stop after chunk " + std::to_string(stopAfter));
        TestRun run;
        run.MakeEarlierFile("earlier");
        runState.replaceAnyEarlier = true;
        script.afterChunk[stopAfter] = Act::Stop;
        run.Run();

        ExpectCounts(stopAfter, 0);
        EXPECT_EQ(ChunksAttempted(), static_cast<LONGLONG>(stopAfter));
        if (stopAfter == 0) {
            EXPECT_FALSE(fs::exists(run.file)) << "the earlier file is gone and no new one was made";
        } else {
            EXPECT_EQ(run.FileSize(), Chunks(stopAfter));
            EXPECT_EQ(script.positions.back(), 0) << "the bar is left at the share reached";
        }
        run.ExpectIdleWindow();
        EXPECT_EQ(run.ClockLabel(), "00:00:00") << "Stop reset the label";
    }
}

TEST(FillRun, PauseHoldsTheRunUntilPauseIsPressedAgain)
{
    TestRun run;
    script.afterChunk[2] = Act::Pause;
    script.whenPauseEnds = Act::Pause;
    script.afterChunk[4] = Act::Stop;
    run.Run();

    EXPECT_EQ(script.attemptedWhenPaused, 2);
    EXPECT_EQ(script.attemptedWhenPauseEnded, 2) << "nothing was written while paused";
    EXPECT_EQ(script.unflushedWhenPaused, 0) << "a pause flushes, so the bar shows what the disk holds";
    ExpectCounts(4, 0);
    EXPECT_EQ(run.FileSize(), Chunks(4));
    ExpectWholeChunk(run.file, 3, DrawsFromZero(4)[3]);
    run.ExpectIdleWindow();
}

TEST(FillRun, StopWhilePausedEndsTheWaitAtOnce)
{
    TestRun run;
    script.afterChunk[2] = Act::Pause;
    script.whenPauseEnds = Act::Stop;
    run.Run();

    EXPECT_EQ(script.attemptedWhenPauseEnded, 2);
    ExpectCounts(2, 0);
    EXPECT_EQ(run.FileSize(), Chunks(2));
    run.ExpectIdleWindow();
}

TEST(FillRun, RunStartedPausedRemovesTheEarlierFileThenWaitsForPause)
{
    TestRun run;
    run.MakeEarlierFile(std::string(CHUNK_SIZE + 10, 'x'));
    runState.replaceAnyEarlier = true;
    runState.paused = 1;
    SetTimer(run.window, kPauseTimer, 30, nullptr);
    script.afterChunk[1] = Act::Stop;
    run.Run();

    EXPECT_EQ(script.attemptedWhenPauseEnded, 0) << "no chunk before Pause was pressed again";
    EXPECT_FALSE(script.targetExistedWhilePaused) << "the earlier file was already deleted";
    ExpectCounts(1, 0);
    EXPECT_EQ(run.FileSize(), Chunks(1));
    run.ExpectIdleWindow();
}

TEST(FillRun, NoChunkForACapacityOfZeroOrLessButTheEarlierFileGoes)
{
    for (SHORT capacity : {0, -1, -200}) {
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        TestRun run;
        run.MakeEarlierFile("earlier", FILE_ATTRIBUTE_READONLY);
        runState.replaceAnyEarlier = true;
        runState.capacityGiB = capacity;
        run.Run();

        ExpectCounts(0, 0);
        EXPECT_FALSE(fs::exists(run.file));
        EXPECT_TRUE(script.positions.empty());
        run.ExpectIdleWindow();
    }
}

TEST(FillRun, EarlierFileOfTheNameIsRemovedWhateverItsAttributes)
{
    // Longer than a chunk, so a file that was not removed would keep its tail.
    const std::string earlier(2 * CHUNK_SIZE + 10, 'x');
    struct Case {
        const char* what;
        bool exists;
        DWORD attributes;
    } cases[] = {
        {"no earlier file", false, 0},
        {"plain", true, FILE_ATTRIBUTE_ARCHIVE},
        {"read-only", true, FILE_ATTRIBUTE_READONLY},
        {"hidden", true, FILE_ATTRIBUTE_HIDDEN},
        {"system", true, FILE_ATTRIBUTE_SYSTEM},
        {"all three", true, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRun run;
        if (c.exists) run.MakeEarlierFile(earlier, c.attributes);
        runState.replaceAnyEarlier = true;  // the user said yes: it is no filler file
        script.afterChunk[1] = Act::Stop;
        run.Run();

        ExpectCounts(1, 0);
        EXPECT_EQ(run.FileSize(), Chunks(1));
        ExpectWholeChunk(run.file, 0, DrawsFromZero(1)[0]);
    }
}

TEST(FillRun, WithoutASafeTargetNothingIsTouchedAndEveryChunkCountsAsNotWritten)
{
    // Beside this executable, one unit more than a target path may hold.
    WCHAR module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    const size_t folderUnits = std::wstring(module, length).find_last_of(L'\\') + 1;
    TestRun run(std::string(MAX_TARGET_PATH - folderUnits + 1, 'n'));
    run.MakeEarlierFile("earlier", FILE_ATTRIBUTE_READONLY);
    run.Run();

    ExpectCounts(0, 1024);
    ExpectContent(run.file, "earlier");
    EXPECT_TRUE(GetFileAttributesW(run.file.wstring().c_str()) & FILE_ATTRIBUTE_READONLY) << "attributes kept";
    EXPECT_TRUE(script.positions.empty());
    run.ExpectIdleWindow();
}

TEST(FillRun, ClosingTheWindowEndsTheRunRunningOrPaused)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "closed while paused" : "closed while running");
        TestRun run;
        if (paused) {
            script.afterChunk[2] = Act::Pause;
            script.whenPauseEnds = Act::Close;
        } else {
            script.afterChunk[2] = Act::Close;
        }
        run.Run();

        EXPECT_FALSE(IsWindow(run.window));
        EXPECT_EQ(ChunksAttempted(), 2);
        ExpectCounts(2, 0);
        EXPECT_EQ(runState.stop, 1);
        EXPECT_EQ(runState.paused, 0);
        EXPECT_EQ(runState.hours + runState.minutes + runState.seconds, 0);
    }
}

// Sleep(1) lasts about a millisecond on Windows only while a finer timer
// period is asked for (else about 15.6 ms, the system's tick). A run asks
// for 1 ms when it starts, gives it back while it is paused (the wait
// rests as the idle window does) and for good however it ends. A platform
// that keeps count of the requests refuses to end a period nobody asked
// for, and that shows the count: one period while the run writes, none
// while it is paused or after it.
TEST(FillRun, HoldsTheOneMillisecondTimerPeriodOnlyWhileItWrites)
{
    if (timeEndPeriod(1) == TIMERR_NOERROR) {
        timeBeginPeriod(1);  // in case it was a real request of someone else's
        GTEST_SKIP() << "this platform ends timer periods nobody asked for (as Wine does, whose Sleep(1) lasts "
                        "about 1 ms with or without one), so a run's request cannot be seen";
    }
    enum class End { AllChunks, Stop, Closed, ClosedWhilePaused, Resumed, NoChunks, NoSafeTarget };
    constexpr MMRESULT held = TIMERR_NOERROR, none = TIMERR_NOCANDO;
    const struct {
        const char* how;
        End end;
        std::vector<MMRESULT> checks;  // after chunk 1, as a pause begins, after a resumed chunk
    } cases[] = {
        {"a first chunk that cannot be written (a folder of the name): no pump after it", End::AllChunks, {}},
        {"Stop", End::Stop, {held}},
        {"the window closed", End::Closed, {held}},
        {"the window closed while paused", End::ClosedWhilePaused, {held, none}},
        {"paused, then resumed and stopped", End::Resumed, {held, none, held}},
        {"capacity 0: no chunk, no pump", End::NoChunks, {}},
        {"no safe target: no chunk, no pump", End::NoSafeTarget, {}},
    };
    WCHAR module[1024];
    const DWORD length = GetModuleFileNameW(nullptr, module, 1024);
    const size_t folderUnits = std::wstring(module, length).find_last_of(L'\\') + 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestRun run(c.end == End::NoSafeTarget ? std::string(MAX_TARGET_PATH - folderUnits + 1, 'n')
                                               : UniqueName("fill"));
        script.afterChunk[1] = Act::CheckTimerPeriod;
        switch (c.end) {
        case End::AllChunks: fs::create_directory(run.file); break;
        case End::Stop: script.afterChunk[2] = Act::Stop; break;
        case End::Closed: script.afterChunk[2] = Act::Close; break;
        case End::ClosedWhilePaused:
            script.afterChunk[2] = Act::Pause;
            script.checkWhenPaused = true;
            script.whenPauseEnds = Act::Close;
            break;
        case End::Resumed:
            script.afterChunk[2] = Act::Pause;
            script.checkWhenPaused = true;
            script.whenPauseEnds = Act::Pause;
            script.afterChunk[3] = Act::CheckTimerPeriod;
            script.afterChunk[4] = Act::Stop;
            break;
        case End::NoChunks: runState.capacityGiB = 0; break;
        case End::NoSafeTarget: break;
        }
        run.Run();

        EXPECT_EQ(script.periodChecks, c.checks) << "0: the run held 1 ms; " << TIMERR_NOCANDO << ": it held none";
        EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOCANDO)) << "the run gave its period back";
    }
}

// Windows 11 ignores a process's finer timer period while its window is
// covered or hidden, unless the process takes timer-resolution throttling
// in hand and turns it off. A run does so while it holds the period and
// puts back whatever setting it found, the rest of it untouched.
TEST(FillRun, OptsOutOfTimerThrottlingWhileItHoldsThePeriodAndPutsTheSettingBack)
{
    const ULONG speed = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
    const ULONG timer = PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
    PROCESS_POWER_THROTTLING_STATE found;
    if (!ReadThrottling(found) || !WriteThrottling(speed, speed))
        GTEST_SKIP() << "this system keeps no power throttling setting to read back (Windows before 11; Wine has "
                        "no GetProcessInformation and refuses this class), so the run's opt-out does nothing here";
    {
        TestRun run;
        script.afterChunk[1] = Act::CheckTimerPeriod;
        script.afterChunk[2] = Act::Pause;
        script.checkWhenPaused = true;
        script.whenPauseEnds = Act::Pause;
        script.afterChunk[3] = Act::CheckTimerPeriod;
        script.afterChunk[4] = Act::Stop;
        run.Run();

        ASSERT_EQ(script.throttlingSeen.size(), 3u);
        const std::pair<ULONG, ULONG> optedOut = {speed | timer, speed}, before = {speed, speed};
        const char* when[] = {"writing", "paused", "writing again"};
        const std::pair<ULONG, ULONG> expected[] = {optedOut, before, optedOut};
        for (size_t i = 0; i < 3; ++i) {
            const PROCESS_POWER_THROTTLING_STATE& seen = script.throttlingSeen[i];
            EXPECT_EQ(std::make_pair(seen.ControlMask, seen.StateMask), expected[i]) << when[i] << " (control, state)";
        }
    }
    PROCESS_POWER_THROTTLING_STATE after;
    ASSERT_TRUE(ReadThrottling(after));
    EXPECT_EQ(after.ControlMask, speed) << "put back after the run";
    EXPECT_EQ(after.StateMask, speed) << "put back after the run";
    WriteThrottling(found.ControlMask, found.StateMask);
}

// On Windows a name can also be another file's 8.3 alias: the search, the
// attribute change and the open would all reach that other file.
TEST(FillRun, AnotherFilesShortNameIsNeverTheTarget)
{
    const fs::path other = ExecutableDirectory() / (UniqueName("fill") + "-long.binary");
    ScratchPath otherCleanup(other);
    std::ofstream(other, std::ios::binary) << "not yours";
    ASSERT_TRUE(SetFileAttributesW(other.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(other.wstring().c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    const std::wstring alias = data.cAlternateFileName;
    if (alias.empty()) GTEST_SKIP() << "this filesystem gives files no 8.3 short names";

    {
        TestRun run(std::string(alias.begin(), alias.end()));
        script.afterChunk[1] = Act::Stop;
        run.Run();

        ExpectContent(other, "not yours");
        EXPECT_TRUE(GetFileAttributesW(other.wstring().c_str()) & FILE_ATTRIBUTE_READONLY);
        ExpectCounts(0, 1024);
        EXPECT_TRUE(script.positions.empty());
        run.ExpectIdleWindow();
    }
    SetFileAttributesW(other.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// An earlier file of the name goes without a word only when it is empty or
// looks like a filler file; any other file only when the user agreed
// (Play asks). Otherwise the run touches nothing and writes nothing.
TEST(FillRun, EarlierFileThatIsNoFillerFileIsKeptUnlessTheUserAgreed)
{
    std::string filler(2 * CHUNK_SIZE, '\0');
    filler[CHUNK_SIZE - 1] = 9;
    filler[2 * CHUNK_SIZE - 1] = 200;
    const struct Case {
        const char* what;
        std::string content;
        bool agreed;
        bool replaced;
    } cases[] = {
        {"empty", "", false, true},
        {"a filler file", filler, false, true},
        {"a text file", "hola", false, false},
        {"a text file, the user agreed", "hola", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRun run;
        run.MakeEarlierFile(c.content);
        runState.replaceAnyEarlier = c.agreed;
        script.afterChunk[1] = Act::Stop;
        run.Run();

        EXPECT_FALSE(runState.replaceAnyEarlier) << "the answer holds for one run only";
        if (c.replaced) {
            ExpectCounts(1, 0);
            EXPECT_EQ(run.FileSize(), Chunks(1));
            ExpectWholeChunk(run.file, 0, DrawsFromZero(1)[0]);
        } else {
            ExpectCounts(0, 0);
            EXPECT_EQ(ChunksAttempted(), 0);
            ExpectContent(run.file, c.content);
            EXPECT_TRUE(script.positions.empty());
        }
        run.ExpectIdleWindow();
    }
}

// The clock shows the run's real time: a write that holds the window for
// seconds loses the ticks meanwhile, but not the time they stood for.
TEST(FillRun, ClockShowsTheRealTimeAfterAWriteThatBlocked)
{
    TestRun run;
    script.afterChunk[2] = Act::Block;
    script.afterChunk[4] = Act::Stop;
    run.Run();

    ASSERT_FALSE(script.clockAfterBlock.empty()) << "no tick came after the block";
    EXPECT_GE(SecondsOf(script.clockAfterBlock), static_cast<int>(kBlockMs / 1000))
        << "the label showed " << std::string(script.clockAfterBlock.begin(), script.clockAfterBlock.end());
    ExpectCounts(4, 0);
}

// A pause is left out of the clock: the time shown after it is the time
// spent writing, not the time the run stood still.
TEST(FillRun, ClockLeavesOutThePause)
{
    TestRun run;
    script.afterChunk[1] = Act::Pause;
    script.whenPauseEnds = Act::Pause;
    script.pauseMs = 1600;
    script.afterChunk[2] = Act::Block;  // the clock moves by this, not by the pause
    script.afterChunk[5] = Act::Stop;
    run.Run();
    EXPECT_GE(runState.pausedMs, 1500u) << "the pause was counted";
    const int shown = SecondsOf(script.clockAfterBlock);
    EXPECT_GE(shown, static_cast<int>(kBlockMs / 1000));
    EXPECT_LE(shown, static_cast<int>(kBlockMs / 1000) + 1);
}

}  // namespace
