#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

class GfxDevice;
class VertexDeclaration;

// One shared object per distinct vertex layout: the declarations for the combinations of wanted channels
// are cached in 16 slots, channels a layout lacks read from the device's default stream.
class MeshVertexFormat
{
public:
    explicit MeshVertexFormat(const VertexChannelsInfo& channels);

    const VertexChannelsInfo& GetChannels() const { return m_Channels; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    uint32_t GetStreamCount() const { return m_StreamCount; }
    // 1 + the highest stream among the present channels in the mask; 0 when none is.
    uint32_t GetStreamCountForChannels(uint32_t mask) const;
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t wanted,
                                            const MeshVertexFormat* additional = nullptr);
    // The layout handed to the device for the wanted channels.
    VertexChannelsInfo BuildDeclarationLayout(uint32_t mask, const MeshVertexFormat* additional) const;

    static int GetCacheSlot(uint32_t wanted, uint32_t present);
    static uint32_t GetSlotMask(int slot, uint32_t present);
    // Whether the draw needs the device's default stream for the wanted channels.
    static bool NeedsDefaultStream(uint32_t wanted, uint32_t present);

private:
    VertexChannelsInfo m_Channels;
    VertexDeclaration* m_Declarations[16];
    // The device the cached declarations belong to; they go with it.
    uint64_t m_DeclarationDevice;
    uint32_t m_ChannelMask;
    uint8_t m_StreamCount;
};

// The registry of vertex formats, one per layout, alive until shutdown.
class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager();
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    const MeshVertexFormat* GetFormat(const VertexChannelsInfo& channels);
    MeshVertexFormat* GetFormatForUpdate(const VertexChannelsInfo& channels);
    size_t GetFormatCount() const;

private:
    struct Impl;
    Impl* m_Impl;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();
