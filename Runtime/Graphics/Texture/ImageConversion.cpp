/*
 * Loads PNG or JPEG bytes into a Texture2D and encodes a texture's first image as a file. A load
 * picks the decoder from the first byte, lets it write straight into the texture's own memory, and
 * falls back to a small placeholder picture when no decode succeeds. LoadImageData reports one of
 * three outcomes: LoadImageIntoTexture uploads after two of them and returns at once after the
 * third. Encoding works from the CPU-side pixels and uploads nothing.
 */
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/JpegDecoder.h"
#include "Runtime/Graphics/Image/PngDecoder.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Rows of the placeholder as stored (the first is the bottom of the picture): W white, R red.
const char* const kPlaceholderRows[kPlaceholderImageSize] = {
    "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW",
};

// Graphics format 101, the RGBA DXT5 UNorm that a compressed load would produce.
const GraphicsFormat kDXT5GraphicsFormat = static_cast<GraphicsFormat>(101);

// Three outcomes are needed because a placeholder counts as a failed load yet still has to be
// uploaded, while after kLoadUntouched there is nothing new to upload.
enum LoadResult
{
    kLoadUntouched,
    kLoadDecoded,
    kLoadPlaceholder,
};

bool IsDXTFormat(TextureFormat format)
{
    return format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
}

// Gives the texture the file's size in the target format, unless it has exactly that already, and
// the writable view of its first image.
bool PrepareLoadImageTarget(Texture2D& texture, TextureFormat format, uint32_t width, uint32_t height,
                            ImageReference& image)
{
    const TextureData* data = texture.GetTextureData();
    // The memory is reused only when pixels are present and width, height and format all match, so
    // loading pictures of one size repeatedly needs no new layout.
    const bool keepsLayout = data != nullptr && data->HasPixels() && static_cast<uint32_t>(data->GetWidth()) == width &&
                             static_cast<uint32_t>(data->GetHeight()) == height && data->GetFormat() == format;
    if (!keepsLayout)
    {
        // A texture that has mips, or was created with a request for them, asks for a chain at the
        // new size too.
        const bool mipChain = texture.HasMipMap() || (texture.GetCreationFlags() & kTextureCreateMipChain) != 0;
        // Every pixel is decoded or the texture becomes the placeholder, so the memory is not filled.
        const uint32_t flags = kTextureCreateNoFill | (mipChain ? kTextureCreateMipChain : 0u);
        // The decoder reports unsigned sizes. One above 0x7FFFFFFF could turn negative as int32_t,
        // so it is capped before the cast.
        const int32_t w = static_cast<int32_t>(std::min<uint32_t>(width, 0x7FFFFFFF));
        const int32_t h = static_cast<int32_t>(std::min<uint32_t>(height, 0x7FFFFFFF));
        if (!texture.InitTexture(w, h, format, flags, 1, -1))
            return false;
    }
    return texture.GetWritableImageReference(image, 0, 0);
}

// The target can be prepared only after OpenMemory, which makes the size known. A failure later on
// can leave the texture resized and partly written; LoadImageData then replaces it with the
// placeholder.
bool DecodeIntoTexture(Texture2D& texture, ImageDecoder& decoder, const uint8_t* data, size_t size,
                       TextureFormat format)
{
    if (!decoder.OpenMemory(data, size))
        return false;
    ImageReference image;
    if (!PrepareLoadImageTarget(texture, format, decoder.GetWidth(), decoder.GetHeight(), image))
        return false;
    decoder.Decode(image.GetImageData(), image.GetRowBytes(), true, format);
    return !decoder.HasError();
}

