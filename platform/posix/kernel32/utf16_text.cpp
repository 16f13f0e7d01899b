/*
 * Converts UTF-16 to UTF-8 and back: ToUtf8 and ToUtf16 decode one code point at a time and hand
 * it to PutUtf8 or PutUtf16 to encode. A BadText mode sets what a malformed unit or byte does:
 * stop with false, become U+FFFD, or pass a raw byte through as U+DC80..U+DCFF and back. The
 * public calls only choose the mode and append to the caller's string, so a call that fails may
 * leave part of the text already appended.
 */
#include "platform/posix/kernel32/utf16_text.h"

namespace {

bool IsHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void PutUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void PutUtf16(char32_t c, std::u16string& out)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

enum class BadText { Fail, Replace, KeepBytes };

bool ToUtf8(std::u16string_view text, BadText bad, std::string& out)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins only the low one right after it: D83D DE00 gives 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600, and i steps past the low unit.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            // Only the escapes ToUtf16 makes under KeepBytes turn back into their byte (U+DCE9
            // gives 0xE9); any other lone surrogate falls through to the failure below.
            if (bad == BadText::KeepBytes && c >= 0xDC80 && c <= 0xDCFF) {
                out += static_cast<char>(c - 0xDC00);
                continue;
            }
            if (bad != BadText::Replace) return false;
            c = 0xFFFD;
        }
        PutUtf8(c, out);
    }
    return true;
}

bool ToUtf16(std::string_view text, BadText bad, std::u16string& out)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        // The lead byte sets the continuation count, its payload bits and the least value that
        // length may encode; 0x80..0xC1 and 0xF5..0xFF never lead, and extra -1 marks them.
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            extra = -1;
        }
        bool good = extra >= 0 && i + extra < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) good = false;
            else c = (c << 6) | (t & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past 0x10FFFF and
        // encoded surrogates.
        if (good && extra > 0 && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) good = false;
        if (!good) {
            if (bad == BadText::Fail) return false;
            // Only the lead byte is consumed, so decoding resumes at the next byte; a bad byte is
            // always at least 0x80, so KeepBytes gives U+DC80..U+DCFF.
            out += bad == BadText::KeepBytes ? static_cast<char16_t>(0xDC00 + b) : u'\xFFFD';
            ++i;
            continue;
        }
        PutUtf16(c, out);
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool AppendUtf8(std::u16string_view text, bool strict, std::string& out)
{
    return ToUtf8(text, strict ? BadText::Fail : BadText::Replace, out);
}

bool AppendUtf16(std::string_view text, bool strict, std::u16string& out)
{
    return ToUtf16(text, strict ? BadText::Fail : BadText::Replace, out);
}

// The result is dropped because KeepBytes never fails in ToUtf16.
void AppendHostName(std::string_view name, std::u16string& out) { ToUtf16(name, BadText::KeepBytes, out); }

bool HostNameToUtf8(std::u16string_view name, std::string& out) { return ToUtf8(name, BadText::KeepBytes, out); }

char16_t FoldCase(char16_t u)
{
    if (u >= u'a' && u <= u'z') return u - 0x20;
    if (u < 0x80) return u;
    if ((u >= 0xE0 && u <= 0xFE && u != 0xF7)) return u - 0x20;
    if (u == 0xFF) return 0x178;
    if (u >= 0x100 && u <= 0x17F) {
        // Latin Extended-A pairs letters as upper/lower, with the odd run
        // 0x139..0x148 and 0x179..0x17E paired the other way round.
        const bool oddUpper = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return u;
        // For example 0x13A gives 0x139 in the odd runs, while 0x101 gives 0x100 elsewhere.
        if (oddUpper) return (u % 2 == 0) ? u - 1 : u;
        return (u % 2 == 1) ? u - 1 : u;
    }
    // Final sigma 0x3C2 is left as it is; 0x450..0x45F map down to 0x400..0x40F.
    if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) return u - 0x20;
    if (u >= 0x430 && u <= 0x44F) return u - 0x20;
    if (u >= 0x450 && u <= 0x45F) return u - 0x50;
    return u;
}

std::u16string WideUnits(const WCHAR* text, size_t length)
{
    std::u16string units;
    units.reserve(length);
    for (size_t i = 0; i < length; ++i) units += static_cast<char16_t>(text[i]);
    return units;
}
