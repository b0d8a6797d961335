/*
 * Turns pixels that were read into what the upload sends: decoded from Crunch, fitted into image
 * sets, or cut down to the kept mip levels. PrepareTextureImageSets walks images and levels and
 * has ConvertTextureMip fill them, either by copying compressed blocks or through
 * ExtractTextureImage, which decodes where needed and then blits. DoDeCruncherJob swaps the
 * request's Crunch bytes for decoded ones and passes cube maps on to ReduceCubemapMips. The
 * request carries the state between these steps, so its pointer, sizes and level count have to
 * change together.
 */
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Graphics/Texture/TextureData.h"
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Halves the size per level and stops at 1, so an 8 x 2 image has levels 8 x 2, 4 x 1, 2 x 1 and 1
// x 1.
int32_t MipSize(int32_t size, int32_t level)
{
    return std::max(1, size >> level);
}

void LogJobError(const char* message)
{
    DebugStringToFile(message, "", 0, kLogModeError);
}

TextureImageDesc DescOfSet(const AsyncTextureUploadRequest::ImageSet& set)
{
    TextureImageDesc desc;
    desc.data = set.data;
    desc.imageSize = set.imageSize;
    desc.width = set.width;
    desc.height = set.height;
    desc.imageCount = set.imageCount;
    desc.format = static_cast<TextureFormat>(set.format);
    desc.mipCount = set.mipCount;
    return desc;
}

// Moves the last `chain` bytes of each of six `faceSize`-byte faces to `destination`, packed and in
// face order. The destination may overlap the faces only below them (reduction in place).
void PackReducedFaces(const uint8_t* faces, uint32_t faceSize, uint32_t chain, uint8_t* destination)
{
    // The kept levels are the smallest and so end each face: with 84-byte faces (4 x 4, 2 x 2 and
    // 1 x 1 at four bytes a pixel) and a 20-byte chain, face 1 moves from offset 148 to 20. In
    // place, the rising order matters: a face never lands on a later one still to be moved.
    // memmove covers a chain that overlaps itself.
    for (int face = 0; face < 6; ++face)
        std::memmove(destination + static_cast<size_t>(face) * chain,
                     faces + static_cast<size_t>(face) * faceSize + (faceSize - chain), chain);
}
} // namespace

bool IsCrunchTextureFormat(TextureFormat format)
{
    return format == kTexFormatDXT1Crunched || format == kTexFormatDXT5Crunched ||
           format == kTexFormatETC_RGB4Crunched || format == kTexFormatETC2_RGBA8Crunched;
}

bool ExtractTextureImage(const TextureImageDesc& source, const ImageReference& destination, ImageBlitMode mode,
                         bool pickLevel, int32_t imageIndex)
{
    if (source.data == nullptr || source.width <= 0 || source.height <= 0 || imageIndex < 0 ||
        imageIndex >= source.imageCount)
        return false;
    // Decodes every image and level, then calls itself on the result, whose description carries
    // the decoder's format. The temporary is freed only after that call because the blit reads
    // from it.
    if (IsCrunchTextureFormat(source.format))
    {
        TextureImageDesc decoded;
        void* temporary = DecrunchTextureDataToTemp(decoded, source);
        if (temporary == nullptr)
            return false;
        const bool extracted = ExtractTextureImage(decoded, destination, mode, pickLevel, imageIndex);
        VZ_FREE(kMemTempAlloc, temporary);
        return extracted;
    }
    // The wanted level is capped at the last one present: a choice of 5 in a chain of 4 levels
    // becomes 3. A mip count of 0 still gives level 0.
    int32_t level = 0;
    if (pickLevel)
        level =
            std::min(GetMipLevelForSize(source.width, source.height, destination.GetWidth(), destination.GetHeight()),
                     std::max(source.mipCount - 1, 0));
    const int32_t width = MipSize(source.width, level);
    const int32_t height = MipSize(source.height, level);
    const TextureFormat format = source.format;
    const uint8_t* imageData = source.data + static_cast<uint64_t>(imageIndex) * source.imageSize +
                               CalculateMipOffset(source.width, source.height, format, level);

    bool ok = true;
    ImageReference view;
    ImageBuffer decoded(kMemTempAlloc);
    if (!IsCompressedTextureFormat(format))
        view = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                              const_cast<uint8_t*>(imageData));
    else
    {
        // Levels below the format's smallest size are decoded at that size and clipped afterwards.
        const int32_t minimum = std::max(GetTextureFormatMinimumMipSize(format), 4);
        // Rounds up to whole 4-pixel blocks: a 5-pixel width decodes at 8, and with a minimum of 4
        // a 2-pixel width decodes at 4. ClipImage then keeps only the real width x height.
        const int32_t paddedWidth = (std::max(width, minimum) + 3) & ~3;
        const int32_t paddedHeight = (std::max(height, minimum) + 3) & ~3;
        const TextureFormat decodedFormat = GetDecompressedTextureFormat(format);
        decoded.Reformat(paddedWidth, paddedHeight, decodedFormat);
        ok = decoded.IsValid() && DecompressTextureImage(format, decodedFormat, width, height, level, imageData,
                                                         paddedWidth, paddedHeight, decoded.GetImageData());
        if (ok)
            view = decoded.ClipImage(0, 0, width, height);
    }
    if (ok)
    {
        BlitImage(view, destination, mode);
        // A 3 x 3 level copied into a 4 x 4 destination leaves the fourth column and row to
        // PadImageEdges. The minimum keeps the filled area inside the destination when just one
        // side is short.
        if (mode == kImageBlitCopy && (width < destination.GetWidth() || height < destination.GetHeight()))
            PadImageEdges(destination, std::min(width, destination.GetWidth()),
                          std::min(height, destination.GetHeight()));
    }
    return ok;
}

