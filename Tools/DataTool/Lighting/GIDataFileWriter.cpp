/*
 * Builds precomputed GI files in memory, damages them on request and writes them to disk. The
 * Encode functions fix the byte layouts on top of small append helpers, and the Make functions
 * feed them contents derived from a description. WriteSceneGIFolder takes the hashes from the
 * lightmap settings, makes each file kind for them and passes the bytes to WriteGIFile. Numbers
 * are copied in the host's own byte order, so the layouts are little-endian on a little-endian
 * machine.
 */
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"

namespace
{
constexpr uint32_t kMagic = 0xAD105174u;

// Grown by resize and copied in: GCC 12 warns falsely about inserting into a vector just grown.
void PutRaw(std::vector<uint8_t>& out, const void* data, size_t size)
{
    // An empty vector may return a null data pointer, which must not reach memcpy.
    if (size == 0)
        return;
    // The old size is kept as an offset because resize may move the storage. The source must not
    // lie inside the same vector, for the same reason.
    const size_t at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size);
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    PutRaw(out, &value, 2);
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutRaw(out, &value, 4);
}

void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    PutRaw(out, bytes.data(), bytes.size());
}

void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& payload)
{
    // The id is exactly four bytes without a terminator. The length counts the payload alone, not
    // these eight leading bytes, and no padding follows an odd length.
    PutRaw(out, id, 4);
    PutU32(out, uint32_t(payload.size()));
    PutBytes(out, payload);
}

// Shape of a kit record. The header size leaves out the magic and version, so the blocks start at
// byte 8 + headerSize.
struct RecordKind
{
    uint32_t version;
    uint32_t headerSize;
    int blockCount;
};

// Also serves as the test for kit records: for any other kind it returns false and leaves out
// untouched.
bool GetRecordKind(GIFileKind kind, RecordKind& out)
{
    switch (kind)
    {
        case kGIFileInputWorkspace: out = {17, 16, 4}; return true;
        case kGIFileAlbedoWorkspace: out = {12, 16, 2}; return true;
        case kGIFileSystemCore: out = {37, 48, 4}; return true;
        case kGIFileProbeSetCore: out = {40, 192, 5}; return true;
        default: return false;
    }
}

std::vector<uint8_t> HeaderOf(const Hash128& hash, uint32_t size)
{
    // The size must be at least 16, or the hash copy would run past the vector. Bytes after the
    // hash stay zero until a caller fills them.
    std::vector<uint8_t> header(size, 0);
    std::memcpy(header.data(), hash.u64, 16);
    return header;
}

// Recognisable block payloads: each byte says which block and where it is.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    // Values wrap at 256: seed 9 starts at 279 - 256 = 23 and goes up by one per byte.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed * 31 + i);
    return bytes;
}

std::vector<uint8_t> MakeRecord(GIFileKind kind, const std::vector<uint8_t>& header)
{
    RecordKind record{};
    GetRecordKind(kind, record);
    // Block types count from 1 and each payload is 16 bytes longer than the one before, so four
    // blocks hold 48, 64, 80 and 96 bytes. With a 16-byte header the record is 8 + 16 + 4 * 8 +
    // 288 = 344 bytes long.
    std::vector<GIBlockBytes> blocks;
    for (int i = 0; i < record.blockCount; ++i)
        blocks.push_back({uint16_t(i + 1), 5, Pattern(size_t(48 + 16 * i), uint8_t(i + 1))});
    return EncodeGIKitRecord(record.version, header, blocks);
}
} // namespace

std::vector<uint8_t> EncodeGIKitRecord(uint32_t version, const std::vector<uint8_t>& header,
                                       const std::vector<GIBlockBytes>& blocks)
{
    // The header's length is not stored, so a reader has to know it from the kind of file. The
    // same goes for the number of blocks.
    std::vector<uint8_t> out;
    PutU32(out, kMagic);
    PutU32(out, version);
    PutBytes(out, header);
    for (const GIBlockBytes& block : blocks)
    {
        PutU16(out, block.type);
        PutU16(out, block.platform);
        PutU32(out, uint32_t(block.data.size()));
        PutBytes(out, block.data);
    }
    return out;
}

std::vector<uint8_t> EncodeGIVisibility(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(bytes.size()));
    PutBytes(out, bytes);
    return out;
}

