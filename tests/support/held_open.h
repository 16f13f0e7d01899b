// A file held open by someone else while this object lives, for tests of
// opens without sharing. On POSIX the holder is a child process: that is
// what the stand-in has to find out for itself. On Windows, where the
// system refuses an unshared open next to any other handle, a second handle
// of this process stands in for it.
#pragma once

#include <cstdint>
#include <filesystem>

struct HeldOpenElsewhere {
    enum Access { Reading, Writing };
    HeldOpenElsewhere(const std::filesystem::path& file, Access access);
    ~HeldOpenElsewhere();
    HeldOpenElsewhere(const HeldOpenElsewhere&) = delete;
    HeldOpenElsewhere& operator=(const HeldOpenElsewhere&) = delete;

private:
    intptr_t holder = -1;   // the child's process id, or the handle
    int release = -1;       // POSIX: closing it lets the child go
};
