/*
 * Copies texels between textures on two sides: first in the CPU pixels, when both textures keep
 * them, then by a command to the graphics device. Each public copy starts with CommonCheck or
 * ElementCheck, which log the reason for a refusal and stop the call before anything is copied.
 * The whole-texture copy treats the pixels as one run of bytes, while the element and region
 * copies find their mip level with LevelOffset. Limits for the device come from GetGLWidth and
 * GetGLHeight, CPU offsets from GetDataWidth and GetDataHeight, and the two can differ.
 * ConvertTexture touches no pixels itself and passes the drawing to a hook.
 */
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// copyTextureSupport bit of the copies a conversion needs.
constexpr uint32_t kCopyTextureSupportConversion = 16;

// Accepts null and gives 0 for it, so the checks can report a missing texture without testing the
// pointer again.
int32_t InstanceIDOf(const Texture* texture)
{
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

// Returns false in every case, so that a check can log and leave in one return statement. The
// texture is only the object the message is attached to and may be null.
bool Refuse(const core::string& message, const Texture* texture)
{
    ErrorStringObject(message.c_str(), InstanceIDOf(texture));
    return false;
}

// Also returns false, which a caller can return to end the copy or drop to carry on:
// CopyTextureElementMip does the first, CopyTextureRegion the second.
bool Warn(const core::string& message, const Texture* texture)
{
    WarningStringObject(message.c_str(), InstanceIDOf(texture));
    return false;
}

// Readable data of compressed formats is not copied by region: the warning for the first compressed side
// (source, then destination), empty when neither is.
core::string CompressedRegionCopyWarning(TextureFormat srcFormat, TextureFormat dstFormat)
{
    const bool source = IsCompressedTextureFormat(srcFormat);
    if (!source && !IsCompressedTextureFormat(dstFormat))
        return core::string();
    // The source wins when both sides are compressed, so one call gives one warning, and the
    // format number printed belongs to the side that is named.
    return Format("Graphics.CopyTexture with a region will not copy readable texture data for compressed formats (%s "
                  "texture format %i)",
                  source ? "source" : "destination", static_cast<int>(source ? srcFormat : dstFormat));
}

// Null here means "not a Texture2D". The texture itself must not be null, since its type is read
// first.
Texture2D* AsTexture2D(Texture* texture)
{
    return texture->Is<Texture2D>() ? static_cast<Texture2D*>(texture) : nullptr;
}

// The CPU pixels of one element with all its levels, or null.
uint8_t* GetTextureImageData(Texture& texture, int32_t element)
{
    if (Texture2D* texture2D = AsTexture2D(&texture))
        return texture2D->GetWritableImageData(element);
    if (texture.Is<Texture2DArray>())
    {
        Texture2DArray& array = static_cast<Texture2DArray&>(texture);
        // Slices lie one after another, each GetSliceSize() bytes with all its levels, so slice 3
        // starts at 3 * GetSliceSize(). The widening to size_t comes before the multiplication,
        // which keeps large arrays from overflowing 32 bits.
        return array.GetData() != nullptr ? array.GetData() + static_cast<size_t>(element) * array.GetSliceSize()
                                          : nullptr;
    }
    // A volume's CPU side is touched only at its start: level offsets are those of one slice.
    if (texture.Is<Texture3D>())
        return static_cast<Texture3D&>(texture).GetData();
    // Other classes, render textures among them, have no CPU side here. Callers take null as "copy
    // on the device only", not as an error.
    return nullptr;
}

// Size of one axis at a mip level, halved per level and never below 1: 5 gives 2 at level 1, and
// at level 3 the shift gives 0, which becomes 1. The level must already be checked, because a
// negative shift is undefined.
int32_t MipSize(int32_t size, int32_t mip)
{
    return std::max(1, size >> mip);
}

// A render texture's surfaces are made on demand by its own layer; without that layer it has none.
bool HasSurfaces(Texture& texture)
{
    if (!texture.IsDerivedFrom(&TypeRecords::RenderTexture))
        return true;
    // This is more than a query: the hook is asked to create the surfaces, so a check that passes
    // can leave a render texture newly created.
    const TextureHooks& hooks = GetTextureHooks();
    return hooks.createRenderTexture != nullptr && hooks.createRenderTexture(texture);
}

// Checks shared by all copies. The null tests must come first, because HasSurfaces takes
// references. A missing destination is reported against the source, the only object left to point
// at.
bool CommonCheck(Texture* src, Texture* dst)
{
    if (src == nullptr)
        return Refuse("Graphics.CopyTexture called with null source texture", src);
    if (dst == nullptr)
        return Refuse("Graphics.CopyTexture called with null destination texture", src);
    if (!HasSurfaces(*src))
        return Refuse("Graphics.CopyTexture source render texture could not be created.", src);
    if (!HasSurfaces(*dst))
        return Refuse("Graphics.CopyTexture destination render texture could not be created.", src);
    return true;
}

// Checks the element and level on both sides, for every entry point except the whole-texture copy.
// Once it returns true, callers may dereference both textures and use the indices for shifts and
// offsets without further tests.
bool ElementCheck(Texture* src, int32_t srcElement, int32_t srcMip, Texture* dst, int32_t dstElement, int32_t dstMip)
{
    if (!CommonCheck(src, dst))
        return false;
    const int32_t srcMips = src->GetMipmapCount();
    const int32_t dstMips = dst->GetMipmapCount();
    // Levels run from 0 to count - 1: with 4 mips, level 3 passes and level 4 is refused. The
    // element tests below follow the same rule.
    if (srcMip < 0 || srcMip >= srcMips)
        return Refuse(Format("Graphics.CopyTexture called with invalid source mip level (got %i, have %i mips)",
                             srcMip, srcMips),
                      src);
    if (dstMip < 0 || dstMip >= dstMips)
        return Refuse(Format("Graphics.CopyTexture called with invalid destination mip level (got %i, have %i mips)",
                             dstMip, dstMips),
                      dst);
    const int32_t srcCount = GetTextureImageCount(*src);
    const int32_t dstCount = GetTextureImageCount(*dst);
    if (srcElement < 0 || srcElement >= srcCount)
        return Refuse(Format("Graphics.CopyTexture called with invalid source element index (got %i, have %i "
                             "elements/layers)",
                             srcElement, srcCount),
                      src);
    if (dstElement < 0 || dstElement >= dstCount)
        return Refuse(Format("Graphics.CopyTexture called with invalid destination element index (got %i, have %i "
                             "elements/layers)",
                             dstElement, dstCount),
                      dst);
    // Compares device texture IDs rather than pointers, so two objects standing for one device
    // texture count as the same. Copies between different levels or elements of one texture pass.
    // As region copies come through here too, a region cannot be moved within a single level, even
    // when the rectangles do not overlap.
    if (srcMip == dstMip && srcElement == dstElement && src->GetTextureID() == dst->GetTextureID())
        return Refuse(Format("Graphics.CopyTexture called with identical source and destination element (srcElement "
                             "%i, srcMip %i, dstElement %i, dstMip %i).",
                             srcElement, srcMip, dstElement, dstMip),
                      src);
    return true;
}

// Where level `mip` of an element starts, for an image of the data size.
size_t LevelOffset(const Texture& texture, TextureFormat format, int32_t mip)
{
    size_t offset = 0;
    // Adds up the sizes of all larger levels. An 8x8 image at 4 bytes per pixel has 256 bytes at
    // level 0 and 64 at level 1, so level 2 starts at 320. Level 0 skips the loop and starts at 0.
    for (int32_t level = 0; level < mip; ++level)
        offset += static_cast<size_t>(CalculateImageSize(MipSize(texture.GetDataWidth(), level),
                                                         MipSize(texture.GetDataHeight(), level), format));
    return offset;
}

// Describes one level as an image lying directly in the texture's memory, so a blit into it
// changes the texture. The element pointer must be the start of the element, as
// GetTextureImageData returns it, because the level offset is added here. The format must have
// addressable pixels; callers turn compressed ones away beforehand.
ImageReference LevelImage(const Texture& texture, uint8_t* element, TextureFormat format, int32_t mip)
{
    const int32_t width = MipSize(texture.GetDataWidth(), mip);
    const int32_t height = MipSize(texture.GetDataHeight(), mip);
    return ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                          element + LevelOffset(texture, format, mip));
}

