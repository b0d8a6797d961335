/*
 * Keeps a singly linked list of vertex layouts declared in code and gives each one its
 * MeshVertexFormat when asked. Constructors append to the list through Register, and the
 * destructor unlinks. ResolveAll walks it and asks the format manager for a format per layout,
 * while ClearAll sets the pointers back to null. The list head and tail are plain globals without
 * a lock, so registration, removal and walks must not overlap between threads.
 */
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include <cstring>
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

namespace
{
// Constant-initialised, so registration works from any static constructor.
StaticVertexFormat* s_First = nullptr;
StaticVertexFormat* s_Last = nullptr;

// The memset leaves the other channels with dimension 0, so only texture coordinate 4 takes part
// in the layout.
VertexChannelsInfo ExtraStreamLayout()
{
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[kShaderChannelTexCoord0 + 4] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    return layout;
}

// Stands below s_First and s_Last and registers itself in them during static construction.
StaticVertexFormat s_ExtraStreamFormat(ExtraStreamLayout());
} // namespace

StaticVertexFormat::StaticVertexFormat(uint32_t channelMask)
    : m_Kind(kFromChannelMask), m_ChannelMask(channelMask), m_Format(nullptr), m_Next(nullptr)
{
    std::memset(&m_Channels, 0, sizeof(m_Channels));
    Register();
}

StaticVertexFormat::StaticVertexFormat(const VertexChannelsInfo& layout)
    : m_Kind(kFromLayout), m_ChannelMask(0), m_Format(nullptr), m_Channels(layout), m_Next(nullptr)
{
    Register();
}

StaticVertexFormat::~StaticVertexFormat()
{
    // The list has no back links, so the walk carries the predecessor along; it stays null when
    // this object is the head.
    StaticVertexFormat* previous = nullptr;
    for (StaticVertexFormat* f = s_First; f != nullptr; previous = f, f = f->m_Next)
    {
        if (f != this)
            continue;
        (previous != nullptr ? previous->m_Next : s_First) = m_Next;
        // Without this step the tail would dangle, and the next Register would write through it.
        if (s_Last == this)
            s_Last = previous;
        break;
    }
}

void StaticVertexFormat::Register()
{
    if (s_Last != nullptr)
        s_Last->m_Next = this;
    else
        s_First = this;
    s_Last = this;
}

VertexChannelsInfo StaticVertexFormat::GetLayout() const
{
    if (m_Kind == kFromLayout)
        return m_Channels;
    // Packs the mask's channels from low bit to high. Mask 0x11 gives channel 0 (Float x3) offset
    // 0 and channel 4 (Float x2) offset 12, for 20 bytes per vertex.
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((m_ChannelMask & (1u << c)) == 0)
            continue;
        const VertexFormatAndDimension f = kDefaultVertexChannelFormats[c];
        layout.channels[c] = ChannelInfo{0, static_cast<uint8_t>(offset), f.format, f.dimension};
        offset += GetVertexFormatSize(f.format) * f.dimension;
    }
    return layout;
}

void StaticVertexFormat::ResolveAll()
{
    for (StaticVertexFormat* f = s_First; f != nullptr; f = f->m_Next)
        f->m_Format = GetMeshVertexFormatManager().GetFormat(f->GetLayout());
}

void StaticVertexFormat::ClearAll()
{
    // The objects stay registered, so a later ResolveAll fills them in again.
    for (StaticVertexFormat* f = s_First; f != nullptr; f = f->m_Next)
        f->m_Format = nullptr;
}

const MeshVertexFormat* GetExtraVertexStreamFormat()
{
    // Draws may come before the graphics start-up resolved the list (tools, tests).
    if (s_ExtraStreamFormat.GetFormat() == nullptr)
        StaticVertexFormat::ResolveAll();
    return s_ExtraStreamFormat.GetFormat();
}
