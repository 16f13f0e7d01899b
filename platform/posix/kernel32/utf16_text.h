// Inside the stand-in's KERNEL32: UTF-16 <-> UTF-8 for host names and for
// CP_UTF8, and the case folding that Windows applies to file names.
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/win32_types.h"

// Appends the UTF-8 form of UTF-16 text to out. With strict set, a lone
// surrogate makes it return false; otherwise it becomes U+FFFD.
bool AppendUtf8(std::u16string_view text, bool strict, std::string& out);

// Appends the UTF-16 form of UTF-8 text to out. With strict set, a malformed
// sequence makes it return false; otherwise each bad byte becomes U+FFFD.
bool AppendUtf16(std::string_view text, bool strict, std::u16string& out);

// The upper-case form of one code unit, as file name comparison sees it
// (ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic).
char16_t FoldCase(char16_t unit);

// A WCHAR text as a view of UTF-16 units (WCHAR is wider than a unit here).
std::u16string WideUnits(const WCHAR* text, size_t length);
inline std::u16string WideUnits(const WCHAR* text) { return WideUnits(text, std::char_traits<WCHAR>::length(text)); }
