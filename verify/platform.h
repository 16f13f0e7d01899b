// What differs between the homes for colmatron-verify, one file each
// (platform_posix.cpp, platform_windows.cpp): reading a file from the disk
// itself rather than from memory, the command line and the console.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The size of a block read at once: eight chunks.
constexpr std::size_t READ_BLOCK = 8 * 1024 * 1024;

// An open file, read from the start block after block.
struct DiskRead;

// Opens a regular file (path in UTF-8) to be read from the disk: what the
// system still holds for it in memory is written out and dropped first, so
// that a disk that does not keep what it was given is caught even right
// after the fill. Null on failure, with the reason, in Spanish, in error.
DiskRead* OpenDiskRead(const std::string& path, std::string& error);

// The file's size in bytes, as it was when opened.
long long DiskReadSize(const DiskRead* file);

// The next block, up to READ_BLOCK bytes: always whole chunks but for the
// file's last block; size 0 at the end. False on a read error, with the
// reason in error.
bool ReadNextBlock(DiskRead* file, const unsigned char** data, std::size_t* size, std::string& error);

void CloseDiskRead(DiskRead* file);

// The program's name as the user starts it.
const char* ProgramName();

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Sets the console up for UTF-8 text; says whether standard error is a
// terminal (then a progress line is drawn there).
bool SetUpConsole();