void* DecrunchTextureDataToTemp(TextureImageDesc& temporary, const TextureImageDesc& source)
{
    // The temporary may be the source itself.
    const TextureImageDesc crunched = source;
    const int32_t images = std::max(crunched.imageCount, 0);
    // size goes in as the total of Crunch bytes and comes back as the total of decoded bytes, so
    // the image size is worked out again below.
    uint32_t size = static_cast<uint32_t>(crunched.imageSize * static_cast<uint64_t>(images));
    TextureFormat format = crunched.format;
    void* data = DecrunchTextureData(crunched.data, &size, &format, crunched.mipCount, crunched.width, crunched.height,
                                     images, kMemTempAlloc, 0);
    if (data == nullptr)
    {
        LogJobError("Decrunching failed.");
        return nullptr;
    }
    // Width, height and level count carry over since no level is dropped here. With six images and
    // 1200 decoded bytes, imageSize becomes 200; without images it is 0.
    temporary = crunched;
    temporary.data = static_cast<const uint8_t*>(data);
    temporary.format = format;
    temporary.imageSize = images > 0 ? size / static_cast<uint32_t>(images) : 0;
    return data;
}

void ConvertTextureMip(const TextureImageDesc& source, const TextureImageDesc& destination, int32_t image, int32_t mip,
                       bool copyBlocks, bool bilinear)
{
    if (source.width <= 0 || source.height <= 0 || destination.data == nullptr)
        return;
    uint8_t* pixels = const_cast<uint8_t*>(destination.data) + static_cast<uint64_t>(image) * destination.imageSize +
                      CalculateMipOffset(destination.width, destination.height, destination.format, mip);
    const int32_t width = MipSize(destination.width, mip);
    const int32_t height = MipSize(destination.height, mip);
    // Blocks are copied undecoded and read as the destination's format, so the source has to hold
    // the same kind of blocks. An uncompressed set goes on to the extraction below even with
    // copyBlocks.
    if (copyBlocks && IsCompressedTextureFormat(destination.format))
    {
        const int32_t level =
            std::min(GetMipLevelForSize(source.width, source.height, width, height), std::max(source.mipCount - 1, 0));
        const uint8_t* sourcePixels = source.data + static_cast<uint64_t>(image) * source.imageSize +
                                      CalculateMipOffset(source.width, source.height, source.format, level);
        CopyCompressedImageToLarger(destination.format, sourcePixels, MipSize(source.width, level),
                                    MipSize(source.height, level), pixels, width, height, true);
        return;
    }
    const ImageReference target(width, height, GetRowBytesFromWidthAndFormat(width, destination.format),
                                destination.format, pixels);
    ExtractTextureImage(source, target, bilinear ? kImageBlitBilinear : kImageBlitCopy, true, image);
}

