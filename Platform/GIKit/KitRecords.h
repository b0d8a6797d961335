#pragma once
#include <cstdint>

namespace Enlighten
{
constexpr uint32_t kRecordMagic = 0xAD105174u;

// One precomputed block; its data is 16-byte aligned and owned by the record that holds the block.
struct DataBlock
{
    void* m_DataStart;
    int32_t m_Length;
    uint16_t m_Type;
    uint16_t m_Platform;
};

// Each record starts with its fixed header, whose first 16 bytes are the item's identifier.
struct InputWorkspace
{
    uint8_t header[16];
    DataBlock blocks[4]; // always, then mask bits 2, 8, 16
};

struct ClusterAlbedoWorkspaceMaterialData
{
    uint8_t header[16];
    DataBlock blocks[2];
};

// The header's bytes 16 to 23 are the output texture's width and height.
struct RadSystemCore
{
    uint8_t header[48];
    DataBlock blocks[4]; // always, then mask bits 8, 4, 1
};

struct RadProbeSetCore
{
    uint8_t header[192];
    DataBlock blocks[5]; // mask bits 1, 8, 2, 4, 16
};

// Visibility bytes follow this header directly, so the data stays 16-byte aligned.
struct VisibilityData
{
    uint32_t length;
    uint32_t reserved[3];
    void* GetData() { return this + 1; }
    const void* GetData() const { return this + 1; }
};
static_assert(sizeof(VisibilityData) == 16, "visibility bytes start 16 bytes in");
} // namespace Enlighten
