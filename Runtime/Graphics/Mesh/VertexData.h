#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"

struct GraphicsCaps;

enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelTangent,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord7 = kShaderChannelTexCoord0 + 7,
    kShaderChannelBlendWeights,
    kShaderChannelBlendIndices,
};

enum : uint32_t
{
    kMaxVertexStreams = 4,
    kAllVertexChannelsMask = (1u << kShaderChannelCount) - 1,
    kSkinChannelsMask = (1u << kShaderChannelBlendWeights) | (1u << kShaderChannelBlendIndices),
};

struct VertexFormatAndDimension
{
    uint8_t format;
    uint8_t dimension;
};
typedef VertexFormatAndDimension VertexChannelFormats[kShaderChannelCount];

// Placement order of the channels: per byte, stream in the high nibble, channel in the low nibble.
struct VertexStreamsLayout
{
    uint8_t channels[16];
};

extern VertexChannelFormats kDefaultVertexChannelFormats;

struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint32_t stride;

    bool operator==(const StreamInfo& o) const
    {
        return channelMask == o.channelMask && offset == o.offset && stride == o.stride;
    }
};

// Channels and streams together: the full description of a vertex layout.
struct VertexLayoutInfo
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];

    bool operator==(const VertexLayoutInfo& o) const;
    bool operator!=(const VertexLayoutInfo& o) const { return !(*this == o); }
};

inline uint32_t GetChannelSize(const ChannelInfo& c)
{
    return (GetVertexFormatSize(c.format) * (c.dimension & 15u)) & 0xFF;
}
inline bool IsChannelPresent(const ChannelInfo& c)
{
    return c.stream != 0 || c.offset != 0 || c.format != 0 || c.dimension != 0;
}

// A pointer into one channel of the block, stepped by the stream stride.
struct StrideIterator
{
    uint8_t* pointer;
    uint32_t stride;
};

// What a read of the stored form found: the vertex count and the bytes its layout claims, and the
// bytes stored with them. A claim the stored bytes cannot hold (or a block that could not be had) is
// refused and leaves the vertex data empty; a layout stored without any bytes is kept with its count
// and no block, for bytes kept elsewhere: the owner checks that claim against them.
struct StoredVertexClaim
{
    uint32_t vertexCount = 0;
    uint64_t layoutBytes = 0;
    uint32_t storedBytes = 0;
    bool refused = false;

    // Whether the claim is held, by the stored bytes or by `elsewhere` bytes kept outside them.
    bool IsHeld(uint64_t elsewhere = 0) const { return !refused && (storedBytes != 0 || layoutBytes <= elsewhere); }
};

// Up to 14 channels in up to 4 streams, stored in one 32-byte aligned block with 16 zeroed spare bytes.
class VertexData
{
public:
    VertexData();
    VertexData(MemLabelId label, const VertexData& source, uint32_t channelMask, const VertexStreamsLayout& streams,
               const VertexChannelFormats& formats);
    VertexData(MemLabelId label, const VertexData& source, uint32_t channelMask);
    VertexData(const VertexData& other);
    VertexData& operator=(const VertexData& other);
    ~VertexData();

