#include "tests/support/dialog_template_items.h"

#include <string>

namespace {

// cDlgItems follows dlgVer, signature, helpID, exStyle and style.
constexpr size_t kItemCountUnit = 8;

void Append(std::vector<WORD>& t, LPCWSTR text)
{
    for (; *text; ++text) t.push_back(static_cast<WORD>(*text));
    t.push_back(0);
}

void AppendDword(std::vector<WORD>& t, DWORD value)
{
    t.push_back(LOWORD(value));
    t.push_back(HIWORD(value));
}

WORD ClassOrdinal(LPCWSTR className)
{
    const std::wstring name = className;
    if (name == L"BUTTON") return 0x80;
    if (name == L"EDIT") return 0x81;
    if (name == L"STATIC") return 0x82;
    if (name == L"COMBOBOX") return 0x85;
    return 0;
}

}  // namespace

void AppendDialogItem(std::vector<WORD>& t, DWORD style, DWORD exStyle, short x, short y, short cx, short cy,
                      DWORD id, LPCWSTR className, LPCWSTR text)
{
    // The vector's storage is aligned for any type, so the template's 32-bit
    // boundaries are the memory's.
    if (t.size() % 2) t.push_back(0);
    AppendDword(t, 0);  // helpID
    AppendDword(t, exStyle);
    AppendDword(t, style);
    for (short v : {x, y, cx, cy}) t.push_back(static_cast<WORD>(v));
    AppendDword(t, id);
    if (const WORD ordinal = ClassOrdinal(className)) {
        t.push_back(0xFFFF);
        t.push_back(ordinal);
    } else {
        Append(t, className);
    }
    Append(t, text);
    t.push_back(0);  // no creation data
    ++t.at(kItemCountUnit);
}
