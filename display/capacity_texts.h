// The capacity list: its twelve fixed capacities, the size text of a byte
// count ("1.073.741.824'00": "." between groups of three digits, "'" before
// two decimals, whatever the system's regional settings), the list texts
// built from them, and the capacity read back from a list text.
#pragma once

#include <string>

#include "platform/win32.h"

constexpr int CAPACITY_ROWS = 12;

struct CapacityRow {
    SHORT capacityGiB;
    const char* prefix;  // the capacity as three digits, then " Gbyte ("
};

extern const CapacityRow CAPACITY_TABLE[CAPACITY_ROWS];

// The size text of a byte count (never negative), left-aligned in exactly 19
// characters: padded with spaces, or cut when longer.
std::string FormatByteCount(double byteCount);

// The list text of a table row (0..CAPACITY_ROWS-1), as in
// "001 Gbyte (1.073.741.824'00 bytes)".
std::string CapacityListText(int row);

// The capacity in GiB of a list text: the numeric value of its first three
// characters (of the whole text when shorter), that is the decimal digits
// they start with; 0 when they start with none.
SHORT CapacityOfListText(const std::string& text);
