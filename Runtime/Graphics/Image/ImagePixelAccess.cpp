/*
 * Reads and writes pixels of one raw image level, choosing the way by how the format can be
 * decoded. For reads, ClassOf sends uncompressed formats to per-pixel decoding and block formats
 * through a temporary DecompressedImageRegion, and the remaining cases are refused with a logged
 * error. GetImagePixels and GetImagePixels32 share GetRectangle and differ in the output colour
 * and in the per-format reader they hand it. The bilinear read is built on the single-pixel and
 * rectangle reads. Nothing is kept between calls; the caller owns both the pixel memory and the
 * colour arrays.
 */
#include "Runtime/Graphics/Image/ImagePixelAccess.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char kUnsupportedReadFormat[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, R8, Alpha8, RGBAFloat, RGBAHalf or one "
    "of supported compressed formats.";
const char kUnsupportedWriteFormat[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, R8, Alpha8 or one of float formats";
const char kNotPartiallyDecompressible[] =
    "Cannot access pixel data of compressed texture formats which cannot be partially decompressed (such as Crunch).";

const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Decides the reading path: how much of a level has to be decoded to get at one pixel.
enum class PixelClass
{
    Uncompressed,
    Decompressible, // ETC, EAC, ETC2, ASTC and crunched ETC: decoded by blocks
    PVRTC,          // decoded only as a whole
    Whole,          // DXT, BC4-BC7 and crunched DXT: never partially
};

// The ranges do not overlap, so the order of the tests is free. Whatever is not listed counts as
// uncompressed, so a new compressed format has to be added here or it ends up in the per-pixel
// readers.
PixelClass ClassOf(TextureFormat format)
{
    const int f = format;
    if (f == 34 || (f >= 41 && f <= 59) || f == 64 || f == 65)
        return PixelClass::Decompressible;
    if (f >= 30 && f <= 33)
        return PixelClass::PVRTC;
    if ((f >= 10 && f <= 12) || (f >= 24 && f <= 29))
        return PixelClass::Whole;
    return PixelClass::Uncompressed;
}

// Outside [0, size): clamped, or wrapped to the positive remainder.
int Wrap(int value, int size, bool clamp)
{
    // The common case leaves before the division below.
    if (value >= 0 && value < size)
        return value;
    // An empty side has no valid index; returning 0 also keeps the remainder below from dividing
    // by zero.
    if (size < 1)
        return 0;
    if (clamp)
        return value < 0 ? 0 : size - 1;
    // In C++ the remainder takes the sign of the dividend, hence the correction: with size 4, -1
    // gives -1 and then 3, while 5 gives 1. Clamped, the same values give 0 and 3.
    const int r = value % size;
    return r < 0 ? r + size : r;
}

// Expects four bytes in R, G, B, A order, which is how a DecompressedImageRegion stores its
// pixels.
ColorRGBAf FromBytes(const uint8_t* p)
{
    return ColorRGBAf(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// Wraps the caller's memory without copying it. The const_cast is there because the reference is
// built from a non-const pointer; the functions here only read through it.
ImageReference RawImage(const uint8_t* pixels, int width, int height, TextureFormat format)
{
    return ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format, const_cast<uint8_t*>(pixels));
}

// The checks of the rectangle reads; the last failing bound's text is the one logged.
bool CheckReadRectangle(int width, int height, int x, int y, int blockWidth, int blockHeight)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    char message[256];
    // A terminator in the first place means that no bound has failed so far.
    message[0] = 0;
    if (x < 0)
        std::snprintf(message, 255, "Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        std::snprintf(message, 255, "Texture rectangle is out of bounds (%d < 0)", y);
    // The sum is made in 64 bits, so a huge x plus blockWidth cannot overflow to a negative number
    // and pass the test.
    if (static_cast<int64_t>(x) + blockWidth > width)
        std::snprintf(message, 255, "Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (static_cast<int64_t>(y) + blockHeight > height)
        std::snprintf(message, 255, "Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (message[0] != 0)
    {
        ErrorString(message);
        return false;
    }
    return true;
}

// One loop per format: Decode turns a pixel into the output type.
template <typename Output, typename Decode>
void ReadRectangle(const uint8_t* pixels, int width, int bytesPerPixel, int x, int y, int blockWidth, int blockHeight,
                   Output* out, Decode decode)
{
    // Offsets are computed in size_t because the byte count of a large image can exceed an int.
    // With width 4 and 4 bytes per pixel, a row is 16 bytes and pixel (1, 2) starts at 2 * 16 + 4
    // = 36.
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (int row = 0; row < blockHeight; ++row)
    {
        const uint8_t* p = pixels + (static_cast<size_t>(y) + row) * rowBytes + static_cast<size_t>(x) * bytesPerPixel;
        // The output is packed: out moves on by one per pixel and skips nothing at a row's end, so
        // it needs room for blockWidth * blockHeight values.
        for (int col = 0; col < blockWidth; ++col, p += bytesPerPixel)
            *out++ = decode(p);
    }
}

uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Float reader for GetRectangle. The format list is a filter in front of DecodePixelToColorRGBAf,
// which would otherwise log an error for every pixel of a format it does not know.
bool ReadDirect(const uint8_t* pixels, int width, TextureFormat format, int x, int y, int w, int h, ColorRGBAf* out)
{
    const int bpp = GetBytesPerPixel(format);
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatR16:
    case kTexFormatBGRA32:
    case kTexFormatRHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
    case kTexFormatRGB9e5Float:
    case kTexFormatR8:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [format](const uint8_t* p) { return DecodePixelToColorRGBAf(p, format); });
        return true;
    // Nothing has been written to out yet; GetRectangle logs the error. The list is narrower than
    // that of DecodePixelToColorRGBAf: RFloat, for example, can be read by GetImagePixel but not
    // as a rectangle.
    default:
        return false;
    }
}

// Byte reader for GetRectangle. Integer formats are moved or widened without a detour through
// floats; channels the format lacks become 255.
bool ReadDirect32(const uint8_t* pixels, int width, TextureFormat format, int x, int y, int w, int h, ColorRGBA32* out)
{
    const int bpp = GetBytesPerPixel(format);
    switch (format)
    {
    case kTexFormatAlpha8:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(255, 255, 255, p[0]); });
        return true;
    case kTexFormatRGB24:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(p[0], p[1], p[2], 255); });
        return true;
    case kTexFormatRGBA32:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(p[0], p[1], p[2], p[3]); });
        return true;
    case kTexFormatARGB32:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(p[1], p[2], p[3], p[0]); });
        return true;
    case kTexFormatBGRA32:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(p[2], p[1], p[0], p[3]); });
        return true;
    case kTexFormatRGB565:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) {
            const uint32_t v = Load16(p);
            const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
            // Bit replication repeats the top bits in the freed low ones, so that the full range
            // is reached: red 31 gives 248 | 7 = 255, red 16 gives 128 | 4 = 132, and 0 stays 0.
            return ColorRGBA32(static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
                               static_cast<uint8_t>((b << 3) | (b >> 2)), 255);
        });
        return true;
    case kTexFormatR16:
        // Keeps the high byte and drops the low one without rounding: 0x80FF gives 0x80.
        ReadRectangle(pixels, width, bpp, x, y, w, h, out,
                      [](const uint8_t* p) { return ColorRGBA32(static_cast<uint8_t>(Load16(p) >> 8), 255, 255, 255); });
        return true;
    case kTexFormatR8:
        ReadRectangle(pixels, width, bpp, x, y, w, h, out, [](const uint8_t* p) { return ColorRGBA32(p[0], 255, 255, 255); });
        return true;
    case kTexFormatRHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
    case kTexFormatRGB9e5Float:
        // These have no direct byte form, so each pixel is decoded to floats first and then
        // converted by the ColorRGBA32 constructor.
        ReadRectangle(pixels, width, bpp, x, y, w, h, out,
                      [format](const uint8_t* p) { return ColorRGBA32(DecodePixelToColorRGBAf(p, format)); });
        return true;
    default:
        return false;
    }
}

