#include "fill/fill_run.h"

#include <string>

#include "app/control_ids.h"
#include "fill/chunk_writer.h"
#include "fill/fill_target.h"
#include "fill/return_to_idle.h"
#include "fill/run_state.h"
#include "fill/timer_period.h"

namespace {

void SetProgress(HWND window, LONGLONG done, LONGLONG count)
{
    const int percentage = static_cast<int>(done * 100 / count);
    SendMessageW(GetDlgItem(window, IDC_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(percentage), 0);
}

// Step out of a pause and leave before the next chunk when Stop came or the
// window is gone (no Stop or Pause can reach a destroyed window). A paused
// run only waits for a button, so it gives the fine timer period back and
// waits on the default one, as the idle window does; it asks for it again
// when it goes on writing.
bool PumpUntilReady(HWND window, FinePeriod& period)
{
    do {
        PumpOneMessage();
        if (!IsWindow(window)) return false;
        if (runState.stop == 1) runState.paused = 0;
        if (runState.paused != 0) ReleaseFinePeriod(period);
    } while (runState.paused != 0);
    if (runState.stop != 0) return false;
    HoldFinePeriod(period);
    return true;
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
    runState.chunksWritten = 0;
    runState.chunksNotWritten = 0;
    runState.diskFull = false;

    ChooseTarget();
    runState.writePosition = 1;
    const LONGLONG count = static_cast<LONGLONG>(runState.capacityGiB) * CHUNKS_PER_GIB;

    if (runState.target.empty()) {
        // No safe target: nothing is touched and nothing of the run is written.
        runState.chunksNotWritten = count > 0 ? count : 0;
    } else {
        RemoveEarlierFile();
        for (LONGLONG i = 1; i <= count; ++i) {
            if (!PumpUntilReady(window, period)) break;
            const ChunkResult result = WriteChunk();
            if (result == ChunkResult::Written) ++runState.chunksWritten;
            else ++runState.chunksNotWritten;
            SetProgress(window, i, count);
            if (result == ChunkResult::DiskFull) {
                runState.diskFull = true;
                break;
            }
        }
    }
    ReturnToIdle(window, ClockLabel::Keep);
    ReleaseFinePeriod(period);
}