// The volume classes address slices through z; the others by element.
int32_t DeviceElement(const Texture& texture, int32_t element)
{
    return texture.GetDimension() == kTexDim3D ? 0 : element;
}
} // namespace

// The result is an int32_t, not a TextureFormat, so that -1 can stand for "none". Callers that
// cast it do so only after finding CPU pixels or after checking the number.
int32_t GetTextureFormat(const Texture& texture)
{
    if (texture.Is<Texture2D>())
        return static_cast<const Texture2D&>(texture).GetTextureFormat();
    if (texture.Is<CubemapArray>())
        return static_cast<const CubemapArray&>(texture).GetTextureFormat();
    if (texture.Is<Texture2DArray>())
        return static_cast<const Texture2DArray&>(texture).GetTextureFormat();
    if (texture.Is<Texture3D>())
        return static_cast<const Texture3D&>(texture).GetTextureFormat();
    return -1;
}

// This count is the upper bound for element indices in ElementCheck and part of the size
// comparison in CopyTexture. The Cubemap test comes first, so a cube map answers 6 whatever the
// later Texture2D test would say.
int32_t GetTextureImageCount(const Texture& texture)
{
    if (texture.Is<Cubemap>())
        return 6;
    if (texture.Is<CubemapArray>())
        return static_cast<const CubemapArray&>(texture).GetImageCount();
    // The image count can be 0 here, for example without pixel data; raising it to 1 keeps element
    // 0 valid for a copy on the device.
    if (texture.Is<Texture2D>())
        return std::max(1, static_cast<const Texture2D&>(texture).GetImageCount());
    if (texture.Is<Texture2DArray>() || texture.Is<Texture3D>())
        return texture.GetDataDepth();
    return 1;
}

