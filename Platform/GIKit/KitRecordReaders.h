#pragma once
#include <cstdint>
#include "Platform/GIKit/KitRecords.h"

namespace Geo
{
class IGeoStream;
}

namespace Enlighten
{
// Each returns a new record or null; a wrong magic is reported on the kit's error channel, a wrong
// version is not, and a short read, a negative length or one longer than the stream holds reports
// corrupt data and frees what was read. Blocks outside the mask are skipped.
InputWorkspace* ReadInputWorkspace(Geo::IGeoStream& stream, uint32_t blockMask);
RadSystemCore* ReadRadSystemCore(Geo::IGeoStream& stream, uint32_t blockMask);
RadProbeSetCore* ReadRadProbeSetCore(Geo::IGeoStream& stream, uint32_t blockMask);
ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialData(Geo::IGeoStream& stream);
// A 32-bit length then the bytes; null on a short read.
VisibilityData* ReadVisibilityData(Geo::IGeoStream& stream);

// Free the blocks, then the record; null is fine.
void FreeInputWorkspace(InputWorkspace* record);
void FreeRadSystemCore(RadSystemCore* record);
void FreeRadProbeSetCore(RadProbeSetCore* record);
void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* record);
void FreeVisibilityData(VisibilityData* data);
} // namespace Enlighten
