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
    auto everySeed = [](const std::vector<std::uint8_t>& bytes, long long first) {
        // first + 1 steps as one affine map: the step is a * state + 1.
        std::uint32_t fromZero = 0, fromOne = 1;
        for (long long k = 0; k <= first; ++k) fromZero = NextRandomState(fromZero), fromOne = NextRandomState(fromOne);
        std::vector<std::uint32_t> found;
        for (std::uint32_t ms = 0; ms < MILLISECONDS_PER_DAY; ++ms) {
            const std::uint32_t seed = SeedFromMilliseconds(ms);
            if (!found.empty() && found.back() == seed) continue;
            std::uint32_t state = (fromOne - fromZero) * seed + fromZero;
            int i = 0;
            while (i < SEED_WINDOW && ChunkLastByte(state) == bytes[i]) state = NextRandomState(state), ++i;
            if (i == SEED_WINDOW) found.push_back(seed);
        }
        return found;
    };
    // Where the window lies sets the walk's step, so a few places.
    for (long long first : {2LL, 777LL, 100000LL}) {
        const std::vector<std::uint8_t> real = Window(SeedFromMilliseconds(61234567), first);
        EXPECT_EQ(FindSeeds(real.data(), first), everySeed(real, first)) << "window at chunk " << first;
        EXPECT_EQ(FindSeeds(real.data(), first).size(), 1u);
    }
    const std::vector<std::uint8_t> none = {200, 13, 77, 1, 255, 128, 64, 9};
    EXPECT_EQ(FindSeeds(none.data(), 2), everySeed(none, 2));
}

}  // namespace
