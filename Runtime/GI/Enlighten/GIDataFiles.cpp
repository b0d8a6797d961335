/*
 * Finds, opens and reads the GI data files, which are named by hash. A Load function hands its
 * extension, its platform choice and a reading callback to LoadDataFile, which builds the relative
 * path, opens it through OpenGIDataFile, wraps the accessor in a stream and passes on the record
 * the callback made. Paths come in two parts: the relative one is made from the hash, and
 * ResolveGIDataPath joins it to a base folder. The callbacks signal failure with null, which
 * LoadDataFile turns into the error message and the result.
 */
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include <cstring>
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Platform/GIKit/KitRecordReaders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/VuruzGeoStream.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
constexpr uint32_t kAllBlocks = 0xFFFFFFFFu;
// The system core's output blocks are all the runtime needs of it.
constexpr uint32_t kSystemCoreBlocks = 4;

// The platform suffix goes after the extension: "rsc" with index 1 becomes "rsc.sse", while a file
// shared by the platforms keeps the plain extension.
core::string DataFilePath(const Hash128& hash, const char* extension, bool platformSpecific, int32_t platformIndex)
{
    core::string fullExtension(extension);
    if (platformSpecific)
    {
        fullExtension += ".";
        fullExtension += GetGIPlatformSuffix(platformIndex);
    }
    return GetGIDataFileRelativePath(hash, fullExtension.c_str());
}

// The steps every loader shares: open, read through the kit's stream, report a failed read.
template <class Record, class ReadFunction>
bool LoadDataFile(Record** out, core::string_ref baseFolder, const Hash128& hash, const char* extension,
                  bool platformSpecific, int32_t platformIndex, bool silent, ReadFunction read)
{
    const core::string relativePath = DataFilePath(hash, extension, platformSpecific, platformIndex);
    FileAccessor accessor;
    // A file that cannot be opened gives false even when silent, and *out is left untouched; a
    // failed read sets it to null.
    if (!OpenGIDataFile(accessor, baseFolder, relativePath, silent))
        return false;
    VuruzGeoStream stream(accessor);
    Record* record = read(stream);
    // Closed before the result is looked at, so both outcomes release the file. A read callback
    // must not return a record that still needs the stream.
    accessor.Close();
    if (record != nullptr)
    {
        *out = record;
        return true;
    }
    *out = nullptr;
    if (silent)
        return true;
    ErrorString(Format("Failed reading from: '%s'.\n", relativePath.c_str()).c_str());
    return false;
}
} // namespace

// The suffix ends up in file names, so -1 and 5 lead to the same files. An unlisted index is no
// error here: it gives "nil" and the path is built with that.
const char* GetGIPlatformSuffix(int32_t platformIndex)
{
    switch (platformIndex)
    {
        case -1:
        case 5: return "neo";
        case 0: return "ref";
        case 1: return "sse";
        default: return "nil";
    }
}

core::string GetGIDataFileRelativePath(const Hash128& hash, const char* extension)
{
    const core::string digits = Hash128ToString(hash);
    // The first two hash digits name a subfolder, and the file name repeats them with the rest.
    core::string path(digits.c_str(), 2);
    path += "/";
    path += digits;
    path += ".";
    path += extension;
    return path;
}

core::string GetSceneGIFolder(core::string_ref scenePath)
{
    const core::string folder = DeleteLastPathNameComponent(scenePath);
    // The extension is cut from the last component alone, so a dot in a folder name stays.
    const core::string name = DeletePathNameExtension(GetLastPathNameComponent(scenePath));
    return AppendPathName(AppendPathName(folder, "GI"), name);
}

