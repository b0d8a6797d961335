#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

class MeshVertexFormat;

// A vertex layout declared in code (as a static object); its MeshVertexFormat exists only once the
// graphics have started, so every instance joins one list that ResolveAll walks.
class StaticVertexFormat
{
public:
    enum Kind : int32_t
    {
        kFromChannelMask = 0,
        kFromLayout = 1,
    };

    // All channels of the mask in stream 0 with their default formats, packed in channel order.
    explicit StaticVertexFormat(uint32_t channelMask);
    explicit StaticVertexFormat(const VertexChannelsInfo& layout);
    // Leaves the list, so one that does not live for the whole program is never walked after it is gone.
    ~StaticVertexFormat();
    StaticVertexFormat(const StaticVertexFormat&) = delete;
    StaticVertexFormat& operator=(const StaticVertexFormat&) = delete;
    static StaticVertexFormat StaticVertexFormatFromChannels(const VertexChannelsInfo& layout)
    {
        return StaticVertexFormat(layout);
    }

    // Null until resolved.
    const MeshVertexFormat* GetFormat() const { return m_Format; }
    Kind GetKind() const { return static_cast<Kind>(m_Kind); }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    VertexChannelsInfo GetLayout() const;

    // Once the device exists, in registration order.
    static void ResolveAll();
    // At graphics shutdown.
    static void ClearAll();

private:
    void Register();

    int32_t m_Kind;
    uint32_t m_ChannelMask;
    const MeshVertexFormat* m_Format;
    VertexChannelsInfo m_Channels;
    StaticVertexFormat* m_Next;
};

// The layout of the extra per-vertex buffer a draw may add: texture coordinate 4 as float x3.
const MeshVertexFormat* GetExtraVertexStreamFormat();