// Copies everything at once, so both textures must agree in dimension, size, element count and mip
// count. Formats are not compared: for CPU pixels only the byte totals have to match, and the
// bytes are moved as they are.
bool CopyTexture(Texture* src, Texture* dst)
{
    if (!CommonCheck(src, dst))
        return false;
    if (src->GetDimension() != dst->GetDimension())
        return Refuse(Format("Graphics.CopyTexture called with mismatching texture types (src=%i dst=%i)",
                             src->GetDimension(), dst->GetDimension()),
                      src);
    const int32_t srcCount = GetTextureImageCount(*src);
    const int32_t dstCount = GetTextureImageCount(*dst);
    if (src->GetGLWidth() != dst->GetGLWidth() || src->GetGLHeight() != dst->GetGLHeight() || srcCount != dstCount)
        return Refuse(Format("Graphics.CopyTexture called with mismatching texture sizes (src %ix%ix%i dst %ix%ix%i)",
                             src->GetGLWidth(), src->GetGLHeight(), srcCount, dst->GetGLWidth(), dst->GetGLHeight(),
                             dstCount),
                      src);
    if (src->GetMipmapCount() != dst->GetMipmapCount())
        return Refuse(Format("Graphics.CopyTexture called with mismatching mip counts (src %i dst %i)",
                             src->GetMipmapCount(), dst->GetMipmapCount()),
                      src);
    if (src->GetTextureID() == dst->GetTextureID())
        return Refuse("Graphics.CopyTexture(Texture, Texture) called with identical source and destination texture.",
                      src);

    Texture2D* src2D = AsTexture2D(src);
    Texture2D* dst2D = AsTexture2D(dst);
    if (src2D != nullptr && dst2D != nullptr)
    {
        // Unsharing comes before GetTextureData, so that the pointers read below belong to the
        // data left in place afterwards and the write does not reach pixels shared with another
        // texture.
        src2D->UnshareTextureData();
        dst2D->UnshareTextureData();
        const TextureData* srcData = src2D->GetTextureData();
        const TextureData* dstData = dst2D->GetTextureData();
        // If either side has no pixels the CPU copy is skipped without a message, and the device
        // copy still goes out.
        if (srcData != nullptr && dstData != nullptr && srcData->HasPixels() && dstData->HasPixels())
        {
            // Every image of the block: all six faces of a cube map, not only the first.
            const uint64_t srcSize = srcData->GetImageSize() * static_cast<uint64_t>(srcData->GetImageCount());
            const uint64_t dstSize = dstData->GetImageSize() * static_cast<uint64_t>(dstData->GetImageCount());
            if (srcSize != dstSize)
                return Refuse(Format("Graphics.CopyTexture called with mismatching texture data sizes, perhaps formats "
                                     "are incompatible? (srcsize=%i dstsize=%i)",
                                     static_cast<int>(srcSize), static_cast<int>(dstSize)),
                              src);
            // The images are contiguous, so one copy from image 0 covers them all with their mips.
            // The sizes were found equal above; otherwise this would run past the smaller block.
            std::memcpy(dst2D->GetWritableImageData(0), src2D->GetWritableImageData(0), static_cast<size_t>(srcSize));
        }
    }
    else if ((src->Is<Texture2DArray>() && dst->Is<Texture2DArray>()) || (src->Is<Texture3D>() && dst->Is<Texture3D>()))
    {
        // Element 0 is the start of the whole block for both classes, and GetDataSize covers all
        // of it, so no loop over slices is needed.
        uint8_t* srcPixels = GetTextureImageData(*src, 0);
        uint8_t* dstPixels = GetTextureImageData(*dst, 0);
        const uint64_t srcSize = src->Is<Texture3D>() ? static_cast<Texture3D*>(src)->GetDataSize()
                                                      : static_cast<Texture2DArray*>(src)->GetDataSize();
        const uint64_t dstSize = dst->Is<Texture3D>() ? static_cast<Texture3D*>(dst)->GetDataSize()
                                                      : static_cast<Texture2DArray*>(dst)->GetDataSize();
        if (srcPixels != nullptr && dstPixels != nullptr)
        {
            if (srcSize != dstSize)
                return Refuse(Format("Graphics.CopyTexture called with mismatching texture data sizes, perhaps formats "
                                     "are incompatible? (srcsize=%i dstsize=%i)",
                                     static_cast<int>(srcSize), static_cast<int>(dstSize)),
                              src);
            std::memcpy(dstPixels, srcPixels, static_cast<size_t>(srcSize));
        }
    }
    // Sent last, after every refusal above, so a mismatch in data sizes leaves the device texture
    // as it was.
    GetGfxDevice().CopyTexture(TextureID(src->GetTextureID()), TextureID(dst->GetTextureID()));
    return true;
}

