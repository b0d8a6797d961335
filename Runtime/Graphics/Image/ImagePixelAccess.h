#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"

// Pixel reads and writes on one raw image level (pixels, width, height, format; rows tightly packed).
// Compressed formats with a software decoder (ETC, EAC, ETC2, ASTC) are read by decoding only the blocks
// a read covers; PVRTC only as a whole. Every refusal logs a fixed error: single-pixel reads then return
// white, rectangle operations false.

// Coordinates outside the image are clamped, or wrapped when the clamp flag is clear.
ColorRGBAf GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, bool clampU, bool clampV,
                         int x, int y);
// Bilinear at (u x width, v x height) without a half-texel offset.
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, bool clampU,
                                 bool clampV, float u, float v);
// The rectangle row by row, starting with image row y, blockWidth colours per row.
bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out);
bool GetImagePixels32(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                      int blockHeight, ColorRGBA32* out);
bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors);

// One pixel of an uncompressed format as a float colour; other formats log the unsupported-format error
// and give white.
ColorRGBAf DecodePixelToColorRGBAf(const uint8_t* pixel, TextureFormat format);
// Writes one pixel of a writable format; returns false (writing nothing) for the others.
bool EncodePixelFromColorRGBAf(uint8_t* pixel, const ColorRGBAf& color, TextureFormat format);
ColorRGBAf ReadImagePixel(const ImageReference& image, int x, int y);

// An RGBA32 image of the decoded blocks that cover a rectangle (the whole level for PVRTC or a whole-image
// rectangle): pixel (px, py) of the level is at (px - x, py - y), rows width pixels apart.
class DecompressedImageRegion
{
public:
    DecompressedImageRegion() = default;
    ~DecompressedImageRegion();
    DecompressedImageRegion(const DecompressedImageRegion&) = delete;
    DecompressedImageRegion& operator=(const DecompressedImageRegion&) = delete;

    // False, with nothing decoded, when the format has no decoder.
    bool Decompress(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight);
    const uint8_t* PixelAt(int px, int py) const
    {
        return m_Pixels + (static_cast<size_t>(py - m_Y) * m_Width + (px - m_X)) * 4;
    }

private:
    uint8_t* m_Pixels = nullptr;
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
};
