// Finding the run that wrote a filler file: the seed its generator started
// from, which Play takes from the time of day, recovered from the last bytes
// of eight consecutive chunks by trying every time of day to the millisecond.
#pragma once

#include <cstdint>
#include <vector>

// How many consecutive chunks a seed must explain.
constexpr int SEED_WINDOW = 8;

constexpr std::uint32_t MILLISECONDS_PER_DAY = 86400000;

// The seeds, among those SeedRandom can give, under which chunks
// firstChunk .. firstChunk + 7 of a run end in lastBytes[0..7]. Almost
// always one or none.
std::vector<std::uint32_t> FindSeeds(const std::uint8_t* lastBytes, long long firstChunk);

// The last byte the generator gives chunk `chunk` of a run from seed.
std::uint8_t ExpectedLastByte(std::uint32_t seed, long long chunk);

// The time of day, in milliseconds since midnight, that gives seed: of the
// milliseconds that give it, the one nearest the seed's own value.
std::uint32_t SeedMilliseconds(std::uint32_t seed);
