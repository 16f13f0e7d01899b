// The pseudo-random generator's arithmetic, apart from the one RunState: the
// seed a time of day gives, one step of the state and the value a state
// stands for. SeedRandom and NextRandom (run_state.h) are built on it, and
// colmatron-verify uses it to work out what a filler file must hold.
#pragma once

#include <bit>
#include <cstdint>

// The seed for a time of day, given as milliseconds since midnight: the
// seconds as the bit pattern of the nearest single-precision value
// (43,200,000 ms, noon, gives 0x4728C000).
inline std::uint32_t SeedFromMilliseconds(double milliseconds)
{
    const float seconds = static_cast<float>(milliseconds / 1000.0);
    return std::bit_cast<std::uint32_t>(seconds);
}

// The state that follows state.
constexpr std::uint32_t NextRandomState(std::uint32_t state) { return state * 134775813u + 1u; }

// The value in low..high (low <= high) that a state gives.
inline std::int32_t RandomValue(std::uint32_t state, std::int32_t low, std::int32_t high)
{
    // r = (state >> 1) / 2^31 in [0, 1); exact in double.
    const double r = static_cast<double>(state >> 1) / 2147483648.0;
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(r * span) + low);
}

// The last byte of the chunk drawn with state, 1..255: each chunk takes the
// generator one step on first, so chunk k (from 0) of a run seeded with s
// is drawn with the state k + 1 steps after s.
inline std::uint8_t ChunkLastByte(std::uint32_t state) { return static_cast<std::uint8_t>(RandomValue(state, 1, 255)); }
