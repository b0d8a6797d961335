/*
 * Unpacks Crunch data level by level into one buffer that holds a full mip chain per image. The
 * header information is checked first and decides the output format, from which the chain size and
 * buffer follow. Each level is then unpacked for all images in one call, at the same offset within
 * every chain. The unpack context is open during all this, so each way out has to end it, and
 * failures after the allocation also free the buffer.
 */
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Platform/Crunch/CrunchDecoder.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Bits per pixel of the Crunch formats 0-12; formats above count 0.
const int kCrunchBitsPerPixel[13] = {4, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 8};

void LogCrunchError(const char* message)
{
    // Logged as errors without a source file.
    DebugStringToFile(message, "", 0, kLogModeError);
}

// Returns false and leaves `format` untouched for Crunch formats without an entry; the loader then
// keeps the format its caller passed in.
bool DecodedFormatOf(uint32_t crunchFormat, TextureFormat& format)
{
    switch (crunchFormat)
    {
    case 0:
        format = kTexFormatDXT1;
        return true;
    case 1:
        format = kTexFormatDXT3;
        return true;
    case 2:
        format = kTexFormatDXT5;
        return true;
    case 10:
        format = kTexFormatETC_RGB4;
        return true;
    case 12:
        format = kTexFormatETC2_RGBA8;
        return true;
    default:
        return false;
    }
}

int Max(int a, int b)
{
    return a > b ? a : b;
}
} // namespace

void* LoadCrunchedTextureData(const void* data, uint32_t* inOutSize, TextureFormat* inOutFormat, int mipCount, int width,
                              int height, int imageCount, MemLabelId memLabel, int firstMip)
{
    // Opened before the information is checked, so the early exits below end it if it exists. A
    // null context is reported after the two header checks, which give the more specific message.
    CrunchUnpackContext context = CrunchUnpackBegin(data, *inOutSize);
    CrunchTextureInfo info = {};
    info.structSize = sizeof(CrunchTextureInfo);
    if (!CrunchGetTextureInfo(data, *inOutSize, &info))
    {
        if (context != nullptr)
            CrunchUnpackEnd(context);
        LogCrunchError("Failed getting crunch texture info.");
        return nullptr;
    }
    if (info.userData0 != 1)
    {
        if (context != nullptr)
            CrunchUnpackEnd(context);
        LogCrunchError("The texture could not be loaded because it has been encoded with an older version of Crunch. "
                       "This can happen when loading AssetBundles containing Crunch-compressed textures built with Vuruz "
                       "version prior to 2017.3");
        return nullptr;
    }
    if (context == nullptr)
    {
        LogCrunchError("Failed unpacking crunch mip level.");
        return nullptr;
    }
    TextureFormat decoded;
    if (DecodedFormatOf(info.format, decoded))
        *inOutFormat = decoded;
    const TextureFormat format = *inOutFormat;

    int first = mipCount - 1 < firstMip ? mipCount - 1 : firstMip;
    // A mip count of 0 makes `first` -1, which becomes level 0. The mask keeps the shift counts
    // below 32. Example: 5 mips and firstMip 9 start at level 4.
    first = first < 0 ? 0 : (first & 31);
    int w = Max(width >> first, 1);
    int h = Max(height >> first, 1);
    const int chainSize = CalculateFullMipChainSize(w, h, format);
    const int images = imageCount > 0 ? imageCount : 0;
    const size_t total = static_cast<size_t>(chainSize) * static_cast<size_t>(images);
    *inOutSize = static_cast<uint32_t>(total);
    // Asks for at least one byte, even when there are no images.
    uint8_t* buffer = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(memLabel, total > 0 ? total : 1, 16));

    const int bitsPerPixel = info.format <= 12 ? kCrunchBitsPerPixel[info.format] : 0;
    // A 4 x 4 block takes 8 bytes at 4 bits per pixel and 16 at 8.
    const uint32_t blockBytes = bitsPerPixel == 4 ? 8 : (bitsPerPixel == 8 ? 16 : 0);
    dynamic_array<void*> destinations(static_cast<size_t>(images), kMemTempAlloc);
    size_t written = 0;
    for (int level = first; level < mipCount; ++level)
    {
        const int levelSize = CalculateImageSize(w, h, format);
        // A mip count beyond the full chain would write past it: the chain is complete here.
        if (written + static_cast<size_t>(levelSize) > static_cast<size_t>(chainSize))
            break;
        // With chains of 56 bytes and 32 already written, image 1 continues at byte 88.
        for (int i = 0; i < images; ++i)
            destinations[i] = buffer + static_cast<size_t>(i) * chainSize + written;
        // Bytes in one row of blocks: a width of 10 needs 3 blocks, 24 bytes at 8 bytes each.
        const uint32_t rowPitch = static_cast<uint32_t>((w + 3) / 4) * blockBytes;
        // `level` counts from the top of the Crunch data, not from `first`.
        if (!CrunchUnpackLevel(context, destinations.data(), static_cast<uint32_t>(images), static_cast<uint32_t>(levelSize),
                               rowPitch, static_cast<uint32_t>(level)))
        {
            VZ_FREE(memLabel, buffer);
            CrunchUnpackEnd(context);
            LogCrunchError("Failed unpacking crunch mip level.");
            return nullptr;
        }
        written += static_cast<size_t>(levelSize);
        w = Max(w / 2, 1);
        h = Max(h / 2, 1);
    }
    // A failed end discards the result even though all levels were unpacked.
    if (!CrunchUnpackEnd(context))
    {
        VZ_FREE(memLabel, buffer);
        LogCrunchError("Failed crunch end.");
        return nullptr;
    }
    return buffer;
}
