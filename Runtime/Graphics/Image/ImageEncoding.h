#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Utilities/DynamicArray.h"

enum TextureEncodeFormat : int32_t
{
    kTextureEncodePNG = 0,
    kTextureEncodeJPG = 1,
};

// "PNG" or "JPG", as failure messages name the format.
const char* GetTextureEncodeFormatName(TextureEncodeFormat format);

// Appends to the output, growing it to at least 1.5 times its capacity when it must grow.
void AppendBytesCallback(dynamic_array<uint8_t>& out, const void* bytes, size_t count);

// Writes tightly described pixels (3 or 4 channels of 8 bits) as a file into out. Images are stored
// bottom row first, the files top row first: rows are written from the last to the first.
typedef bool (*ImageWriterFunction)(const uint8_t* pixels, int width, int height, int rowBytes, int channels,
                                    dynamic_array<uint8_t>& out);
// PNG with zlib level 1, RGB or RGBA.
bool WritePNGToMemory(const uint8_t* pixels, int width, int height, int rowBytes, int channels,
                      dynamic_array<uint8_t>& out);
// JPEG of RGB24 pixels at the quality (0-100, baseline not forced).
bool WriteJPGToMemory(const uint8_t* pixels, int width, int height, int rowBytes, int quality,
                      dynamic_array<uint8_t>& out);

// The image as RGBA32 when its format has alpha, else RGB24 (converted first when needed), through the
// writer. True when the writer succeeded and produced bytes.
bool EncodeImageWithWriter(const ImageReference& image, dynamic_array<uint8_t>& out, ImageWriterFunction writer);
// The image converted to RGB24 when needed, as JPEG.
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& out, int quality);
// A PNG file at the path; false when nothing was encoded or the file could not be written.
bool EncodeImageToPNGFile(const ImageReference& image, const char* path);
