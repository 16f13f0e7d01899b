// KERNEL32 text conversions (the ANSI code page as Windows-1252, and
// UTF-8), MulDiv, and the clocks.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/posix/kernel32/ansi_table.h"
#include "platform/win32.h"

namespace {

// Sizes first, then converts: the call with no buffer returns the number of UTF-16 units needed,
// and the second call fills exactly that many. The length is passed explicitly rather than as -1,
// so no NUL is counted or stored. If the sizing call fails or the input is empty, n is 0 and an
// empty string comes back.
std::wstring ToWide(UINT codePage, const std::string& text)
{
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Uses the same two calls as ToWide, but passes usedDefault only to the filling call. When n is 0
// the caller's flag keeps whatever value it was given.
std::string ToAnsi(const std::wstring& text, BOOL* usedDefault)
{
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                            usedDefault);
    return out;
}

TEST(Kernel32Text, AnsiCodePageIsWindows1252)
{
    if (GetACP() != 1252) GTEST_SKIP() << "this system's ANSI code page is " << GetACP() << ", not 1252";
    struct Case {
        std::string ansi;
        std::wstring wide;
    } cases[] = {
        {"relleno.bin", L"relleno.bin"},
        {"\xE9\xF1\xFC", L"\u00E9\u00F1\u00FC"},
        {"\x80\x9F\x8A", L"\u20AC\u0178\u0160"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToWide(CP_ACP, c.ansi), c.wide);
        BOOL usedDefault = TRUE;
        EXPECT_EQ(ToAnsi(c.wide, &usedDefault), c.ansi);
        EXPECT_FALSE(usedDefault);
    }
    BOOL usedDefault = FALSE;
    EXPECT_EQ(ToAnsi(L"a\u4E2Db", &usedDefault), "a?b") << "no ANSI form: the default character";
    EXPECT_TRUE(usedDefault);
    usedDefault = TRUE;
    EXPECT_EQ(ToAnsi(L"\u0101\uFF21\u3000", &usedDefault), "aA ") << "close substitutes come before the default";
    EXPECT_FALSE(usedDefault);
    // Passing nullptr for the used-default flag is allowed. The two surrogate halves are converted
    // one by one, so "x" plus a pair gives 3 bytes.
    EXPECT_EQ(ToAnsi(std::wstring(L"x") + static_cast<wchar_t>(0xD83D) + static_cast<wchar_t>(0xDE00), nullptr),
              "x??")
        << "a surrogate pair: one default character for each unit";
    char exact[4] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, L"\u0101\u00E9", 2, exact, 4, nullptr, &usedDefault), 2);
    EXPECT_EQ(std::string(exact), "?\xE9") << "without close substitutes";
    EXPECT_TRUE(usedDefault);
}

// Every UTF-16 unit on its way to ANSI text, and every byte back, as the
// table measured under Wine says (platform/posix/kernel32/ansi_table.cpp,
// written by scripts/make-ansi-table): the code page's own characters, the
// close substitutes, and the default character for all the rest.
TEST(Kernel32Text, EveryUnitAndByteAsMeasured)
{
    if (GetACP() != 1252) GTEST_SKIP() << "this system's ANSI code page is " << GetACP() << ", not 1252";
    // -1 marks a unit that has no form in the table, which means the default character is
    // expected.
    std::vector<int> expected(0x10000, -1);
    for (int i = 0; i < ANSI_FORM_COUNT; ++i) expected[ANSI_FORMS[i].unit] = ANSI_FORMS[i].byte;
    int wrong = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        const wchar_t unit = static_cast<wchar_t>(u);
        char out[2] = {};
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, 0, &unit, 1, out, 2, nullptr, &usedDefault);
        // A unit counts as converted only when it gave exactly one byte and the default was not
        // used; otherwise got is -1.
        const int got = n == 1 && !usedDefault ? static_cast<unsigned char>(out[0]) : -1;
        const bool defaulted = n == 1 && usedDefault && out[0] == '?';
        // A unit passes if it matches its table byte, or if it is expected to have no form and
        // really came out as a single '?' with usedDefault set. For example, U+4E2D gives n=1,
        // '?', usedDefault TRUE, so got=-1 and defaulted is true. A unit that produced no bytes
        // fails.
        if (got == expected[u] && (got >= 0 || defaulted)) continue;
        // Every mismatch is counted, but only the first ten are printed, so a wholesale error
        // cannot flood the log.
        if (++wrong <= 10)
            ADD_FAILURE() << std::hex << "U+" << u << ": expected " << expected[u] << ", got " << n << " byte(s) 0x"
                          << static_cast<unsigned>(static_cast<unsigned char>(out[0])) << " usedDefault "
                          << usedDefault;
    }
    EXPECT_EQ(wrong, 0) << "units converted otherwise than measured";
    // Each of the 256 bytes must decode to exactly one unit, and that unit must equal
    // ANSI_TO_UNIT.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t unit = 0;
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, &byte, 1, &unit, 1), 1);
        EXPECT_EQ(static_cast<unsigned>(unit), static_cast<unsigned>(ANSI_TO_UNIT[b])) << "byte " << b;
    }
}

