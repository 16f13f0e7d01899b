// Checking one filler file: every chunk is read from the disk, the run that
// wrote the file is found and each chunk put in its class (chunk_check.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FileReport {
    std::string file;           // as given on the command line
    std::string error;          // why it could not be read; empty when it was
    long long bytes = 0;
    long long chunks = 0;       // whole chunks
    bool seedFound = false;
    std::uint32_t seed = 0;
    long long intact = 0;
    long long missing = 0;
    long long damaged = 0;      // repeats included
    long long repeats = 0;      // of the damaged, those that repeat another chunk
    long long shortTailBytes = 0;
    std::vector<std::pair<long long, long long>> badRanges;  // first and last chunk, inclusive
};

// Whether the file holds what its run wrote: a run explains it, every
// whole chunk is intact and nothing follows the last one. A file that could
// not be read, or that no run explains (an empty file among them), is not.
bool FileIsIntact(const FileReport& report);

// Called after every block read, with the bytes read so far.
using ProgressFunction = void (*)(long long bytesRead, long long bytes);

FileReport CheckFile(const std::string& path, ProgressFunction progress);
