#pragma once
#include <cstring>
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/Utilities/Hash128.h"

// The scene mapping keeps its hashes as raw bytes; the runtime keys by Hash128.
inline Hash128 ToHash128(const Hash128Value& value)
{
    Hash128 hash;
    std::memcpy(hash.u64, value.bytes, sizeof(hash.u64));
    return hash;
}

inline Hash128Value ToHash128Value(const Hash128& hash)
{
    Hash128Value value;
    std::memcpy(value.bytes, hash.u64, sizeof(value.bytes));
    return value;
}
