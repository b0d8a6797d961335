/*
 * Loads a chart map from a stream into a buffer the struct owns and frees with itself.
 */
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Platform/GIKit/GeoStream.h"
#include "Runtime/Allocator/MemoryMacros.h"

GIChartMap::~GIChartMap()
{
    VZ_FREE(kMemGI, data);
}

bool GIChartMap::Read(Geo::IGeoStream& stream)
{
    int32_t size[2];
    if (!stream.ReadAll(size, 4, 2))
        return false;
    width = size[0];
    height = size[1];
    // 64-bit, since 65536 x 65536 is 2^32, which would come out as 0 in 32 bits.
    const int64_t texels = int64_t(width) * int64_t(height);
    if (texels <= 0)
        return true;
    // Either both negative, or more values than the file still has: refused before allocating.
    if (width < 0 || !Geo::StreamHolds(stream, uint64_t(texels) * 4u))
        return false;
    data = static_cast<int32_t*>(VZ_MALLOC_ALIGNED(kMemGI, size_t(texels) * 4u, 16));
    return data != nullptr && stream.ReadAll(data, 4, size_t(texels));
}
