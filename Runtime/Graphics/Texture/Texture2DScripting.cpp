/*
 * Puts argument and readability checks in front of Texture2D's pixel accessors, so a script call
 * that cannot be served ends in an error or a refusal instead of reaching the pixels. The pixel
 * calls go through CheckScriptReadable first; GetRawTextureData looks at the pixel block first and
 * asks about readability only when there are no pixels. GetPixels32 takes both its checks and its
 * array size from GetPixels32Count. No state is kept between calls.
 */
#include "Runtime/Graphics/Texture/Texture2DScripting.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
bool CheckScriptReadable(const Texture2D& texture)
{
    // A readable texture leaves before the message is formatted, so the usual case costs one flag
    // test.
    if (texture.IsReadable())
        return true;
    const core::string message = Format("Texture '%s' is not readable, the texture memory can not be accessed from "
                                        "scripts. You can make the texture readable in the Texture Import Settings.",
                                        texture.GetName());
    const TextureHooks& hooks = GetTextureHooks();
    if (hooks.raiseTextureNotReadable != nullptr)
        hooks.raiseTextureNotReadable(message.c_str());
    else
        ErrorStringObject(message.c_str(), texture.GetInstanceID());
    return false;
}
} // namespace

namespace Texture2DScripting
{
void SetAllPixels32(Texture2D& texture, const ColorRGBA32* colors, int32_t count, int32_t mipLevel)
{
    if (!CheckScriptReadable(texture))
        return;
    if (mipLevel < 0 || mipLevel >= texture.GetMipmapCount())
    {
        ErrorStringObject(Format("SetPixels32 failed: invalid miplevel, must be between 0 and %d",
                                 texture.GetMipmapCount())
                              .c_str(),
                          texture.GetInstanceID());
        return;
    }
    texture.SetPixels32(mipLevel, colors, count);
}

dynamic_array<uint8_t> GetRawTextureData(Texture2D& texture)
{
    const TextureData* data = texture.GetTextureData();
    // A texture without a pixel block gives an array of zero length, not a failure code.
    dynamic_array<uint8_t> bytes(data != nullptr ? static_cast<size_t>(data->GetImageSize()) : 0, kMemTempAlloc);
    if (data != nullptr && data->HasPixels())
        std::memcpy(bytes.data(), data->GetData(), bytes.size());
    else if (!texture.IsReadable())
        ErrorStringObject("Texture needs to be marked as Read/Write to be able to GetRawTextureData in player",
                          texture.GetInstanceID());
    return bytes;
}

bool GetPixels(Texture2D& texture, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mipLevel,
               dynamic_array<ColorRGBAf>& out)
{
    if (!CheckScriptReadable(texture))
        return false;
    // The product is made in 64 bits and must survive a round trip through 32: 65536 x 65536 is
    // 4294967296, which comes back as 0 and is refused. A block with one zero side passes and
    // gives an empty array.
    const int64_t count = int64_t(blockWidth) * int64_t(blockHeight);
    if (count != int64_t(int32_t(count)) || count < 0)
        return false;
    out.resize_initialized(static_cast<size_t>(count));
    texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, out.data());
    return true;
}

int32_t GetPixels32Count(Texture2D& texture, int32_t mipLevel)
{
    if (!CheckScriptReadable(texture))
        return -1;
    if (mipLevel < 0 || mipLevel >= texture.GetMipmapCount())
    {
        ErrorStringObject(Format("GetPixels32 failed: invalid miplevel, must be between 0 and %d",
                                 texture.GetMipmapCount())
                              .c_str(),
                          texture.GetInstanceID());
        return -1;
    }
    const TextureData* data = texture.GetTextureData();
    const TextureFormat format = data != nullptr ? data->GetFormat() : texture.GetTextureFormat();
    // Small levels are stored no smaller than the format's minimum side. With a minimum of 4,
    // level 3 of a 16 x 16 texture shifts down to 2 x 2 but counts as 4 x 4, so 16 colours.
    const int32_t minimum = GetTextureFormatMinimumMipSize(format);
    const int32_t width = std::max(texture.GetDataWidth() >> mipLevel, minimum);
    const int32_t height = std::max(texture.GetDataHeight() >> mipLevel, minimum);
    return width * height;
}

bool GetPixels32(Texture2D& texture, int32_t mipLevel, dynamic_array<ColorRGBA32>& out)
{
    // The array is resized only after the count is accepted, so a refusal leaves the caller's
    // array as it was.
    const int32_t count = GetPixels32Count(texture, mipLevel);
    if (count < 0)
        return false;
    out.resize_initialized(static_cast<size_t>(count));
    texture.GetPixels32(mipLevel, out.data(), count);
    return true;
}
} // namespace Texture2DScripting
