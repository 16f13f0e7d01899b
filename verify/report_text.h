// The report of a checked file, for a person (Spanish, in the program's
// voice) and as one JSON object on one line.
#pragma once

#include <cstdint>
#include <string>

#include "verify/file_check.h"

// A time of day as HH:MM:SS.mmm.
std::string TimeOfDayText(std::uint32_t milliseconds);

// A text as a JSON string, quotes included: quote, backslash and control
// characters escaped, and each byte that is not part of valid UTF-8 (a
// POSIX file name may hold any bytes) written as \u00XX, XX the byte. The
// report then also gives the name's bytes in hex ("file_bytes_hex"): the
// escape alone would read back as a Latin-1 letter, which a UTF-8 name
// could also hold.
std::string JsonString(const std::string& text);

// The report as a person reads it, several lines, each ended by '\n'.
std::string ReportText(const FileReport& report);

// The report as one JSON object, without a line end.
std::string ReportJson(const FileReport& report);
