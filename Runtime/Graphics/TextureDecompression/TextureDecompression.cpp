/*
 * Decides whether a compressed texture needs decoding on the CPU, names the format it is then
 * uploaded in, and does the decoding. The device layer installs one sampling query, and both the
 * need for decompression and the BC6H target format depend on its answer, so it should be in place
 * before they are asked. DecompressNativeTextureFormat is the central dispatcher: it checks the
 * destination format first and only then hands the level to a family decoder. The image extraction
 * entry point and the graphics format conversions are layers over it, and uncompressed conversions
 * go through a blit instead.
 */
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include <atomic>
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/TextureDecompression/ASTCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/BCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/ETCDecompression.h"
#include "Runtime/Graphics/TextureDecompression/PVRTCDecompression.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// The only shared state here. It is atomic so that a thread installing the query and threads
// asking it never see a torn pointer.
std::atomic<GraphicsFormatSampleQuery> s_SampleQuery{nullptr};

bool CanSample(GraphicsFormat format)
{
    // Loaded once into a local, so the null test and the call use the same pointer even if another
    // thread swaps the query in between.
    GraphicsFormatSampleQuery query = s_SampleQuery.load();
    return query == nullptr || query(format);
}

bool InRange(int f, int low, int high)
{
    // Both ends are inclusive.
    return f >= low && f <= high;
}

bool HasDecoderFamily(TextureFormat format)
{
    // The tests below work on the numeric enum values, so renumbering TextureFormat would break
    // them silently. Belonging to a family does not mean DecompressNativeTextureFormat has a case
    // for the format: the crunched ones, such as 28 and 29, pass here but are refused there.
    const int f = format;
    return InRange(f, 10, 12) || InRange(f, 24, 29) || InRange(f, 30, 33) || f == 34 || InRange(f, 41, 44) ||
           InRange(f, 45, 47) || InRange(f, 48, 59) || f == 64 || f == 65;
}

int AstcEdge(TextureFormat format)
{
    // The two ASTC runs, 48 to 53 and 54 to 59, list the same six square block sizes in the same
    // order, so one table serves both. Format 56 gives index 56 - 54 = 2 and so 6x6 blocks. The
    // caller must have checked the range 48 to 59, because any other value indexes outside the
    // table.
    static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
    const int f = format;
    return kEdges[f <= 53 ? f - 48 : f - 54];
}
} // namespace

void SetGraphicsFormatSampleQuery(GraphicsFormatSampleQuery query)
{
    // Storing null brings back the initial state, in which every format counts as sampleable and
    // nothing is decompressed in software.
    s_SampleQuery.store(query);
}

bool NeedsSoftwareDecompression(TextureFormat format, bool sRGB)
{
    // Formats outside the families return early, so an uncompressed format is never reported as
    // needing a decoder, even when the device cannot sample it.
    if (!HasDecoderFamily(format))
        return false;
    return !CanSample(GetGraphicsFormatFromTextureFormat(format, sRGB));
}

TextureFormat GetDecompressedTextureFormat(TextureFormat format)
{
    // The half float target keeps BC6H values above 1, which RGBA32 would clamp. With no query
    // installed CanSample answers true, so BC6H then maps to RGBA half.
    if (format == kTexFormatBC6H && CanSample(kFormatRGBA16_SFloat))
        return kTexFormatRGBAHalf;
    return kTexFormatRGBA32;
}

void PrintDecompressionWarning(TextureFormat format)
{
    const int f = format;
    // Stays null when no range matches, which selects the message with the numeric format below.
    const char* family = nullptr;
    // The ranges do not overlap, so the order of the tests does not affect the result. The
    // crunched formats 64 and 65 are reported under ETC and ETC2, while 28 and 29 have a name of
    // their own.
    if (InRange(f, 10, 12))
        family = "DXT";
    else if (InRange(f, 30, 33))
        family = "PVRTC";
    else if (f == 34 || f == 64)
        family = "ETC";
    else if (InRange(f, 41, 44))
        family = "EAC";
    else if (InRange(f, 45, 47) || f == 65)
        family = "ETC2";
    else if (InRange(f, 48, 59))
        family = "ASTC";
    else if (f == 24 || f == 25)
        family = "BC6H/BC7";
    else if (f == 26 || f == 27)
        family = "BC4/BC5";
    else if (f == 28 || f == 29)
        family = "Crunch";
    if (family != nullptr)
        PrintfConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintfConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", f);
}

void WarnFormatNotSupportedDecompressing(GraphicsFormat format)
{
    PrintfConsole("WARNING: %s format is not supported, decompressing texture\n", GetGraphicsFormatName(format).c_str());
}

