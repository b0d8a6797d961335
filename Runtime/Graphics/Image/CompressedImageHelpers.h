#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"

// Bytes of one block (8 for DXT1, BC4, ETC, EAC R and signed R, ETC2 RGB and punch-through, 16 for every
// other format) and the block edge in pixels (4, or 5-12 for the larger ASTC blocks).
int GetCompressedBlockBytes(TextureFormat format);
int GetCompressedBlockEdge(TextureFormat format);

// Copies a block-compressed level into a destination laid out for a larger size: each source block row to
// the start of its destination row; with zeroFill the rest of every destination row and the block rows below
// the source are zeroed.
void CopyCompressedImagePadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill);
// The texture jobs' name for the same copy.
inline void CopyCompressedImageToLarger(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                        uint8_t* destination, int destinationWidth, int destinationHeight,
                                        bool zeroFill)
{
    CopyCompressedImagePadded(format, source, sourceWidth, sourceHeight, destination, destinationWidth,
                              destinationHeight, zeroFill);
}

// Writes every 8-byte DXT1 block as a 16-byte opaque DXT5 block (alpha endpoints 255, 255); destination block
// rows are ceil(destinationWidth / 4) x 16 bytes apart.
void ConvertDXT1BlocksToDXT5(const uint8_t* dxt1Blocks, int width, int height, uint8_t* destination,
                             int destinationWidth);

// For an image valid only in its top-left validWidth x validHeight: repeats the last valid column to the right
// and the last (extended) valid row below.
void ExtendImageEdges(const ImageReference& image, int validWidth, int validHeight);
// The texture jobs' name for the same fill.
inline void PadImageEdges(const ImageReference& image, int validWidth, int validHeight)
{
    ExtendImageEdges(image, validWidth, validHeight);
}
