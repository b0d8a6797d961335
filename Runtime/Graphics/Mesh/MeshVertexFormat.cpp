/*
 * Turns a mesh's vertex layout into the declarations a draw needs, and keeps one format object per
 * distinct layout. Channels are handled as bit masks: GetCacheSlot folds a wanted mask into one of
 * 16 slots, GetSlotMask expands the slot to the channels its declaration covers, and
 * BuildDeclarationLayout chooses a source for each of them. The manager finds formats by the bytes
 * of their layout, so equal layouts share one format and its cached declarations.
 */
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// One bit per channel index: bits 1 to 3 here, 4 to 11 for texture coordinates and 12 to 13 for
// skin. The literal masks and index tests below depend on this numbering.
constexpr uint32_t kNormalTangentColor = 0xE;
constexpr uint32_t kTexCoords = 0xFF0;
constexpr uint32_t kSkin = 0x3000;

// Keys compare as seven 64-bit words, the last eight bytes of the layout first.
struct LayoutLess
{
    bool operator()(const VertexChannelsInfo& a, const VertexChannelsInfo& b) const
    {
        uint64_t wa[7], wb[7];
        std::memcpy(wa, a.channels, sizeof(wa));
        std::memcpy(wb, b.channels, sizeof(wb));
        for (int i = 6; i >= 0; --i)
            if (wa[i] != wb[i])
                return wa[i] < wb[i];
        return false;
    }
};
} // namespace

MeshVertexFormat::MeshVertexFormat(const VertexChannelsInfo& channels)
    : m_Channels(channels), m_Declarations(), m_DeclarationDevice(0), m_ChannelMask(0), m_StreamCount(0)
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const ChannelInfo& c = channels.channels[i];
        // The low four bits of dimension hold the size, and zero means the channel is absent. The
        // stream count is the highest used stream plus one, so a layout using streams 0 and 2
        // counts 3.
        if ((c.dimension & 15) == 0)
            continue;
        m_ChannelMask |= 1u << i;
        if (c.stream + 1u > m_StreamCount)
            m_StreamCount = static_cast<uint8_t>(c.stream + 1);
    }
}

uint32_t MeshVertexFormat::GetStreamCountForChannels(uint32_t mask) const
{
    uint32_t count = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        if ((mask & m_ChannelMask & (1u << i)) != 0 && m_Channels.channels[i].stream + 1u > count)
            count = m_Channels.channels[i].stream + 1u;
    return count;
}

// Bit 0 of the slot says a normal, tangent or color is missing, bits 1 and 2 how far the missing
// texture coordinates reach, and bit 3 that skin is wanted. With present 0x11 and wanted 0x33,
// missing is 0x22: u is 3, bit 0 stays set, and the slot is 3.
int MeshVertexFormat::GetCacheSlot(uint32_t wanted, uint32_t present)
{
    const uint32_t missing = wanted & ~present;
    int u;
    if ((missing & kTexCoords) == 0)
        u = 1;
    else if ((missing & kTexCoords & ~0x30u) == 0)
        u = 3;
    else if ((missing & 0xF00u) != 0)
        u = 7;
    else
        u = 5;
    int slot = (missing & kNormalTangentColor) == 0 ? u - 1 : u;
    if ((wanted & kSkin) != 0)
        slot += 8;
    return slot;
}

// The inverse of GetCacheSlot, rounded up to whole groups so that many wanted masks share a
// declaration. Slot 3 with present 0x11 gives 0x3F, which covers the wanted 0x33. Both functions
// must change together. Skin is never added here, only removed when bit 3 is clear.
uint32_t MeshVertexFormat::GetSlotMask(int slot, uint32_t present)
{
    uint32_t mask = present;
    if ((slot & 1) != 0)
        mask |= kNormalTangentColor;
    switch ((slot >> 1) & 3)
    {
    case 3: mask |= kTexCoords; break;
    case 2: mask |= 0xF0; break;
    case 1: mask |= 0x30; break;
    default: break;
    }
    if ((slot & 8) == 0)
        mask &= ~kSkin;
    return mask;
}

bool MeshVertexFormat::NeedsDefaultStream(uint32_t wanted, uint32_t present)
{
    const uint32_t missing = wanted & ~present;
    if (missing == 0)
        return false;
    if ((missing & kNormalTangentColor) != 0)
        return true;
    if ((missing & kTexCoords) == 0)
        return false;
    // A missing texture coordinate repeats the nearest present one below it. With 0x10 present and
    // 0x20 missing the default stream is not needed; with 0x20 present and 0x10 missing it is.
    if ((present & kTexCoords) == 0)
        return true;
    // The lowest missing texture coordinate below the lowest present one has nothing to reuse.
    const uint32_t lowestMissing = (missing & kTexCoords) & (~(missing & kTexCoords) + 1);
    const uint32_t lowestPresent = (present & kTexCoords) & (~(present & kTexCoords) + 1);
    return lowestMissing < lowestPresent;
}