bool DecompressNativeTextureFormat(TextureFormat srcFormat, TextureFormat dstFormat, int width, int height,
                                   const void* srcData, int dstWidth, int dstHeight, void* dstData)
{
    const uint8_t* src = static_cast<const uint8_t*>(srcData);
    uint8_t* dst = static_cast<uint8_t*>(dstData);
    const int f = srcFormat;
    // The PVRTC and ASTC decoders, and EAC's fallback, write RGBA32 only: any other destination would be
    // written past its size.
    if (InRange(f, 30, 33))
    {
        if (dstFormat != kTexFormatRGBA32)
            return false;
        // The last argument is true for 30 and 31 and false for 32 and 33, so one decoder serves
        // both pairs.
        DecompressPVRTC(src, width, height, dstWidth, dstHeight, dst, f <= 31);
        return true;
    }
    if (InRange(f, 48, 59))
    {
        if (dstFormat != kTexFormatRGBA32)
            return false;
        // The range test above is what makes the table lookup in AstcEdge valid. The edge is
        // passed twice because these blocks are all square.
        const int edge = AstcEdge(srcFormat);
        DecompressASTC(src, width, height, dstWidth, dstHeight, dst, edge, edge);
        return true;
    }
    // Each case settles the destination format before it calls a decoder. A new case has to keep
    // that order, since callers are promised an untouched destination when the result is false.
    switch (srcFormat)
    {
    case kTexFormatDXT1:
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatBC7:
        if (dstFormat != kTexFormatRGBA32)
            return false;
        if (srcFormat == kTexFormatDXT1)
            DecompressDXT1ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else if (srcFormat == kTexFormatDXT3)
            DecompressDXT3ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else if (srcFormat == kTexFormatDXT5)
            DecompressDXT5ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            DecompressBC7ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        return true;
    case kTexFormatBC4:
        if (dstFormat == kTexFormatR8)
            DecompressBC4ToR8(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressBC4ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatBC5:
        if (dstFormat == kTexFormatRG16)
            DecompressBC5ToRG16(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressBC5ToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatBC6H:
        // RGBA half is what the upload asks for where the device samples it; RGBA float keeps the range for
        // pixel reads; RGBA32 clamps.
        if (dstFormat == kTexFormatRGBAHalf)
            DecompressBC6HToRGBAHalf(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBAFloat)
            DecompressBC6HToRGBAFloat(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressBC6HToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    // ETC2 RGB extends the older ETC RGB encoding and still decodes its blocks, so both formats
    // share one decoder.
    case kTexFormatETC_RGB4:
    case kTexFormatETC2_RGB:
        if (dstFormat == kTexFormatRGB565)
            DecompressETCToRGB565(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressETCToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatETC2_RGBA1:
        if (dstFormat == kTexFormatRGBA4444)
            DecompressETC2PunchThroughToRGBA4444(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressETC2PunchThroughToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatETC2_RGBA8:
        if (dstFormat == kTexFormatRGBA4444)
            DecompressETC2RGBAToRGBA4444(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressETC2RGBAToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatEAC_R:
        if (dstFormat == kTexFormatR8)
            DecompressEACRToR8(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressEACRToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    case kTexFormatEAC_RG:
        if (dstFormat == kTexFormatRG16)
            DecompressEACRGToRG16(src, width, height, dstWidth, dstHeight, dst);
        else if (dstFormat == kTexFormatRGBA32)
            DecompressEACRGToRGBA32(src, width, height, dstWidth, dstHeight, dst);
        else
            return false;
        return true;
    // Crunched and uncompressed formats end up here.
    default:
        return false;
    }
}

bool DecompressTextureImage(TextureFormat format, TextureFormat decompressedFormat, int width, int height, int,
                            const void* pixels, int paddedWidth, int paddedHeight, void* out)
{
    return DecompressNativeTextureFormat(format, decompressedFormat, width, height, pixels, paddedWidth, paddedHeight, out);
}

void ConvertGraphicsFormatImages(GraphicsFormat srcFormat, const void* srcData, GraphicsFormat dstFormat, void* dstData,
                                 uint32_t dstRowBytes, int width, int height, int imageCount)
{
    const TextureFormat srcTexture = GetGraphicsFormatTextureFormat(srcFormat);
    const TextureFormat dstTexture = GetGraphicsFormatTextureFormat(dstFormat);
    if (IsCompressedGraphicsFormat(srcFormat))
    {
        // The image size doubles as the destination size, so rows are written width pixels apart.
        // dstRowBytes and imageCount take no part on this path.
        DecompressNativeTextureFormat(srcTexture, dstTexture, width, height, srcData, width, height, dstData);
        return;
    }
    const uint8_t* src = static_cast<const uint8_t*>(srcData);
    uint8_t* dst = static_cast<uint8_t*>(dstData);
    const uint32_t srcRowBytes = ComputeGraphicsFormatRowBytes(static_cast<uint32_t>(width), srcFormat);
    for (int i = 0; i < imageCount; ++i)
    {
        // ImageReference takes a writable pointer, hence the cast; this one serves only as the
        // source of the blit.
        ImageReference from(width, height, static_cast<int>(srcRowBytes), srcTexture, const_cast<uint8_t*>(src));
        ImageReference into(width, height, static_cast<int>(dstRowBytes), dstTexture, dst);
        into.BlitImage(from, kImageBlitCopy);
        // Images lie back to back on both sides. Each pointer moves by the size computed for its
        // own format, because the two formats may need different numbers of bytes per image.
        src += ComputeGraphicsFormatMipSize(width, height, srcFormat);
        dst += ComputeGraphicsFormatMipSize(width, height, dstFormat);
    }
}

void ConvertGraphicsFormatImagesDefaultPitch(GraphicsFormat srcFormat, const void* srcData, GraphicsFormat dstFormat,
                                             void* dstData, int width, int height, int imageCount)
{
    const GraphicsFormatDesc& desc = GetGraphicsFormatDesc(dstFormat);
    // The zero test avoids a division by zero for a format description without a block size.
    // Multiplying before dividing keeps the precision: a width of 256 with 4-byte blocks one pixel
    // wide gives 256 * 4 / 1 = 1024 bytes.
    const uint32_t rowBytes = desc.blockWidth == 0 ? 0 : static_cast<uint32_t>(width) * desc.blockSize / desc.blockWidth;
    ConvertGraphicsFormatImages(srcFormat, srcData, dstFormat, dstData, rowBytes, width, height, imageCount);
}
