#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies count elements of size bytes between two strided runs. Fixed sizes let each element be a
// plain move instead of a memcpy call; a run packed on both sides is one block.
template <size_t Size>
inline void CopyStridedFixed(uint8_t* dst, size_t dstStride, const uint8_t* src, size_t srcStride, size_t count)
{
    for (size_t v = 0; v < count; ++v)
        std::memcpy(dst + v * dstStride, src + v * srcStride, Size);
}

inline void CopyStrided(uint8_t* dst, size_t dstStride, const uint8_t* src, size_t srcStride, size_t size,
                        size_t count)
{
    if (dstStride == size && srcStride == size)
    {
        std::memcpy(dst, src, count * size);
        return;
    }
    switch (size)
    {
    case 4: CopyStridedFixed<4>(dst, dstStride, src, srcStride, count); break;
    case 8: CopyStridedFixed<8>(dst, dstStride, src, srcStride, count); break;
    case 12: CopyStridedFixed<12>(dst, dstStride, src, srcStride, count); break;
    case 16: CopyStridedFixed<16>(dst, dstStride, src, srcStride, count); break;
    default:
        for (size_t v = 0; v < count; ++v)
            std::memcpy(dst + v * dstStride, src + v * srcStride, size);
        break;
    }
}