// Checks level 0 once, then copies level by level. Each level repeats the element check, so a
// wrong index is caught here before the first level moves. If a later level is refused, the levels
// before it stay copied.
bool CopyTextureElement(Texture* src, int32_t srcElement, Texture* dst, int32_t dstElement)
{
    if (!ElementCheck(src, srcElement, 0, dst, dstElement, 0))
        return false;
    // Equal counts make every level of the source a valid level of the destination; the loop uses
    // one index for both.
    if (src->GetMipmapCount() != dst->GetMipmapCount())
        return Refuse(Format("Graphics.CopyTexture called with mismatching mip counts (src %i dst %i)",
                             src->GetMipmapCount(), dst->GetMipmapCount()),
                      src);
    for (int32_t mip = 0; mip < src->GetMipmapCount(); ++mip)
        if (!CopyTextureElementMip(src, srcElement, mip, dst, dstElement, mip))
            return false;
    return true;
}

bool CopyTextureElementMip(Texture* src, int32_t srcElement, int32_t srcMip, Texture* dst, int32_t dstElement,
                           int32_t dstMip)
{
    if (!ElementCheck(src, srcElement, srcMip, dst, dstElement, dstMip))
        return false;
    // The sizes compared are those of the chosen levels, so the textures may differ: level 1 of a
    // 128x128 texture fits level 0 of a 64x64 one.
    const int32_t srcWidth = MipSize(src->GetGLWidth(), srcMip);
    const int32_t srcHeight = MipSize(src->GetGLHeight(), srcMip);
    const int32_t dstWidth = MipSize(dst->GetGLWidth(), dstMip);
    const int32_t dstHeight = MipSize(dst->GetGLHeight(), dstMip);
    if (srcWidth != dstWidth || srcHeight != dstHeight)
        return Refuse(Format("Graphics.CopyTexture called with mismatching sizes (src %ix%i dst %ix%i)", srcWidth,
                             srcHeight, dstWidth, dstHeight),
                      src);

    uint8_t* srcPixels = GetTextureImageData(*src, srcElement);
    // The destination is asked for writable pixels only when the source has some to give.
    uint8_t* dstPixels = srcPixels != nullptr ? GetTextureImageData(*dst, dstElement) : nullptr;
    if (srcPixels != nullptr && dstPixels != nullptr)
    {
        const TextureFormat srcFormat = static_cast<TextureFormat>(GetTextureFormat(*src));
        const TextureFormat dstFormat = static_cast<TextureFormat>(GetTextureFormat(*dst));
        // Measured from the data size, which the offsets use as well, and not from the device size
        // compared above.
        const int srcLevelSize = CalculateImageSize(MipSize(src->GetDataWidth(), srcMip),
                                                    MipSize(src->GetDataHeight(), srcMip), srcFormat);
        const int dstLevelSize = CalculateImageSize(MipSize(dst->GetDataWidth(), dstMip),
                                                    MipSize(dst->GetDataHeight(), dstMip), dstFormat);
        // A whole level of equal byte size needs no knowledge of pixels, so this path also serves
        // compressed formats. Two different formats of equal size pass too, with their bits
        // unchanged.
        if (srcLevelSize == dstLevelSize)
            std::memcpy(dstPixels + LevelOffset(*dst, dstFormat, dstMip),
                        srcPixels + LevelOffset(*src, srcFormat, srcMip), static_cast<size_t>(srcLevelSize));
        else
        {
            // The level sizes differ, so the copy must go through the blitter, which needs pixel
            // rows on both sides. A compressed side ends the call here, before the device copy.
            const core::string warning = CompressedRegionCopyWarning(srcFormat, dstFormat);
            if (!warning.empty())
                return Warn(warning, src);
            ImageReference target = LevelImage(*dst, dstPixels, dstFormat, dstMip);
            BlitImage(LevelImage(*src, srcPixels, srcFormat, srcMip), target, kImageBlitCopy);
        }
    }
    GetGfxDevice().CopyTextureElement(TextureID(src->GetTextureID()), DeviceElement(*src, srcElement), srcMip,
                                      TextureID(dst->GetTextureID()), DeviceElement(*dst, dstElement), dstMip);
    return true;
}

