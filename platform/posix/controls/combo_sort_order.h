// How the combo box orders and finds its texts. Finding ignores case.
// Sorting compares as Windows' word sort does, as far as Wine shows it:
// case is ignored, an accented letter sorts just after its plain letter,
// punctuation and spaces come before digits and digits before letters, and
// apostrophes and hyphens count only when the texts are otherwise equal.
#pragma once

#include <string>

namespace standin::controls {

// <0, 0 or >0 as a sorts before, with, or after b.
int CompareForSort(const std::wstring& a, const std::wstring& b);
bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b);
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix);

}  // namespace standin::controls
