// MulDiv: a 64-bit product divided with rounding, as Windows does it.
#include <cstdint>

#include "platform/posix/kernel32.h"

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
    const int64_t den = nDenominator;
    // Round half away from zero.
    const bool negative = (product < 0) != (den < 0);
    const uint64_t p = product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
    const uint64_t d = den < 0 ? 0 - static_cast<uint64_t>(den) : static_cast<uint64_t>(den);
    const uint64_t q = (p + d / 2) / d;
    if (q > (negative ? 2147483648ULL : 2147483647ULL)) return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}