bool CopyTextureRegion(Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY,
                       int32_t srcWidth, int32_t srcHeight, Texture* dst, int32_t dstElement, int32_t dstMip,
                       int32_t dstX, int32_t dstY)
{
    if (!ElementCheck(src, srcElement, srcMip, dst, dstElement, dstMip))
        return false;
    // A width or height of 0 is not refused; the CPU copy further down skips it. Ruling out
    // negative values here also lets the range tests below check the far edges only.
    if (srcX < 0 || srcY < 0 || srcWidth < 0 || srcHeight < 0 || dstX < 0 || dstY < 0)
        return Refuse(Format("Graphics.CopyTexture called with negative region coordinate or size (srcX %i, srcY %i, "
                             "srcWidth %i, srcHeight %i, dstX %i, dstY %i)",
                             srcX, srcY, srcWidth, srcHeight, dstX, dstY),
                      src);
    const int32_t srcMipWidth = MipSize(src->GetGLWidth(), srcMip);
    const int32_t srcMipHeight = MipSize(src->GetGLHeight(), srcMip);
    // Compared in 64 bits, so that huge rectangles cannot wrap into range.
    if (int64_t(srcX) + srcWidth > srcMipWidth || int64_t(srcY) + srcHeight > srcMipHeight)
        return Refuse(Format("Graphics.CopyTexture called with region not fitting in source element (srcX %i, srcY %i, "
                             "srcWidth %i, srcHeight %i, srcMip %i)",
                             srcX, srcY, srcWidth, srcHeight, srcMip),
                      src);
    // There is no scaling, so the source's width and height are the extent in the destination as
    // well.
    if (int64_t(dstX) + srcWidth > MipSize(dst->GetGLWidth(), dstMip) ||
        int64_t(dstY) + srcHeight > MipSize(dst->GetGLHeight(), dstMip))
        return Refuse(Format("Graphics.CopyTexture called with region not fitting in destination element (dstX %i, "
                             "dstY %i, srcWidth %i, srcHeight %i, dstMip %i)",
                             dstX, dstY, srcWidth, srcHeight, dstMip),
                      src);

    uint8_t* srcPixels = GetTextureImageData(*src, srcElement);
    uint8_t* dstPixels = srcPixels != nullptr ? GetTextureImageData(*dst, dstElement) : nullptr;
    if (srcPixels != nullptr && dstPixels != nullptr)
    {
        const TextureFormat srcFormat = static_cast<TextureFormat>(GetTextureFormat(*src));
        const TextureFormat dstFormat = static_cast<TextureFormat>(GetTextureFormat(*dst));
        // Unlike the whole-level copy, a compressed format only costs the CPU part here: the
        // warning is logged and the device copy still follows.
        const core::string warning = CompressedRegionCopyWarning(srcFormat, dstFormat);
        if (!warning.empty())
            Warn(warning, src);
        else
        {
            const ImageReference source = LevelImage(*src, srcPixels, srcFormat, srcMip);
            const ImageReference target = LevelImage(*dst, dstPixels, dstFormat, dstMip);
            // The CPU copy clips to the data size, which can be smaller than the device size checked above.
            const int32_t width = std::min({srcWidth, source.GetWidth() - srcX, target.GetWidth() - dstX});
            const int32_t height = std::min({srcHeight, source.GetHeight() - srcY, target.GetHeight() - dstY});
            if (width > 0 && height > 0)
                BlitImage(source.ClipImage(srcX, srcY, width, height), target.ClipImage(dstX, dstY, width, height),
                          kImageBlitCopy);
        }
    }

    GfxDevice& device = GetGfxDevice();
    if (src->IsDepthTexture())
    {
        // Depth goes through the whole-element copy, which takes no rectangle, so the region must
        // be the full source level placed at 0, 0. srcX and srcY need no test: a full-width region
        // that passed the fit test can only start at 0.
        if (srcWidth != srcMipWidth || srcHeight != srcMipHeight || dstX != 0 || dstY != 0)
            return Refuse("Graphics.CopyTexture called with depth resource with region not fitting whole subresource",
                          src);
        device.CopyTextureElement(TextureID(src->GetTextureID()), DeviceElement(*src, srcElement), srcMip,
                                  TextureID(dst->GetTextureID()), DeviceElement(*dst, dstElement), dstMip);
        return true;
    }
    GfxRectInt rect;
    rect.x = srcX;
    rect.y = srcY;
    rect.width = srcWidth;
    rect.height = srcHeight;
    device.CopyTextureRegion(TextureID(src->GetTextureID()), DeviceElement(*src, srcElement), srcMip, rect,
                             TextureID(dst->GetTextureID()), DeviceElement(*dst, dstElement), dstMip, dstX, dstY);
    return true;
}