// Decodes the covering blocks into a temporary image and copies the rectangle out of it. The
// region frees its memory on every return, and out is untouched when decoding fails.
template <typename Output, typename FromDecoded>
bool ReadCompressed(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int w, int h,
                    Output* out, FromDecoded fromDecoded)
{
    DecompressedImageRegion region;
    if (!region.Decompress(pixels, width, height, format, x, y, w, h))
    {
        // A format of the class without a decoder here (signed EAC, crunched ETC): nothing to read.
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            *out++ = fromDecoded(region.PixelAt(x + col, y + row));
    return true;
}

// Common body of both rectangle reads: check the bounds, then route by class. Whenever it returns
// false, an error has been logged and out has not been written.
template <typename Output, typename FromDecoded, typename Direct>
bool GetRectangle(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int w, int h,
                  Output* out, FromDecoded fromDecoded, Direct direct)
{
    if (!CheckReadRectangle(width, height, x, y, w, h))
        return false;
    const PixelClass c = ClassOf(format);
    // PVRTC is accepted when the rectangle is exactly the level, since it cannot be decoded in
    // parts.
    const bool whole = x == 0 && y == 0 && w == width && h == height;
    if (c == PixelClass::Decompressible || (c == PixelClass::PVRTC && whole))
        return ReadCompressed(pixels, width, height, format, x, y, w, h, out, fromDecoded);
    // This has to follow the test above, which has already taken the whole-level PVRTC reads.
    if (c == PixelClass::Whole || c == PixelClass::PVRTC)
    {
        ErrorString(kNotPartiallyDecompressible);
        return false;
    }
    if (!direct(pixels, width, format, x, y, w, h, out))
    {
        ErrorString(kUnsupportedReadFormat);
        return false;
    }
    return true;
}

int FloorToInt(float v)
{
    const float f = std::floor(v);
    // Written as a negated comparison so that NaN lands here too; converting NaN or an
    // out-of-range float to int is undefined. The limits of 2^30 leave the caller room to compute
    // x0 + 1 and x0 + 2 without overflow.
    if (!(f > -1073741824.0f))
        return -1073741824;
    if (f > 1073741824.0f)
        return 1073741824;
    return static_cast<int>(f);
}

ColorRGBAf Mix(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
    return ColorRGBAf(a.r * (1.0f - t) + b.r * t, a.g * (1.0f - t) + b.g * t, a.b * (1.0f - t) + b.b * t,
                      a.a * (1.0f - t) + b.a * t);
}
} // namespace