std::vector<uint8_t> EncodeGIRGBX(int32_t width, int32_t height, uint32_t extra0, uint32_t extra1,
                                  const std::vector<uint8_t>& texels, const std::vector<GIExtraChunk>& extraChunks)
{
    // The inner form is completed first, since the enclosing chunk's length precedes its payload.
    // For 16 x 16 texels BODY carries 16 + 1024 bytes, the form is 4 + 12 + 1048 = 1064, and the
    // whole file is 1072.
    std::vector<uint8_t> form = {'R', 'T', 'E', 'X'};
    std::vector<uint8_t> version;
    PutU32(version, 1);
    PutChunk(form, "VERS", version);
    for (const GIExtraChunk& chunk : extraChunks)
        PutChunk(form, chunk.id, chunk.payload);
    std::vector<uint8_t> body;
    PutU32(body, uint32_t(width));
    PutU32(body, uint32_t(height));
    PutU32(body, extra0);
    PutU32(body, extra1);
    // The texels are appended as given; matching their size to width * height * 4 is up to the
    // caller.
    PutBytes(body, texels);
    PutChunk(form, "BODY", body);
    std::vector<uint8_t> out;
    PutChunk(out, "FORM", form);
    return out;
}

std::vector<uint8_t> EncodeGIChartMap(int32_t width, int32_t height, const std::vector<int32_t>& values)
{
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    // The cast keeps the bit pattern, so a negative value is stored in two's complement.
    for (int32_t value : values)
        PutU32(out, uint32_t(value));
    return out;
}

std::vector<uint8_t> EncodeGIProbePositions(const std::vector<float>& xyzw)
{
    std::vector<uint8_t> out;
    // The count is in probes, four floats each. Leftover floats are dropped: 10 floats give a
    // count of 2 and 8 stored values.
    PutU32(out, uint32_t(xyzw.size() / 4));
    for (size_t i = 0; i < xyzw.size() / 4 * 4; ++i)
    {
        uint32_t bits;
        std::memcpy(&bits, &xyzw[i], 4);
        PutU32(out, bits);
    }
    return out;
}

const char* GetGIFileExtension(GIFileKind kind)
{
    // Indexed by the kind, so the order must follow the enum.
    static const char* const kExtensions[kGIFileKindCount] = {"iws.neo", "vis", "rsc.neo", "rgb",
                                                              "ecm",     "caw", "rpc.neo", "pos"};
    return kind >= 0 && kind < kGIFileKindCount ? kExtensions[kind] : "";
}

std::vector<uint8_t> MakeGISystemFile(const GISystemDescription& system, GIFileKind kind)
{
    const int32_t width = system.outputWidth;
    const int32_t height = system.outputHeight;
    switch (kind)
    {
        case kGIFileInputWorkspace:
        case kGIFileAlbedoWorkspace: return MakeRecord(kind, HeaderOf(system.hash, 16));
        case kGIFileSystemCore:
        {
            // The output size sits right behind the hash, at header bytes 16 and 20, which are
            // file bytes 24 and 28.
            std::vector<uint8_t> header = HeaderOf(system.hash, 48);
            std::memcpy(header.data() + 16, &width, 4);
            std::memcpy(header.data() + 20, &height, 4);
            return MakeRecord(kind, header);
        }
        // The contents do not depend on the system, so every system gets the same visibility
        // bytes.
        case kGIFileVisibility: return EncodeGIVisibility(Pattern(64, 9));
        case kGIFileRGBX:
        {
            std::vector<uint8_t> texels;
            // The 64-bit product keeps large sizes from overflowing; a zero width or height gives
            // no texels.
            for (int64_t i = 0; i < int64_t(width) * height; ++i)
                PutRaw(texels, system.colour, 4);
            return EncodeGIRGBX(width, height, 0, 0, texels);
        }
        case kGIFileChartMap:
        {
            // Two charts: the left half and the right half.
            std::vector<int32_t> values;
            // Row by row, as the map is stored. An odd width gives the spare column to the right
            // chart: with width 5, columns 0 and 1 are chart 0 and the other three are chart 1.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    values.push_back(x < width / 2 ? 0 : 1);
            return EncodeGIChartMap(width, height, values);
        }
        default: return {};
    }
}

