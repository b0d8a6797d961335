/*
 * Holds a mesh's vertices in one zero-padded block, split into up to four interleaved streams. The
 * channel table is the source of truth: UpdateLayout places channels in it, and UpdateStreams
 * derives strides, stream offsets, the channel mask and the data size from it and the vertex
 * count. Resize and the converting constructors first settle the new layout, then allocate, then
 * carry the old contents over. When a block cannot be allocated there, the object ends up empty
 * instead of describing bytes it does not have. The free functions at the end pack channel tables
 * into a single stream and choose formats that a device can fetch.
 */
#include "Runtime/Graphics/Mesh/VertexData.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Indexed by channel number, so bit i of a channel mask selects entry i.
VertexChannelFormats kDefaultVertexChannelFormats = {
    {kVertexFormatFloat, 3}, {kVertexFormatFloat, 3}, {kVertexFormatFloat, 4}, {kVertexFormatColor, 4},
    {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2}, {kVertexFormatFloat, 2},
    {kVertexFormatFloat, 4}, {kVertexFormatUInt32, 4}};

namespace
{
// Zeroed bytes added behind the data of every block. m_DataSize does not count them, so each
// allocation has to add them itself.
constexpr size_t kSpareBytes = 16;

// Null when the memory manager could not give the block (it reports that itself).
uint8_t* AllocateVertexBlock(size_t dataSize)
{
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemVertexData, dataSize + kSpareBytes, 32));
    if (block != nullptr)
        std::memset(block, 0, dataSize + kSpareBytes);
    return block;
}

// A block that is a copy of `source` (dataSize bytes), its spare bytes zeroed: the copy-on-write
// copy of a mesh's data before every write, which need not clear what it overwrites at once.
uint8_t* CopyVertexBlock(const uint8_t* source, size_t dataSize)
{
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemVertexData, dataSize + kSpareBytes, 32));
    if (block != nullptr)
    {
        std::memcpy(block, source, dataSize);
        std::memset(block + dataSize, 0, kSpareBytes);
    }
    return block;
}

void FreeVertexBlock(uint8_t* block)
{
    if (block != nullptr)
        VZ_FREE(kMemVertexData, block);
}

// Position, normal and tangent as float 3, 3, 4 at 0, 12, 24 of stream 0; colour and texture
// coordinates packed in stream 0 after the first of them, in a multiple of 4 bytes.
bool IsStandardVertexLayout(const ChannelInfo* channels)
{
    static const uint8_t kDims[3] = {3, 3, 4};
    uint32_t offset = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The low four bits of dimension are the component count; the high four carry a separate
        // value and are masked off here. An absent channel is skipped but its place is not closed
        // up: a normal without a position must still sit at 12.
        const ChannelInfo& c = channels[i];
        if ((c.dimension & 15) == 0)
            continue;
        if (c.stream != 0 || c.format != kVertexFormatFloat || (c.dimension & 15) != kDims[i] || c.offset != i * 12u)
            return false;
        offset = c.offset + 4u * kDims[i];
    }
    bool first = true;
    uint32_t total = 0;
    for (int i = kShaderChannelColor; i <= kShaderChannelTexCoord7; ++i)
    {
        const ChannelInfo& c = channels[i];
        if ((c.dimension & 15) == 0)
            continue;
        if (c.stream != 0)
            return false;
        // The first one present sets the starting offset, wherever that is; the following ones
        // must continue without a gap.
        if (first)
            offset = c.offset;
        else if (c.offset != offset)
            return false;
        first = false;
        offset += GetChannelSize(c);
        total += GetChannelSize(c);
    }
    // Four colour bytes and a Float x2 coordinate add up to 12 and pass.
    return total % 4 == 0;
}
} // namespace

bool VertexLayoutInfo::operator==(const VertexLayoutInfo& o) const
{
    // Compares the raw channel entries, so a difference in the high bits of dimension counts too.
    // The streams include their offsets, which depend on the vertex count.
    if (std::memcmp(channels, o.channels, sizeof(channels)) != 0)
        return false;
    for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
        if (!(streams[s] == o.streams[s]))
            return false;
    return true;
}

VertexStreamsLayout GetDefaultStreamsLayout()
{
    VertexStreamsLayout layout = {};
    // An entry holds the stream in its high four bits and the channel in its low four. The bare
    // index therefore means stream 0, with channels in ascending order.
    for (int i = 0; i < kShaderChannelCount; ++i)
        layout.channels[i] = static_cast<uint8_t>(i);
    return layout;
}

