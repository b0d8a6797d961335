#pragma once
#include <cstdint>

// The six-bit compression kind stored in archive header flags and block flags.
enum CompressionType : int32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3,
    // One past the kinds that have a code; the flag field can hold up to 63.
    kCompressionCount = 4,
};

constexpr uint32_t kCompressionTypeMask = 0x3F;