TEST(Kernel32Text, SizesNulAndShortBuffers)
{
    // With -1 the source is read up to its NUL, and the NUL is counted: 3 letters plus 1 gives 4.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, nullptr, 0), 4) << "-1 counts the NUL";
    WCHAR small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char narrow[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A null source with a nonzero length is rejected, even when the call only asks for the size.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Kernel32Text, Utf8RoundTripsSurrogatePairs)
{
    // 10 bytes become 5 units, because the last character needs a surrogate pair.
    const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € U+1F600
    const std::wstring wide = ToWide(CP_UTF8, utf8);
    EXPECT_EQ(wide, std::wstring(L"a\u00E9\u20AC") + static_cast<wchar_t>(0xD83D) + static_cast<wchar_t>(0xDE00));
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                      nullptr);
    std::string back(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), back.data(), n, nullptr, nullptr);
    EXPECT_EQ(back, utf8);
}

TEST(Kernel32Text, CompareOrdinalIgnoringCase)
{
    EXPECT_EQ(CompareStringOrdinal(L"Relleno.BIN", -1, L"relleno.bin", -1, TRUE), CSTR_EQUAL);
    EXPECT_EQ(CompareStringOrdinal(L"\u00C9T\u00C9", -1, L"\u00E9t\u00E9", -1, TRUE), CSTR_EQUAL);
    // Case-sensitive comparison looks at code values, and 'R' (0x52) is below 'r' (0x72).
    EXPECT_EQ(CompareStringOrdinal(L"Relleno.BIN", -1, L"relleno.bin", -1, FALSE), CSTR_LESS_THAN);
    // Ignoring case, the strings agree up to "rellen". After that, '~' (0x7E) is above both 'o'
    // (0x6F) and 'O' (0x4F).
    EXPECT_EQ(CompareStringOrdinal(L"RELLEN~1.BIN", -1, L"relleno-largo.bin", -1, TRUE), CSTR_GREATER_THAN);
}

TEST(Kernel32Misc, MulDivRoundsHalfAwayFromZero)
{
    struct Case {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 3, 4, 8}, {10, 1, 4, 3}, {-10, 3, 4, -8}, {10, -3, 4, -8}, {7, 1, 2, 4},
        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF}, {0x7FFFFFFF, 2, 1, -1}, {5, 5, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(Kernel32Time, LocalTimeAndTicksMove)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::time_t t = std::time(nullptr);
    const std::tm* local = std::localtime(&t);
    EXPECT_EQ(now.wYear, local->tm_year + 1900);
    EXPECT_LE(now.wMilliseconds, 999);
    const int secondsOfDay = now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
    const int expected = local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
    // The modulo lets a pair of readings taken across midnight pass. For example, 86399 and 0
    // differ by 86399, and 86399 % 86398 is 1. Differences from 86398 to 86400 wrap to 0 through
    // 2.
    EXPECT_LE(std::abs(secondsOfDay - expected) % 86398, 2);

    // Wine's tick count moves in steps of about 16 ms, so a 30 ms sleep can
    // show as 16: sleep long enough that a step either side still shows it.
    const DWORD before = GetTickCount();
    Sleep(50);
    // The subtraction is unsigned DWORD arithmetic, so it still gives the elapsed time if the tick
    // count wraps between the two reads.
    EXPECT_GE(GetTickCount() - before, 30u);
    LARGE_INTEGER frequency, a, b;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&a));
    Sleep(5);
    ASSERT_TRUE(QueryPerformanceCounter(&b));
    EXPECT_GT(b.QuadPart, a.QuadPart);
    // A frequency above 1000 means the counter resolves finer than a millisecond.
    EXPECT_GT(frequency.QuadPart, 1000);
}

// The run's clock reads GetTickCount64: milliseconds on the same count as
// GetTickCount (its low 32 bits), moving with real time whatever the
// thread does meanwhile (a blocking call included), never backwards.
TEST(Kernel32Time, TickCount64KeepsRealTimeAcrossABlockingWait)
{
    const ULONGLONG before = GetTickCount64();
    const DWORD before32 = GetTickCount();
    // before32 is read second, so it may be ahead of before but never behind. A negative
    // difference would wrap to a huge unsigned value and fail the check.
    EXPECT_LE(static_cast<DWORD>(before32 - static_cast<DWORD>(before)), 32u) << "the same count as GetTickCount";
    ULONGLONG last = before;
    for (int i = 0; i < 20; ++i) {
        Sleep(1);
        const ULONGLONG now = GetTickCount64();
        // The check is GE and not GT because 1 ms sleeps often fall within one coarse tick step
        // and read the same value.
        EXPECT_GE(now, last);
        last = now;
    }
    Sleep(1200);  // blocking: no message is pumped
    const ULONGLONG waited = GetTickCount64() - before;
    // The 32 ms slack allows for coarse steps at both readings. The upper bound of 3000 shows that
    // the blocking wait did not stretch the count.
    EXPECT_GE(waited, 1200u - 32u);
    EXPECT_LT(waited, 3000u);
}

}  // namespace
