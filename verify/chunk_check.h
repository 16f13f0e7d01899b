// Judging a filler file's chunks from what was read of them: each chunk is
// seen as its last byte and whether the bytes before it are all zero; the
// run that wrote the file is found from those, and every chunk put in its
// class against the run's generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fill/chunk_layout.h"


// One chunk as read; one the disk would not give back is not readable, and
// its last byte and body mean nothing.
struct ChunkLook {
    std::uint8_t last = 0;  // its last byte
    bool zeroBody = false;  // every byte before the last is 0
    bool readable = false;
};

// A look at the CHUNK_SIZE bytes at chunk.
ChunkLook LookAtChunk(const unsigned char* chunk);

// The seed of the run that explains the most chunks, trying windows of
// eight chunks that look written (zeros and a last byte that is not 0):
// the first, the last and a few spread between, until one explains every
// chunk. False when no seed explains any window.
bool FindRunSeed(const std::vector<ChunkLook>& looks, std::uint32_t& seed);

// What each chunk is, judged against the run from seed:
//   intact    zeros, then the generator's byte for the chunk's position;
//   missing   all zero, as a hole or a fake disk leaves it;
//   damaged   anything else: a non-zero byte among the zeros, or a last
//             byte that is not the chunk's. A repeat is a damaged chunk
//             that holds another chunk of the run, as a disk that wraps
//             around gives back: one of a run of at least eight
//             consecutive chunks whose last bytes are, in order, those of
//             the run's chunks some fixed distance before or after them.
//             (A lone chunk cannot be told from a wrong byte: any byte is
//             some chunk's.)
//   unreadable the disk would not give it back (a read error).
// Without a seed no chunk is intact: all-zero chunks are missing, the
// unreadable ones unreadable, the rest damaged.
enum class ChunkClass : std::uint8_t { Intact, Missing, Damaged, Repeat, Unreadable };

std::vector<ChunkClass> ClassifyChunks(const std::vector<ChunkLook>& looks, bool seedFound, std::uint32_t seed);
