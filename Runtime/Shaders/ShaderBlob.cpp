/*
 * Selects the blob entry that fits a renderer, expands it and locates single programs in the
 * result. FindShaderBlobPlatformIndex yields the entry's index, DecompressShaderBlobEntry expands
 * a byte range of the stored blob, and GetSubProgramBlob reads the table at the start of the
 * expanded bytes. Nothing is cached between calls, and sizes or offsets that do not fit come back
 * as false.
 */
#include "Runtime/Shaders/ShaderBlob.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/IDecompressor.h"

namespace
{
// Indexed by renderer kind; several kinds may share a platform, as kinds 2 and 18 both give 4.
const uint32_t kPlatformByRenderer[24] = {21, 21, 4,  21, 21, 21, 21, 21, 5,  21, 21, 9,
                                          21, 11, 12, 21, 14, 15, 4,  21, 21, 18, 19, 20};
}

uint32_t GetShaderCompilerPlatform(int32_t rendererKind)
{
    return rendererKind >= 0 && rendererKind < 24 ? kPlatformByRenderer[rendererKind] : 21u;
}

uint32_t FindShaderBlobPlatformIndex(const std::vector<uint32_t>& platforms, int32_t rendererKind)
{
    // The table gives 21 for this kind, so without the early return a list lacking 21 would log an
    // error.
    if (rendererKind == 4)
        return 0;
    const uint32_t platform = GetShaderCompilerPlatform(rendererKind);
    for (size_t i = 0; i < platforms.size(); ++i)
        if (platforms[i] == platform)
            return static_cast<uint32_t>(i);
    ErrorString(FormatString("Desired shader compiler platform %u is not available in shader blob", platform).c_str());
    return 0;
}

bool DecompressShaderBlobEntry(const IDecompressor& decompressor, const std::vector<uint8_t>& compressedBlob,
                               dynamic_array<uint8_t>& target, uint32_t decompressedLength,
                               uint32_t compressedLength, uint32_t offset)
{
    target.clear();
    if (compressedLength == 0 || decompressedLength == 0 || offset >= compressedBlob.size())
        return false;
    // Summed in 64 bits: offset 16 with length 0xFFFFFFF8 would wrap to 8 in 32 bits and pass.
    if (static_cast<uint64_t>(offset) + compressedLength > compressedBlob.size())
        return false;
    // A claimed size the stored bytes cannot decode to is corrupt; refuse it before allocating.
    if (decompressedLength > decompressor.GetMaximumDecompressedSize(compressedLength))
        return false;
    target.resize_uninitialized(decompressedLength, true);
    if (target.size() != decompressedLength)
    {
        target.clear();
        return false;
    }
    size_t sourceSize = compressedLength;
    size_t destinationSize = decompressedLength;
    const bool ok = decompressor.Decompress(compressedBlob.data() + offset, sourceSize, target.data(), destinationSize);
    // A short result is refused too, since the buffer was not initialised and its tail would hold
    // garbage.
    if (!ok || destinationSize != decompressedLength)
    {
        target.clear_dealloc();
        return false;
    }
    return true;
}

bool GetSubProgramBlob(const uint8_t* blob, size_t blobSize, uint32_t index, const uint8_t*& data, uint32_t& length)
{
    if (blob == nullptr || blobSize < 4)
        return false;
    uint32_t count;
    std::memcpy(&count, blob, 4);
    // The whole table must fit, not just the requested entry: a count of 3 needs 4 + 24 = 28
    // bytes.
    if (index >= count || 4 + 8 * static_cast<uint64_t>(count) > blobSize)
        return false;
    uint32_t entry[2];
    std::memcpy(entry, blob + 4 + 8 * static_cast<size_t>(index), 8);
    if (static_cast<uint64_t>(entry[0]) + entry[1] > blobSize)
        return false;
    // Offsets count from the start of the blob, not from the end of the table. The result points
    // into the blob, so it is valid only while those bytes stay in place.
    data = blob + entry[0];
    length = entry[1];
    return true;
}
