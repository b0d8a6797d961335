/*
 * Reads a whole PNG file into memory, decodes it to RGBA32 and folds its size and pixels into one
 * running 64-bit hash, which a second function turns into text.
 */
#include "Tools/DataTool/Textures/FramePixelHash.h"
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PngDecoder.h"

namespace
{
const uint64_t kFnvOffset = 1469598103934665603ull;
const uint64_t kFnvPrime = 1099511628211ull;

// The hash runs on through the reference, so several calls give the same result as one call over
// the joined bytes.
void Mix(uint64_t& hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * kFnvPrime;
}

void MixInt(uint64_t& hash, uint32_t value)
{
    // Split by shifts, so the byte order does not depend on the machine: 640 (0x280) is mixed as
    // 0x80, 0x02, 0, 0.
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Mix(hash, bytes, sizeof(bytes));
}
} // namespace

uint64_t FramePixelHash(const std::string& pngFile)
{
    std::ifstream file(pngFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngDecoder decoder;
    // A file that cannot be opened yields no bytes and ends here too.
    if (bytes.empty() || !decoder.OpenMemory(bytes.data(), bytes.size()))
        return 0;
    ImageBuffer image(int(decoder.GetWidth()), int(decoder.GetHeight()), kTexFormatRGBA32);
    decoder.Decode(image.GetRowPtr(0), image.GetRowBytes(), true, kTexFormatRGBA32);
    if (decoder.HasError())
        return 0;
    uint64_t hash = kFnvOffset;
    // The size goes in first, so a plain 2 x 8 picture and a 4 x 4 one of the same colour feed in
    // different bytes.
    MixInt(hash, uint32_t(image.GetWidth()));
    MixInt(hash, uint32_t(image.GetHeight()));
    // Row by row: the buffer's row stride may hold padding past the pixels.
    for (int y = 0; y < image.GetHeight(); ++y)
        Mix(hash, image.GetRowPtr(y), size_t(image.GetWidth()) * 4);
    return hash;
}

std::string HashText(uint64_t hash)
{
    // Sixteen digits and the closing zero; shorter values are padded, so 255 gives
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
