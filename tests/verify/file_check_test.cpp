/*
 * Tests CheckFile against files made on disk from the fill generator's output and then damaged in
 * set ways. Each Case builds its bytes, the test writes them to a scratch file, and the report's
 * counts and bad ranges are compared with the case's own. A second test covers paths that cannot
 * be opened as files.
 */
#include "verify/file_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fill/random_generator.h"
#include "tests/support/scratch.h"
#include "verify/chunk_check.h"
#include "verify/seed_search.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Ranges = std::vector<std::pair<long long, long long>>;
constexpr std::size_t kChunk = CHUNK_SIZE;
constexpr long long kChunks = 20;
const std::uint32_t kSeed = SeedFromMilliseconds(49322117);   // 13:42:02.117
const std::uint32_t kOther = SeedFromMilliseconds(49323117);  // one second later

// The file a run from seed writes: chunks zero but for the generator's last byte.
Bytes Filler(std::uint32_t seed, long long chunks)
{
    Bytes bytes(static_cast<std::size_t>(chunks) * kChunk);
    std::uint32_t state = seed;
    for (long long k = 0; k < chunks; ++k) {
        // The state steps before its first use, so chunk 0 gets the seed's first successor. The
        // checker's RunBytes builds its expected bytes in the same order.
        state = NextRandomState(state);
        bytes[(k + 1) * kChunk - 1] = ChunkLastByte(state);
    }
    return bytes;
}

// Copies count whole chunks, starting at chunk first of from, to chunk at of to. Callers keep both
// ranges inside their vectors.
void CopyChunks(Bytes& to, long long at, const Bytes& from, long long first, long long count)
{
    std::copy(from.begin() + first * kChunk, from.begin() + (first + count) * kChunk, to.begin() + at * kChunk);
}

// Holds the expected report for one file. bad lists inclusive [first, last] chunk ranges; zeroing
// chunks 9 to 12 gives {9, 12}. repeats counts chunks that are also in damaged, as the "a range
// repeating earlier chunks" case shows with 9 and 9.
struct Case {
    const char* name;
    std::function<Bytes()> make;
    bool seedFound;
    long long intact, missing, damaged, repeats, shortTail;
    Ranges bad;
};

