/*
 * Reads a PNG file whole into memory and decodes it into an image of the size the decoder reports.
 */
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"
#include <fstream>
#include <iterator>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PngDecoder.h"

bool DecodePngFile(const std::string& path, ImageBuffer& image)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so the empty check below covers it too.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngDecoder decoder;
    if (bytes.empty() || !decoder.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return false;
    image.Reformat(int(decoder.GetWidth()), int(decoder.GetHeight()), kTexFormatRGBA32);
    decoder.Decode(image.GetRowPtr(0), image.GetRowBytes(), true, kTexFormatRGBA32);
    if (!decoder.HasError())
        return true;
    // The image was already reformatted for the decode, so a failed one has to give it up again.
    image.Free();
    return false;
}