core::string ResolveGIDataPath(core::string_ref baseFolder, core::string_ref relativePath)
{
    // Slashes are trimmed on both sides of the joint, so "x/GI//" and "/3f/name" give
    // "x/GI/3f/name" with a single one between them.
    core::string joined(baseFolder);
    while (!joined.empty() && joined[joined.size() - 1] == '/')
        joined.resize(joined.size() - 1);
    joined += "/";
    size_t skip = 0;
    while (skip < relativePath.size() && relativePath.data()[skip] == '/')
        ++skip;
    joined.append(relativePath.data() + skip, relativePath.size() - skip);
    FileSystem& fileSystem = GetFileSystem();
    if (fileSystem.IsAbsolutePath(joined.c_str()))
        return joined;
    return fileSystem.ToAbsolutePath(joined.c_str());
}

// On true the accessor is left open and closing it is the caller's job; on false it has been
// closed.
bool OpenGIDataFile(FileAccessor& accessor, core::string_ref baseFolder, core::string_ref relativePath, bool silent)
{
    core::string path = ResolveGIDataPath(baseFolder, relativePath);
    FileEntry entry(path.c_str());
    if (accessor.OpenEntry(entry, kFileAccessRead))
        return true;
    const IAssetBundle* bundles = GetIAssetBundle();
    const char* prefix = bundles != nullptr ? bundles->GetArchivePrefix() : nullptr;
    const core::string base(baseFolder);
    // The second try needs a base folder that starts with the archive prefix; without a bundle
    // interface the prefix is null and the try is skipped.
    if (prefix != nullptr && std::strncmp(base.c_str(), prefix, std::strlen(prefix)) == 0)
    {
        // A bundle's scene keeps its GI files in the archive's shared "Lightmaps" folder.
        const core::string archiveRoot = DeleteLastPathNameComponent(DeleteLastPathNameComponent(base));
        // Dropping two components undoes what GetSceneGIFolder appended: "root/GI/Scene" becomes
        // "root", and the file is looked for under "root/Lightmaps".
        path = ResolveGIDataPath(AppendPathName(archiveRoot, "Lightmaps"), relativePath);
        // The accessor and entry are reused, so the first attempt is closed before the second
        // open.
        accessor.Close();
        entry.SetPath(path.c_str());
        if (accessor.OpenEntry(entry, kFileAccessRead))
            return true;
    }
    accessor.Close();
    if (!silent)
    {
        // path holds the last place tried, so after a second try the message shows the "Lightmaps"
        // path.
        const core::string relative(relativePath);
        ErrorString(Format("Failed opening GI file at relative path: '%s'. Absolute path: '%s'.\n", relative.c_str(),
                           path.c_str())
                        .c_str());
    }
    return false;
}

bool ReadProbeSetPositions(ProbeSetPositions& positions, Geo::IGeoStream& stream)
{
    uint32_t count = 0;
    // The count comes from the file, so it is checked against what the stream holds before memory
    // is reserved. The product is 64-bit: 0x10000000 positions of 16 bytes are 2^32 bytes, more
    // than 32 bits can express.
    if (!stream.ReadAll(&count, 4, 1) || !Geo::StreamHolds(stream, uint64_t(count) * sizeof(ProbePosition)))
        return false;
    positions.resize_uninitialized(count);
    // A size other than count after the resize is taken as a failed allocation.
    if (positions.size() != count || !stream.ReadAll(positions.data(), sizeof(ProbePosition), count))
    {
        positions.clear_dealloc();
        return false;
    }
    return true;
}

bool LoadInputWorkspaceFile(Enlighten::InputWorkspace** out, core::string_ref baseFolder, const Hash128& hash,
                            int32_t platformIndex, bool silent)
{
    // A per-platform file: index 0 opens "iws.ref". All blocks are requested.
    return LoadDataFile(
        out, baseFolder, hash, "iws", true, platformIndex, silent,
        [](Geo::IGeoStream& stream) { return Enlighten::ReadInputWorkspace(stream, kAllBlocks); });
}

bool LoadVisibilityDataFile(Enlighten::VisibilityData** out, core::string_ref baseFolder, const Hash128& hash,
                            int32_t platformIndex, bool silent)
{
    // One file serves all platforms: with the flag false, platformIndex has no effect on the path.
    return LoadDataFile(
        out, baseFolder, hash, "vis", false, platformIndex, silent,
        [](Geo::IGeoStream& stream) { return Enlighten::ReadVisibilityData(stream); });
}