// Each file is made here from the generator, then damaged as a disk might.
const Case kCases[] = {
    {"intact", [] { return Filler(kSeed, kChunks); }, true, 20, 0, 0, 0, 0, {}},
    {"a byte flipped among the zeros",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         // A set bit in the body makes chunk 3 damaged, whatever its last byte holds.
         b[3 * kChunk + 4242] ^= 0x10;
         return b;
     },
     true, 19, 0, 1, 0, 0, {{3, 3}}},
    {"a wrong last byte",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         // Adding 1 to 255 would wrap to 0, and a zero body with a zero last byte is classed as
         // missing rather than damaged, so 255 becomes 1 instead.
         b[6 * kChunk - 1] = b[6 * kChunk - 1] == 255 ? 1 : b[6 * kChunk - 1] + 1;
         return b;
     },
     true, 19, 0, 1, 0, 0, {{5, 5}}},
    {"a range of chunks zeroed",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         std::fill(b.begin() + 9 * kChunk, b.begin() + 13 * kChunk, 0);
         return b;
     },
     true, 16, 4, 0, 0, 0, {{9, 12}}},
    {"the end of the file zeroed, as a disk that keeps less than it says",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         std::fill(b.begin() + 12 * kChunk, b.end(), 0);
         return b;
     },
     true, 12, 8, 0, 0, 0, {{12, 19}}},
    {"a range repeating earlier chunks",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         // Chunks 10 to 18 get the bytes of chunks 1 to 9. They stop matching their own places and
         // match earlier ones, so all 9 count as both damaged and repeats.
         CopyChunks(b, 10, Filler(kSeed, kChunks), 1, 9);
         return b;
     },
     true, 11, 0, 9, 9, 0, {{10, 18}}},
    {"the first chunks holding later ones, as a disk that wraps around",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         CopyChunks(b, 0, Filler(kSeed, kChunks), 10, 10);
         return b;
     },
     true, 10, 0, 10, 10, 0, {{0, 9}}},
    {"a short tail",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         b.resize(b.size() + 1000, 0);
         return b;
     },
     true, 20, 0, 0, 0, 1000, {}},
    {"a chunk written by a different seed",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         // Only chunk 7 holds bytes from the other seed. It is damaged but not a repeat, and the
         // other 19 chunks still lead to kSeed.
         CopyChunks(b, 7, Filler(kOther, kChunks), 7, 1);
         return b;
     },
     true, 19, 0, 1, 0, 0, {{7, 7}}},
    {"the first chunks written by a different seed",
     [] {
         Bytes b = Filler(kSeed, kChunks);
         // With 9 chunks from kOther and 11 from kSeed, the seed chosen is kSeed. FindRunSeed
         // keeps the candidate under which the most chunks are intact.
         CopyChunks(b, 0, Filler(kOther, kChunks), 0, 9);
         return b;
     },
     true, 11, 0, 9, 0, 0, {{0, 8}}},
    {"random bytes",
     [] {
         Bytes b(4 * kChunk + 77);
         // A fixed seed keeps the bytes the same on every run. No window of eight written-looking
         // chunks is expected, so no seed is found, all 4 chunks are damaged and the 77 extra
         // bytes form the tail.
         std::mt19937 random(14);
         for (auto& byte : b) byte = static_cast<unsigned char>(random());
         return b;
     },
     false, 0, 0, 4, 0, 77, {{0, 3}}},
    {"all zero", [] { return Bytes(10 * kChunk); }, false, 0, 10, 0, 0, 0, {{0, 9}}},
    {"empty", [] { return Bytes(); }, false, 0, 0, 0, 0, 0, {}},
};

TEST(FileCheck, EveryChunkIsPutInItsClass)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = ExecutableDirectory() / UniqueName("verify");
        ScratchPath cleanup{path};
        const Bytes bytes = c.make();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // CheckFile takes a std::string, so the path's UTF-8 form is passed with its char8_t bytes
        // read as char.
        const std::string name = reinterpret_cast<const char*>(path.u8string().c_str());

        const FileReport r = CheckFile(name, nullptr);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.bytes, static_cast<long long>(bytes.size()));
        // A partial chunk is not counted: the short-tail case has 20 chunks plus 1000 bytes, which
        // gives 20 chunks.
        EXPECT_EQ(r.chunks, static_cast<long long>(bytes.size() / kChunk));
        EXPECT_EQ(r.seedFound, c.seedFound);
        if (c.seedFound) {
            EXPECT_EQ(r.seed, kSeed);
        }
        EXPECT_EQ(r.intact, c.intact);
        EXPECT_EQ(r.missing, c.missing);
        EXPECT_EQ(r.damaged, c.damaged);
        EXPECT_EQ(r.repeats, c.repeats);
        EXPECT_EQ(r.shortTailBytes, c.shortTail);
        EXPECT_EQ(r.badRanges, c.bad);
        // Only the "intact" case gives true here. The "short tail" case has all 20 chunks intact
        // but a 1000-byte tail.
        EXPECT_EQ(FileIsIntact(r), c.seedFound && c.intact == r.chunks && c.shortTail == 0);
    }
}

// The error texts are in Spanish: a missing path gives "no existe" and a folder gives "es una
// carpeta".
TEST(FileCheck, AFileThatCannotBeOpenedSaysWhy)
{
    const FileReport missing = CheckFile((ExecutableDirectory() / UniqueName("absent")).string(), nullptr);
    EXPECT_EQ(missing.error, "no existe");
    EXPECT_FALSE(FileIsIntact(missing));
    const FileReport folder = CheckFile(ExecutableDirectory().string(), nullptr);
    EXPECT_EQ(folder.error, "es una carpeta");
}

}  // namespace
