#pragma once
#include <cstdint>
#include <cstring>

// One vertex channel of a layout: all four bytes zero means the channel is absent.
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    // Low 4 bits: component count; the high bits belong to the writer and take part in comparisons.
    uint8_t dimension;
};
static_assert(sizeof(ChannelInfo) == 4, "a channel descriptor is four bytes");

constexpr int kShaderChannelCount = 14;

// The key under which vertex declarations are cached: the 14 channel descriptors, compared whole.
struct VertexChannelsInfo
{
    ChannelInfo channels[kShaderChannelCount];

    bool operator==(const VertexChannelsInfo& other) const
    {
        return std::memcmp(channels, other.channels, sizeof(channels)) == 0;
    }
    bool operator!=(const VertexChannelsInfo& other) const { return !(*this == other); }
};
static_assert(sizeof(VertexChannelsInfo) == 56, "the layout key is 56 bytes");
