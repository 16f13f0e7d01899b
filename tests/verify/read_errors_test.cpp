// The checker against a disk that fails: a reader in memory that gives
// short reads, fails on chosen chunks and keeps its own clock, so the read
// loop's every path is taken without a real failing disk (the fault-disk
// checks do that on a real one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fill/random_generator.h"
#include "verify/chunk_check.h"
#include "verify/file_check.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::size_t kChunk = CHUNK_SIZE;
const std::uint32_t kSeed = SeedFromMilliseconds(49322117);

// A filler file on a disk that fails, made up as it is read: zeros, the
// run's last byte in each chunk, and the bytes changed by a case.
struct FakeDisk {
    long long length;               // what it holds
    long long size;                 // as said at open; more than length when the file shrinks
    std::vector<std::uint8_t> last; // each chunk's last byte
    std::map<long long, unsigned char> changed;
    std::set<long long> failing;    // chunks whose bytes cannot be read
    std::size_t mostPerRead = READ_BLOCK;  // a read hands back at most this much
    bool partOnError = true;        // a failing read hands back what comes before the failure
    double secondsPerFailure = 0;   // what a failing read costs on this disk's clock
    double now = 0;
    int reads = 0, failedReads = 0;
    long long maxBytes = 0;         // the largest read asked for
    Bytes buffer = Bytes(READ_BLOCK);
};

FakeDisk Disk(long long chunks, std::set<long long> failing = {}, long long tail = 0)
{
    FakeDisk d;
    d.length = d.size = chunks * static_cast<long long>(kChunk) + tail;
    std::uint32_t state = kSeed;
    for (long long k = 0; k < chunks; ++k) {
        state = NextRandomState(state);
        d.last.push_back(ChunkLastByte(state));
    }
    d.failing = std::move(failing);
    return d;
}

void Zero(FakeDisk& d, long long firstChunk, long long endChunk)
{
    for (long long k = firstChunk; k < endChunk; ++k) d.changed[(k + 1) * static_cast<long long>(kChunk) - 1] = 0;
}

std::size_t FakeRead(void* file, long long offset, std::size_t bytes, bool, const unsigned char** data, bool* failed)
{
    FakeDisk& d = *static_cast<FakeDisk*>(file);
    ++d.reads;
    d.maxBytes = std::max(d.maxBytes, static_cast<long long>(bytes));
    *failed = false;
    *data = d.buffer.data();
    const long long available = std::max(0LL, d.length - offset);
    long long n = std::min({static_cast<long long>(bytes), available, static_cast<long long>(d.mostPerRead)});
    for (long long at = offset; at < offset + n; at += static_cast<long long>(kChunk) - at % kChunk) {
        if (d.failing.count(at / kChunk) == 0) continue;
        *failed = true;
        ++d.failedReads;
        d.now += d.secondsPerFailure;
        n = d.partOnError ? at - offset : 0;
        break;
    }
    std::fill(d.buffer.begin(), d.buffer.begin() + n, 0);
    for (long long p = offset; p < offset + n; ++p) {
        p += CHUNK_SIZE - 1 - p % CHUNK_SIZE;  // the next last byte
        if (p < offset + n && p / CHUNK_SIZE < static_cast<long long>(d.last.size()))
            d.buffer[p - offset] = d.last[p / CHUNK_SIZE];
    }
    for (auto it = d.changed.lower_bound(offset); it != d.changed.end() && it->first < offset + n; ++it)
        d.buffer[it->first - offset] = it->second;
    return static_cast<std::size_t>(n);
}

double FakeSeconds(void* file) { return static_cast<FakeDisk*>(file)->now; }

FileReport Check(FakeDisk& disk)
{
    const FileReader reader{&disk, disk.size, -1, -1, FakeRead, FakeSeconds};
    return CheckReader("fake.bin", reader, nullptr);
}

using Ranges = ChunkRanges;

struct ErrorCase {
    const char* name;
    FakeDisk disk;
    long long intact, unreadable;
    Ranges unreadableRanges;
};

// Every way the reads can come back short or failing gives the counts a
// perfect read would, with the failing chunks unreadable and nothing else.
TEST(ReadErrors, FailingChunksAreUnreadableAndEveryOtherChunkIsJudged)
{
    auto withMost = [](FakeDisk d, std::size_t most) { return d.mostPerRead = most, d; };
    auto nothingOnError = [](FakeDisk d) { return d.partOnError = false, d; };
    const ErrorCase cases[] = {
        {"short reads of half a block, as under Wine", withMost(Disk(60), READ_BLOCK / 2), 60, 0, {}},
        {"short reads that end inside a chunk", withMost(Disk(60, {}, 777), 3 * kChunk + 5), 60, 0, {}},
        {"short reads of a few bytes", withMost(Disk(12), 100000), 12, 0, {}},
        {"an error in the middle of an 8 MiB read", Disk(60, {45, 46, 47}), 57, 3, {{45, 47}}},
        {"an error in the middle, nothing handed back", nothingOnError(Disk(60, {45, 46, 47})), 57, 3, {{45, 47}}},
        {"an error across two blocks", Disk(60, {14, 15, 16, 17}), 56, 4, {{14, 17}}},
        {"an error on the last chunk", Disk(61, {60}), 60, 1, {{60, 60}}},
        {"an error on the first chunk", Disk(20, {0}), 19, 1, {{0, 0}}},
        {"errors and short reads together", withMost(Disk(40, {3, 9, 10, 33}), 5 * kChunk), 36, 4,
         {{3, 3}, {9, 10}, {33, 33}}},
        {"half the file unreadable", Disk(64, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                               26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}),
         32, 32, {{8, 39}}},
    };
    for (ErrorCase c : cases) {
        SCOPED_TRACE(c.name);
        const FileReport r = Check(c.disk);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.bytes, c.disk.size);
        EXPECT_TRUE(r.seedFound);
        EXPECT_EQ(r.seed, kSeed);
        EXPECT_EQ(r.intact, c.intact);
        EXPECT_EQ(r.unreadable, c.unreadable);
        EXPECT_EQ(r.untried, 0);
        EXPECT_EQ(r.missing + r.damaged, 0);
        EXPECT_EQ(r.unreadableRanges, c.unreadableRanges);
        EXPECT_EQ(r.badRanges, c.unreadableRanges);
        EXPECT_EQ(FileIsIntact(r), c.unreadable == 0 && r.shortTailBytes == 0);
        EXPECT_LE(c.disk.maxBytes, static_cast<long long>(READ_BLOCK));
    }
}

