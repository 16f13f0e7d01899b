/*
 * Tests the run-state helpers: the seed taken from a time of day and the draws that follow it, the
 * truncation of the stored file name, and the target path built from the module's folder. All
 * tests share the global runState, so each one sets the seed or the name before reading it.
 */
#include "fill/run_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each NextRandom call advances runState.randomState, so the result depends on the seed set just
// before.
std::vector<LONG> Draws(int n)
{
    std::vector<LONG> out;
    for (int i = 0; i < n; ++i) out.push_back(NextRandom(1, 255));
    return out;
}

TEST(RunState, GeneratorSequencesFromNoonAndFromZero)
{
    SYSTEMTIME noon = {};
    noon.wHour = 12;
    EXPECT_EQ(SeedFromTime(noon), 0x4728C000u);
    runState.randomState = SeedFromTime(noon);
    EXPECT_EQ(Draws(5), (std::vector<LONG>{103, 25, 124, 202, 137}));

    runState.randomState = 0;
    EXPECT_EQ(Draws(5), (std::vector<LONG>{1, 9, 220, 52, 70}));

    SYSTEMTIME late = {};
    late.wHour = 23, late.wMinute = 59, late.wSecond = 59, late.wMilliseconds = 999;
    runState.randomState = SeedFromTime(late);
    // The latest time of day gives a seed whose 10000 draws must all lie in 1..255; the first
    // value out of range stops the test.
    for (LONG v : Draws(10000)) {
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 255);
    }
}

TEST(RunState, StoringTheFileNameKeepsAtMost255BytesUpToANul)
{
    StoreFileName(std::string(300, 'x'));
    EXPECT_EQ(std::string(runState.fileName), std::string(255, 'x'));
    StoreFileName("");
    EXPECT_EQ(std::string(runState.fileName), "");
    // The five bytes include a NUL, and only "ab" before it is kept.
    StoreFileName(std::string("ab\0cd", 5));
    EXPECT_EQ(std::string(runState.fileName), "ab");
}

std::wstring ModuleFolder()
{
    WCHAR module[1024];
    const DWORD n = GetModuleFileNameW(nullptr, module, 1024);
    std::wstring path(module, n);
    // Keeps everything up to and including the last backslash, so the folder ends in a separator
    // and the name can be appended to it.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

TEST(RunState, TargetPathIsTheExecutablesFolderAndTheName)
{
    StoreFileName("relleno.bin");
    EXPECT_EQ(TargetPath(), ModuleFolder() + L"relleno.bin");

    StoreFileName("\xE9t\xE9.bin");  // ANSI é
    EXPECT_EQ(TargetPath(), ModuleFolder() + L"\u00E9t\u00E9.bin");

    // Up to 255 units the path is the target; one more and there is none.
    const size_t room = MAX_TARGET_PATH - ModuleFolder().size();
    // room bytes make the path exactly MAX_TARGET_PATH units long.
    StoreFileName(std::string(room, 'n'));
    EXPECT_EQ(TargetPath().size(), MAX_TARGET_PATH);
    StoreFileName(std::string(room + 1, 'n'));
    EXPECT_EQ(TargetPath(), L"");
    StoreFileName("");
}

}  // namespace
