#pragma once
#include <cstdint>
#include <cstring>

namespace Geo
{
// The 16 bytes that name a system, probe set, light or environment to the kit; ordered as two
// unsigned words, the first deciding.
struct GeoGuid
{
    uint64_t words[2] = {0, 0};

    static GeoGuid FromBytes(const void* bytes)
    {
        GeoGuid guid;
        std::memcpy(guid.words, bytes, sizeof(guid.words));
        return guid;
    }
    bool operator==(const GeoGuid& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
    bool operator!=(const GeoGuid& other) const { return !(*this == other); }
    bool operator<(const GeoGuid& other) const
    {
        return words[0] != other.words[0] ? words[0] < other.words[0] : words[1] < other.words[1];
    }
};
} // namespace Geo