VertexData::VertexData()
    : m_Layout(), m_VertexSize(0), m_CurrentChannels(0), m_VertexCount(0), m_DataSize(0), m_StandardLayout(true),
      m_LayoutLabel(), m_Data(nullptr)
{
}

// Delegating to the default constructor starts with no channels, so the result holds only those of
// channelMask, placed and formatted as the arguments say and not as in the source.
VertexData::VertexData(MemLabelId label, const VertexData& source, uint32_t channelMask,
                       const VertexStreamsLayout& streams, const VertexChannelFormats& formats)
    : VertexData()
{
    m_LayoutLabel = label;
    UpdateLayout(source.m_VertexCount, channelMask, 0, streams, formats);
    if (m_DataSize != 0 && (m_Data = AllocateVertexBlock(m_DataSize)) == nullptr)
        Clear();
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    // A plain copy needs the same layout, not just the same size: Float x2 and Float16 x4 both
    // take 8 bytes. Otherwise the contents are converted channel by channel into the zeroed block.
    if (m_DataSize == source.m_DataSize && m_CurrentChannels == source.m_CurrentChannels && m_Layout == source.m_Layout)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        ConvertVertexData(m_VertexCount, channelMask, source.m_Layout.streams, source.m_Layout.channels, source.m_Data,
                          m_Layout.streams, m_Layout.channels, m_Data);
}

namespace
{
// Returns its own output argument so that the caller can fill the formats inside the argument list
// of UpdateLayout.
VertexChannelFormats& FormatsOf(const VertexData& source, VertexChannelFormats& formats)
{
    source.GetChannelFormats(formats);
    return formats;
}
} // namespace

// Keeps the source's formats, streams and channel order and narrows it to channelMask. A channel
// the source lacks brings dimension 0 along and so takes no space.
VertexData::VertexData(MemLabelId label, const VertexData& source, uint32_t channelMask) : VertexData()
{
    m_LayoutLabel = label;
    VertexChannelFormats formats;
    UpdateLayout(source.m_VertexCount, channelMask, 0, source.GetStreamsLayout(), FormatsOf(source, formats));
    if (m_DataSize != 0 && (m_Data = AllocateVertexBlock(m_DataSize)) == nullptr)
        Clear();
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        ConvertVertexData(m_VertexCount, channelMask, source.m_Layout.streams, source.m_Layout.channels, source.m_Data,
                          m_Layout.streams, m_Layout.channels, m_Data);
}

VertexData::VertexData(const VertexData& other)
    : m_Layout(other.m_Layout), m_VertexSize(other.m_VertexSize), m_CurrentChannels(other.m_CurrentChannels),
      m_VertexCount(other.m_VertexCount), m_DataSize(other.m_DataSize), m_StandardLayout(other.m_StandardLayout),
      m_LayoutLabel(other.m_LayoutLabel), m_Data(nullptr)
{
    // A source that has a layout but no block yields a copy with the same layout and no block.
    if (other.m_Data != nullptr && m_DataSize != 0)
    {
        m_Data = CopyVertexBlock(other.m_Data, m_DataSize);
        if (m_Data == nullptr)
            Clear();
    }
}

VertexData& VertexData::operator=(const VertexData& other)
{
    if (this != &other)
    {
        // The copy takes over the old block in the swap and frees it on leaving the scope. If the
        // copy could not get its memory, this object becomes empty; it does not keep its former
        // contents.
        VertexData copy(other);
        Swap(copy);
    }
    return *this;
}

VertexData::~VertexData()
{
    FreeVertexBlock(m_Data);
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Layout, other.m_Layout);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_StandardLayout, other.m_StandardLayout);
    std::swap(m_LayoutLabel, other.m_LayoutLabel);
    std::swap(m_Data, other.m_Data);
}

void VertexData::Deallocate()
{
    // Only the block goes; layout, vertex count and m_DataSize stay, so m_Data can be null while
    // they are nonzero.
    FreeVertexBlock(m_Data);
    m_Data = nullptr;
}

void VertexData::Clear()
{
    // The temporary leaves with the old block and frees it. The label is carried over because it
    // has to outlive the contents.
    VertexData empty;
    empty.m_LayoutLabel = m_LayoutLabel;
    Swap(empty);
}

