/*
 * Each case's bytes are written to a fresh file beside the test executable, opened read-only and
 * passed to LooksLikeFillerFile, whose answer must match the case's expected flag.
 */
#include "fill/filler_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fill/run_state.h"
#include "tests/support/scratch.h"

namespace {

// What a file must look like to be replaced without asking: empty, or whole
// chunks whose first and last are zero but for their last byte. Only the
// first and last chunk are read.
TEST(FillerFile, RecognisedByItsLengthAndItsFirstAndLastChunk)
{
    const size_t chunk = static_cast<size_t>(CHUNK_SIZE);
    auto filler = [&](size_t chunks) {
        std::string bytes(chunks * chunk, '\0');
        // Each chunk's last byte is 1 + k % 255, so it is never zero: chunk 0 gets 1, chunk 1 gets
        // 2, and chunk 255 wraps back to 1.
        for (size_t k = 0; k < chunks; ++k) bytes[k * chunk + chunk - 1] = static_cast<char>(1 + k % 255);
        return bytes;
    };
    // Takes the bytes by value, so each case changes its own copy of a filler() result.
    auto with = [](std::string bytes, size_t at, char value) {
        bytes[at] = value;
        return bytes;
    };
    const struct Case {
        const char* what;
        std::string content;
        bool filler;
    } cases[] = {
        {"empty", "", true},
        {"one chunk", filler(1), true},
        {"three chunks", filler(3), true},
        {"a chunk whose last byte is 0 too", std::string(chunk, '\0'), true},
        {"a middle chunk with data: not read", with(filler(3), chunk + 10, 'x'), true},
        {"a short text", "hola", false},
        {"half a chunk of zeros", std::string(chunk / 2, '\0'), false},
        {"a byte more than a chunk", filler(1) + std::string(1, '\0'), false},
        {"a byte less than two chunks", filler(2).substr(0, 2 * chunk - 1), false},
        {"the first byte set", with(filler(2), 0, 1), false},
        {"the byte before the first chunk's last set", with(filler(2), chunk - 2, 1), false},
        {"a byte of the last chunk set", with(filler(2), chunk + 65536, 1), false},
        {"the last chunk's first byte set", with(filler(2), chunk, 1), false},
    };
    for (const Case& c : cases) {
        const std::string name = UniqueName("filler");
        ScratchPath cleanup(ExecutableDirectory() / name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before CreateFileW opens it.
        std::ofstream(cleanup.path, std::ios::binary) << c.content;
        HANDLE file = CreateFileW(cleanup.path.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed open aborts the whole test, so the remaining cases are not run.
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << c.what;
        EXPECT_EQ(LooksLikeFillerFile(file), c.filler) << c.what;
        CloseHandle(file);
    }
}

}  // namespace
