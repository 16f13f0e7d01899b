// What a filler file looks like from outside, so that an earlier one may be
// replaced without asking: empty, or a length of whole chunks whose first
// and last chunk are zero but for their last byte. Only those two chunks are
// read, so a file of any size is judged at once; a file that merely starts
// and ends the same way is taken for one (it would hold nothing but zeros
// there and a byte at two chunk ends).
#pragma once

#include "platform/win32.h"

// Reads the file through a handle with read access, from any position;
// false when it cannot be read.
bool LooksLikeFillerFile(HANDLE file);