namespace
{
// First filter for ConvertTexture. It takes the raw number, so the -1 of a class without a format
// falls to the default and is refused before any cast. Passing is not enough: the device must also
// be able to render to the matching format.
bool IsConvertibleDestinationFormat(int32_t format)
{
    switch (format)
    {
    case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 13:
    case 15: case 16: case 17: case 18: case 19: case 20: case 62: case 63:
        return true;
    default:
        return false;
    }
}
} // namespace

// Works on level 0 of both elements. The checks run from the device's abilities to the arguments,
// and the hook is called only when all of them pass.
bool ConvertTexture(Texture* src, int32_t srcElement, Texture* dst, int32_t dstElement)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if ((caps.copyTextureSupport & kCopyTextureSupportConversion) == 0)
        return Refuse("Graphics.ConvertTexture is not supported on the target device.", src);
    // This runs before ElementCheck, so the destination may still be null and is tested here; the
    // null itself is reported by ElementCheck.
    if (dst != nullptr && dst->GetType() == &TypeRecords::RenderTexture)
        return Refuse("Graphics.ConvertTexture called with a RenderTexture destination.  Please use Graphics.Blit "
                      "instead.",
                      src);
    if (!ElementCheck(src, srcElement, 0, dst, dstElement, 0))
        return false;

    const int32_t format = GetTextureFormat(*dst);
    RenderTextureFormat renderFormat = static_cast<RenderTextureFormat>(0);
    bool renderable = IsConvertibleDestinationFormat(format);
    if (renderable)
    {
        renderFormat = GetGraphicsFormatRenderTextureFormat(
            GetGraphicsFormatFromTextureFormat(static_cast<TextureFormat>(format), false));
        // Some accepted formats (RGB24) have no render texture counterpart: they map past the table.
        renderable = static_cast<uint32_t>(renderFormat) < kRTFormatCount &&
                     caps.IsFormatSupported(GetGraphicsFormatFromRenderTextureFormat(renderFormat, false), 3, 0);
    }
    if (!renderable)
        return Refuse(Format("Unsupported destination format in Graphics.ConvertTexture (%i). This is likely because the "
                             "device does not support this format as a rendertarget format.",
                             format),
                      src);

    // Only 2D sources and cube faces into cubes or cube arrays can be drawn; anything else would copy an
    // untouched render target into the destination.
    const int32_t srcDimension = src->GetDimension();
    const int32_t dstDimension = dst->GetDimension();
    // A 2D source is accepted for any destination dimension, a cube source only for a cube or cube
    // array. Arrays and volumes as sources are refused.
    const bool drawable = srcDimension == kTexDim2D ||
                          (srcDimension == kTexDimCube && (dstDimension == kTexDimCube || dstDimension == kTexDimCubeArray));
    if (!drawable)
        return Refuse(Format("Graphics.ConvertTexture called with unsupported source and destination texture types "
                             "(src=%i dst=%i)",
                             srcDimension, dstDimension),
                      src);

    const TextureHooks& hooks = GetTextureHooks();
    if (hooks.convertTextureThroughRenderTarget == nullptr)
        return false;
    TextureConversionRequest request;
    request.source = src;
    request.sourceElement = srcElement;
    request.destination = dst;
    request.destinationElement = dstElement;
    request.renderTextureFormat = static_cast<int32_t>(renderFormat);
    // Both the active colour space and the destination's must be 1; one alone leaves the flag
    // false.
    request.sRGB = GetActiveColorSpace() == 1 && dst->GetColorSpace() == 1;
    return hooks.convertTextureThroughRenderTarget(request);
}