bool VertexData::AllocateStoredBlock(size_t bytes)
{
    // The size is the caller's and m_DataSize is not updated. Zero bytes count as success with a
    // null block; false means that the allocation failed.
    Deallocate();
    if (bytes != 0)
        m_Data = AllocateVertexBlock(bytes);
    return bytes == 0 || m_Data != nullptr;
}

bool VertexData::UpdateStoredStreams()
{
    // Checked before UpdateStreams, which would fold a stream number into the range 0 to 3 and use
    // the format to find a size. On false the derived fields keep their old values.
    for (const ChannelInfo& c : m_Layout.channels)
        if (IsChannelPresent(c) && (c.stream >= kMaxVertexStreams || c.format >= kVertexFormatCount))
            return false;
    UpdateStreams();
    return true;
}

void VertexData::CopyLayout(const VertexData& from, VertexData& to)
{
    // The label and the block are not copied. Afterwards the target's block must be made to match
    // the new m_DataSize.
    to.m_Layout = from.m_Layout;
    to.m_VertexSize = from.m_VertexSize;
    to.m_CurrentChannels = from.m_CurrentChannels;
    to.m_VertexCount = from.m_VertexCount;
    to.m_DataSize = from.m_DataSize;
    to.m_StandardLayout = from.m_StandardLayout;
}

void VertexData::UpdateStreams()
{
    // Everything derived is rebuilt from zero, so this must run again after any change to the
    // channel table or the vertex count.
    m_VertexSize = 0;
    m_CurrentChannels = 0;
    std::memset(m_Layout.streams, 0, sizeof(m_Layout.streams));
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = m_Layout.channels[i];
        if (!IsChannelPresent(c))
            continue;
        const uint32_t size = GetChannelSize(c);
        m_VertexSize += size;
        m_CurrentChannels |= 1u << i;
        StreamInfo& stream = m_Layout.streams[c.stream & 3];
        stream.channelMask |= 1u << i;
        stream.stride += size;
    }
    size_t total = 0;
    for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Layout.streams[s];
        if (stream.stride == 0)
            continue;
        // Each used stream starts at a multiple of 16. With 3 vertices, a 24-byte stream 0 ends at
        // 72, so stream 1 starts at 80; with a stride of 8 the data size becomes 104.
        total = (total + 15) & ~size_t(15);
        stream.offset = static_cast<uint32_t>(total);
        total += size_t(stream.stride) * m_VertexCount;
    }
    m_DataSize = total;
    m_StandardLayout = IsStandardVertexLayout(m_Layout.channels);
}

void VertexData::UpdateLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                              const VertexStreamsLayout& streams, const VertexChannelFormats& formats)
{
    // Touches the description only. The block still has the old layout until the caller replaces
    // it, as Resize does.
    m_VertexCount = vertexCount;
    // A channel in both masks stays and takes its new format, because adding wins over removing.
    const uint32_t newMask = (addChannels | (m_CurrentChannels & ~removeChannels)) & kAllVertexChannelsMask;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if ((removeChannels & (1u << i)) != 0 && (newMask & (1u << i)) == 0)
            m_Layout.channels[i] = ChannelInfo();
    uint32_t streamOffsets[kMaxVertexStreams] = {};
    uint32_t placed = 0;
    // The order of the list decides the order within each stream. Entry 0x14 means channel 4 in
    // stream 1, at the offset reached there so far. Repeated channels are skipped through placed,
    // and the loop ends once all wanted channels have a place.
    for (int k = 0; k < kShaderChannelCount && placed != newMask; ++k)
    {
        const uint32_t stream = (streams.channels[k] >> 4) & 3;
        const uint32_t channel = streams.channels[k] & 15;
        if (channel >= uint32_t(kShaderChannelCount) || (newMask & (1u << channel)) == 0 ||
            (placed & (1u << channel)) != 0)
            continue;
        ChannelInfo& c = m_Layout.channels[channel];
        c.stream = static_cast<uint8_t>(stream);
        c.offset = static_cast<uint8_t>(streamOffsets[stream]);
        // Channels that merely stay are moved but keep their format. For added ones the high bits
        // of dimension survive.
        if ((addChannels & (1u << channel)) != 0)
        {
            c.format = formats[channel].format;
            c.dimension = static_cast<uint8_t>((c.dimension & 0xF0) | (formats[channel].dimension & 15));
        }
        streamOffsets[stream] += GetChannelSize(c);
        placed |= 1u << channel;
    }
    UpdateStreams();
}

void VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                        const VertexStreamsLayout& streams, const VertexChannelFormats& formats)
{
    // Taken before UpdateLayout overwrites it: converting the old block needs its own offsets,
    // strides and formats.
    const VertexLayoutInfo oldLayout = m_Layout;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldMask = m_CurrentChannels;
    const size_t oldSize = m_DataSize;
    uint8_t* oldData = m_Data;
    UpdateLayout(vertexCount, addChannels, removeChannels, streams, formats);
    // Resizing to zero vertices frees the block but keeps the channel layout for a later Resize.
    if (vertexCount == 0 || m_DataSize == 0)
    {
        FreeVertexBlock(oldData);
        m_Data = nullptr;
        return;
    }
    // A block that cannot be had leaves no vertices rather than a count without bytes behind it.
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemVertexData, m_DataSize + kSpareBytes, 32));
    if (block == nullptr)
    {
        FreeVertexBlock(oldData);
        // Must be null before Clear, whose temporary would otherwise free the same block a second
        // time.
        m_Data = nullptr;
        Clear();
        return;
    }
    // Equality covers the stream offsets, so a change of vertex count that moves a later stream
    // takes the converting path below. Here the old bytes are a valid prefix, and only the rest
    // needs zeroing.
    if (oldData != nullptr && oldLayout == m_Layout)
    {
        const size_t keep = std::min(oldSize, m_DataSize);
        std::memcpy(block, oldData, keep);
        std::memset(block + keep, 0, m_DataSize + kSpareBytes - keep);
        FreeVertexBlock(oldData);
        m_Data = block;
        return;
    }
    std::memset(block, 0, m_DataSize + kSpareBytes);
    m_Data = block;
    if (oldData != nullptr)
    {
        // Only vertices and channels that exist both before and after are carried over. Added ones
        // keep the zeros of the memset above.
        ConvertVertexData(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldLayout.streams,
                          oldLayout.channels, oldData, m_Layout.streams, m_Layout.channels, m_Data);
        FreeVertexBlock(oldData);
    }
}

void VertexData::SetSingleChannel(uint32_t vertexCount, int channel, VertexFormatAndDimension format)
{
    // Sets the derived fields directly, without UpdateStreams, and leaves m_Data alone. 100
    // vertices of Float x3 give a stride of 12 and a data size of 1200.
    m_VertexCount = vertexCount;
    std::memset(m_Layout.streams, 0, sizeof(m_Layout.streams));
    ChannelInfo& c = m_Layout.channels[channel];
    c.stream = 0;
    c.offset = 0;
    c.format = format.format;
    c.dimension = static_cast<uint8_t>((c.dimension & 0xF0) | (format.dimension & 15));
    const uint32_t size = GetChannelSize(c);
    m_VertexSize = size;
    m_CurrentChannels = 1u << channel;
    m_Layout.streams[0].channelMask = 1u << channel;
    m_Layout.streams[0].stride = size;
    m_DataSize = size_t(vertexCount) * size;
    m_StandardLayout = IsStandardVertexLayout(m_Layout.channels);
}

bool VertexData::HasAscendingChannelOffsets() const
{
    int last[kMaxVertexStreams] = {-1, -1, -1, -1};
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = m_Layout.channels[i];
        if (!IsChannelPresent(c))
            continue;
        // Equal offsets pass, so channels that alias the same bytes do not count as out of order.
        if (int(c.offset) < last[c.stream & 3])
            return false;
        last[c.stream & 3] = c.offset;
    }
    return true;
}

