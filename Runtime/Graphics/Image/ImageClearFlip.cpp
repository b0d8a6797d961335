/*
 * Clears images to a colour and turns them upside down in place, both driven by the format's pixel
 * description. A clear packs the colour into one pixel value, limits it to the chosen channels and
 * hands it, with the complementary keep mask, to the fill routine for the pixel size. A flip swaps
 * rows pairwise from the outside inwards, with a routine picked once by channel type or pixel
 * size. Both touch only the pixels of a row, not the bytes between its end and the next row.
 */
#include "Runtime/Graphics/Image/ImageClearFlip.h"
#include <cstring>
#include "Runtime/Graphics/Format/ImagePixelFormatDesc.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// The mask must not be zero, for which __builtin_clz is undefined; PlaceChannel returns before
// that.
int TopBit(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

// A field narrower than 8 bits receives the value's top bits; a wider one the value in its top 8 bits.
uint32_t PlaceChannel(uint8_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int top = TopBit(mask);
    // With mask 0xF800 the top bit is 15, so 0xFF shifts left by 8 and masks to 0xF800; with
    // 0x001F it is 4, so 0xFF shifts right by 3 to 0x1F.
    const uint32_t placed = top >= 7 ? static_cast<uint32_t>(value) << (top - 7) : static_cast<uint32_t>(value) >> (7 - top);
    return placed & mask;
}

// The count is in elements of Unit, not bytes. Going through memcpy lets the rows have any
// alignment.
template <typename Unit>
void SwapRows(uint8_t* a, uint8_t* b, size_t units)
{
    for (size_t i = 0; i < units; ++i)
    {
        Unit x, y;
        std::memcpy(&x, a + i * sizeof(Unit), sizeof(Unit));
        std::memcpy(&y, b + i * sizeof(Unit), sizeof(Unit));
        std::memcpy(a + i * sizeof(Unit), &y, sizeof(Unit));
        std::memcpy(b + i * sizeof(Unit), &x, sizeof(Unit));
    }
}

// No standard integer type is 3 bytes wide, so pixels are swapped byte by byte; units is still a
// pixel count.
void SwapRows24(uint8_t* a, uint8_t* b, size_t units)
{
    for (size_t i = 0; i < units * 3; ++i)
    {
        const uint8_t t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}
} // namespace

void FillMasked8(uint8_t* row, int count, uint32_t value, uint32_t keepMask)
{
    // value must have no bits inside keepMask, or the OR would mix them with the old ones;
    // ClearImage ensures this by masking value with writeMask.
    for (int i = 0; i < count; ++i)
        row[i] = static_cast<uint8_t>(value | (row[i] & keepMask));
}

void FillMasked16(uint8_t* row, int count, uint32_t value, uint32_t keepMask)
{
    for (int i = 0; i < count; ++i)
    {
        uint16_t old;
        std::memcpy(&old, row + 2 * i, 2);
        const uint16_t pixel = static_cast<uint16_t>(value | (old & keepMask));
        std::memcpy(row + 2 * i, &pixel, 2);
    }
}

void FillMasked24(uint8_t* row, int count, uint32_t value, uint32_t keepMask)
{
    for (int i = 0; i < count; ++i)
    {
        uint8_t* p = row + 3 * i;
        // The first byte is the low one, so the masks apply to a 24-bit little-endian value.
        const uint32_t old = p[0] | (p[1] << 8) | (p[2] << 16);
        const uint32_t pixel = value | (old & keepMask);
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        p[2] = static_cast<uint8_t>(pixel >> 16);
    }
}

void FillMasked32(uint8_t* row, int count, uint32_t value, uint32_t keepMask)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t old;
        std::memcpy(&old, row + 4 * i, 4);
        const uint32_t pixel = value | (old & keepMask);
        std::memcpy(row + 4 * i, &pixel, 4);
    }
}

