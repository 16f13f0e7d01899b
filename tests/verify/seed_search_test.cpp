#include "verify/seed_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "fill/random_generator.h"

namespace {

// Every time of day gives a seed the search walks: seeds grow with the
// time (so all lie between midnight's next one and the day's last), and
// each one leads back to a millisecond that gives it.
TEST(SeedSearch, EveryTimeOfDaysSeedIsOneTheSearchKnows)
{
    std::uint32_t previous = SeedFromMilliseconds(0);
    for (std::uint32_t ms = 1; ms < MILLISECONDS_PER_DAY; ++ms) {
        const std::uint32_t seed = SeedFromMilliseconds(ms);
        ASSERT_GE(seed, previous) << ms;
        if (seed != previous) {
            ASSERT_EQ(SeedFromMilliseconds(SeedMilliseconds(seed)), seed) << ms;
        }
        previous = seed;
    }
    EXPECT_EQ(SeedMilliseconds(SeedFromMilliseconds(0)), 0u);
    EXPECT_EQ(SeedMilliseconds(0x4728C000u), 43200000u);  // noon
    // 23:59:59.999 rounds to 86400.0, a seed no later millisecond shares.
    EXPECT_EQ(SeedMilliseconds(SeedFromMilliseconds(MILLISECONDS_PER_DAY - 1)), MILLISECONDS_PER_DAY - 1);
}

std::vector<std::uint8_t> Window(std::uint32_t seed, long long first)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < SEED_WINDOW; ++i) bytes.push_back(ExpectedLastByte(seed, first + i));
    return bytes;
}

TEST(SeedSearch, FindsTheSeedOfAnyTimeFromAnyWindow)
{
    const std::uint32_t times[] = {0,        1,        999,      8191999,  8192000,  16383999,
                                   16384000, 32768000, 43200000, 65535999, 65536000, 86399998,
                                   86399999, 3723004,  51234567, 77777777};
    for (std::uint32_t ms : times) {
        const std::uint32_t seed = SeedFromMilliseconds(ms);
        for (long long first : {0LL, 3LL, 4097LL, 204792LL})
            EXPECT_EQ(FindSeeds(Window(seed, first).data(), first), std::vector<std::uint32_t>{seed})
                << "time " << ms << " ms, window at chunk " << first;
    }
}

// Against trying every millisecond in turn: the same answers, for a window
// of a real run and for one no run gives.
TEST(SeedSearch, AgreesWithTryingEveryMillisecond)
{
    constexpr long long kFirst = 2;
    auto everySeed = [](const std::vector<std::uint8_t>& bytes) {
        std::vector<std::uint32_t> found;
        for (std::uint32_t ms = 0; ms < MILLISECONDS_PER_DAY; ++ms) {
            const std::uint32_t seed = SeedFromMilliseconds(ms);
            if (!found.empty() && found.back() == seed) continue;
            std::uint32_t state = seed;
            for (long long k = 0; k <= kFirst; ++k) state = NextRandomState(state);
            int i = 0;
            while (i < SEED_WINDOW && RandomValue(state, 1, 255) == bytes[i]) state = NextRandomState(state), ++i;
            if (i == SEED_WINDOW) found.push_back(seed);
        }
        return found;
    };
    const std::vector<std::uint8_t> real = Window(SeedFromMilliseconds(61234567), kFirst);
    const std::vector<std::uint8_t> none = {200, 13, 77, 1, 255, 128, 64, 9};
    for (const auto& bytes : {real, none}) EXPECT_EQ(FindSeeds(bytes.data(), kFirst), everySeed(bytes));
    EXPECT_EQ(FindSeeds(real.data(), kFirst).size(), 1u);
}

}  // namespace
