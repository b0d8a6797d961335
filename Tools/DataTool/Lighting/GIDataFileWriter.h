#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Utilities/Hash128.h"

class LightmapSettings;

// The precomputed GI files of a scene, byte for byte as the runtime reads them, and broken forms of
// them for the readers' failure paths.

struct GIBlockBytes
{
    uint16_t type;
    uint16_t platform;
    std::vector<uint8_t> data;
};

// Kit record: magic, version, fixed header (its first 16 bytes the identifier), then the blocks.
std::vector<uint8_t> EncodeGIKitRecord(uint32_t version, const std::vector<uint8_t>& header,
                                       const std::vector<GIBlockBytes>& blocks);
std::vector<uint8_t> EncodeGIVisibility(const std::vector<uint8_t>& bytes);
struct GIExtraChunk
{
    char id[4];
    std::vector<uint8_t> payload;
};
// FORM "RTEX", VERS, any extra chunks, then BODY with width x height RGBX texels.
std::vector<uint8_t> EncodeGIRGBX(int32_t width, int32_t height, uint32_t extra0, uint32_t extra1,
                                  const std::vector<uint8_t>& texels, const std::vector<GIExtraChunk>& extraChunks = {});
std::vector<uint8_t> EncodeGIChartMap(int32_t width, int32_t height, const std::vector<int32_t>& values);
std::vector<uint8_t> EncodeGIProbePositions(const std::vector<float>& xyzw);

// The eight kinds, in the order the runtime loads them.
enum GIFileKind
{
    kGIFileInputWorkspace,
    kGIFileVisibility,
    kGIFileSystemCore,
    kGIFileRGBX,
    kGIFileChartMap,
    kGIFileAlbedoWorkspace,
    kGIFileProbeSetCore,
    kGIFileProbePositions,
    kGIFileKindCount
};
// "iws.neo", "vis", ... as the loaders name them.
const char* GetGIFileExtension(GIFileKind kind);

struct GISystemDescription
{
    Hash128 hash;
    int32_t outputWidth = 16;
    int32_t outputHeight = 16;
    // RGBX of every texel of the system's RGBX texture.
    uint8_t colour[4] = {128, 128, 128, 255};
};

struct GIProbeSetDescription
{
    Hash128 hash;
    int32_t probeCount = 4;
};

// Deterministic contents: the same description always gives the same bytes.
std::vector<uint8_t> MakeGISystemFile(const GISystemDescription& system, GIFileKind kind);
std::vector<uint8_t> MakeGIProbeSetFile(const GIProbeSetDescription& probeSet, GIFileKind kind);

enum GICorruption
{
    kGICorruptWrongMagic,
    kGICorruptWrongVersion,
    // The last byte is cut off.
    kGICorruptTruncated,
    // The last block claims more bytes than the file holds.
    kGICorruptOversizedBlock,
    kGICorruptNegativeBlock,
};
// The broken form of a file of that kind. Magic, version and block changes apply to the four kit
// record kinds; the others only get cut.
std::vector<uint8_t> CorruptGIFile(std::vector<uint8_t> bytes, GIFileKind kind, GICorruption corruption);

// Writes into folder (made when missing) the files of every system and probe set that the settings'
// realtime GI mapping names, systems under their input-system hash. Descriptions whose hash matches
// give the contents; the others get the defaults. False with a message when a file cannot be written.
bool WriteSceneGIFolder(const std::string& folder, LightmapSettings& settings,
                        const std::vector<GISystemDescription>& systems = {},
                        const std::vector<GIProbeSetDescription>& probeSets = {}, std::string* error = nullptr);
// Writes one file of the folder, for tests that replace a single kind with a broken form.
bool WriteGIFile(const std::string& folder, const Hash128& hash, GIFileKind kind, const std::vector<uint8_t>& bytes,
                 std::string* error = nullptr);