VertexChannelsInfo MeshVertexFormat::BuildDeclarationLayout(uint32_t mask, const MeshVertexFormat* additional) const
{
    VertexChannelsInfo moved = {};
    uint32_t firstDefault = m_StreamCount;
    uint32_t additionalMask = 0;
    if (additional != nullptr)
    {
        // The additional format's streams are placed after the ones this mesh uses for the mask:
        // with s equal to 1 its stream 0 becomes stream 1. Channels that would land beyond stream
        // 3 are left out and fall back to the sources below.
        const uint32_t s = GetStreamCountForChannels(mask);
        for (int i = 0; i < kShaderChannelCount; ++i)
        {
            ChannelInfo c = additional->m_Channels.channels[i];
            if ((c.dimension & 15) == 0 || c.stream + s > 3)
                continue;
            c.stream = static_cast<uint8_t>(c.stream + s);
            moved.channels[i] = c;
            additionalMask |= 1u << i;
        }
        firstDefault = s + additional->m_StreamCount;
    }
    VertexChannelsInfo out = {};
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if ((mask & (1u << i)) == 0)
            continue;
        // The sources are tried in order: the additional format, this layout, the nearest lower
        // texture coordinate, then the default stream. An additional channel therefore replaces
        // the mesh's own.
        if ((additionalMask & (1u << i)) != 0)
        {
            out.channels[i] = moved.channels[i];
            continue;
        }
        if ((m_ChannelMask & (1u << i)) != 0)
        {
            out.channels[i] = m_Channels.channels[i];
            continue;
        }
        if (i >= 4 && i <= 11)
        {
            int lower = i - 1;
            while (lower >= 4 && (m_ChannelMask & (1u << lower)) == 0)
                --lower;
            if (lower >= 4)
            {
                out.channels[i] = m_Channels.channels[lower];
                continue;
            }
        }
        const uint8_t offset = i == 1 ? 0 : i == 2 ? 4 : i == 3 ? 8 : 12;
        out.channels[i] = ChannelInfo{static_cast<uint8_t>(firstDefault), offset, 2, 4};
    }
    return out;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t wanted,
                                                          const MeshVertexFormat* additional)
{
    // The slots describe this layout alone, so a declaration that mixes in another format is asked
    // of the device each time and not cached.
    if (additional != nullptr)
        return device.GetVertexDeclaration(BuildDeclarationLayout(wanted, additional), 0);
    // The formats outlive devices: a later device's declarations replace an earlier one's.
    if (m_DeclarationDevice != device.GetInstanceSerial())
    {
        std::fill(std::begin(m_Declarations), std::end(m_Declarations), nullptr);
        m_DeclarationDevice = device.GetInstanceSerial();
    }
    const int slot = GetCacheSlot(wanted, m_ChannelMask);
    if (m_Declarations[slot] == nullptr)
        m_Declarations[slot] = device.GetVertexDeclaration(BuildDeclarationLayout(GetSlotMask(slot, m_ChannelMask), nullptr), 0);
    return m_Declarations[slot];
}

struct MeshVertexFormatManager::Impl
{
    std::map<VertexChannelsInfo, MeshVertexFormat*, LayoutLess> formats;
};

MeshVertexFormatManager::MeshVertexFormatManager() : m_Impl(new Impl()) {}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    // The map holds plain pointers and the manager owns the formats, so they are deleted before
    // the map goes.
    for (auto& entry : m_Impl->formats)
        delete entry.second;
    delete m_Impl;
}

MeshVertexFormat* MeshVertexFormatManager::GetFormatForUpdate(const VertexChannelsInfo& channels)
{
    auto it = m_Impl->formats.find(channels);
    if (it != m_Impl->formats.end())
        return it->second;
    MeshVertexFormat* format = new MeshVertexFormat(channels);
    m_Impl->formats.emplace(channels, format);
    return format;
}

// A lookup can insert as well: an unknown layout gets its format here, so the result is not null.
const MeshVertexFormat* MeshVertexFormatManager::GetFormat(const VertexChannelsInfo& channels)
{
    return GetFormatForUpdate(channels);
}

size_t MeshVertexFormatManager::GetFormatCount() const
{
    return m_Impl->formats.size();
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    static MeshVertexFormatManager* manager = new MeshVertexFormatManager();
    return *manager;
}