std::vector<uint8_t> MakeGIProbeSetFile(const GIProbeSetDescription& probeSet, GIFileKind kind)
{
    if (kind == kGIFileProbeSetCore)
        return MakeRecord(kind, HeaderOf(probeSet.hash, 192));
    if (kind != kGIFileProbePositions)
        return {};
    // Probes are spread over distinct points with w = 1: probe 3 lands at (3, 1, 1), as i / 2 is
    // an integer division.
    std::vector<float> xyzw;
    for (int32_t i = 0; i < probeSet.probeCount; ++i)
        xyzw.insert(xyzw.end(), {float(i), float(i % 2), float(i / 2), 1.0f});
    return EncodeGIProbePositions(xyzw);
}

std::vector<uint8_t> CorruptGIFile(std::vector<uint8_t> bytes, GIFileKind kind, GICorruption corruption)
{
    RecordKind record{};
    const bool isRecord = GetRecordKind(kind, record);
    // Other kinds and records too short to hold their header fall back to losing the last byte;
    // empty input stays empty.
    if (corruption == kGICorruptTruncated || !isRecord || bytes.size() < 8 + record.headerSize)
    {
        if (!bytes.empty())
            bytes.pop_back();
        return bytes;
    }
    if (corruption == kGICorruptWrongMagic)
        bytes[0] ^= 0xFF;
    else if (corruption == kGICorruptWrongVersion)
        bytes[4] += 1;
    else
    {
        // Find the last block's length field by walking the blocks.
        size_t at = 8 + record.headerSize;
        size_t lengthField = 0;
        // In the 344-byte record the blocks start at 24, 80, 152 and 240, which leaves lengthField
        // at 244, the last block's length.
        for (int i = 0; i < record.blockCount && at + 8 <= bytes.size(); ++i)
        {
            lengthField = at + 4;
            int32_t length;
            std::memcpy(&length, &bytes[lengthField], 4);
            // A length of zero or less counts as empty, so the walk still moves forward by the
            // 8-byte block head.
            at += 8 + size_t(length > 0 ? length : 0);
        }
        // The size of the whole file is too large for any block, because the header and the block
        // heads already take part of it.
        const int32_t bad = corruption == kGICorruptNegativeBlock ? -16 : int32_t(bytes.size());
        std::memcpy(&bytes[lengthField], &bad, 4);
    }
    return bytes;
}

bool WriteGIFile(const std::string& folder, const Hash128& hash, GIFileKind kind, const std::vector<uint8_t>& bytes,
                 std::string* error)
{
    const std::filesystem::path path =
        std::filesystem::path(folder) / GetGIDataFileRelativePath(hash, GetGIFileExtension(kind)).c_str();
    // This code is not examined: a folder that could not be made shows up when the file cannot be
    // opened.
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards to catch a late
    // write failure.
    out.close();
    if (out)
        return true;
    if (error != nullptr)
        *error = "cannot write " + path.string();
    return false;
}

bool WriteSceneGIFolder(const std::string& folder, LightmapSettings& settings,
                        const std::vector<GISystemDescription>& systems,
                        const std::vector<GIProbeSetDescription>& probeSets, std::string* error)
{
    const EnlightenSceneMapping& mapping = settings.GetSceneMapping();
    for (const EnlightenSystemInformation& info : mapping.m_Systems)
    {
        GISystemDescription system;
        std::memcpy(system.hash.u64, info.inputSystemHash.bytes, 16);
        // There is no early exit, so the last of several descriptions with the same hash wins.
        for (const GISystemDescription& given : systems)
            if (given.hash == system.hash)
                system = given;
        // The first failure ends the whole run and leaves the files written so far in place.
        for (GIFileKind kind : {kGIFileInputWorkspace, kGIFileVisibility, kGIFileSystemCore, kGIFileRGBX,
                                kGIFileChartMap, kGIFileAlbedoWorkspace})
            if (!WriteGIFile(folder, system.hash, kind, MakeGISystemFile(system, kind), error))
                return false;
    }
    for (const Hash128Value& value : mapping.m_Probesets)
    {
        // Starts from the default of four probes, which stands when no description carries this
        // hash.
        GIProbeSetDescription probeSet;
        std::memcpy(probeSet.hash.u64, value.bytes, 16);
        for (const GIProbeSetDescription& given : probeSets)
            if (given.hash == probeSet.hash)
                probeSet = given;
        for (GIFileKind kind : {kGIFileProbeSetCore, kGIFileProbePositions})
            if (!WriteGIFile(folder, probeSet.hash, kind, MakeGIProbeSetFile(probeSet, kind), error))
                return false;
    }
    return true;
}
