#pragma once
#include <cstdint>

// Vertex component formats as stored in a channel descriptor (one byte).
enum VertexFormat : uint8_t
{
    kVertexFormatFloat = 0,
    kVertexFormatFloat16 = 1,
    kVertexFormatColor = 2,
    kVertexFormatUNorm8 = 3,
    kVertexFormatSNorm8 = 4,
    kVertexFormatUNorm16 = 5,
    kVertexFormatSNorm16 = 6,
    kVertexFormatUInt8 = 7,
    kVertexFormatSInt8 = 8,
    kVertexFormatUInt16 = 9,
    kVertexFormatSInt16 = 10,
    kVertexFormatUInt32 = 11,
    kVertexFormatSInt32 = 12,
    kVertexFormatCount = 13
};

// Bytes per component; 0 for a code outside the table, so a corrupt descriptor sizes to nothing.
inline uint32_t GetVertexFormatSize(uint32_t format)
{
    static constexpr uint8_t kSizes[kVertexFormatCount] = {4, 2, 1, 1, 1, 2, 2, 1, 1, 2, 2, 4, 4};
    return format < kVertexFormatCount ? kSizes[format] : 0;
}
