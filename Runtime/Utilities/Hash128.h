#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// A 128-bit hash value (SpookyHash V2). Both halves start at 0, which are also the seeds of a fresh hash,
// so a running value can be passed back in to hash several pieces as one.
struct Hash128
{
    uint64_t u64[2] = {0, 0};

    Hash128() = default;
    Hash128(uint64_t first, uint64_t second) : u64{first, second} {}

    // Word i (0..3) in memory order.
    uint32_t GetWord(int i) const;

    // Hash-table keys: most tables fold the four words, a few fold the two halves.
    uint32_t FoldWords() const { return GetWord(0) ^ GetWord(1) ^ GetWord(2) ^ GetWord(3); }
    uint64_t FoldHalves() const { return u64[0] ^ u64[1]; }

    bool operator==(const Hash128& other) const { return u64[0] == other.u64[0] && u64[1] == other.u64[1]; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }
};

static_assert(sizeof(Hash128) == 16, "Hash128 is stored and passed to managed code as 16 bytes");

// 32 lower-case hex digits, two per byte in memory order.
core::string Hash128ToString(const Hash128& hash);
