// Writes a filler file as a run of the program writes it, for the
// benchmarks of colmatron-verify: MIB chunks, zero but for their last
// bytes, drawn from the generator seeded from the clock as Play seeds it.
// Faster than a fill: no window, and the chunks written back to back.
//
//   make_filler FILE MIB
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fill/random_generator.h"
#include "fill/run_state.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoll(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: make_filler FILE MIB\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    SeedRandom();
    std::uint32_t state = runState.randomState;
    std::vector<unsigned char> chunk(CHUNK_SIZE);
    for (long long k = std::atoll(argv[2]); k > 0; --k) {
        state = NextRandomState(state);
        chunk.back() = ChunkLastByte(state);
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) {
            std::perror(argv[1]);
            return 1;
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