// An unreadable chunk among damaged and missing ones keeps its own class,
// and the run is still found when the first window is unreadable.
TEST(ReadErrors, UnreadableChunksDoNotHideTheOtherClasses)
{
    FakeDisk d = Disk(40, {0, 1, 2, 20});
    Zero(d, 10, 12);
    d.changed[30 * static_cast<long long>(kChunk) + 7] = 1;
    const FileReport r = Check(d);
    EXPECT_TRUE(r.seedFound);
    EXPECT_EQ(r.intact, 33);
    EXPECT_EQ(r.missing, 2);
    EXPECT_EQ(r.damaged, 1);
    EXPECT_EQ(r.unreadable, 4);
    EXPECT_EQ(r.badRanges, (Ranges{{0, 2}, {10, 11}, {20, 20}, {30, 30}}));
    EXPECT_EQ(r.unreadableRanges, (Ranges{{0, 2}, {20, 20}}));
}

// A file that ends before the size it had when opened is judged as read.
TEST(ReadErrors, AFileThatEndsSoonerIsJudgedAsRead)
{
    FakeDisk d = Disk(20);
    d.size = 30 * static_cast<long long>(kChunk);  // the last byte of chunk 15 on is gone too
    d.length = 15 * static_cast<long long>(kChunk) + 10;
    const FileReport r = Check(d);
    EXPECT_EQ(r.bytes, 15 * static_cast<long long>(kChunk) + 10);
    EXPECT_EQ(r.chunks, 15);
    EXPECT_EQ(r.intact, 15);
    EXPECT_EQ(r.unreadable, 0);
    EXPECT_EQ(r.shortTailBytes, 10);
}

// On a disk whose failing reads take seconds, a long failing region costs
// the budget and a few reads per doubling, not a read per chunk; the good
// chunks on either side of it are all read, exactly.
TEST(ReadErrors, ASlowFailingRegionIsCrossedInBoundedTime)
{
    struct Slow {
        long long chunks, first, last;  // the failing region, inclusive
    };
    for (const Slow s : {Slow{2000, 100, 1899}, Slow{2000, 101, 1998}, Slow{400, 30, 399}, Slow{300, 50, 58}}) {
        SCOPED_TRACE("chunks " + std::to_string(s.first) + "-" + std::to_string(s.last) + " of " +
                     std::to_string(s.chunks));
        std::set<long long> failing;
        for (long long k = s.first; k <= s.last; ++k) failing.insert(k);
        FakeDisk d = Disk(s.chunks, failing);
        d.secondsPerFailure = 4;
        const FileReport r = Check(d);
        EXPECT_EQ(r.intact, s.chunks - (s.last - s.first + 1));
        EXPECT_EQ(r.unreadable, s.last - s.first + 1);
        EXPECT_EQ(r.unreadableRanges, (Ranges{{s.first, s.last}}));
        // The budget, then about two failing reads for each doubling of
        // the step across the region (here at most 8 doublings).
        EXPECT_LE(d.now, REGION_PATIENCE_SECONDS + 4 * (4 + 2 * 8)) << d.failedReads << " failing reads";
        if (s.last - s.first > 100) {
            EXPECT_GT(r.untried, 0);
        }
    }
}

// Many short failing regions share the file's budget: past it, each costs
// a read or two, and no region's good neighbours are lost.
TEST(ReadErrors, ManySlowRegionsShareTheFilesBudget)
{
    std::set<long long> failing;
    for (long long k = 5; k < 3000; k += 16) failing.insert(k);  // one chunk in every other block
    FakeDisk d = Disk(3000, failing);
    d.secondsPerFailure = 4;
    const FileReport r = Check(d);
    EXPECT_EQ(r.intact + r.unreadable, 3000);
    Ranges each;
    for (long long k : failing) each.emplace_back(k, k);
    EXPECT_EQ(r.unreadableRanges, each);
    // Past the budget, one failing read per region: the block's; reading
    // back from the next block stops at the chunk known to fail.
    const int withinBudget = static_cast<int>(FILE_PATIENCE_SECONDS / 4) + 2;
    EXPECT_LE(d.failedReads, static_cast<int>(failing.size()) + withinBudget);
}

}  // namespace