VertexStreamsLayout VertexData::GetStreamsLayout() const
{
    VertexStreamsLayout layout = {};
    // Produces a list that makes UpdateLayout place the channels in their present order. When
    // offsets follow the channel numbers, the plain ascending list does that.
    if (HasAscendingChannelOffsets())
    {
        for (int i = 0; i < kShaderChannelCount; ++i)
            layout.channels[i] = static_cast<uint8_t>(((m_Layout.channels[i].stream & 3) << 4) | i);
        return layout;
    }
    int order[kShaderChannelCount];
    int present = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (IsChannelPresent(m_Layout.channels[i]))
            order[present++] = i;
    const auto before = [this](int a, int b) {
        const ChannelInfo& ca = m_Layout.channels[a];
        const ChannelInfo& cb = m_Layout.channels[b];
        if (ca.stream != cb.stream)
            return ca.stream < cb.stream;
        if (ca.offset != cb.offset)
            return ca.offset < cb.offset;
        // Aliased channels tie on stream and offset; the channel number makes their order
        // definite.
        return a < b;
    };
    // At most 14 entries: an insertion sort.
    for (int j = 1; j < present; ++j)
        for (int k = j; k > 0 && before(order[k], order[k - 1]); --k)
            std::swap(order[k], order[k - 1]);
    int k = 0;
    // With channel 4 at offset 0 and channel 0 at offset 8 of stream 0, the list begins 0x04,
    // 0x00. Absent channels follow, so that all of them are listed once and can still be added
    // later.
    for (int j = 0; j < present; ++j)
        layout.channels[k++] = static_cast<uint8_t>(((m_Layout.channels[order[j]].stream & 3) << 4) | order[j]);
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (!IsChannelPresent(m_Layout.channels[i]))
            layout.channels[k++] = static_cast<uint8_t>(i);
    return layout;
}

void VertexData::GetChannelFormats(VertexChannelFormats& out) const
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        out[i].format = m_Layout.channels[i].format;
        // The high bits are dropped here, so formats taken from this method carry the component
        // count alone.
        out[i].dimension = static_cast<uint8_t>(m_Layout.channels[i].dimension & 15);
    }
}

StrideIterator VertexData::MakeStrideIterator(int channel, uint32_t vertex) const
{
    // An absent channel gives a null pointer, which callers must test for. The vertex number is
    // not checked against the vertex count.
    if (m_Data == nullptr || channel < 0 || channel >= kShaderChannelCount ||
        (m_Layout.channels[channel].dimension & 15) == 0)
        return StrideIterator{nullptr, 1};
    const ChannelInfo& c = m_Layout.channels[channel];
    const StreamInfo& s = m_Layout.streams[c.stream & 3];
    // With a stream offset of 80, a channel offset of 0 and a stride of 8, vertex 2 lies at byte
    // 96.
    return StrideIterator{m_Data + s.offset + c.offset + size_t(vertex) * s.stride, s.stride};
}

void VertexData::ClearVertices(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (m_Data == nullptr)
        return;
    // Compares first, as the subtraction would wrap for a start past the end. With 10 vertices,
    // start 8 and count 5, two vertices are cleared.
    count = firstVertex < m_VertexCount ? std::min(count, m_VertexCount - firstVertex) : 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if ((channelMask & (1u << i)) == 0 || !HasChannel(i))
            continue;
        const StrideIterator it = MakeStrideIterator(i, firstVertex);
        const uint32_t size = GetChannelSize(m_Layout.channels[i]);
        // Colour bytes are set to 0xFF instead of zero, whatever the channel's format. Going
        // vertex by vertex leaves the stream's other channels untouched.
        for (uint32_t v = 0; v < count; ++v)
            std::memset(it.pointer + size_t(v) * it.stride, i == kShaderChannelColor ? 0xFF : 0, size);
    }
}

void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = m_Layout.channels[i];
        const uint32_t size = GetVertexFormatSize(c.format);
        // Single-byte components have no byte order.
        if (!HasChannel(i) || size < 2)
            continue;
        // A channel aliasing an earlier one shares its bytes: swapping them twice would undo it.
        bool aliased = false;
        for (int j = 0; j < i && !aliased; ++j)
        {
            const ChannelInfo& e = m_Layout.channels[j];
            aliased = HasChannel(j) && e.stream == c.stream && e.offset == c.offset;
        }
        if (aliased)
            continue;
        const StrideIterator it = MakeStrideIterator(i);
        for (uint32_t v = 0; v < m_VertexCount; ++v)
        {
            uint8_t* p = it.pointer + size_t(v) * it.stride;
            // Each component is reversed on its own: a Float x3 is three separate 4-byte swaps,
            // since reversing all 12 bytes would also exchange x and z.
            for (uint32_t k = 0; k < (c.dimension & 15u); ++k, p += size)
                std::reverse(p, p + size);
        }
    }
}

bool VertexData::IsStoredLayoutSound(size_t storedDataSize) const
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = m_Layout.channels[i];
        if (!IsChannelPresent(c))
            continue;
        // Comes before the next test, which uses the stream number as an array index.
        if (c.stream >= kMaxVertexStreams || c.format >= kVertexFormatCount)
            return false;
        // Uses the strides UpdateStreams derived, so that has to run first. A stride is the sum of
        // the channel sizes, so gaps can fail: Float x3 at 0 and Float x2 at 16 give a stride of
        // 20, but the second ends at 24.
        if (uint32_t(c.offset) + GetChannelSize(c) > m_Layout.streams[c.stream].stride)
            return false;
    }
    return storedDataSize >= m_DataSize;
}