ColorRGBAf GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format, bool clampU, bool clampV,
                         int x, int y)
{
    x = Wrap(x, width, clampU);
    y = Wrap(y, height, clampV);
    switch (ClassOf(format))
    {
    case PixelClass::Decompressible:
    {
        // Wrap returns 0 for an empty side, so the coordinates alone would not stop a decode of an
        // empty level.
        if (width <= 0 || height <= 0)
            break;
        DecompressedImageRegion region;
        if (!region.Decompress(pixels, width, height, format, x, y, 1, 1))
            break;
        // The colour is built before the region goes out of scope and frees the bytes PixelAt
        // points to.
        return FromBytes(region.PixelAt(x, y));
    }
    case PixelClass::PVRTC:
    case PixelClass::Whole:
        break;
    case PixelClass::Uncompressed:
        // DecodePixelToColorRGBAf logs the error itself for formats it does not know, so this path
        // returns directly.
        return ReadImagePixel(RawImage(pixels, width, height, format), x, y);
    }
    ErrorString(kUnsupportedReadFormat);
    return kWhite;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format, bool clampU,
                                 bool clampV, float u, float v)
{
    const PixelClass c = ClassOf(format);
    if (c == PixelClass::PVRTC || c == PixelClass::Whole)
    {
        ErrorString(kUnsupportedReadFormat);
        return kWhite;
    }
    const float fx = u * static_cast<float>(width);
    const float fy = v * static_cast<float>(height);
    const int x0 = FloorToInt(fx), y0 = FloorToInt(fy);
    // The weights come from the unwrapped position. With width 4, u = 0.375 gives fx = 1.5, an
    // even mix of columns 1 and 2. With wrapping, u = -0.0625 gives fx = -0.25, so x0 = -1 and tx
    // = 0.75: columns 3 and 0, with three quarters from column 0.
    const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
    // Both neighbours are wrapped separately. At u = 1 and width 4 they are 4 and 5: clamped both
    // become 3, wrapped they become 0 and 1.
    const int xs[2] = {Wrap(x0, width, clampU), Wrap(x0 + 1, width, clampU)};
    const int ys[2] = {Wrap(y0, height, clampV), Wrap(y0 + 1, height, clampV)};
    ColorRGBAf s[4]; // (x0, y0), (x0 + 1, y0), (x0, y0 + 1), (x0 + 1, y0 + 1)
    if (c == PixelClass::Decompressible)
    {
        ColorRGBAf block[4];
        // If the four neighbours form a real 2 x 2 rectangle, one region decode serves them all.
        // At an edge they may be repeated or lie on opposite sides, so they are fetched one at a
        // time.
        const bool inside = x0 >= 0 && y0 >= 0 && x0 + 2 <= width && y0 + 2 <= height;
        if (inside && GetImagePixels(pixels, width, height, format, x0, y0, 2, 2, block))
        {
            for (int i = 0; i < 4; ++i)
                s[i] = block[i];
        }
        else
        {
            for (int i = 0; i < 4; ++i)
                s[i] = GetImagePixel(pixels, width, height, format, clampU, clampV, xs[i & 1], ys[i >> 1]);
        }
    }
    else
    {
        const ImageReference image = RawImage(pixels, width, height, format);
        for (int i = 0; i < 4; ++i)
            s[i] = ReadImagePixel(image, xs[i & 1], ys[i >> 1]);
    }
    // Blends along x in both rows first, then between the rows along y.
    return Mix(Mix(s[0], s[1], tx), Mix(s[2], s[3], tx), ty);
}

