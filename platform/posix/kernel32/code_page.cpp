// The ANSI code page of the stand-in (Windows-1252) and UTF-8, converted to
// and from UTF-16 with the argument and buffer rules of the Win32 calls.
#include <cstring>
#include <string>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/utf16_text.h"

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to the C1
// control of the same value, as Windows does.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsAnsi(UINT codePage) { return codePage == CP_ACP || codePage == 1252; }

char16_t AnsiToUnit(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : static_cast<char16_t>(b);
}

// The 1252 byte of a unit, or -1 when the code page has none.
int UnitToAnsi(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == u) return 0x80 + i;
    return -1;
}

// Copies a result into the caller's buffer: 0 with the size asked, the
// count when it fits, otherwise ERROR_INSUFFICIENT_BUFFER.
template <typename Out, typename Text>
int Deliver(const Text& result, Out* buffer, int capacity)
{
    const int needed = static_cast<int>(result.size());
    if (capacity == 0) return needed;
    const int n = needed < capacity ? needed : capacity;
    for (int i = 0; i < n; ++i) buffer[i] = static_cast<Out>(result[i]);
    if (needed > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return needed;
}

}  // namespace

UINT GetACP() { return 1252; }

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (lpWideCharStr == nullptr && cchWideChar != 0) ||
        static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::string_view text(lpMultiByteStr, length);
    std::u16string result;
    if (IsAnsi(CodePage)) {
        result.reserve(length);
        for (char c : text) result += AnsiToUnit(static_cast<unsigned char>(c));
    } else if (CodePage == CP_UTF8) {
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
    const size_t length =
        cchWideChar == -1 ? std::char_traits<WCHAR>::length(lpWideCharStr) + 1 : static_cast<size_t>(cchWideChar);
    const std::u16string units = WideUnits(lpWideCharStr, length);
    std::string result;
    if (IsAnsi(CodePage)) {
        const char fallback = lpDefaultChar != nullptr ? lpDefaultChar[0] : '?';
        bool usedDefault = false;
        result.reserve(length);
        for (char16_t u : units) {
            const int b = UnitToAnsi(u);
            usedDefault |= b < 0;
            result += b < 0 ? fallback : static_cast<char>(b);
        }
        if (lpUsedDefaultChar != nullptr) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    } else if (CodePage == CP_UTF8) {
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
    if (lpString1 == nullptr || lpString2 == nullptr || cchCount1 < -1 || cchCount2 < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t n1 = cchCount1 == -1 ? std::char_traits<WCHAR>::length(lpString1) : static_cast<size_t>(cchCount1);
    const size_t n2 = cchCount2 == -1 ? std::char_traits<WCHAR>::length(lpString2) : static_cast<size_t>(cchCount2);
    for (size_t i = 0; i < n1 && i < n2; ++i) {
        char16_t a = static_cast<char16_t>(lpString1[i]);
        char16_t b = static_cast<char16_t>(lpString2[i]);
        if (bIgnoreCase) a = FoldCase(a), b = FoldCase(b);
        if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    }
    if (n1 == n2) return CSTR_EQUAL;
    return n1 < n2 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}
