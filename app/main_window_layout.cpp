/*
 * Holds the window's layout table and builds from it the form a dialog is created from.
 * MAIN_CONTROLS lists the ten controls in creation order. MainWindowTemplate writes a
 * DLGTEMPLATEEX header with no items as 16-bit words. FontHeight and ControlFont turn a point size
 * into the LOGFONTW from which each control's font is made.
 */
#include "app/main_window_layout.h"

#include "app/control_ids.h"

namespace {

// The two labels share their last word.
#define LABEL_SUBJECT "colmatron"

// The window's font and the controls' own sizes of it share one face.
constexpr wchar_t kFontFace[] = L"MS Sans Serif";

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_CENTER;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

void Append(std::vector<WORD>& out, LPCWSTR text)
{
    // Each string goes in as UTF-16 units ending in a zero unit, the way the template stores
    // strings.
    for (; *text; ++text) out.push_back(static_cast<WORD>(*text));
    out.push_back(0);
}

void AppendDword(std::vector<WORD>& out, DWORD value)
{
    // Low word first, the little-endian order of a DWORD in the template.
    out.push_back(static_cast<WORD>(value & 0xFFFF));
    out.push_back(static_cast<WORD>(value >> 16));
}

}  // namespace

const MainControl MAIN_CONTROLS[MAIN_CONTROL_COUNT] = {
    {IDC_PROGRESS, L"msctls_progress32", "ProgressBar1", 1, 95, 199, 25, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0},
    {IDC_CAPACITY_LABEL, L"STATIC", "Capacidad del fichero " LABEL_SUBJECT, 0, 0, 200, 15, kLabel, 0, 10},
    {IDC_CAPACITY, L"COMBOBOX", "", 1, 15, 199, 40, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 0,
     10},
    {IDC_NAME_LABEL, L"STATIC", "Nombre del fichero " LABEL_SUBJECT, 0, 30, 200, 15, kLabel, 0, 10},
    {IDC_NAME, L"EDIT", "", 1, 45, 199, 20, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE, 14},
    {IDC_PLAY, L"BUTTON", "Play", 3, 70, 30, 20, kButton, 0, 10},
    {IDC_STOP, L"BUTTON", "Stop", 33, 70, 30, 20, kButton, 0, 10},
    {IDC_PAUSE, L"BUTTON", "''", 63, 70, 30, 20, kButton, 0, 18},
    {IDC_EXIT, L"BUTTON", "X", 174, 70, 25, 20, kButton, 0, 18},
    {IDC_CLOCK, L"STATIC", "00:00:00", 94, 70, 79, 20, kLabel, 0, 17},
};

std::vector<WORD> MainWindowTemplate()
{
    std::vector<WORD> t;
    t.push_back(1);       // dlgVer
    t.push_back(0xFFFF);  // signature: extended template
    AppendDword(t, 0);    // helpID
    AppendDword(t, 0);    // exStyle
    AppendDword(t, MAIN_WINDOW_STYLE);
    t.push_back(0);  // cDlgItems
    for (short v : {MAIN_WINDOW_X, MAIN_WINDOW_Y, MAIN_WINDOW_CX, MAIN_WINDOW_CY}) t.push_back(static_cast<WORD>(v));
    t.push_back(0);  // no menu
    t.push_back(0);  // the system dialog class
    Append(t, L" ");  // the caption is set after creation
    t.push_back(8);    // points
    t.push_back(700);  // weight
    // One WORD holds the two one-byte fields, italic then charset.
    t.push_back(0);    // italic 0, charset 0 (ANSI_CHARSET): one byte each
    Append(t, kFontFace);
    return t;
}

LONG FontHeight(int dpi, int points)
{
    const long product = static_cast<long>(dpi) * points;
    long whole = product / 72;
    const long rest = product % 72;
    // At 108 dpi, 17 points is 1836 / 72 = 25.5, a tie; 25 is odd, so the result is -26. At 96
    // dpi, 10 points is 13.33 and gives -13.
    if (rest * 2 > 72 || (rest * 2 == 72 && whole % 2 != 0)) ++whole;
    return -whole;
}

LOGFONTW ControlFont(LONG height)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = ANSI_CHARSET;
    // The count includes the terminating zero, so the face name ends properly inside lfFaceName.
    for (size_t i = 0; i < sizeof kFontFace / sizeof kFontFace[0]; ++i) font.lfFaceName[i] = kFontFace[i];
    return font;
}
