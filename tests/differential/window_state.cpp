/*
 * Turns the dialog's live state into one log line of space-separated fields. Narrow keeps every
 * text plain ASCII. FocusOf names the focused window as a path of control ids under the dialog, or
 * as a control of a message box. MainWindowFields walks the layout's controls and also reads the
 * name field and the capacity combo. Nothing is cached, so each call shows the moment it is made.
 */
#include "tests/differential/window_state.h"

#include <cstdio>

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "tests/support/window_text.h"

namespace {

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t u : text) {
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
            out += static_cast<char>(u);
        } else {
            char hex[8];
            // The mask keeps the result at four hex digits even where wchar_t is wider than 16
            // bits.
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(u) & 0xFFFF);
            out += hex;
        }
    }
    return out;
}

// The low word is the start and the high word is the end, so 0x00050002 is logged as "2-5".
std::string Selection(LRESULT sel) { return std::to_string(LOWORD(sel)) + "-" + std::to_string(HIWORD(sel)); }

bool IsMessageBox(HWND w)
{
    WCHAR name[16] = {};
    // A window of the standard dialog class counts as a box only if it also has a child with id
    // 0xFFFF; any other dialog falls through to "other".
    return w && GetClassNameW(w, name, 16) && std::wstring(name) == L"#32770" && GetDlgItem(w, 0xFFFF);
}

}  // namespace

void Note(std::string& line, const std::string& what)
{
    if (!line.empty()) line += ' ';
    line += what;
}

std::string TextOf(HWND hwnd) { return "\"" + Narrow(WindowText(hwnd)) + "\""; }

std::string FocusOf(HWND dialog)
{
    HWND focus = GetFocus();
    if (!focus) return "none";
    if (focus == dialog) return "window";
    if (dialog && IsChild(dialog, focus)) {
        std::string path;
        // Ids are prepended while climbing toward the dialog, so the outermost control comes
        // first, as in "1003.1001".
        for (HWND w = focus; w && w != dialog; w = GetParent(w))
            path = std::to_string(GetDlgCtrlID(w)) + (path.empty() ? "" : "." + path);
        return path;
    }
    HWND parent = GetParent(focus);
    // Only the focus's direct parent is tested, so a control nested deeper inside a box is
    // reported as "other".
    if (IsMessageBox(parent)) return "box." + std::to_string(GetDlgCtrlID(focus));
    return "other";
}

std::string MainWindowFields(HWND dialog)
{
    std::string line;
    Note(line, "focus=" + FocusOf(dialog));
    Note(line, std::string("active=") + (GetActiveWindow() == dialog ? "1" : "0"));
    char def[16];
    // All eight hex digits are printed, so the flag in the high word shows as well as the id in
    // the low word.
    std::snprintf(def, sizeof def, "%08lX", static_cast<unsigned long>(SendMessageW(dialog, DM_GETDEFID, 0, 0)));
    Note(line, std::string("defid=") + def);
    std::string styled;
    std::string enabled;
    for (const MainControl& c : MAIN_CONTROLS) {
        HWND control = GetDlgItem(dialog, c.id);
        enabled += IsWindowEnabled(control) ? '1' : '0';
        const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        // Unlike defid, this lists every button whose own style is BS_DEFPUSHBUTTON, so two such
        // buttons at once are both visible.
        if (c.className == std::wstring(L"BUTTON") && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            styled += (styled.empty() ? "" : ",") + std::to_string(c.id);
    }
    Note(line, "defstyle=" + (styled.empty() ? std::string("-") : styled));
    Note(line, "enabled=" + enabled);
    HWND name = GetDlgItem(dialog, IDC_NAME);
    Note(line, "name=" + TextOf(name) + "@" + Selection(SendMessageW(name, EM_GETSEL, 0, 0)));
    HWND combo = GetDlgItem(dialog, IDC_CAPACITY);
    Note(line, "combo=" + TextOf(combo) + "@" + Selection(SendMessageW(combo, CB_GETEDITSEL, 0, 0)));
    Note(line, "sel=" + std::to_string(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
    Note(line, std::string("dropped=") + (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) ? "1" : "0"));
    return line;
}
