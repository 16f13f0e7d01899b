#include "tests/terminal/demo_dialog.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

// An extended dialog template in memory, written as the dialog manager
// reads it: 16-bit units, each item starting on a 32-bit boundary.
class TemplateWriter {
public:
    void Word(WORD value) { words_.push_back(value); }
    void Dword(DWORD value)
    {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const wchar_t* text)
    {
        for (; *text; ++text) Word(WORD(*text));
        Word(0);
    }
    void AlignDword()
    {
        if (words_.size() % 2) Word(0);
    }
    // A control of a system class given by its ordinal, or by its name
    // when the ordinal is 0.
    void Item(DWORD style, DWORD exStyle, short x, short y, short cx, short cy, DWORD id, WORD classOrdinal,
              const wchar_t* className, const wchar_t* text)
    {
        AlignDword();
        Dword(0);  // helpID
        Dword(exStyle);
        Dword(style);
        Word(WORD(x));
        Word(WORD(y));
        Word(WORD(cx));
        Word(WORD(cy));
        Dword(id);
        if (classOrdinal) {
            Word(0xFFFF);
            Word(classOrdinal);
        } else {
            Text(className);
        }
        Text(text);
        Word(0);  // no creation data
    }
    // cDlgItems stands after dlgVer, signature, helpID, exStyle and style.
    void SetItemCount(WORD count) { words_.at(8) = count; }
    // The vector's storage is aligned for any type, so the template's
    // 32-bit boundaries are the memory's.
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

const wchar_t* const kListItems[] = {L"001 Gbyte", L"002 Gbyte", L"005 Gbyte", L"010 Gbyte", L"020 Gbyte", L"050 Gbyte"};

HBRUSH clockBrush = nullptr;
int steps = 0;

std::wstring TextOf(HWND hwnd)
{
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

void Step(HWND dialog)
{
    ++steps;
    SendMessageW(GetDlgItem(dialog, IDC_DEMO_PROGRESS), PBM_SETPOS, WPARAM(steps * 10 > 100 ? 100 : steps * 10), 0);
    const std::wstring summary = L"Paso " + std::to_wstring(steps) + L": " +
                                 TextOf(GetDlgItem(dialog, IDC_DEMO_LIST)) + L" / " +
                                 TextOf(GetDlgItem(dialog, IDC_DEMO_NAME));
    SetWindowTextW(GetDlgItem(dialog, IDC_DEMO_TOP_LABEL), summary.c_str());
    wchar_t clock[16];
    swprintf(clock, 16, L"00:00:%02d", steps % 60);
    SetWindowTextW(GetDlgItem(dialog, IDC_DEMO_CLOCK), clock);
}

INT_PTR CALLBACK DemoDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        steps = 0;
        clockBrush = CreateSolidBrush(RGB(0, 0, 0));
        for (const wchar_t* item : kListItems)
            SendMessageW(GetDlgItem(hwnd, IDC_DEMO_LIST), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return FALSE;  // the first activation focuses the first tab stop
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) != GetDlgItem(hwnd, IDC_DEMO_CLOCK)) return FALSE;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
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
        if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
        DestroyWindow(hwnd);
        return TRUE;
    case WM_NCDESTROY:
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
    TemplateWriter t;
    t.Word(1);       // dlgVer
    t.Word(0xFFFF);  // signature
    t.Dword(0);      // helpID
    t.Dword(0);      // exStyle
    t.Dword(WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    t.Word(0);  // cDlgItems, counted below
    t.Word(70);
    t.Word(70);
    t.Word(201);
    t.Word(121);
    t.Word(0);  // no menu
    t.Word(0);  // the dialog class
    t.Text(L"Diálogo de prueba");
    t.Word(8);    // point size
    t.Word(700);  // weight: bold
    t.Word(0);    // italic, charset
    t.Text(L"MS Sans Serif");

    WORD count = 0;
    auto item = [&](DWORD style, DWORD exStyle, short x, short y, short cx, short cy, DWORD id, WORD cls,
                    const wchar_t* className, const wchar_t* text) {
        t.Item(style, exStyle, x, y, cx, cy, id, cls, className, text);
        ++count;
    };
    // Created in this order, which is also the tab order: the progress bar
    // is the first child, as in the program's window.
    item(kChild | WS_BORDER, 0, 1, 95, 199, 25, IDC_DEMO_PROGRESS, 0, PROGRESS_CLASSW, L"");
    item(kChild | SS_CENTER, 0, 0, 0, 200, 15, IDC_DEMO_TOP_LABEL, kStatic, nullptr, L"Capacidad del fichero");
    item(kChild | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 0, 1, 15, 199, 40, IDC_DEMO_LIST, kComboBox, nullptr, L"");
    item(kChild | SS_CENTER, 0, 0, 30, 200, 15, IDC_DEMO_NAME_LABEL, kStatic, nullptr, L"Nombre del fichero");
    item(kChild | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 1, 45, 199, 20, IDC_DEMO_NAME, kEdit, nullptr, L"");
    item(kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 3, 70, 30, 20, IDC_DEMO_STEP, kButton, nullptr, L"Paso");
    item(kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 33, 70, 30, 20, IDC_DEMO_NOTICE, kButton, nullptr, L"Aviso");
    item(kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 174, 70, 25, 20, IDC_DEMO_EXIT, kButton, nullptr, L"X");
    item(kChild | SS_CENTER, 0, 94, 70, 79, 20, IDC_DEMO_CLOCK, kStatic, nullptr, L"00:00:00");
    t.SetItemCount(count);
    return CreateDialogIndirectParamW(instance, t.Data(), nullptr, DemoDialogProc, 0);
}

int RunDemoDialog(HWND dialog)
{
    if (!dialog) return 1;
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    // Polls like the program's modal loop: never blocks, ends when the
    // dialog is gone.
    while (IsWindow(dialog)) {
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        if (IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
