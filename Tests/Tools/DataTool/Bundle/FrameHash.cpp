#include "Tests/Tools/DataTool/Bundle/FrameHash.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Tests/Fixtures/Graphics/PngFileDecoding.h"

namespace
{
const uint64_t kFnvOffset = 1469598103934665603ull;
const uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * kFnvPrime;
}

void MixInt(uint64_t& hash, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Mix(hash, bytes, sizeof(bytes));
}
} // namespace

uint64_t FramePixelHash(const std::string& pngFile)
{
    ImageBuffer image;
    if (!DecodePngFile(pngFile, image))
        return 0;
    uint64_t hash = kFnvOffset;
    MixInt(hash, uint32_t(image.GetWidth()));
    MixInt(hash, uint32_t(image.GetHeight()));
    // Row by row: the buffer's row stride may hold padding past the pixels.
    for (int y = 0; y < image.GetHeight(); ++y)
        Mix(hash, image.GetRowPtr(y), size_t(image.GetWidth()) * 4);
    return hash;
}

std::string HashText(uint64_t hash)
{
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

bool ReadStoredFrameHash(const std::string& path, StoredFrameHash& stored)
{
    std::ifstream input(path);
    bool mesa = false, frame = false, pixels = false;
    std::string line;
    while (std::getline(input, line))
    {
        std::istringstream fields(line);
        std::string key, value;
        if (line.empty() || line[0] == '#' || !(fields >> key >> value))
            continue;
        if (key == "mesa")
        {
            stored.mesa = value;
            mesa = true;
        }
        else if (key == "frame")
        {
            stored.frame = std::stoll(value);
            frame = true;
        }
        else if (key == "pixels" && value.size() == 16)
        {
            stored.pixels = std::stoull(value, nullptr, 16);
            pixels = true;
        }
    }
    return mesa && frame && pixels;
}

void WriteStoredFrameHash(const std::string& path, int32_t level, const StoredFrameHash& stored)
{
    std::ofstream output(path, std::ios::trunc);
    output << "# Level " << level << "'s clear frame, as its solution's run shows it: the frame the end-state\n"
           << "# report names, the hash of its decoded pixels and the Mesa version it was made on. Written by\n"
           << "# GameSolutionTests with VURUZ_UPDATE_HASHES=1; another Mesa version reports a difference only.\n"
           << "mesa " << stored.mesa << "\nframe " << stored.frame << "\npixels " << HashText(stored.pixels) << "\n";
}
