// What a filler file is made of: chunks of CHUNK_SIZE bytes, all zero but
// their last byte (ChunkLastByte, random_generator.h), CHUNKS_PER_GIB of
// them to the GiB. The program writes this layout and colmatron-verify
// reads it back, so both take it from here.
#pragma once

constexpr long long CHUNK_SIZE = 1024 * 1024;
constexpr long long CHUNKS_PER_GIB = 1024;
