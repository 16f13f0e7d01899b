#include "verify/file_check.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "verify/chunk_check.h"
#include "verify/platform.h"

bool FileIsIntact(const FileReport& report)
{
    return report.error.empty() && report.seedFound && report.intact == report.chunks && report.shortTailBytes == 0;
}

bool DiskKeepsLess(const FileReport& report)
{
    // A tenth less than the length: far beyond what rounding to blocks, or
    // the tail of a file, ever takes away.
    const long long tenth = report.bytes / 10;
    return report.error.empty() && report.bytes > 0 &&
           ((report.allocatedBytes >= 0 && report.allocatedBytes < report.bytes - tenth) ||
            report.compressedBytes > tenth);
}

namespace {

constexpr long long kChunksPerBlock = static_cast<long long>(READ_BLOCK) / CHUNK_SIZE;

// What is known of each chunk while the file is read.
enum class Seen : std::uint8_t { NotYet, Looked, Failed, Untried };

enum class ChunkRead { Looked, Failed, End };

struct Scan {
    const FileReader& reader;
    long long size;        // bytes; less when the file turns out to end sooner
    std::vector<ChunkLook> looks;
    std::vector<Seen> seen;
    std::vector<unsigned char> piece;  // a chunk put together from short reads
    bool inRegion = false;             // the last read failed, and none has succeeded since
    double regionStart = 0;
    double closedRegionsSeconds = 0;   // what the regions passed cost
    bool ended = false;                // the file ended before its size

    long long Chunks() const { return static_cast<long long>(looks.size()); }
    double Now() const { return reader.seconds(reader.file); }

    void Failed(double startedAt)
    {
        if (!inRegion) inRegion = true, regionStart = startedAt;
    }
    void Succeeded()
    {
        if (inRegion) closedRegionsSeconds += Now() - regionStart, inRegion = false;
    }
    // Whether a failing stretch may still be read again chunk by chunk.
    bool Patient() const
    {
        const double region = inRegion ? Now() - regionStart : 0;
        return region <= REGION_PATIENCE_SECONDS && closedRegionsSeconds + region <= FILE_PATIENCE_SECONDS;
    }
    void Mark(long long first, long long end, Seen how)
    {
        for (long long k = first; k < end && k < Chunks(); ++k)
            if (seen[k] != Seen::Looked) seen[k] = how;
    }
    // The file ends at byte `at`: the chunks from there on are not part of it.
    void EndAt(long long at)
    {
        size = at;
        looks.resize(static_cast<std::size_t>(at / CHUNK_SIZE));
        seen.resize(looks.size());
        ended = true;
    }
};

// Reads chunk k on its own, going on after short reads.
ChunkRead ReadChunk(Scan& scan, long long k)
{
    const long long offset = k * CHUNK_SIZE;
    constexpr std::size_t kChunk = CHUNK_SIZE;
    std::size_t got = 0;
    const unsigned char* whole = nullptr;
    while (got < kChunk) {
        const double startedAt = scan.Now();
        const unsigned char* data = nullptr;
        bool failed = false;
        const std::size_t n = std::min(scan.reader.readAt(scan.reader.file, offset + static_cast<long long>(got),
                                                           kChunk - got, false, &data, &failed),
                                       kChunk - got);
        if (got == 0 && n == kChunk) whole = data;  // the usual case: no copy
        else if (n > 0) std::memcpy(scan.piece.data() + got, data, n);
        got += n;
        if (failed) {
            scan.Failed(startedAt);
            scan.seen[k] = Seen::Failed;
            return ChunkRead::Failed;
        }
        if (n == 0) {
            scan.EndAt(offset + static_cast<long long>(got));
            return ChunkRead::End;
        }
    }
    scan.looks[k] = LookAtChunk(whole != nullptr ? whole : scan.piece.data());
    scan.seen[k] = Seen::Looked;
    scan.Succeeded();
    return ChunkRead::Looked;
}

struct BlockRead {
    long long first;     // its first chunk
    long long end;       // one past its last whole chunk
    long long gotUntil;  // one past the last chunk it gave whole
    bool failed;
};

// Reads block b at once and looks at the whole chunks it gave.
BlockRead ReadBlock(Scan& scan, long long b, bool ahead)
{
    const long long offset = b * static_cast<long long>(READ_BLOCK);
    const auto want = static_cast<std::size_t>(std::min<long long>(READ_BLOCK, scan.size - offset));
    BlockRead block{b * kChunksPerBlock, std::min(scan.Chunks(), (b + 1) * kChunksPerBlock), 0, false};
    const double startedAt = scan.Now();
    const unsigned char* data = nullptr;
    const std::size_t n = std::min(scan.reader.readAt(scan.reader.file, offset, want, ahead, &data, &block.failed), want);
    block.gotUntil = std::min(block.end, block.first + static_cast<long long>(n) / CHUNK_SIZE);
    for (long long k = block.first; k < block.gotUntil; ++k) {
        scan.looks[k] = LookAtChunk(data + (k - block.first) * CHUNK_SIZE);
        scan.seen[k] = Seen::Looked;
    }
    if (block.gotUntil > block.first) scan.Succeeded();
    if (block.failed) scan.Failed(startedAt);
    return block;
}

// Chunks first .. end - 1 one by one, while there is patience for it;
// false when it ran out first.
bool ReadChunks(Scan& scan, long long first, long long end)
{
    for (long long k = first; k < end && !scan.ended; ++k) {
        if (!scan.Patient()) {
            scan.Mark(k, end, Seen::Untried);
            return false;
        }
        ReadChunk(scan, k);
    }
    return true;
}

// The chunks first .. end - 1 of a block whose read failed, from its end
// back until one fails or one that failed is reached.
void ReadBackChunks(Scan& scan, long long first, long long end)
{
    for (long long k = end - 1; k >= first && !scan.ended; --k) {
        if (scan.seen[k] == Seen::Looked) continue;
        if (scan.seen[k] == Seen::Failed || ReadChunk(scan, k) != ChunkRead::Looked) return;
    }
}

// After block `from` failed with no patience left and the blocks after it
// up to `to` were stepped over, block `to` read well: the stepped-over
// blocks are read back from there until one fails, and that one chunk by
// chunk from its end.
void ReadBack(Scan& scan, long long from, long long to)
{
    for (long long b = to - 1; b > from && !scan.ended; --b) {
        const BlockRead block = ReadBlock(scan, b, false);
        if (block.gotUntil == block.end) continue;
        ReadBackChunks(scan, block.gotUntil, block.end);
        return;
    }
    if (!scan.ended) ReadBackChunks(scan, from * kChunksPerBlock, std::min(scan.Chunks(), (from + 1) * kChunksPerBlock));
}

FileReport Judge(const std::string& name, const Scan& scan)
{
    FileReport report;
    report.file = name;
    report.bytes = scan.size;
    report.allocatedBytes = scan.reader.allocatedBytes;
    report.compressedBytes = scan.reader.compressedBytes;
    report.chunks = scan.Chunks();
    report.shortTailBytes = report.bytes - report.chunks * CHUNK_SIZE;
    report.seedFound = FindRunSeed(scan.looks, report.seed);
    const std::vector<ChunkClass> classes = ClassifyChunks(scan.looks, report.seedFound, report.seed);
    auto extend = [](ChunkRanges& ranges, long long k) {
        if (!ranges.empty() && ranges.back().second == k - 1) ranges.back().second = k;
        else ranges.emplace_back(k, k);
    };
    for (long long k = 0; k < report.chunks; ++k) {
        switch (classes[k]) {
        case ChunkClass::Intact: ++report.intact; continue;
        case ChunkClass::Missing: ++report.missing; break;
        case ChunkClass::Repeat: ++report.repeats; [[fallthrough]];
        case ChunkClass::Damaged: ++report.damaged; break;
        case ChunkClass::Unreadable:
            ++report.unreadable;
            report.untried += scan.seen[k] == Seen::Untried;
            extend(report.unreadableRanges, k);
            break;
        }
        extend(report.badRanges, k);
    }
    return report;
}

}  // namespace

