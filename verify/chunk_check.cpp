#include "verify/chunk_check.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fill/random_generator.h"
#include "verify/seed_search.h"

namespace {

// The zero test ORs 8-byte words together: no work per byte, and at memory
// speed (some 9 GB/s here, several times what a disk reads).
bool BodyIsZero(const unsigned char* chunk)
{
    constexpr std::size_t kWords = CHUNK_SIZE / 8 - 1;  // all words but the one holding the last byte
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < kWords; ++i) {
        std::uint64_t word;
        std::memcpy(&word, chunk + i * 8, 8);
        any |= word;
    }
    for (std::size_t b = kWords * 8; b < CHUNK_SIZE - 1; ++b) any |= chunk[b];
    return any == 0;
}

// An unreadable chunk's look is all false and 0, so it never looks written.
bool LooksWritten(const ChunkLook& look) { return look.zeroBody && look.last != 0; }

// The last bytes the run from seed gives its chunks.
std::vector<std::uint8_t> RunBytes(std::uint32_t seed, std::size_t chunks)
{
    std::vector<std::uint8_t> bytes(chunks);
    std::uint32_t state = seed;
    for (std::size_t k = 0; k < chunks; ++k) {
        state = NextRandomState(state);
        bytes[k] = ChunkLastByte(state);
    }
    return bytes;
}

std::size_t IntactUnder(const std::vector<ChunkLook>& looks, std::uint32_t seed)
{
    const std::vector<std::uint8_t> bytes = RunBytes(seed, looks.size());
    std::size_t intact = 0;
    for (std::size_t k = 0; k < looks.size(); ++k) intact += looks[k].zeroBody && looks[k].last == bytes[k];
    return intact;
}

// Whether chunks k .. k + 7 all look written.
bool WindowAt(const std::vector<ChunkLook>& looks, std::size_t k)
{
    if (k + SEED_WINDOW > looks.size()) return false;
    for (std::size_t i = k; i < k + SEED_WINDOW; ++i)
        if (!LooksWritten(looks[i])) return false;
    return true;
}

// The first window of eight written-looking chunks that starts at or after
// from; looks.size() when there is none.
std::size_t WindowFrom(const std::vector<ChunkLook>& looks, std::size_t from)
{
    std::size_t run = 0;
    for (std::size_t k = from; k < looks.size(); ++k) {
        run = LooksWritten(looks[k]) ? run + 1 : 0;
        if (run == SEED_WINDOW) return k + 1 - SEED_WINDOW;
    }
    return looks.size();
}

// The last such window.
std::size_t LastWindow(const std::vector<ChunkLook>& looks)
{
    std::size_t run = 0;
    for (std::size_t k = looks.size(); k-- > 0;) {
        run = LooksWritten(looks[k]) ? run + 1 : 0;
        if (run == SEED_WINDOW) return k;
    }
    return looks.size();
}

std::uint64_t Key(const std::uint8_t* bytes)
{
    std::uint64_t key;
    std::memcpy(&key, bytes, 8);
    return key;
}

// Marks runs of chunks that repeat other chunks of the run (see the
// header). Every eight consecutive last bytes of the run are indexed; a
// damaged chunk that starts eight written-looking chunks found elsewhere
// in the index starts a repeat, which goes on as far as the same distance
// keeps explaining the chunks.
void MarkRepeats(const std::vector<ChunkLook>& looks, const std::vector<std::uint8_t>& bytes,
                 std::vector<ChunkClass>& classes)
{
    const std::size_t n = looks.size();
    if (n < SEED_WINDOW) return;
    std::vector<std::uint8_t> read(n);
    for (std::size_t k = 0; k < n; ++k) read[k] = looks[k].last;
    std::vector<std::pair<std::uint64_t, std::size_t>> index;
    for (std::size_t p = 0; p + SEED_WINDOW <= n; ++p) index.emplace_back(Key(&bytes[p]), p);
    std::sort(index.begin(), index.end());

    auto fits = [&](std::size_t k, std::size_t from) { return LooksWritten(looks[k]) && read[k] == bytes[from]; };
    for (std::size_t k = 0; k + SEED_WINDOW <= n;) {
        if (classes[k] != ChunkClass::Damaged || !WindowAt(looks, k)) {
            ++k;
            continue;
        }
        const std::uint64_t key = Key(&read[k]);
        auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, std::size_t{0}));
        while (it != index.end() && it->first == key && it->second == k) ++it;
        if (it == index.end() || it->first != key) {
            ++k;
            continue;
        }
        const std::size_t from = it->second;
        std::size_t end = k;
        while (end < n && from + (end - k) < n && fits(end, from + (end - k))) ++end;
        // A chunk just before that fits both its own place and the repeat
        // is taken as part of the repeat: on a disk that wraps around it is.
        std::size_t begin = k;
        while (begin > 0 && from >= k - begin + 1 && fits(begin - 1, from - (k - begin + 1))) --begin;
        for (std::size_t i = begin; i < end; ++i) classes[i] = ChunkClass::Repeat;
        k = end;
    }
}

}  // namespace

ChunkLook LookAtChunk(const unsigned char* chunk) { return {chunk[CHUNK_SIZE - 1], BodyIsZero(chunk), true}; }

bool FindRunSeed(const std::vector<ChunkLook>& looks, std::uint32_t& seed)
{
    const std::size_t n = looks.size();
    std::vector<std::size_t> windows = {WindowFrom(looks, 0), LastWindow(looks)};
    for (std::size_t part = 1; part < 8; ++part) windows.push_back(WindowFrom(looks, n * part / 8));
    bool found = false;
    std::size_t best = 0;
    std::vector<std::size_t> tried;
    std::vector<std::uint32_t> seen;
    for (std::size_t w : windows) {
        if (w >= n || std::find(tried.begin(), tried.end(), w) != tried.end()) continue;
        tried.push_back(w);
        std::uint8_t bytes[SEED_WINDOW];
        for (int i = 0; i < SEED_WINDOW; ++i) bytes[i] = looks[w + i].last;
        for (std::uint32_t s : FindSeeds(bytes, static_cast<long long>(w))) {
            if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            const std::size_t intact = IntactUnder(looks, s);
            if (!found || intact > best) found = true, best = intact, seed = s;
        }
        if (found && best == n) break;
    }
    return found;
}

std::vector<ChunkClass> ClassifyChunks(const std::vector<ChunkLook>& looks, bool seedFound, std::uint32_t seed)
{
    std::vector<ChunkClass> classes(looks.size());
    const std::vector<std::uint8_t> bytes = seedFound ? RunBytes(seed, looks.size()) : std::vector<std::uint8_t>();
    bool anyDamaged = false;
    for (std::size_t k = 0; k < looks.size(); ++k) {
        const ChunkLook& look = looks[k];
        if (!look.readable) classes[k] = ChunkClass::Unreadable;
        else if (seedFound && look.zeroBody && look.last == bytes[k]) classes[k] = ChunkClass::Intact;
        else if (look.zeroBody && look.last == 0) classes[k] = ChunkClass::Missing;
        else classes[k] = ChunkClass::Damaged, anyDamaged = true;
    }
    if (seedFound && anyDamaged) MarkRepeats(looks, bytes, classes);
    return classes;
}
