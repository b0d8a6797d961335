#include "Runtime/GfxDevice/VertexDeclaration.h"

VertexDeclaration::VertexDeclaration(const VertexChannelsInfo& layout)
{
    for (uint8_t& used : streamUsed)
        used = 0;
    static const ChannelInfo kAbsent = {0, 0, 0, 0};
    for (const ChannelInfo& channel : layout.channels)
    {
        if (std::memcmp(&channel, &kAbsent, sizeof(ChannelInfo)) == 0)
            continue;
        // A stream beyond the four a draw can bind is not recorded rather than written past the end.
        if (channel.stream < kMaxStreams)
            streamUsed[channel.stream] = 1;
    }
}
