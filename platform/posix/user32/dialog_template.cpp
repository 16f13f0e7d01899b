/*
 * Turns a classic or extended dialog template into a DialogTemplate. One TemplateReader walks the
 * bytes in order: the header, then the menu, class, title and optional font, then each item
 * starting on a DWORD boundary. Every read checks the bytes left, so a short buffer only sets
 * failed and yields zeros. ParseDialogTemplate stops the item loop on failure and checks failed
 * once at the end.
 */
#include "platform/posix/user32/dialog_template.h"

#include "platform/posix/user32.h"

namespace standin::wm {
namespace {

// Reads the 16-bit units of a template (little-endian; its strings are
// UTF-16). Reading past the end sets failed and gives zeros, so a parse
// runs to its end and is judged once.
struct TemplateReader {
    const BYTE* base;
    std::size_t size;
    std::size_t at = 0;
    bool failed = false;

    bool Has(std::size_t n)
    {
        // Comparing size - at with n cannot overflow even when size is kUnboundedTemplate, because
        // at never passes size.
        if (failed || size - at < n) {
            failed = true;
            return false;
        }
        return true;
    }
    WORD Peek()
    {
        if (failed || size - at < 2) return 0;
        return static_cast<WORD>(base[at] | (base[at + 1] << 8));
    }
    WORD Word()
    {
        if (!Has(2)) return 0;
        WORD v = Peek();
        at += 2;
        return v;
    }
    DWORD Dword()
    {
        DWORD lo = Word();
        // The low word comes first, so bytes 01 00 02 00 give 0x00020001.
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    BYTE Byte()
    {
        if (!Has(1)) return 0;
        return base[at++];
    }
    short Short() { return static_cast<short>(Word()); }
    std::wstring String()
    {
        std::wstring s;
        // A failed read also returns 0, so the loop ends at the terminator or at the end of the
        // buffer, whichever comes first.
        for (WORD c = Word(); c && !failed; c = Word()) s.push_back(static_cast<WCHAR>(c));
        return s;
    }
    // A string, or 0xFFFF and an ordinal, or 0 for none.
    std::wstring StringOrOrdinal(WORD& ordinal)
    {
        ordinal = 0;
        if (Peek() == 0xFFFF) {
            Word();
            ordinal = Word();
            return {};
        }
        return String();
    }
    // Items start on a DWORD boundary of memory, as resource compilers
    // write them (a template itself is DWORD-aligned).
    void AlignDword()
    {
        const auto address = reinterpret_cast<std::uintptr_t>(base + at);
        // The pad is taken from the real address, not the offset: an address ending in 6 gives (4
        // - 2) & 3 = 2 bytes.
        const std::size_t pad = (4 - (address & 3)) & 3;
        if (Has(pad)) at += pad;
    }
};

std::wstring ClassFromOrdinal(WORD ordinal)
{
    switch (ordinal) {
    case 0x80: return L"BUTTON";
    case 0x81: return L"EDIT";
    case 0x82: return L"STATIC";
    case 0x83: return L"LISTBOX";
    case 0x84: return L"SCROLLBAR";
    case 0x85: return L"COMBOBOX";
    default: return {};
    }
}

}  // namespace

bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& t)
{
    t = DialogTemplate{};
    if (!data) return false;
    TemplateReader r{static_cast<const BYTE*>(data), size};
    // An extended template begins with dlgVer 1 and then 0xFFFF, so the parser peeks at both words
    // and then resets at to read either layout from offset 0.
    const WORD first = r.Peek();
    r.at = 2;
    const bool extended = !r.failed && first == 1 && r.Peek() == 0xFFFF;
    r.at = 0;
    if (extended) {
        r.Word();   // dlgVer
        r.Word();   // signature
        r.Dword();  // helpID
        t.exStyle = r.Dword();
        t.style = r.Dword();
    } else {
        t.style = r.Dword();
        t.exStyle = r.Dword();
    }
    const WORD count = r.Word();
    t.x = r.Short();
    t.y = r.Short();
    t.cx = r.Short();
    t.cy = r.Short();
    WORD ordinal;
    r.StringOrOrdinal(ordinal);  // menu: dialogs here have none
    t.className = r.StringOrOrdinal(ordinal);
    // A known ordinal comes back as its class name; an unknown one leaves the name empty.
    if (ordinal) t.className = ClassFromOrdinal(ordinal);
    t.title = r.String();
    if (t.style & DS_SETFONT) {
        t.hasFont = true;
        t.font.pointSize = r.Word();
        if (extended) {
            t.font.weight = r.Word();
            t.font.italic = r.Byte();
            t.font.charset = r.Byte();
        }
        t.font.face = r.String();
    }
    for (WORD i = 0; i < count && !r.failed; ++i) {
        r.AlignDword();
        DialogItemTemplate item;
        if (extended) {
            r.Dword();  // helpID
            item.exStyle = r.Dword();
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        // Extended items carry a DWORD id, classic ones a WORD.
        item.id = extended ? r.Dword() : r.Word();
        item.className = r.StringOrOrdinal(ordinal);
        if (ordinal) item.className = ClassFromOrdinal(ordinal);
        item.title = r.StringOrOrdinal(ordinal);
        // extra points at the size word itself, so creationData includes that word before its
        // bytes.
        const BYTE* extra = r.base + r.at;
        const WORD extraBytes = r.Word();
        // A zero size leaves creationData null.
        if (extraBytes && r.Has(extraBytes)) {
            item.creationData = extra;
            r.at += extraBytes;
        }
        t.items.push_back(std::move(item));
    }
    return !r.failed;
}

}  // namespace standin::wm
