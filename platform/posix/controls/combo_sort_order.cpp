#include "platform/posix/controls/combo_sort_order.h"

#include <vector>

namespace standin::controls {
namespace {

// Lower case for the scripts a file name is likely to use (the C library's
// towlower knows only ASCII until a locale is set, and the program sets none).
wchar_t Fold(wchar_t c)
{
    if (c >= L'A' && c <= L'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3A9) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// The plain letter of an accented Latin-1 letter (already folded).
wchar_t PlainLetter(wchar_t c)
{
    static const wchar_t kPlain[] = L"aaaaaaaceeeeiiii" L"dnooooo/ouuuuyty";  // 0xE0..0xFF
    if (c >= 0xE0 && c <= 0xFF && c != 0xF7) return kPlain[c - 0xE0];
    return c;
}

bool IsLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

struct SortKey {
    std::vector<unsigned> primary;  // symbols < digits < letters
    std::vector<unsigned> accents;  // 0 for a plain letter
    std::wstring ignored;           // apostrophes and hyphens, in order
};

SortKey KeyOf(const std::wstring& text)
{
    SortKey key;
    for (wchar_t raw : text) {
        if (raw == L'\'' || raw == L'-') {
            key.ignored.push_back(raw);
            continue;
        }
        const wchar_t c = Fold(raw);
        if (c == 0xDF) {  // sharp s sorts as "ss"
            for (int i = 0; i < 2; ++i) {
                key.primary.push_back(0x20000u + L's');
                key.accents.push_back(0);
            }
            continue;
        }
        if (c >= L'0' && c <= L'9') {
            key.primary.push_back(0x10000u + (c - L'0'));
            key.accents.push_back(0);
        } else if (IsLetter(c)) {
            const wchar_t plain = PlainLetter(c);
            key.primary.push_back(0x20000u + plain);
            key.accents.push_back(plain == c ? 0 : c);
        } else {
            key.primary.push_back(0x100u + c);
            key.accents.push_back(0);
        }
    }
    return key;
}

template <typename Seq>
int Compare(const Seq& a, const Seq& b)
{
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
}

}  // namespace

int CompareForSort(const std::wstring& a, const std::wstring& b)
{
    const SortKey ka = KeyOf(a);
    const SortKey kb = KeyOf(b);
    if (int r = Compare(ka.primary, kb.primary)) return r;
    if (int r = Compare(ka.accents, kb.accents)) return r;
    return Compare(ka.ignored, kb.ignored);
}

bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && StartsWithIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i])) return false;
    return true;
}

}  // namespace standin::controls
