#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

// SpookyHash V2, 128-bit (Bob Jenkins). The two seeds are read and replaced by the two result halves,
// so passing the previous result as seeds chains pieces into one key.
void SpookyHash128(const void* data, size_t length, uint64_t* inOutSeed1, uint64_t* inOutSeed2);

inline void SpookyHash128(const void* data, size_t length, Hash128& inOutHash)
{
    SpookyHash128(data, length, &inOutHash.u64[0], &inOutHash.u64[1]);
}