void VertexData::ApplyVersion1Channels(const ChannelInfo* oldChannels, size_t count)
{
    // The table is cleared before oldChannels is read, so the argument must not point into
    // m_Layout.channels.
    std::memset(m_Layout.channels, 0, sizeof(m_Layout.channels));
    if (count > 5)
    {
        m_Layout.channels[0] = oldChannels[0];
        m_Layout.channels[1] = oldChannels[1];
        // The old order keeps the tangent last, the new one has it third. With 8 entries, entry 7
        // becomes the tangent and entries 2 to 6 move up by one to 3 to 7.
        m_Layout.channels[kShaderChannelTangent] = oldChannels[count - 1];
        for (size_t k = 2; k + 1 < count && k + 1 < size_t(kShaderChannelCount); ++k)
            m_Layout.channels[k + 1] = oldChannels[k];
        ChannelInfo& colour = m_Layout.channels[kShaderChannelColor];
        // A colour in this format always gets four components, as in the default table, whatever
        // count was stored; its high bits are kept.
        if (colour.format == kVertexFormatColor && IsChannelPresent(colour))
            colour.dimension = static_cast<uint8_t>((colour.dimension & 0xF0) | 4);
    }
    else
    {
        for (size_t k = 0; k < count; ++k)
            m_Layout.channels[k] = oldChannels[k];
    }
}

void VertexData::BuildVersion1Channels(uint32_t oldMask)
{
    // The old order: position, normal, colour, uv0, uv1, tangent.
    static const int kOldToNew[6] = {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor,
                                     kShaderChannelTexCoord0, kShaderChannelTexCoord0 + 1, kShaderChannelTangent};
    std::memset(m_Layout.channels, 0, sizeof(m_Layout.channels));
    uint32_t offset = 0;
    for (int k = 0; k < 6; ++k)
    {
        if ((oldMask & (1u << k)) == 0)
            continue;
        const int channel = kOldToNew[k];
        // Written at the old index k, while only the format comes from the new channel number. The
        // table is thus in the order that ApplyVersion1Channels rearranges when given 6 entries.
        // Mask 0x09 puts the position at offset 0 and uv0 at 12.
        ChannelInfo& c = m_Layout.channels[k];
        c.stream = 0;
        c.offset = static_cast<uint8_t>(offset);
        c.format = kDefaultVertexChannelFormats[channel].format;
        c.dimension = kDefaultVertexChannelFormats[channel].dimension;
        offset += GetChannelSize(c);
    }
}

void VertexData::RebuildVersion1Tangents()
{
    if (!HasChannel(kShaderChannelTangent))
        return;
    // The swap leaves the old block in the local object, which frees it on return.
    VertexData rebuilt(m_LayoutLabel, *this, m_CurrentChannels);
    Swap(rebuilt);
}

VertexFormatCaps GetVertexFormatCaps(const GraphicsCaps& caps)
{
    VertexFormatCaps result;
    bool any = false;
    for (int f = 0; f < kVertexFormatCount; ++f)
    {
        // Bit d - 1 stands for d components, so a mask of 10 means that 2 and 4 can be fetched.
        result.dimensionMask[f] = static_cast<uint8_t>(caps.gles.vertexFormatDimensions[f] & 15);
        any = any || result.dimensionMask[f] != 0;
    }
    // Capabilities with no entry at all are taken as unreported, and every format is then accepted
    // in every dimension. Float is accepted in any case.
    if (!any)
        std::fill(result.dimensionMask, result.dimensionMask + kVertexFormatCount, uint8_t(15));
    result.dimensionMask[kVertexFormatFloat] = 15;
    result.nonFloatSkinInput = false;
    return result;
}

