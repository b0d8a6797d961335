#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Utilities/DynamicArray.h"

class Texture2D;

// Image 0, mip 0 of the texture as a PNG or JPEG file in out. Compressed formats, a missing image and a
// writer that produced nothing are logged against the texture and give false.
bool EncodeTexture(Texture2D& texture, dynamic_array<uint8_t>& out, TextureEncodeFormat format, int quality);
// What the script calls do below the managed marshalling: the JPEG quality is clamped to 0-100.
bool EncodeTextureToPNG(Texture2D& texture, dynamic_array<uint8_t>& out);
bool EncodeTextureToJPG(Texture2D& texture, int quality, dynamic_array<uint8_t>& out);

// Loads PNG (first byte 0x89) or JPEG (0xFF) bytes into the texture, which becomes ARGB32 or RGB24 of the
// file's size, and uploads it. Bytes that do not decode leave the texture as the 8 x 8 placeholder
// picture, uploaded, and give false. A compression request (DXT) on a device that samples DXT5 cannot
// be met here: the texture stays as it was and the result is false; elsewhere the request is dropped.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool compress, bool markNonReadable);
// As the script call: compression is requested when the texture is DXT1, DXT3 or DXT5 now.
bool LoadImage(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable);

// The picture undecodable images become: 8 x 8 RGB24, stored rows bottom first.
constexpr int kPlaceholderImageSize = 8;
void FillPlaceholderImage(uint8_t* rgb24Pixels);
