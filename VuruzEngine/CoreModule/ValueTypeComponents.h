#pragma once
#include <cstdint>

// Component comparison and hash mixing shared by the vector and rotation types.

// The class library's float Equals: exact, except that NaN equals NaN (and 0 equals -0).
inline bool SingleEquals(float a, float b)
{
    return a == b || (a != a && b != b);
}

// The hash mixing shifts 32-bit signed values: left shifts wrap, right shifts keep the sign.
inline int32_t HashShiftLeft(int32_t hash, int bits)
{
    return static_cast<int32_t>(static_cast<uint32_t>(hash) << bits);
}

inline int32_t HashShiftRight(int32_t hash, int bits)
{
    return hash < 0 ? ~(~hash >> bits) : hash >> bits;
}
