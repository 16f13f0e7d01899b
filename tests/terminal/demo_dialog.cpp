/*
 * Builds the test dialog from the program's template, adding every control of MAIN_CONTROLS except
 * Pause as a template item, and runs it. DemoDialogProc fills the list and makes the clock brush
 * on WM_INITDIALOG, colours the clock, steps on "Paso", and frees the brush on WM_NCDESTROY. steps
 * and clockBrush are file-wide, shared by every dialog made here.
 */
#include "tests/terminal/demo_dialog.h"

#include <cwchar>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "display/ansi_text.h"
#include "tests/support/dialog_template_items.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_text.h"

namespace {

const wchar_t* const kListItems[] = {L"001 Gbyte", L"002 Gbyte", L"005 Gbyte", L"010 Gbyte", L"020 Gbyte", L"050 Gbyte"};

// A second WM_INITDIALOG replaces this brush and restarts the step count.
HBRUSH clockBrush = nullptr;
int steps = 0;

// The program's texts, but where the demo's controls do other things.
std::wstring DemoText(const MainControl& c)
{
    switch (c.id) {
    case IDC_DEMO_TOP_LABEL: return L"Capacidad del fichero";
    case IDC_DEMO_NAME_LABEL: return L"Nombre del fichero";
    case IDC_DEMO_STEP: return L"Paso";
    case IDC_DEMO_NOTICE: return L"Aviso";
    default: return AnsiToWide(c.text);
    }
}

void Step(HWND dialog)
{
    ++steps;
    // Ten per step, held at 100 from the tenth step on: step 12 sets 100.
    SendMessageW(GetDlgItem(dialog, IDC_DEMO_PROGRESS), PBM_SETPOS, WPARAM(steps * 10 > 100 ? 100 : steps * 10), 0);
    const std::wstring summary = L"Paso " + std::to_wstring(steps) + L": " +
                                 WindowText(GetDlgItem(dialog, IDC_DEMO_LIST)) + L" / " +
                                 WindowText(GetDlgItem(dialog, IDC_DEMO_NAME));
    SetWindowTextW(GetDlgItem(dialog, IDC_DEMO_TOP_LABEL), summary.c_str());
    wchar_t clock[16];
    // The seconds wrap at 60: step 61 shows 00:00:01.
    swprintf(clock, 16, L"00:00:%02d", steps % 60);
    SetWindowTextW(GetDlgItem(dialog, IDC_DEMO_CLOCK), clock);
}

INT_PTR CALLBACK DemoDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowTextW(hwnd, L"Diálogo de prueba");  // the template's caption is the program's
        steps = 0;
        clockBrush = CreateSolidBrush(RGB(0, 0, 0));
        for (const wchar_t* item : kListItems)
            SendMessageW(GetDlgItem(hwnd, IDC_DEMO_LIST), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return FALSE;  // the first activation focuses the first tab stop
    case WM_CTLCOLORSTATIC:
        // FALSE for any other label leaves its colours to the system.
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(hwnd, IDC_DEMO_CLOCK)) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        // The brush paints the label's background; it must outlive the clock, so it is deleted
        // only on WM_NCDESTROY.
        return reinterpret_cast<INT_PTR>(clockBrush);
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_DEMO_STEP: Step(hwnd); return TRUE;
        case IDC_DEMO_NOTICE:
            // Without an owner, as the program shows its one message.
            MessageBoxW(nullptr, L"Hola desde el diálogo", L"Aviso", MB_OK);
            return TRUE;
        case IDC_DEMO_EXIT: DestroyWindow(hwnd); return TRUE;
        default: return FALSE;  // IDOK and IDCANCEL change nothing
        }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam, so they are masked off before comparing.
        if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
        DestroyWindow(hwnd);
        return TRUE;
    case WM_NCDESTROY:
        // WM_NCDESTROY is the dialog's last message, after its children are gone, so nothing
        // paints with the brush any more.
        DeleteObject(clockBrush);
        clockBrush = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

HWND CreateDemoDialog(HINSTANCE instance)
{
    std::vector<WORD> t = MainWindowTemplate();
    for (const MainControl& c : MAIN_CONTROLS) {
        // Template items are made by the dialog manager with the template's font and exist before
        // WM_INITDIALOG fills the list.
        if (c.id == IDC_PAUSE) continue;
        const std::wstring text = DemoText(c);
        AppendDialogItem(t, c.style, c.exStyle, c.x, c.y, c.cx, c.cy, DWORD(c.id), c.className, text.c_str());
    }
    return CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr,
                                      DemoDialogProc, 0);
}

int RunDemoDialog(HWND dialog)
{
    // Without a dialog it returns 1 and shows nothing.
    if (!dialog) return 1;
    // Keys reach only the foreground window's thread, so the dialog is brought to the front.
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    // Polls like the program's modal loop: never blocks, ends when the
    // dialog is gone, and has no watchdog: a person may take their time.
    while (IsWindow(dialog)) {
        // An empty queue costs a 1 ms sleep, so the loop does not spin.
        if (!HandleOneMessage(dialog)) Sleep(1);
    }
    return 0;
}
