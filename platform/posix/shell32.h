// SHELL32 of the stand-in: the command line split into arguments.
#pragma once

#include "platform/posix/win32_types.h"

// Splits a command line as Windows does. The first argument is the
// program's name: up to the next blank, or between quotes, with no escapes;
// a line that begins with a blank has an empty first argument, and an empty
// line gives the executable's path alone. Every later argument ends at a
// blank outside quotes; 2n backslashes before a quote give n backslashes
// and the quote opens or closes a quoted part, 2n+1 give n backslashes and
// a literal quote, backslashes before anything else are kept as they are,
// and a quote doubled inside a quoted part is a literal quote that ends
// the quoted part. The array
// and its texts are one block, freed by one LocalFree.
LPWSTR* CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);