uint32_t BuildVertexChannelLayoutMixed(ChannelInfo* channels, const VertexChannelFormats& formats, uint32_t mask,
                                       uint32_t defaultMask, uint32_t aliasMask)
{
    // Packs the chosen channels into stream 0 and returns the vertex stride. A channel in both
    // mask and defaultMask takes its format from formats.
    std::memset(channels, 0, sizeof(ChannelInfo) * kShaderChannelCount);
    uint32_t offset = 0;
    int last = -1;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if ((mask & bit) != 0 || (defaultMask & bit) != 0)
        {
            const VertexFormatAndDimension& f = (mask & bit) != 0 ? formats[c] : kDefaultVertexChannelFormats[c];
            ChannelInfo& info = channels[c];
            info.stream = 0;
            info.offset = static_cast<uint8_t>(offset);
            info.format = f.format;
            info.dimension = static_cast<uint8_t>(f.dimension & 15u);
            offset += GetChannelSize(info);
            last = c;
        }
        else if ((aliasMask & bit) != 0 && last >= 0)
            channels[c] = channels[last];
    }
    return offset;
}

uint32_t BuildVertexChannelLayout(ChannelInfo* channels, const VertexChannelFormats& formats, uint32_t mask,
                                  uint32_t aliasMask)
{
    return BuildVertexChannelLayoutMixed(channels, formats, mask, 0, aliasMask);
}

uint32_t BuildVertexChannelLayoutDefault(ChannelInfo* channels, uint32_t mask, uint32_t aliasMask)
{
    return BuildVertexChannelLayoutMixed(channels, kDefaultVertexChannelFormats, mask, 0, aliasMask);
}

void GetSupportedChannelFormats(const VertexFormatCaps& caps, const VertexData& data, VertexChannelFormats& outFormats,
                                uint32_t& outChangedMask)
{
    outChangedMask = 0;
    // Starts from the present formats, so channels outside outChangedMask come back as they are.
    data.GetChannelFormats(outFormats);
    const auto fetches = [&caps](uint32_t format, uint32_t dimension) {
        return dimension >= 1 && dimension <= 4 && format < kVertexFormatCount &&
               (caps.dimensionMask[format] & (1u << (dimension - 1))) != 0;
    };
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = data.GetChannel(i);
        uint32_t format = c.format;
        uint32_t dimension = c.dimension & 15u;
        if (dimension == 0 || format == kVertexFormatFloat)
            continue;
        // Every fallback chain ends at Float, or at a 32-bit integer that has no fallback.
        for (int guard = 0; guard < 16 && !fetches(format, dimension); ++guard)
        {
            // One more component is preferred to a wider format: UNorm8 x3 becomes UNorm8 x4 where
            // only the latter can be fetched.
            if (dimension <= 3 && fetches(format, dimension + 1))
            {
                ++dimension;
                break;
            }
            switch (format)
            {
            case kVertexFormatUInt8: format = kVertexFormatUInt16; break;
            case kVertexFormatSInt8: format = kVertexFormatSInt16; break;
            case kVertexFormatUInt16: format = kVertexFormatUInt32; break;
            case kVertexFormatSInt16: format = kVertexFormatSInt32; break;
            case kVertexFormatUNorm8:
            case kVertexFormatSNorm8: format = kVertexFormatFloat16; break;
            case kVertexFormatUInt32:
            // Ends the loop and keeps the integer format, because turning it into Float would
            // change how it is read.
            case kVertexFormatSInt32: guard = 16; break;
            default:
                format = kVertexFormatFloat;
                // The high bits of the stored dimension, when set, give the component count for
                // the Float form, which may differ from the packed one.
                if ((c.dimension >> 4) != 0)
                    dimension = c.dimension >> 4;
                break;
            }
            if (format == kVertexFormatFloat)
                break;
        }
        if (format != c.format || dimension != (c.dimension & 15u))
        {
            outFormats[i].format = static_cast<uint8_t>(format);
            outFormats[i].dimension = static_cast<uint8_t>(dimension);
            outChangedMask |= 1u << i;
        }
    }
    // Skinned data needs its first three channels as Float x3, x3 and x4 unless the caps allow
    // other input. This overrides the choice made above, even for formats the device could fetch.
    if (data.HasChannel(kShaderChannelBlendIndices) && !caps.nonFloatSkinInput)
    {
        static const uint8_t kDims[3] = {3, 3, 4};
        for (int i = 0; i < 3; ++i)
        {
            if (!data.HasChannel(i))
                continue;
            if (outFormats[i].format == kVertexFormatFloat && outFormats[i].dimension == kDims[i])
                continue;
            outFormats[i].format = kVertexFormatFloat;
            outFormats[i].dimension = kDims[i];
            outChangedMask |= 1u << i;
        }
    }
}
