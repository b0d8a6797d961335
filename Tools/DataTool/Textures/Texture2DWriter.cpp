/*
 * Builds stored Texture2D bodies from descriptions, whose pixels may come from a PNG file. A
 * temporary texture is initialised, filled, optionally stripped of its pixels in favour of a
 * resource file, and then written to a body. The error text carries the state between these steps,
 * and each later step runs only while it is empty. The format capabilities are shared by the whole
 * process, so they have to be opened up before textures are initialised.
 */
#include "Tools/DataTool/Textures/Texture2DWriter.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Image/PngDecoder.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tools/DataTool/Textures/TextureResourceFile.h"

namespace
{
constexpr int32_t kTexture2DClassID = 28;
} // namespace

void AllowEveryTextureOnWrite()
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Only the sample bit is added; the other usages of each format stay as they are.
    for (uint32_t& usage : caps.formatUsage)
        usage |= 1u << GraphicsCaps::kFormatUsageSample;
    caps.npotSupport = 2;
}

// The description's format is an input here, while its width, height and pixels are results. They
// are written only after the picture has decoded, so a failure leaves the description unchanged.
bool ReadPNGIntoDescription(const std::string& path, Texture2DDescription& description, std::string& error)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
    {
        error = "cannot read '" + path + "'";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // The size test also turns away formats without a whole number of bytes per pixel to convert
    // to.
    if (IsCompressedTextureFormat(description.format) || GetBytesPerPixel(description.format) == 0)
    {
        error = "a PNG file gives pixels of an uncompressed format only";
        return false;
    }
    PngDecoder decoder;
    // The sizes are asked for only once the file has opened, and are limited before they are
    // narrowed to int32_t and used to allocate the image.
    if (!decoder.OpenMemory(bytes.data(), bytes.size()) || decoder.GetWidth() > kMaxTextureSize2D ||
        decoder.GetHeight() > kMaxTextureSize2D)
    {
        error = "'" + path + "' is not a PNG file of at most 16384 x 16384 pixels";
        return false;
    }
    const int32_t width = static_cast<int32_t>(decoder.GetWidth());
    const int32_t height = static_cast<int32_t>(decoder.GetHeight());
    // Decoding goes to RGBA32 whatever the wanted format; the blit below does the conversion.
    ImageBuffer decoded(width, height, kTexFormatRGBA32);
    decoder.Decode(decoded.GetImageData(), decoded.GetRowBytes(), true, kTexFormatRGBA32);
    if (decoder.HasError())
    {
        error = "'" + path + "' does not decode";
        return false;
    }
    description.width = width;
    description.height = height;
    const int32_t rowBytes = GetRowBytesFromWidthAndFormat(width, description.format);
    // Must be sized before the blit, because the ImageReference is just a view of this memory and
    // the blit writes straight into it.
    description.pixels.assign(static_cast<size_t>(rowBytes) * height, 0);
    BlitImage(decoded, ImageReference(width, height, rowBytes, description.format, description.pixels.data()),
              kImageBlitCopy);
    return true;
}

// Swaps the texture's data for one of the same size, format, image and level counts but without
// memory for pixels. This happens only after the append has succeeded, so on failure the texture
// keeps its images.
bool MoveTexture2DImagesToResource(Texture2D& texture, const std::string& path, std::string& error)
{
    const TextureData& data = *texture.GetTextureData();
    // Covers all images, so a cube map passed as a Texture2D has its six faces written as one
    // block.
    const uint64_t size = data.GetImageSize() * static_cast<uint64_t>(data.GetImageCount());
    if (!AppendTextureResource(path, data.GetData(), size, texture.GetStreamDataForUpdate(), error))
        return false;
    TextureData* layout = VZ_NEW(TextureData, kMemTexture)(kMemTexture, data.GetWidth(), data.GetHeight(),
                                                           data.GetFormat(), data.GetImageSize(),
                                                           data.GetImageCount(), data.GetMipCount(),
                                                           kTextureDataNoAllocation);
    // The old data may be freed by this call, so the reference above must not be used after it.
    // Release then gives up this function's own hold on the new layout and leaves it to the
    // texture.
    texture.SetTextureData(layout);
    layout->Release();
    return true;
}

bool MakeTexture2DBody(const Texture2DDescription& description, ObjectBody& body, std::string& error)
{
    Object* object = ProduceForWriting(&TypeRecords::Texture2D, kMemTexture, "Texture2D", error);
    if (object == nullptr)
        return false;
    Texture2D& texture = *static_cast<Texture2D*>(object);
    texture.ResetFields();
    bool made = texture.InitTexture(description.width, description.height, description.format,
                                    description.mipChain ? kTextureCreateMipChain : 0u, 1, -1);
    const TextureData* data = texture.GetTextureData();
    // Level 0 starts the stored chain.
    ImageReference level0;
    // The order of the tests matters: the data is used only after the null check, and the last
    // test is what fills level0.
    if (!made || data == nullptr || !data->HasPixels() || !texture.GetWritableImageReference(level0, 0, 0))
        error = "the texture's size or format is refused";
    else
    {
        uint8_t* pixels = level0.GetImageData();
        // The size of the input tells which form it has. A 64 x 64 Alpha8 image with a packed mip
        // chain takes 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461 bytes, so 5461 bytes are copied
        // as they are, 4096 are taken as level 0, and anything else is refused with both numbers
        // in the message.
        const uint64_t imageSize = data->GetImageSize();
        const uint64_t levelSize =
            static_cast<uint64_t>(CalculateImageSize(description.width, description.height, description.format));
        if (description.pixels.size() == imageSize)
            std::memcpy(pixels, description.pixels.data(), description.pixels.size());
        else if (description.pixels.size() == levelSize && !IsCompressedTextureFormat(description.format))
        {
            std::memcpy(pixels, description.pixels.data(), description.pixels.size());
            // Reads the level 0 just copied, so it cannot come earlier.
            texture.RebuildMipMap();
        }
        else
            error = "the pixels hold " + std::to_string(description.pixels.size()) + " bytes, the texture needs " +
                    std::to_string(imageSize) +
                    (levelSize != imageSize ? " (or " + std::to_string(levelSize) + " for the first level)" : "");
    }
    // Comes after the copy and the rebuild, since it writes out all levels. A failed append is
    // noticed through the error text, not the result.
    if (error.empty() && !description.resourcePath.empty())
    {
        if (description.readable)
            error = "a texture with a resource file must not be readable";
        else
            MoveTexture2DImagesToResource(texture, description.resourcePath, error);
    }
    if (error.empty())
    {
        texture.SetName(description.name.c_str());
        texture.SetIsReadable(description.readable);
        texture.GetSettingsForUpdate() = description.settings;
        texture.SetUsageMode(description.usageMode);
        texture.SetStoredColorSpace(description.colorSpace);
        texture.SetStreamingMipmaps(description.streamingMipmaps, description.streamingMipmapsPriority);
        // Taken after the move and the setters, so the body names the resource file and holds the
        // final settings.
        body = MakeObjectBody(texture);
    }
    // Reached on success and failure alike, so the temporary texture is not leaked.
    DeleteObject(&texture);
    return error.empty();
}

bool AddTexture2DObject(SerializedFileWriter& writer, int64_t localID, const Texture2DDescription& description,
                        std::string* error)
{
    // The class ID has to fit the type that MakeTexture2DBody produces.
    return AddMadeObject(writer, localID, kTexture2DClassID, description, &MakeTexture2DBody, error,
                         description.resourcePath);
}