    void UpdateLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                      const VertexStreamsLayout& streams, const VertexChannelFormats& formats);
    void Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                const VertexStreamsLayout& streams, const VertexChannelFormats& formats);
    void UpdateStreams();
    void SetSingleChannel(uint32_t vertexCount, int channel, VertexFormatAndDimension format);
    void ClearVertices(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    // Reverses every component wider than a byte, each by its format's width (the other byte order).
    void SwapEndianness();
    void Swap(VertexData& other);
    void Deallocate();
    // No channels, no vertices, no block; the label stays.
    void Clear();

    VertexStreamsLayout GetStreamsLayout() const;
    void GetChannelFormats(VertexChannelFormats& out) const;
    bool HasAscendingChannelOffsets() const;

    StrideIterator MakeStrideIterator(int channel, uint32_t vertex = 0) const;

    const ChannelInfo& GetChannel(int i) const { return m_Layout.channels[i]; }
    ChannelInfo* GetChannels() { return m_Layout.channels; }
    const StreamInfo& GetStream(int i) const { return m_Layout.streams[i]; }
    const VertexLayoutInfo& GetLayout() const { return m_Layout; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int i) const { return (m_Layout.channels[i].dimension & 15u) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    size_t GetDataSize() const { return m_DataSize; }
    bool IsStandardLayout() const { return m_StandardLayout; }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    // Bytes this vertex data does not own, for the layout it has and no longer than the caller keeps
    // them: a streamed mesh's device copy while collision meshes are cooked from it. Only while it
    // holds no block of its own; null ends the loan.
    void LendData(uint8_t* data) { m_Data = data; }
    MemLabelId GetLabel() const { return m_LayoutLabel; }

    static void CopyLayout(const VertexData& from, VertexData& to);

    // Stored form, version 2. A stored layout that does not fit its data leaves the vertex data empty.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // The reading side of Transfer, saying what was claimed (see VertexDataReading).
    template <class TransferFunction> StoredVertexClaim ReadStoredForm(TransferFunction& transfer);
    static const char* GetTypeString() { return "VertexData"; }
    // Checks stored channels against the stored byte count; false for a layout no draw may read.
    bool IsStoredLayoutSound(size_t storedDataSize) const;

    // Version 1 fix-ups of the converting reader: the channel array in the old six-channel order.
    void ApplyVersion1Channels(const ChannelInfo* oldChannels, size_t count);
    void BuildVersion1Channels(uint32_t oldMask);
    void RebuildVersion1Tangents();

private:
    // A block of `bytes` (none for 0) for a stored form to be read into; false when it could not be had.
    bool AllocateStoredBlock(size_t bytes);
    // UpdateStreams for stored channel descriptors; false, leaving the streams, when one names a stream
    // or format that does not exist.
    bool UpdateStoredStreams();

    VertexLayoutInfo m_Layout;
    uint32_t m_VertexSize;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    size_t m_DataSize;
    bool m_StandardLayout;
    MemLabelId m_LayoutLabel;
    uint8_t* m_Data;
};

// Builds a single-stream layout; returns the vertex size.
uint32_t BuildVertexChannelLayout(ChannelInfo* channels, const VertexChannelFormats& formats, uint32_t mask,
                                  uint32_t aliasMask);
uint32_t BuildVertexChannelLayoutDefault(ChannelInfo* channels, uint32_t mask, uint32_t aliasMask);
uint32_t BuildVertexChannelLayoutMixed(ChannelInfo* channels, const VertexChannelFormats& formats, uint32_t mask,
                                       uint32_t defaultMask, uint32_t aliasMask);

void ConvertVertexData(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* srcStreams,
                       const ChannelInfo* srcChannels, const uint8_t* srcData, const StreamInfo* dstStreams,
                       const ChannelInfo* dstChannels, uint8_t* dstData);
// Converts one channel of every vertex into tightly packed floats, dimension per vertex; out holds
// vertex count x dimension floats. A missing channel leaves out as it is.
void ConvertVertexChannelToFloats(const VertexData& data, int channel, uint32_t dimension, float* out);

// What the device fetches: per vertex format a mask of dimensions (bit d-1 for dimension d), and whether
// skinned data may keep non-float position, normal and tangent.
struct VertexFormatCaps
{
    uint8_t dimensionMask[kVertexFormatCount];
    bool nonFloatSkinInput;
};
// From the device's capability record; a device that reports no masks fetches everything.
VertexFormatCaps GetVertexFormatCaps(const GraphicsCaps& caps);

// Formats the device can fetch in place of each channel's own; changed channels set their bit.
void GetSupportedChannelFormats(const VertexFormatCaps& caps, const VertexData& data, VertexChannelFormats& outFormats,
                                uint32_t& outChangedMask);

// The default placement: every channel in stream 0, index order.
VertexStreamsLayout GetDefaultStreamsLayout();
