#include "app/main_window_events.h"

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/file_name_check.h"
#include "app/main_window.h"
#include "app/run_report.h"
#include "display/ansi_text.h"
#include "display/capacity_texts.h"
#include "display/elapsed_clock.h"
#include "fill/fill_run.h"
#include "fill/fill_target.h"
#include "fill/return_to_idle.h"
#include "fill/run_state.h"

namespace {

// Codes a button command is acted on with: BN_CLICKED, and 1, what a
// keyboard accelerator gives.
bool IsClickCode(WORD code) { return code == 0 || code == 1; }

void ShowNotice(const std::string& text, UINT style)
{
    // No owner: the window stays usable while the box is up.
    MessageBoxW(nullptr, AnsiToWide(text).c_str(), AnsiToWide("Programador").c_str(), style);
}

void Initialise(HWND hwnd)
{
    HWND capacity = GetDlgItem(hwnd, IDC_CAPACITY);
    SendMessageW(capacity, CB_RESETCONTENT, 0, 0);
    for (int row = 0; row < CAPACITY_ROWS; ++row) {
        const std::wstring text = AnsiToWide(CapacityListText(row));
        SendMessageW(capacity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(capacity, CB_SETCURSEL, 0, 0);
    runState.paused = 0;
    runState.stop = 0;
    SendMessageW(GetDlgItem(hwnd, IDC_PROGRESS), PBM_SETRANGE32, 0, 100);
}

// The focus a deactivation found is given back at the next activation.
void KeepFocus(WPARAM active)
{
    if (active == 0) {
        runState.savedFocus = GetFocus();
    } else if (runState.savedFocus) {
        SetFocus(runState.savedFocus);
        runState.savedFocus = nullptr;
    }
}

// The text of the list's selected item; the box's edit field is not read.
std::string SelectedCapacityText(HWND hwnd)
{
    HWND capacity = GetDlgItem(hwnd, IDC_CAPACITY);
    const LRESULT index = SendMessageW(capacity, CB_GETCURSEL, 0, 0);
    const LRESULT length = SendMessageW(capacity, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == 0 || length == CB_ERR) return std::string();
    std::vector<WCHAR> text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(capacity, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return WideToAnsi(text.data());
}

// A run that could not write, or left chunks off the disk, says so; then a
// disk that did not fill says that. A run whose window is gone says nothing.
void ReportRunEnd(HWND hwnd)
{
    for (const std::string& text : {RunReportText(), NotFullText()})
        if (!text.empty() && IsWindow(hwnd)) ShowNotice(text, MB_OK | MB_ICONWARNING);
}

// An earlier file of the name that is not a filler file is replaced only
// when the user says so; the default answer keeps it. The question is owned
// by the window, which stays disabled until it is answered: Play cannot be
// pressed again meanwhile.
bool MayReplaceEarlierFile(HWND hwnd)
{
    runState.replaceAnyEarlier = false;
    ChooseTarget();
    if (ExamineEarlierFile() != EarlierFile::Other) return true;
    const int answer = MessageBoxW(hwnd, AnsiToWide(ReplaceQuestionText(runState.fileName)).c_str(),
                                   AnsiToWide("Programador").c_str(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    runState.replaceAnyEarlier = answer == IDYES;
    return runState.replaceAnyEarlier;
}

// A disabled button loses the focus and nothing gets it, which would leave
// the keyboard with no way to Stop the run. Play pressed from the keyboard
// hands the focus to Stop first.
void KeepKeyboardFocus(HWND hwnd)
{
    HWND focus = GetFocus();
    if (focus == GetDlgItem(hwnd, IDC_PLAY) || focus == GetDlgItem(hwnd, IDC_EXIT))
        SendMessageW(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd, IDC_STOP)), TRUE);
}

void Play(HWND hwnd)
{
    SeedRandom();
    runState.stop = 0;
    runState.capacityGiB = CapacityOfListText(SelectedCapacityText(hwnd));
    StoreFileName(WindowTextAnsi(GetDlgItem(hwnd, IDC_NAME)));
    if (!IsPermittedFileName(runState.fileName)) {
        Sleep(5);
        ShowNotice("Tienes que escribir un nombre de fichero permitido ...", MB_OK);
        return;
    }
    if (!MayReplaceEarlierFile(hwnd)) return;
    SetTimer(hwnd, IDT_CLOCK, 1000, nullptr);
    KeepKeyboardFocus(hwnd);
    EnableWindow(GetDlgItem(hwnd, IDC_PLAY), FALSE);
    EnableWindow(GetDlgItem(hwnd, IDC_EXIT), FALSE);
    RunFill(hwnd);
    ReportRunEnd(hwnd);
}

void Command(HWND hwnd, WORD id, WORD code)
{
    if (!IsClickCode(code)) return;
    switch (id) {
    case IDC_PLAY: Play(hwnd); break;
    case IDC_STOP: ReturnToIdle(hwnd, ClockLabel::Reset); break;
    case IDC_PAUSE: runState.paused = 1 - runState.paused; break;
    case IDC_EXIT: EndMainWindow(hwnd, 0); break;
    default: break;  // IDOK and IDCANCEL among them: Esc does not close the window
    }
}

}  // namespace

LRESULT MainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: Initialise(hwnd); break;
    case WM_NCACTIVATE: KeepFocus(wParam); break;
    case WM_TIMER:
        // A tick while paused is dropped, not kept for later.
        if (wParam == IDT_CLOCK && runState.paused == 0) TickClock(hwnd);
        break;
    case WM_COMMAND: Command(hwnd, LOWORD(wParam), HIWORD(wParam)); break;
    default: break;
    }
    return 0;
}
