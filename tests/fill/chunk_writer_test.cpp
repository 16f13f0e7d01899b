/*
 * Checks WriteChunk against a real file beside the test executable. Each test makes a Target,
 * which stores a unique name and calls ChooseTarget before any write, then sets
 * runState.writePosition and runState.randomState and calls WriteChunk. It then checks the
 * returned ChunkResult, how far writePosition moved and the bytes in the file. The file is read
 * back with plain streams.
 */
#include "fill/chunk_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fill/fill_target.h"
#include "fill/run_state.h"
#include "tests/support/held_open.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

// A filler file named in runState, beside the test executable, removed at
// the end.
struct Target {
    std::string name = UniqueName("chunk");
    ScratchPath cleanup{ExecutableDirectory() / name};
    Target()
    {
        StoreFileName(name);
        ChooseTarget();
    }
    std::vector<unsigned char> Read(unsigned long long offset, size_t size) const
    {
        std::ifstream in(cleanup.path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::vector<unsigned char> bytes(size);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // A short file yields fewer bytes, so a missing chunk fails the size check in ExpectChunk
        // instead of reading as zeros.
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }
};

// Every byte 0 but the last, which is the expected draw.
void ExpectChunk(const std::vector<unsigned char>& bytes, LONG draw)
{
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CHUNK_SIZE));
    for (size_t i = 0; i + 1 < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "offset " << i;
    EXPECT_EQ(bytes.back(), draw);
}

TEST(WriteChunk, WritesZerosAndOneDrawnLastBytePerChunk)
{
    Target target;
    // The position is 1-based: position 1 is file offset 0, and each call moves it by CHUNK_SIZE.
    runState.writePosition = 1;
    runState.randomState = 0;  // draws 1, 9, 220
    for (int k = 0; k < 3; ++k) EXPECT_EQ(WriteChunk(), ChunkResult::Written);
    EXPECT_EQ(runState.writePosition, 3 * CHUNK_SIZE + 1);
    EXPECT_EQ(fs::file_size(target.cleanup.path), static_cast<uintmax_t>(3 * CHUNK_SIZE));
    const LONG draws[] = {1, 9, 220};
    for (int k = 0; k < 3; ++k) ExpectChunk(target.Read(k * CHUNK_SIZE, CHUNK_SIZE), draws[k]);
}

TEST(WriteChunk, OverwritesAnEarlierFileFromItsStartAndKeepsItsTail)
{
    Target target;
    // The file is longer than one chunk by 10 bytes, so a write that truncated the file would lose
    // the tail checked below.
    std::ofstream(target.cleanup.path, std::ios::binary) << std::string(CHUNK_SIZE + 10, 'x');
    runState.writePosition = 1;
    runState.randomState = 0;
    EXPECT_EQ(WriteChunk(), ChunkResult::Written);
    ExpectChunk(target.Read(0, CHUNK_SIZE), 1);
    // Asks for 100 bytes but gets only the 10 left past the chunk.
    const std::vector<unsigned char> tail = target.Read(CHUNK_SIZE, 100);
    EXPECT_EQ(std::string(tail.begin(), tail.end()), std::string(10, 'x'));
}

TEST(WriteChunk, ChunkPastFourGiBLandsAtItsSixtyFourBitOffset)
{
    Target target;
    if (FreeBytes(ExecutableDirectory()) < 64ull * CHUNK_SIZE) GTEST_SKIP() << "less than 64 MiB free here";
    // Position 4096 * CHUNK_SIZE + 1 maps to offset 4096 * CHUNK_SIZE.
    runState.writePosition = 4096 * CHUNK_SIZE + 1;  // chunk 4097, offset 4 GiB
    runState.randomState = 0;
    EXPECT_EQ(WriteChunk(), ChunkResult::Written);
    EXPECT_EQ(fs::file_size(target.cleanup.path), static_cast<uintmax_t>(4097 * CHUNK_SIZE));
    ExpectChunk(target.Read(4096 * CHUNK_SIZE, CHUNK_SIZE), 1);
    // The byte just before the chunk exists and reads 0, so the file grew to reach the chunk's
    // full offset.
    EXPECT_EQ(target.Read(4096 * CHUNK_SIZE - 1, 1), std::vector<unsigned char>{0});
}

TEST(WriteChunk, FileHeldOpenByAnotherProcessIsSkippedAndNextChunkWorks)
{
    // Each access mode gets its own Target and file.
    for (auto access : {HeldOpenElsewhere::Reading, HeldOpenElsewhere::Writing}) {
        SCOPED_TRACE(access == HeldOpenElsewhere::Reading ? "held for reading" : "held for writing");
        Target target;
        std::ofstream(target.cleanup.path, std::ios::binary) << "earlier";
        runState.writePosition = 1;
        runState.randomState = 0;
        {
            HeldOpenElsewhere held(target.cleanup.path, access);
            EXPECT_EQ(WriteChunk(), ChunkResult::NotWritten);
            EXPECT_EQ(runState.writePosition, CHUNK_SIZE + 1) << "the position advances all the same";
            EXPECT_EQ(fs::file_size(target.cleanup.path), 7u) << "nothing was written";
        }
        // Once the hold ends, the second chunk is written at offset CHUNK_SIZE with the second
        // draw. So the skipped call still used up a draw.
        EXPECT_EQ(WriteChunk(), ChunkResult::Written);
        ExpectChunk(target.Read(CHUNK_SIZE, CHUNK_SIZE), 9);
    }
}

TEST(WriteChunk, NoTargetWritesNothingButStillAdvances)
{
    // The long name leaves ChooseTarget with no target.
    StoreFileName(std::string(255, 'n'));  // beside any executable, over 255 units
    ChooseTarget();
    runState.writePosition = 1;
    EXPECT_EQ(WriteChunk(), ChunkResult::NotWritten);
    EXPECT_EQ(runState.writePosition, CHUNK_SIZE + 1);
    StoreFileName("");
}

}  // namespace
