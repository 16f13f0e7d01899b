#include "fill/fill_run.h"

#include <string>

#include "app/control_ids.h"
#include "fill/chunk_writer.h"
#include "fill/return_to_idle.h"
#include "fill/run_state.h"
#include "fill/timer_period.h"

namespace {

// Where the typed name starts in a target path: after its folder.
size_t NameStart(const std::wstring& path)
{
    const size_t cut = path.find_last_of(L"\\:");
    return cut == std::wstring::npos ? 0 : cut + 1;
}

bool IsTypedName(const WCHAR* entryName, const std::wstring& path)
{
    return CompareStringOrdinal(entryName, -1, path.c_str() + NameStart(path), -1, TRUE) == CSTR_EQUAL;
}

// On Windows the search also matches 8.3 short names: when it finds an
// entry of another name, the typed name is that entry's alias, and the
// attribute reset, the delete and every open would reach a file the user
// did not name.
bool IsAnotherEntrysAlias(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool alias = false;
    do alias = !IsTypedName(data.cFileName, path);
    while (!alias && FindNextFileW(search, &data));
    FindClose(search);
    return alias;
}

// Attribute reset, then delete of every entry the search finds whose name
// is the typed name itself.
void RemoveEarlierFile(const std::wstring& path)
{
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);  // a failure leaves the delete to fail too

    const std::wstring folder = path.substr(0, NameStart(path));
    const DWORD skipped = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x8 | FILE_ATTRIBUTE_DIRECTORY;

    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (data.dwFileAttributes & skipped) continue;
        if (!IsTypedName(data.cFileName, path)) continue;
        if (!DeleteFileW((folder + data.cFileName).c_str())) break;
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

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

    const std::wstring path = TargetPath();
    runState.writePosition = 1;
    const LONGLONG count = static_cast<LONGLONG>(runState.capacityGiB) * CHUNKS_PER_GIB;

    if (path.empty() || IsAnotherEntrysAlias(path)) {
        // No safe target: nothing is touched and nothing of the run is written.
        runState.chunksNotWritten = count > 0 ? count : 0;
    } else {
        RemoveEarlierFile(path);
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