LoadResult LoadImageData(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool markNonReadable)
{
    // There is no DXT compressor: a request the device could honour is refused before anything changes.
    if (compress && GetGraphicsCaps().IsFormatSupported(kDXT5GraphicsFormat, GraphicsCaps::kFormatUsageSample, false))
        return kLoadUntouched;
    // Comes before the first write to the pixels, so that data shared with another texture is not
    // changed through this one.
    texture.UnshareTextureData();
    bool decoded = false;
    if (data != nullptr && size != 0)
    {
        // JPEG files begin with the bytes FF D8 and PNG files with 89 50 4E 47, so one byte tells
        // them apart. Any other first byte leads to the placeholder without a decoder being tried.
        // JPEG carries no alpha, hence the three-channel target.
        if (data[0] == 0xFF)
        {
            JpegDecoder decoder;
            decoded = DecodeIntoTexture(texture, decoder, data, size, kTexFormatRGB24);
        }
        else if (data[0] == 0x89)
        {
            PngDecoder decoder;
            decoded = DecodeIntoTexture(texture, decoder, data, size, kTexFormatARGB32);
        }
    }
    if (!decoded)
    {
        ImageReference image;
        // Flags of 0 request no mip chain. If even this small image cannot be made or reached,
        // there is nothing to show and the caller skips the upload.
        if (!texture.InitTexture(kPlaceholderImageSize, kPlaceholderImageSize, kTexFormatRGB24, 0, 1, 1) ||
            !texture.GetWritableImageReference(image, 0, 0))
            return kLoadUntouched;
        FillPlaceholderImage(image.GetImageData());
    }
    // The placeholder is marked as well; the early returns above leave both flags as they were.
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    return decoded ? kLoadDecoded : kLoadPlaceholder;
}
} // namespace

void FillPlaceholderImage(uint8_t* rgb24Pixels)
{
    for (int row = 0; row < kPlaceholderImageSize; ++row)
        for (int column = 0; column < kPlaceholderImageSize; ++column)
        {
            // Three bytes per pixel with no row padding: row 2, column 3 starts at (2 * 8 + 3) * 3
            // = 57. The caller's buffer must hold 8 * 8 * 3 = 192 bytes.
            uint8_t* pixel = rgb24Pixels + (row * kPlaceholderImageSize + column) * 3;
            const bool red = kPlaceholderRows[row][column] == 'R';
            pixel[0] = 255;
            pixel[1] = red ? 0 : 255;
            pixel[2] = red ? 0 : 255;
        }
}

bool EncodeTexture(Texture2D& texture, dynamic_array<uint8_t>& out, TextureEncodeFormat format, int quality)
{
    if (IsCompressedTextureFormat(texture.GetTextureFormat()))
    {
        ErrorStringObject("Unsupported texture format - Texture2D::EncodeTo functions do not support compressed "
                          "texture formats.",
                          texture.GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!texture.GetWritableImageReference(image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", texture.GetInstanceID());
        return false;
    }
    // Only the JPEG branch uses the quality, which is why the PNG entry point can pass 0.
    const bool encoded = format == kTextureEncodeJPG ? EncodeImageToJPG(image, out, quality)
                                                     : EncodeImageWithWriter(image, out, &WritePNGToMemory);
    if (!encoded)
    {
        ErrorStringObject(Format("Failed to encode to %s", GetTextureEncodeFormatName(format)).c_str(),
                          texture.GetInstanceID());
        return false;
    }
    return true;
}

bool EncodeTextureToPNG(Texture2D& texture, dynamic_array<uint8_t>& out)
{
    return EncodeTexture(texture, out, kTextureEncodePNG, 0);
}

bool EncodeTextureToJPG(Texture2D& texture, int quality, dynamic_array<uint8_t>& out)
{
    return EncodeTexture(texture, out, kTextureEncodeJPG, std::min(std::max(quality, 0), 100));
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool markNonReadable)
{
    const LoadResult result = LoadImageData(texture, data, size, compress, markNonReadable);
    if (result == kLoadUntouched)
        return false;
    // The placeholder is uploaded too: the texture shows it instead of stale pixels.
    texture.UpdateMipmapsAndUpload();
    return result == kLoadDecoded;
}

bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable)
{
    // Must be read before the load, which replaces the format. A DXT1 texture that once became
    // ARGB32 through this call no longer asks for compression the next time.
    const TextureFormat current = texture.GetTextureFormat();
    return LoadImageIntoTexture(texture, data, size, IsDXTFormat(current), markNonReadable);
}
