#include "fill/fill_run.h"

#include <string>

#include "app/control_ids.h"
#include "fill/chunk_writer.h"
#include "fill/disk_flush.h"
#include "fill/disk_room.h"
#include "fill/fill_target.h"
#include "fill/return_to_idle.h"
#include "fill/run_state.h"
#include "fill/timer_period.h"

namespace {

// The bar shows the share of the run the disk holds.
void ShowProgress(HWND window, LONGLONG count)
{
    const int percentage = static_cast<int>(runState.chunksOnDisk * 100 / count);
    SendMessageW(GetDlgItem(window, IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(percentage), 0);
}

// A pause begins: its time is left out of the run's clock, and what was
// written goes out to the disk, so the bar shows what the disk holds while
// the run waits. False when that flush failed: the run ends.
bool BeginPause(HWND window, LONGLONG count)
{
    runState.pauseStartTick = GetTickCount64();
    if (!FlushFillerFile()) return false;
    ShowProgress(window, count);
    return true;
}

void EndPause()
{
    runState.pausedMs += GetTickCount64() - runState.pauseStartTick;
    runState.pauseStartTick = 0;
    ResumeFlushPacing();
}

// Step out of a pause and leave before the next chunk when Stop came or the
// window is gone (no Stop or Pause can reach a destroyed window). A paused
// run only waits for a button, so it gives the fine timer period back and
// waits on the default one, as the idle window does; it asks for it again
// when it goes on writing.
bool PumpUntilReady(HWND window, FinePeriod& period, LONGLONG count)
{
    bool ready = true;
    do {
        PumpOneMessage();
        if (!IsWindow(window)) {
            ready = false;
            break;
        }
        if (runState.stop == 1) runState.paused = 0;
        if (runState.paused != 0 && runState.pauseStartTick == 0) {
            ReleaseFinePeriod(period);
            if (!BeginPause(window, count)) {
                ready = false;
                break;
            }
        }
    } while (runState.paused != 0);
    if (runState.pauseStartTick != 0) EndPause();
    if (!ready || runState.stop != 0) return false;
    HoldFinePeriod(period);
    return true;
}

void BeginRun()
{
    runState.chunksWritten = 0;
    runState.chunksNotWritten = 0;
    runState.diskFull = false;
    runState.cannotWrite = ERROR_SUCCESS;
    runState.spaceKnown = false;
    runState.runStartTick = GetTickCount64();
    runState.pausedMs = 0;
    runState.pauseStartTick = 0;
    BeginFlushPacing();
}

// The chunks, one per pump, until the last, Stop, a closed window, a full
// disk, a failed flush, or a first chunk that shows the run cannot write.
void WriteChunks(HWND window, FinePeriod& period, LONGLONG count)
{
    for (LONGLONG i = 1; i <= count; ++i) {
        if (!PumpUntilReady(window, period, count)) return;
        const ChunkResult result = WriteChunk();
        const DWORD error = GetLastError();
        if (result == ChunkResult::Written || result == ChunkResult::NotOnDisk) ++runState.chunksWritten;
        else ++runState.chunksNotWritten;
        ShowProgress(window, count);
        // The name cannot be created or written at all (read-only disk,
        // access denied, ...): the rest of the run would only repeat it.
        if (i == 1 && result == ChunkResult::NotWritten) {
            runState.cannotWrite = error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
            return;
        }
        if (result == ChunkResult::DiskFull) {
            runState.diskFull = true;
            return;
        }
        if (result == ChunkResult::NotOnDisk) return;
    }
}

}  // namespace

void PumpOneMessage()
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        Sleep(1);
        return;
    }
    if (runState.ActiveDialog != nullptr && IsWindow(runState.ActiveDialog) &&
        IsDialogMessageW(runState.ActiveDialog, &msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void RunFill(HWND window)
{
    FinePeriod period = {};
    HoldFinePeriod(period);
    BeginRun();

    ChooseTarget();
    runState.writePosition = 1;
    const LONGLONG count = static_cast<LONGLONG>(runState.capacityGiB) * CHUNKS_PER_GIB;

    if (runState.target.empty()) {
        // No safe target: nothing is touched and nothing of the run is written.
        runState.chunksNotWritten = count > 0 ? count : 0;
    } else if (RemoveEarlierFile()) {
        NoteRoomBefore();
        WriteChunks(window, period, count);
        // Before the run says it has ended, whatever it wrote is on the disk.
        const bool flushed = FlushFillerFile();
        if (count > 0 && (runState.chunksWritten > 0 || !flushed)) ShowProgress(window, count);
        NoteRoomAfter();
    }
    // Otherwise an earlier file stands that the user did not agree to lose:
    // the run touches nothing.
    runState.replaceAnyEarlier = false;
    ReturnToIdle(window, ClockLabel::Keep);
    ReleaseFinePeriod(period);
}
