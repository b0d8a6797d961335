/*
 * Works on block-compressed levels in units of whole blocks and on plain images in units of
 * pixels, to fill storage larger than the picture it holds. The block helpers turn pixel sizes
 * into block counts by rounding up, and the row strides follow from those counts. No function here
 * allocates: callers supply buffers large enough for the rounded-up block counts.
 */
#include "Runtime/Graphics/Image/CompressedImageHelpers.h"
#include <cstring>

namespace
{
// Rounds up, so a partly covered block still counts: 10 pixels with edge 4 give (10 + 3) / 4 = 3
// blocks.
int CeilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}
} // namespace

int GetCompressedBlockBytes(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatBC4:
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

int GetCompressedBlockEdge(TextureFormat format)
{
    // Indexed by the distance from the 4x4 format, so each ASTC range must keep consecutive codes
    // in this order; the third code of a range gives edge 6.
    static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGB_12x12)
        return kEdges[format - kTexFormatASTC_RGB_4x4];
    if (format >= kTexFormatASTC_RGBA_4x4 && format <= kTexFormatASTC_RGBA_12x12)
        return kEdges[format - kTexFormatASTC_RGBA_4x4];
    return 4;
}

void CopyCompressedImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill)
{
    const int edge = GetCompressedBlockEdge(format);
    const int blockBytes = GetCompressedBlockBytes(format);
    const int sourceRows = CeilDiv(sourceHeight, edge);
    const size_t sourceRowBytes = static_cast<size_t>(CeilDiv(sourceWidth, edge)) * blockBytes;
    const size_t destinationRowBytes = static_cast<size_t>(CeilDiv(destinationWidth, edge)) * blockBytes;
    const int destinationRows = CeilDiv(destinationHeight, edge);
    // The smaller stride limits the copy, so a narrower destination crops. DXT1 from 20 to 32
    // pixels wide copies 5 blocks, 40 of 64 bytes, leaving 24 to zero.
    const size_t copied = sourceRowBytes < destinationRowBytes ? sourceRowBytes : destinationRowBytes;
    for (int row = 0; row < sourceRows && row < destinationRows; ++row)
    {
        uint8_t* into = destination + destinationRowBytes * row;
        std::memcpy(into, source + sourceRowBytes * row, copied);
        if (zeroFill)
            std::memset(into + copied, 0, destinationRowBytes - copied);
    }
    if (zeroFill)
        for (int row = sourceRows; row < destinationRows; ++row)
            std::memset(destination + destinationRowBytes * row, 0, destinationRowBytes);
}

void ConvertDXT1BlocksToDXT5(const uint8_t* dxt1Blocks, int width, int height, uint8_t* destination,
                             int destinationWidth)
{
    const int blocksX = CeilDiv(width, 4);
    const int blocksY = CeilDiv(height, 4);
    const size_t destinationRowBytes = static_cast<size_t>(CeilDiv(destinationWidth, 4)) * 16;
    for (int y = 0; y < blocksY; ++y)
    {
        uint8_t* into = destination + destinationRowBytes * y;
        for (int x = 0; x < blocksX; ++x, into += 16, dxt1Blocks += 8)
        {
            // With both alpha endpoints equal, DXT5 index 7 means 255, and all-ones index bits
            // select it for each pixel.
            std::memset(into, 0xFF, 8);
            std::memcpy(into + 8, dxt1Blocks, 8);
        }
    }
}

void ExtendImageEdges(const ImageReference& image, int validWidth, int validHeight)
{
    // With no valid pixel there is nothing to repeat.
    if (!image.IsValid() || validWidth <= 0 || validHeight <= 0)
        return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    validWidth = validWidth < width ? validWidth : width;
    validHeight = validHeight < height ? validHeight : height;
    const int bpp = GetBytesPerPixel(image.GetFormat());
    for (int y = 0; y < validHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        const uint8_t* last = row + static_cast<size_t>(validWidth - 1) * bpp;
        for (int x = validWidth; x < width; ++x)
            std::memcpy(row + static_cast<size_t>(x) * bpp, last, bpp);
    }
    // Taken after the loop above has widened it, so copying the full width also fills the
    // bottom-right corner.
    const uint8_t* lastRow = image.GetRowPtr(validHeight - 1);
    for (int y = validHeight; y < height; ++y)
        std::memcpy(image.GetRowPtr(y), lastRow, static_cast<size_t>(width) * bpp);
}
