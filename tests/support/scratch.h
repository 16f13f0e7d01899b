// Scratch files for tests. The program writes next to its executable, so
// tests that write files put them in the test executable's own folder, under
// names no one else uses, and remove them afterwards.
#pragma once

#include <filesystem>
#include <string>

// The folder of the running test executable.
std::filesystem::path ExecutableDirectory();

// A file name, unique to this process and call, that starts with prefix.
std::string UniqueName(const std::string& prefix);

// Removes a path (file or folder tree) when it goes out of scope, first
// making it writable, so a failed test leaves nothing behind.
struct ScratchPath {
    std::filesystem::path path;
    explicit ScratchPath(std::filesystem::path p) : path(std::move(p)) {}
    ~ScratchPath();
    ScratchPath(const ScratchPath&) = delete;
    ScratchPath& operator=(const ScratchPath&) = delete;
};

// Free bytes on the filesystem that holds path (0 when unknown).
unsigned long long FreeBytes(const std::filesystem::path& path);
