// The folder to fill, from the command line: `Colmatron.exe [CARPETA]`, a
// shortcut's target or a folder dropped onto the program. Without one the
// program fills its own folder, as it always has.
#pragma once

#include <string>

// What is wrong with the folder an argument names, as the text the user is
// shown; empty when it is a folder the fill can use, and then folder holds
// its full path with a trailing backslash.
std::wstring FolderProblem(const std::wstring& argument, std::wstring& folder);

// Reads the command line into runState.folder. When it names no usable
// folder, or more than one, tells the user in a box and returns false: the
// process then ends with exit code 2 before any window opens.
bool TakeFolderArgument();
