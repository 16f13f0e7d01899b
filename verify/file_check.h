// Checking one filler file: every chunk is read from the disk, the run that
// wrote the file is found and each chunk put in its class (chunk_check.h).
//
// A read error is a finding, not the end: the stretch that failed is read
// again chunk by chunk, a chunk that still fails is unreadable, and the rest
// of the file is read and judged as usual. A short read is never taken for
// a whole one: whatever was not handed back is read again.
//
// A disk that fails slowly (seconds per failing read) must not make a check
// take hours, so the re-reading has a budget: a failing region (the chunks
// from a failed read to the next read that succeeds) gets
// REGION_PATIENCE_SECONDS, and all regions together FILE_PATIENCE_SECONDS.
// Past that, a block read that fails is not read again chunk by chunk: its
// chunks from the failure on count as unreadable, and while reads keep
// failing the next block tried is 1, 2, 4, 8... blocks further on, the
// blocks stepped over counted as unreadable without being tried. When a
// read succeeds again, the blocks stepped over are read back from there,
// block by block, until one fails, and that block's chunks from its end
// until one fails: the good chunks after a region are all read. So a
// region costs the budget plus about two failing reads per doubling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

constexpr double REGION_PATIENCE_SECONDS = 10;
constexpr double FILE_PATIENCE_SECONDS = 60;

using ChunkRanges = std::vector<std::pair<long long, long long>>;  // first and last chunk, inclusive

struct FileReport {
    std::string file;            // as given on the command line
    std::string error;           // why it could not be opened; empty when it was
    long long bytes = 0;         // read: the length when opened, or less when the file ended sooner
    long long allocatedBytes = -1;  // what the file system keeps for it; -1 when it does not say
    long long compressedBytes = -1; // of the length, what it keeps compressed; -1 when it does not say
    long long chunks = 0;        // whole chunks
    bool seedFound = false;
    std::uint32_t seed = 0;
    long long intact = 0;
    long long missing = 0;
    long long damaged = 0;       // repeats included
    long long repeats = 0;       // of the damaged, those that repeat another chunk
    long long unreadable = 0;
    long long untried = 0;       // of the unreadable, those counted without a read of their own (time bound)
    long long shortTailBytes = 0;
    ChunkRanges badRanges;       // every chunk that is not intact
    ChunkRanges unreadableRanges;
};

// Whether the file holds what its run wrote: a run explains it, every
// whole chunk is intact and nothing follows the last one. A file that could
// not be opened, or that no run explains (an empty file among them), is not.
bool FileIsIntact(const FileReport& report);

// Whether the file system keeps much less than the file's length (holes,
// or compression where it says how much it keeps) or keeps much of it
// compressed (where it says only that: btrfs counts a compressed extent
// at its whole length): the data may read back, but the disk is not full
// of it.
bool DiskKeepsLess(const FileReport& report);

// The size of a block read at once: eight chunks.
constexpr std::size_t READ_BLOCK = 8 * 1024 * 1024;

// Where the checker reads from: the disk, or in tests anything that
// behaves like it.
struct FileReader {
    void* file;
    long long size;            // bytes, as when opened
    long long allocatedBytes;  // -1 when unknown
    long long compressedBytes; // -1 when unknown
    // Reads up to `bytes` (at most READ_BLOCK) from offset into a buffer of
    // the reader's own, valid until the next call; returns how many bytes,
    // from offset on, it holds. Fewer than asked at the end of the file,
    // when a read failed (then *failed is set) or for no reason at all. ahead:
    // the next call will be for the block that follows, which may be
    // started now.
    std::size_t (*readAt)(void* file, long long offset, std::size_t bytes, bool ahead, const unsigned char** data,
                          bool* failed);
    // Seconds on a clock that only goes forward: what a failing region has cost.
    double (*seconds)(void* file);
};

// Called after every block read, with the bytes gone through so far.
using ProgressFunction = std::function<void(long long bytesDone, long long bytes)>;

// Checks the file at path (UTF-8); opening it is the only thing that can
// fail (report.error), anything the disk does while it is read is in the
// report.
FileReport CheckFile(const std::string& path, const ProgressFunction& progress);

// The same from a reader; name goes into the report.
FileReport CheckReader(const std::string& name, const FileReader& reader, const ProgressFunction& progress);
