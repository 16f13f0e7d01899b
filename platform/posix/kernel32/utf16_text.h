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

// Host names in UTF-16 and back. A host name is any string of bytes: where
// it is not UTF-8 (an old disk's Latin-1 names), each byte that is not part
// of a well-formed sequence becomes the lone surrogate U+DC80..U+DCFF and
// comes back as the same byte, so every name the host can hold survives the
// trip. HostNameToUtf8 fails only on a lone surrogate outside that range,
// which no host name gives.
void AppendHostName(std::string_view name, std::u16string& out);
bool HostNameToUtf8(std::u16string_view name, std::string& out);

// The upper-case form of one code unit, as file name comparison sees it
// (ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic).
char16_t FoldCase(char16_t unit);

// A WCHAR text as a view of UTF-16 units (WCHAR is wider than a unit here).
std::u16string WideUnits(const WCHAR* text, size_t length);
inline std::u16string WideUnits(const WCHAR* text) { return WideUnits(text, std::char_traits<WCHAR>::length(text)); }
