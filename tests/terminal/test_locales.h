// Locales for the terminal tests: the character set a terminal works in
// (LC_CTYPE) is what decides how typed bytes are read and what can be shown.
#pragma once

#include <string>

// Sets LC_CTYPE to one of "C", "C.UTF-8" or "Latin-1" (Spanish in
// ISO-8859-1, made with localedef into the test's build folder on first use,
// since few systems carry one). False when it cannot be had here.
bool UseLocale(const std::string& which);
