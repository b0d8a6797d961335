#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/Hash128.h"

class FileAccessor;
struct GIChartMap;
namespace Geo
{
class GeoRGBXTexture;
class IGeoStream;
}
namespace Enlighten
{
struct ClusterAlbedoWorkspaceMaterialData;
struct InputWorkspace;
struct RadProbeSetCore;
struct RadSystemCore;
struct VisibilityData;
} // namespace Enlighten

// One probe position as stored: four floats.
struct ProbePosition
{
    float value[4];
};
typedef dynamic_array<ProbePosition> ProbeSetPositions;

// -1 is this player's own platform.
const char* GetGIPlatformSuffix(int32_t platformIndex);
// "3f/3fa0...(32 digits).<extension>".
core::string GetGIDataFileRelativePath(const Hash128& hash, const char* extension);
// The folder the scene's GI files lie in: the scene file's folder, "GI", and its name without the
// extension ("Assets/a.b/Scene.vuruz" gives "Assets/a.b/GI/Scene").
core::string GetSceneGIFolder(core::string_ref scenePath);
core::string ResolveGIDataPath(core::string_ref baseFolder, core::string_ref relativePath);
// Opens for reading; a scene inside an archive gets a second try under the archive's "Lightmaps".
bool OpenGIDataFile(FileAccessor& accessor, core::string_ref baseFolder, core::string_ref relativePath, bool silent);

// A count then that many 16-byte positions. False, with the array emptied, on a short read.
bool ReadProbeSetPositions(ProbeSetPositions& positions, Geo::IGeoStream& stream);

// On true the caller owns *out; a silent failure to read returns true with *out null.
bool LoadInputWorkspaceFile(Enlighten::InputWorkspace** out, core::string_ref baseFolder, const Hash128& hash,
                            int32_t platformIndex, bool silent);
bool LoadVisibilityDataFile(Enlighten::VisibilityData** out, core::string_ref baseFolder, const Hash128& hash,
                            int32_t platformIndex, bool silent);
bool LoadClusterAlbedoWorkspaceFile(Enlighten::ClusterAlbedoWorkspaceMaterialData** out, core::string_ref baseFolder,
                                    const Hash128& hash, int32_t platformIndex, bool silent);
bool LoadRadSystemCoreFile(Enlighten::RadSystemCore** out, core::string_ref baseFolder, const Hash128& hash,
                           int32_t platformIndex, bool silent);
bool LoadGIFileRGB(Geo::GeoRGBXTexture** out, core::string_ref baseFolder, const Hash128& hash, int32_t platformIndex,
                   bool silent);
bool LoadGIFileECM(GIChartMap** out, core::string_ref baseFolder, const Hash128& hash, int32_t platformIndex,
                   bool silent);
bool LoadRadProbeSetCoreFile(Enlighten::RadProbeSetCore** out, core::string_ref baseFolder, const Hash128& hash,
                             int32_t platformIndex, bool silent);
bool LoadProbeSetPositionsFile(ProbeSetPositions** out, core::string_ref baseFolder, const Hash128& hash,
                               int32_t platformIndex, bool silent);