FileReport CheckReader(const std::string& name, const FileReader& reader, const ProgressFunction& progress)
{
    Scan scan{reader, reader.size, {}, {}, {}};
    scan.looks.resize(static_cast<std::size_t>(reader.size / CHUNK_SIZE));
    scan.seen.resize(scan.looks.size(), Seen::NotYet);
    scan.piece.resize(CHUNK_SIZE);
    const long long blocks = (reader.size + static_cast<long long>(READ_BLOCK) - 1) / static_cast<long long>(READ_BLOCK);
    long long steppedFrom = -1;  // the block that failed without patience, while reads keep failing
    long long step = 1;
    for (long long b = 0; b < blocks && !scan.ended;) {
        const bool ahead = b + 1 < blocks && steppedFrom < 0 && scan.Patient();
        const BlockRead block = ReadBlock(scan, b, ahead);
        if (block.gotUntil > block.first && steppedFrom >= 0) {
            ReadBack(scan, steppedFrom, b);
            steppedFrom = -1, step = 1;
        }
        long long next = b + 1;
        bool gaveUp = false;
        if (block.gotUntil < block.end) {
            if (!block.failed || scan.Patient()) {
                gaveUp = !ReadChunks(scan, block.gotUntil, block.end);  // short, or failed while there is patience
            } else {
                scan.seen[block.gotUntil] = Seen::Failed;
                scan.Mark(block.gotUntil + 1, block.end, Seen::Untried);
                gaveUp = true;
            }
        }
        if (gaveUp) {
            if (steppedFrom < 0) steppedFrom = b;
            next = std::min(b + step, std::max(b + 1, blocks - 1));
            scan.Mark((b + 1) * kChunksPerBlock, next * kChunksPerBlock, Seen::Untried);
            step *= 2;
        }
        if (progress) progress(std::min(next * static_cast<long long>(READ_BLOCK), scan.size), scan.size);
        b = next;
    }
    // Reads that failed up to the last block: the end of the file read back
    // as after a block read well, so that good chunks after the last
    // failure there are still found (one more failing read).
    if (steppedFrom >= 0 && !scan.ended) ReadBack(scan, steppedFrom, blocks);
    return Judge(name, scan);
}

namespace {

using Clock = std::chrono::steady_clock;

struct Disk {
    DiskRead* read;
    Clock::time_point start;
};

std::size_t ReadFromDisk(void* file, long long offset, std::size_t bytes, bool ahead, const unsigned char** data,
                         bool* failed)
{
    return ReadDiskAt(static_cast<Disk*>(file)->read, offset, bytes, ahead, data, failed);
}

double DiskSeconds(void* file)
{
    return std::chrono::duration<double>(Clock::now() - static_cast<Disk*>(file)->start).count();
}

}  // namespace

FileReport CheckFile(const std::string& path, const ProgressFunction& progress)
{
    FileReport report;
    Disk disk{OpenDiskRead(path, report.error), Clock::now()};
    if (disk.read == nullptr) {
        report.file = path;
        return report;
    }
    const FileReader reader{&disk,        DiskReadSize(disk.read), DiskReadAllocated(disk.read),
                            DiskReadCompressed(disk.read), ReadFromDisk, DiskSeconds};
    report = CheckReader(path, reader, progress);
    CloseDiskRead(disk.read);
    return report;
}