void PrepareTextureImageSets(AsyncTextureUploadRequest& request)
{
    TextureImageDesc source;
    source.data = request.data;
    source.width = request.width;
    source.height = request.height;
    source.imageCount = request.imageCount;
    source.format = static_cast<TextureFormat>(request.format);
    // The low 8 bits of settingsFlags are the level count; the other jobs read it there and write
    // the reduced count back.
    source.mipCount = static_cast<int32_t>(request.settingsFlags & 0xFF);
    source.imageSize = source.imageCount > 0 ? request.dataSize / static_cast<uint32_t>(source.imageCount) : 0;
    // When the four bits from bit 18 up hold 6, set 0 is left alone and only set 1 is filled.
    const bool paddedMode = ((request.settingsFlags >> 18) & 0xF) == 6;
    const TextureImageDesc scaled = DescOfSet(request.imageSets[0]);
    const TextureImageDesc padded = DescOfSet(request.imageSets[1]);
    for (int32_t image = 0; image < source.imageCount; ++image)
        for (int32_t mip = 0; mip < source.mipCount; ++mip)
        {
            // Set 0 is filled with bilinear scaling, while set 1 takes copied pixels or blocks and
            // has the rest padded. Levels that a set does not have are skipped.
            if (!paddedMode && mip < scaled.mipCount)
                ConvertTextureMip(source, scaled, image, mip, false, true);
            if (mip < padded.mipCount)
                ConvertTextureMip(source, padded, image, mip, true, false);
        }
}

void DoDeCruncherJob(AsyncTextureUploadRequest& request)
{
    const bool cube = GetAsyncRequestDimension(request) == kTexDimCube;
    int32_t mipCount = static_cast<int32_t>(request.settingsFlags & 0xFF);
    // A cube map keeps its whole chain here: the face reduction below drops its levels.
    const int32_t drop = cube ? 0
                              : ComputeMipsToDrop(static_cast<int32_t>(request.readDescription[2]), mipCount,
                                                  request.width, request.height, false);
    uint32_t size = request.dataSize;
    TextureFormat format = static_cast<TextureFormat>(request.format);
    // The decoder starts at level drop, and size and format are changed to those of the decoded
    // data.
    void* decoded = DecrunchTextureData(request.data, &size, &format, mipCount, request.width, request.height,
                                        cube ? 6 : 1, kMemTempJobAlloc, drop);
    if (decoded == nullptr)
        LogJobError("DoDeCruncherJob failed.");
    else
    {
        request.preparedData = static_cast<uint8_t*>(decoded);
        request.data = request.preparedData;
        request.dataSize = size;
        request.format = format;
        if (cube)
            request.faceDataSize = size / 6;
    }
    // The decoded chain begins at the first kept level, so the layout moves with it: 256 x 64 with
    // 9 levels and 2 dropped becomes 64 x 16 with 7.
    if (drop > 0)
    {
        request.width = MipSize(request.width, drop);
        request.height = MipSize(request.height, drop);
        request.dataWidth = MipSize(request.dataWidth, drop);
        request.dataHeight = MipSize(request.dataHeight, drop);
        mipCount -= drop;
        request.settingsFlags = (request.settingsFlags & ~0xFFu) | static_cast<uint32_t>(mipCount);
    }
    // Decoded faces are reduced in place: the room the read reserved was sized for the Crunch bytes.
    if (cube && decoded != nullptr && request.readDescription[2] != 0)
        ReduceCubemapMips(request);
}

void ReduceCubemapMips(AsyncTextureUploadRequest& request)
{
    const int32_t mipCount = static_cast<int32_t>(request.settingsFlags & 0xFF);
    const TextureFormat format = static_cast<TextureFormat>(request.format);
    uint64_t offset = 0;
    int32_t width = request.width;
    int32_t height = request.height;
    int32_t drop = 0;
    // width, height and drop come back for the first kept level; nothing in the request is touched
    // until the checks below have passed.
    ComputeMipReduction(static_cast<int32_t>(request.readDescription[2]), format, mipCount, offset, width, height, drop,
                        false);
    if (drop <= 0 || request.data == nullptr)
        return;
    const uint32_t chain = static_cast<uint32_t>(CalculateMipChainSize(width, height, format, mipCount - drop));
    const uint32_t faceSize = request.dataSize / 6;
    // Also keeps faceSize - chain in PackReducedFaces from wrapping around, as both are unsigned.
    if (chain > faceSize)
        return;
    // Prepared (decoded) data is reduced where it lies; read data is packed into the reserved room after it.
    uint8_t* destination = request.preparedData != nullptr ? request.data : request.data + request.dataSize;
    PackReducedFaces(request.data, faceSize, chain, destination);
    request.data = destination;
    request.width = width;
    request.height = height;
    request.dataWidth = MipSize(request.dataWidth, drop);
    request.dataHeight = MipSize(request.dataHeight, drop);
    request.settingsFlags = (request.settingsFlags & ~0xFFu) | static_cast<uint32_t>(mipCount - drop);
    // Has to follow the packing, because the room after the read data is found with the old
    // dataSize. Six 20-byte chains give 120 bytes here.
    request.dataSize = chain * 6;
    request.faceDataSize = chain;
}