bool GetImagePixels(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out)
{
    // FromBytes serves the block formats, ReadDirect the uncompressed ones.
    return GetRectangle(pixels, width, height, format, x, y, blockWidth, blockHeight, out, &FromBytes, &ReadDirect);
}

bool GetImagePixels32(const uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                      int blockHeight, ColorRGBA32* out)
{
    return GetRectangle(pixels, width, height, format, x, y, blockWidth, blockHeight, out,
                        [](const uint8_t* p) { return ColorRGBA32(p[0], p[1], p[2], p[3]); }, &ReadDirect32);
}

// Every check comes before the first write, so a refused call leaves the image as it was. Colours
// are taken row by row; extra ones beyond blockWidth * blockHeight are ignored.
bool SetImagePixels(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The product is made in 64 bits: 65536 * 65536 would not fit an int.
    if (static_cast<int64_t>(colorCount) < static_cast<int64_t>(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + blockWidth > width || static_cast<int64_t>(y) + blockHeight > height)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // A trial encode finds out whether the format is writable before the image is touched. 16
    // bytes hold the largest pixel the encoder writes, four 32-bit floats.
    uint8_t probe[16];
    if (!EncodePixelFromColorRGBAf(probe, ColorRGBAf(0, 0, 0, 0), format))
    {
        ErrorString(kUnsupportedWriteFormat);
        return false;
    }
    const int bpp = GetBytesPerPixel(format);
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* p = pixels + (static_cast<size_t>(y) + row) * rowBytes + static_cast<size_t>(x) * bpp;
        for (int col = 0; col < blockWidth; ++col, p += bpp)
            EncodePixelFromColorRGBAf(p, *colors++, format);
    }
    return true;
}
