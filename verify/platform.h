// What differs between the homes for colmatron-verify, one file each
// (platform_posix.cpp, platform_windows.cpp): reading a file from the disk
// itself rather than from memory, the command line and the console.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// An open file, read from the disk.
struct DiskRead;

// Opens a regular file (path in UTF-8) to be read from the disk: what the
// system still holds for it in memory is written out and dropped first, so
// that a disk that does not keep what it was given is caught even right
// after the fill. Anything but a regular file (a pipe, a device, a socket, a
// folder) is refused before a byte of it is read, and nothing here waits on
// it. Null on failure, with the reason, in Spanish, in error.
DiskRead* OpenDiskRead(const std::string& path, std::string& error);

// The file's size in bytes, as it was when opened.
long long DiskReadSize(const DiskRead* file);

// The bytes the file system keeps for the file (holes and compression keep
// fewer than its size); -1 when it does not say.
long long DiskReadAllocated(const DiskRead* file);

// Of the file's length, the bytes the file system keeps compressed, where
// it says so without saying how small (btrfs); -1 when it does not say.
long long DiskReadCompressed(const DiskRead* file);

// FileReader::readAt for the disk: short reads are continued until the end
// of the file or an error.
std::size_t ReadDiskAt(DiskRead* file, long long offset, std::size_t bytes, bool ahead, const unsigned char** data,
                       bool* failed);

void CloseDiskRead(DiskRead* file);

// The program's name as the user starts it.
const char* ProgramName();

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Writes UTF-8 text to stdout or stderr, flushed: on a Windows console as
// UTF-16 (WriteConsoleW), so that every letter shows whatever the console's
// code page; elsewhere the bytes as they are.
void WriteText(std::FILE* stream, const std::string& text);

// Sets the console up for UTF-8 text; says whether standard error is a
// terminal (then a progress line is drawn there).
bool SetUpConsole();

// Whether the program has its console to itself: on Windows, started from
// the desktop (a double click, or files dropped on it) rather than from a
// prompt, whose console closes as soon as the program ends. Never on POSIX.
bool StartedOnItsOwn();

// Asks for the file to check with the system's open-file dialog, in the
// program's own folder, showing *.bin files first; false when none was
// chosen. Only asked when StartedOnItsOwn().
bool AskForFile(std::string& path);

// Says "Pulse una tecla para cerrar." and waits for a key, so that what the
// console shows can be read before it closes.
void WaitForKeyToClose();
