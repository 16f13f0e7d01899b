#include "tests/support/program_dialog.h"

#include <cmath>

namespace program_dialog {
namespace {

void PutString(std::vector<WORD>& out, const wchar_t* text)
{
    // WCHAR is 32 bits on the stand-in's host; the template holds UTF-16
    // units, and every text here is in the Basic Multilingual Plane.
    for (const wchar_t* p = text; *p; ++p) out.push_back(static_cast<WORD>(*p));
    out.push_back(0);
}

void PutDword(std::vector<WORD>& out, DWORD v)
{
    out.push_back(static_cast<WORD>(v & 0xFFFF));
    out.push_back(static_cast<WORD>(v >> 16));
}

struct Control {
    int id;
    DWORD exStyle;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
    int x, y, cx, cy;
};

const Control kControls[] = {
    {kProgress, 0, L"msctls_progress32", L"ProgressBar1", 0x50800000, 1, 95, 199, 25},
    {kCapacityLabel, 0, L"STATIC", L"Capacidad del fichero colmatron", 0x50000001, 0, 0, 200, 15},
    {kCapacity, 0, L"COMBOBOX", L"", 0x50010102, 1, 15, 199, 40},
    {kNameLabel, 0, L"STATIC", L"Nombre del fichero colmatron", 0x50000001, 0, 30, 200, 15},
    {kName, WS_EX_CLIENTEDGE, L"EDIT", L"", 0x50010080, 1, 45, 199, 20},
    {kPlay, 0, L"BUTTON", L"Play", 0x50010000, 3, 70, 30, 20},
    {kStop, 0, L"BUTTON", L"Stop", 0x50010000, 33, 70, 30, 20},
    {kPause, 0, L"BUTTON", L"''", 0x50010000, 63, 70, 30, 20},
    {kExit, 0, L"BUTTON", L"X", 0x50010000, 174, 70, 25, 20},
    {kClock, 0, L"STATIC", L"00:00:00", 0x50000001, 94, 70, 79, 20},
};

HFONT MakeFont(HWND control, int points)
{
    HDC dc = GetDC(control);
    const LONG height = FontHeightFor(dc, points);
    ReleaseDC(control, dc);
    return CreateProgramFont(height);
}

}  // namespace

std::vector<WORD> MainWindowTemplate()
{
    std::vector<WORD> t;
    t.push_back(1);       // dlgVer
    t.push_back(0xFFFF);  // signature
    PutDword(t, 0);       // helpID
    PutDword(t, 0);       // exStyle
    PutDword(t, kDialogStyle);
    t.push_back(0);  // cDlgItems
    t.push_back(static_cast<WORD>(kDialogX));
    t.push_back(static_cast<WORD>(kDialogY));
    t.push_back(static_cast<WORD>(kDialogCx));
    t.push_back(static_cast<WORD>(kDialogCy));
    t.push_back(0);  // no menu
    t.push_back(0);  // the system dialog class
    PutString(t, L" ");
    t.push_back(8);    // point size
    t.push_back(700);  // weight
    t.push_back(0);    // italic (low byte), charset ANSI_CHARSET (high byte)
    PutString(t, L"MS Sans Serif");
    return t;
}

void InitControlClasses()
{
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
}

HWND CreateProgramDialog(DLGPROC proc, LPARAM param)
{
    InitControlClasses();
    const std::vector<WORD> t = MainWindowTemplate();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr, proc,
                                             param);
    if (!dialog) return nullptr;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (const Control& c : kControls) {
        RECT r{c.x, c.y, c.x + c.cx, c.y + c.cy};
        MapDialogRect(dialog, &r);
        HWND control = CreateWindowExW(c.exStyle, c.className, c.text, c.style, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (!control) continue;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (c.id == kProgress) SendMessageW(control, CCM_SETUNICODEFORMAT, TRUE, 0);
    }
    return dialog;
}

LONG FontHeightFor(HDC dc, int points)
{
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    return -static_cast<LONG>(std::nearbyint(dpi * points / 72.0));
}

LOGFONTW ProgramFontDescription(LONG height)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = ANSI_CHARSET;
    const wchar_t face[] = L"MS Sans Serif";
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

HFONT CreateProgramFont(LONG height)
{
    const LOGFONTW lf = ProgramFontDescription(height);
    return CreateFontIndirectW(&lf);
}

ProgramResources GiveProgramFonts(HWND dialog)
{
    ProgramResources r;
    struct Use {
        int id;
        int points;
    };
    const Use uses[] = {{kCapacityLabel, 10}, {kCapacity, 10}, {kNameLabel, 10}, {kName, 14}, {kPlay, 10},
                        {kStop, 10},          {kPause, 18},    {kExit, 18},      {kClock, 17}};
    for (const Use& u : uses) {
        HWND control = GetDlgItem(dialog, u.id);
        if (!control) continue;
        HFONT& font = u.points == 10 ? r.font10 : u.points == 14 ? r.font14 : u.points == 18 ? r.font18 : r.font17;
        if (!font) font = MakeFont(control, u.points);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    r.clockBrush = CreateSolidBrush(RGB(0, 0, 0));
    return r;
}

void DeleteProgramResources(ProgramResources& r)
{
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(r.font10), static_cast<HGDIOBJ>(r.font14),
                           static_cast<HGDIOBJ>(r.font18), static_cast<HGDIOBJ>(r.font17),
                           static_cast<HGDIOBJ>(r.clockBrush)}) {
        if (object) DeleteObject(object);
    }
    r = ProgramResources{};
}

}  // namespace program_dialog
