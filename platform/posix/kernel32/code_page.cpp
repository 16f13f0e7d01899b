// The ANSI code page of the stand-in (Windows-1252, with the close
// substitutes Windows uses on the way to it) and UTF-8, converted to and from
// UTF-16 with the argument and buffer rules of the Win32 calls.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/ansi_table.h"
#include "platform/posix/kernel32/utf16_text.h"

namespace {

// CP_ACP and 1252 pick the same table; both conversion calls refuse any code page other than these
// and CP_UTF8 with ERROR_INVALID_PARAMETER.
bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == 1252; }

// Each of the 256 bytes has an entry, so ANSI to UTF-16 never fails and never takes a default
// character.
char16_t AnsiToUnit(unsigned char b) { return ANSI_TO_UNIT[b]; }

// The byte of a unit, exact or a close substitute, or -1 when the code page
// has none and the default character stands in.
int UnitToAnsi(char16_t u)
{
    const AnsiForm* end = ANSI_FORMS + ANSI_FORM_COUNT;
    // The binary search needs ANSI_FORMS sorted by rising unit. lower_bound lands on the first
    // form whose unit is not below u, so a miss lands on a larger unit or at end.
    const AnsiForm* found =
        std::lower_bound(ANSI_FORMS, end, u, [](const AnsiForm& f, char16_t unit) { return f.unit < unit; });
    return found != end && found->unit == u ? found->byte : -1;
}

// Copies a result into the caller's buffer: 0 with the size asked, the
// count when it fits, otherwise ERROR_INSUFFICIENT_BUFFER.
template <typename Out, typename Text>
int Deliver(const Text& result, Out* buffer, int capacity)
{
    const int needed = static_cast<int>(result.size());
    // With capacity 0 nothing is written, and the count is the size a second call must offer, with
    // the terminator when the length was -1.
    if (capacity == 0) return needed;
    const int n = needed < capacity ? needed : capacity;
    for (int i = 0; i < n; ++i) buffer[i] = static_cast<Out>(result[i]);
    // A short buffer still receives its first capacity elements before the error: 5 needed into 3
    // writes 3 and returns 0.
    if (needed > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return needed;
}

}  // namespace

// The same code page that IsAnsi treats as the ANSI table.
UINT GetACP() { return 1252; }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    // A zero count is refused here, as is a destination that starts at the source's address.
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (lpWideCharStr == nullptr && cchWideChar != 0) ||
        static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminating zero is counted and converted, so the result ends in one too: "abc"
    // gives length 4.
    const size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::string_view text(lpMultiByteStr, length);
    std::u16string result;
    if (IsAnsi(CodePage)) {
        // One unit per byte, so the reserve is exact.
        result.reserve(length);
        for (char c : text) result += AnsiToUnit(static_cast<unsigned char>(c));
    } else if (CodePage == CP_UTF8) {
        // For UTF-8, MB_ERR_INVALID_CHARS is the only flag allowed; any other fails before any
        // conversion.
        if ((dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (!AppendUtf16(text, (dwFlags & MB_ERR_INVALID_CHARS) != 0, result)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Deliver(result, lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (lpMultiByteStr == nullptr && cbMultiByte != 0) ||
        static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The length runs to the first zero unit, and +1 keeps that terminator in the conversion.
    const size_t length =
        cchWideChar == -1 ? std::char_traits<WCHAR>::length(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    const std::u16string units = WideUnits(lpWideCharStr, length);
    std::string result;
    if (IsAnsi(CodePage)) {
        // Only the first byte of lpDefaultChar is used; '?' stands in when none is given.
        const char fallback = lpDefaultChar != nullptr ? lpDefaultChar[0] : '?';
        bool usedDefault = false;
        result.reserve(length);
        const bool exactOnly = (dwFlags & WC_NO_BEST_FIT_CHARS) != 0;
        for (char16_t u : units) {
            int b = UnitToAnsi(u);
            // With WC_NO_BEST_FIT_CHARS a substitute is refused, because its byte must map back to
            // the very unit. U+0101 becomes 'a', but 'a' maps back to U+0061, so the default is
            // used.
            if (exactOnly && b >= 0 && AnsiToUnit(static_cast<unsigned char>(b)) != u) b = -1;
            usedDefault |= b < 0;
            result += b < 0 ? fallback : static_cast<char>(b);
        }
        // TRUE when at least one unit took the fallback byte.
        if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    } else if (CodePage == CP_UTF8) {
        // UTF-8 has no default character, so both default arguments must be null.
        if (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if ((dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
            SetLastError(ERROR_INVALID_FLAGS);
            return 0;
        }
        if (!AppendUtf8(units, (dwFlags & WC_ERR_INVALID_CHARS) != 0, result)) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Deliver(result, lpMultiByteStr, cbMultiByte);
}

int CompareStringOrdinal(LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2, BOOL bIgnoreCase)
{
    // Unlike the conversions, a count of 0 is allowed and means an empty string.
    if (lpString1 == nullptr || lpString2 == nullptr || cchCount1 < -1 || cchCount2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the length runs to the zero unit, which is left out of the comparison.
    const size_t n1 = cchCount1 == -1 ? std::char_traits<WCHAR>::length(lpString1) : static_cast<size_t>(cchCount1);
    const size_t n2 = cchCount2 == -1 ? std::char_traits<WCHAR>::length(lpString2) : static_cast<size_t>(cchCount2);
    for (size_t i = 0; i < n1 && i < n2; ++i) {
        char16_t a = static_cast<char16_t>(lpString1[i]);
        char16_t b = static_cast<char16_t>(lpString2[i]);
        // Each unit is folded on its own and compared by value, so the order is ordinal, not
        // linguistic.
        if (bIgnoreCase) a = FoldCase(a), b = FoldCase(b);
        if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    // When one string is a prefix of the other, the shorter is less: "ab" against "abc" gives
    // CSTR_LESS_THAN.
    if (n1 == n2) return CSTR_EQUAL;
    return n1 < n2 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}