bool LoadClusterAlbedoWorkspaceFile(Enlighten::ClusterAlbedoWorkspaceMaterialData** out, core::string_ref baseFolder,
                                    const Hash128& hash, int32_t platformIndex, bool silent)
{
    return LoadDataFile(
        out, baseFolder, hash, "caw", false, platformIndex, silent,
        [](Geo::IGeoStream& stream) { return Enlighten::ReadClusterAlbedoWorkspaceMaterialData(stream); });
}

bool LoadRadSystemCoreFile(Enlighten::RadSystemCore** out, core::string_ref baseFolder, const Hash128& hash,
                           int32_t platformIndex, bool silent)
{
    // Just the blocks in kSystemCoreBlocks are asked for, so code using the loaded core must not
    // count on the others.
    return LoadDataFile(
        out, baseFolder, hash, "rsc", true, platformIndex, silent,
        [](Geo::IGeoStream& stream) { return Enlighten::ReadRadSystemCore(stream, kSystemCoreBlocks); });
}

bool LoadGIFileRGB(Geo::GeoRGBXTexture** out, core::string_ref baseFolder, const Hash128& hash, int32_t platformIndex,
                   bool silent)
{
    return LoadDataFile(
        out, baseFolder, hash, "rgb", false, platformIndex, silent,
        [](Geo::IGeoStream& stream) -> Geo::GeoRGBXTexture* {
            Geo::GeoRGBXTexture* texture = VZ_NEW(Geo::GeoRGBXTexture, kMemGI)();
            if (texture->Load(stream, -1))
                return texture;
            // The null returned below leaves nobody else to free the texture, so it is deleted
            // here.
            VZ_DELETE(texture, kMemGI);
            return nullptr;
        });
}

bool LoadGIFileECM(GIChartMap** out, core::string_ref baseFolder, const Hash128& hash, int32_t platformIndex,
                   bool silent)
{
    return LoadDataFile(
        out, baseFolder, hash, "ecm", false, platformIndex, silent,
        [](Geo::IGeoStream& stream) -> GIChartMap* {
            // Allocated under kMemGI, so the caller that takes over the map has to free it under
            // the same label.
            GIChartMap* map = VZ_NEW_ALIGNED(GIChartMap, kMemGI, 16)();
            if (map->Read(stream))
                return map;
            // The destructor also frees the value buffer, which already exists if the read stopped
            // partway through the values.
            VZ_DELETE(map, kMemGI);
            return nullptr;
        });
}

bool LoadRadProbeSetCoreFile(Enlighten::RadProbeSetCore** out, core::string_ref baseFolder, const Hash128& hash,
                             int32_t platformIndex, bool silent)
{
    // Per platform like the system core, but with all blocks requested.
    return LoadDataFile(
        out, baseFolder, hash, "rpc", true, platformIndex, silent,
        [](Geo::IGeoStream& stream) { return Enlighten::ReadRadProbeSetCore(stream, kAllBlocks); });
}

bool LoadProbeSetPositionsFile(ProbeSetPositions** out, core::string_ref baseFolder, const Hash128& hash,
                               int32_t platformIndex, bool silent)
{
    return LoadDataFile(
        out, baseFolder, hash, "pos", false, platformIndex, silent,
        [](Geo::IGeoStream& stream) -> ProbeSetPositions* {
            // Two labels are in play: the array object itself is allocated under kMemGI, while
            // kMemDynamicArray is the label handed to the array.
            ProbeSetPositions* positions = VZ_NEW(ProbeSetPositions, kMemGI)(kMemDynamicArray);
            if (ReadProbeSetPositions(*positions, stream))
                return positions;
            VZ_DELETE(positions, kMemGI);
            return nullptr;
        });
}
