#pragma once
#include <cstdint>
#include <cstring>

// The attachment formats of one render pass; pipeline keys refer to it by its index in the device's table.
struct MetalRenderTargetFormatSet
{
    uint16_t colorFormats[8];
    uint16_t depthFormat;
    uint16_t stencilFormat;
    uint8_t sampleCount;
    uint8_t colorCount;

    MetalRenderTargetFormatSet() { std::memset(this, 0, sizeof(*this)); }
    const uint16_t* Words() const { return colorFormats; }
};
static_assert(sizeof(MetalRenderTargetFormatSet) == 22, "eleven 16-bit words");

// Orders sets by their eleven words, the last word first.
struct MetalRenderTargetFormatSetLess
{
    bool operator()(const MetalRenderTargetFormatSet& a, const MetalRenderTargetFormatSet& b) const
    {
        uint16_t wa[11], wb[11];
        std::memcpy(wa, &a, sizeof(wa));
        std::memcpy(wb, &b, sizeof(wb));
        for (int i = 10; i >= 0; --i)
            if (wa[i] != wb[i])
                return wa[i] < wb[i];
        return false;
    }
};
