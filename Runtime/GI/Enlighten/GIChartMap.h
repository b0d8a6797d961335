#pragma once
#include <cstdint>

namespace Geo
{
class IGeoStream;
}

// A system's chart map: one 32-bit chart index per texel, width x height of them.
struct GIChartMap
{
    int32_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    GIChartMap() = default;
    ~GIChartMap();
    GIChartMap(const GIChartMap&) = delete;
    GIChartMap& operator=(const GIChartMap&) = delete;

    // Width, height, then the values. False on a short read or a size the stream cannot hold; a map
    // of no texels is complete after the two numbers.
    bool Read(Geo::IGeoStream& stream);
};