uint32_t MakeClearPixelValue(TextureFormat format, ColorRGBA32 color)
{
    const ImagePixelFormatDesc& desc = GetImagePixelFormatDesc(format);
    return PlaceChannel(color.r, desc.GetMask(ImagePixelFormatDesc::kChannelR)) |
           PlaceChannel(color.g, desc.GetMask(ImagePixelFormatDesc::kChannelG)) |
           PlaceChannel(color.b, desc.GetMask(ImagePixelFormatDesc::kChannelB)) |
           PlaceChannel(color.a, desc.GetMask(ImagePixelFormatDesc::kChannelA));
}

void ClearImage(const ImageReference& image, ColorRGBA32 color, uint32_t channelMask)
{
    if (IsFloatingPointTextureFormat(image.GetFormat()))
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    if (!image.IsValid() || image.GetHeight() <= 0)
        return;
    const ImagePixelFormatDesc& desc = GetImagePixelFormatDesc(image.GetFormat());
    // A channel whose mask is zero adds nothing; when no bits are gathered at all, the fill writes
    // back the old pixels.
    uint32_t writeMask = 0;
    if (channelMask & kImageClearColor)
        writeMask |= desc.GetMask(ImagePixelFormatDesc::kChannelR) | desc.GetMask(ImagePixelFormatDesc::kChannelG) |
                     desc.GetMask(ImagePixelFormatDesc::kChannelB);
    if (channelMask & kImageClearAlpha)
        writeMask |= desc.GetMask(ImagePixelFormatDesc::kChannelA);
    const uint32_t value = MakeClearPixelValue(image.GetFormat(), color) & writeMask;
    void (*fill)(uint8_t*, int, uint32_t, uint32_t) = nullptr;
    switch (desc.GetBytesPerPixel())
    {
    case 1:
        fill = &FillMasked8;
        break;
    case 2:
        fill = &FillMasked16;
        break;
    case 3:
        fill = &FillMasked24;
        break;
    case 4:
        fill = &FillMasked32;
        break;
    default:
        return;
    }
    for (int y = 0; y < image.GetHeight(); ++y)
        fill(image.GetRowPtr(y), image.GetWidth(), value, ~writeMask);
}

void FlipImageVertically(const ImageReference& image)
{
    if (!image.IsValid() || image.GetWidth() == 0 || image.GetHeight() <= 1)
        return;
    const ImagePixelFormatDesc& desc = GetImagePixelFormatDesc(image.GetFormat());
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(desc.GetBytesPerPixel());
    void (*swapRows)(uint8_t*, uint8_t*, size_t) = nullptr;
    size_t units = 0;
    // Half and float pixels can exceed 4 bytes, so units counts channels here: 10 pixels of four
    // halves are 80 bytes and 40 units.
    if (desc.GetType() == ImagePixelFormatDesc::kTypeHalf)
    {
        swapRows = &SwapRows<uint16_t>;
        units = rowBytes / 2;
    }
    else if (desc.GetType() == ImagePixelFormatDesc::kTypeFloat)
    {
        swapRows = &SwapRows<uint32_t>;
        units = rowBytes / 4;
    }
    else
    {
        units = static_cast<size_t>(image.GetWidth());
        switch (desc.GetBytesPerPixel())
        {
        case 1:
            swapRows = &SwapRows<uint8_t>;
            break;
        case 2:
            swapRows = &SwapRows<uint16_t>;
            break;
        case 3:
            swapRows = &SwapRows24;
            break;
        case 4:
            swapRows = &SwapRows<uint32_t>;
            break;
        default:
            return;
        }
    }
    uint8_t* top = image.GetRowPtr(0);
    uint8_t* bottom = image.GetRowPtr(image.GetHeight() - 1);
    const intptr_t step = image.GetRowBytes();
    // With 5 rows the pairs are 0-4 and 1-3, and row 2 stays where it is.
    for (int i = 0; i < image.GetHeight() / 2; ++i, top += step, bottom -= step)
        swapRows(top, bottom, units);
}
