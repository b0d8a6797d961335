// Writes the seed corpus of BlockDecoderFuzzer into the folder given: a 16x16 level of every source
// format into RGBA32, its ASTC blocks made by the reference encoder from a gradient picture and the
// other formats' blocks from a byte pattern (any bits are a valid block there); and one format into
// every destination, enlarged.
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/BlockDecoderFuzzInput.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tests/Runtime/Graphics/TextureDecompression/AstcTestEncoding.h"

namespace
{
constexpr int kSize = 16;

int AstcEdge(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatASTC_RGB_4x4:
        return 4;
    case kTexFormatASTC_RGB_5x5:
        return 5;
    case kTexFormatASTC_RGBA_6x6:
        return 6;
    case kTexFormatASTC_RGBA_8x8:
        return 8;
    case kTexFormatASTC_RGB_10x10:
        return 10;
    case kTexFormatASTC_RGBA_12x12:
        return 12;
    default:
        return 0;
    }
}

bool LevelBlocks(TextureFormat format, std::vector<uint8_t>& blocks)
{
    if (const int edge = AstcEdge(format))
    {
        AstcTestBlocks made;
        if (!CompressWithAstcLibrary(MakeAstcTestPicture(kSize, kSize), kSize, kSize, edge, made))
            return false;
        blocks = made.blocks;
        return true;
    }
    blocks.resize(static_cast<size_t>(CalculateImageSize(kSize, kSize, format)));
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 37 + (i >> 3) * 11);
    return true;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    RunStaticInitializers();
    for (size_t source = 0; source < kBlockFuzzSourceCount; ++source)
    {
        std::vector<uint8_t> blocks;
        if (!LevelBlocks(kBlockFuzzSources[source], blocks))
            return false;
        const uint8_t index = static_cast<uint8_t>(source);
        corpus.Add("source" + std::to_string(source), {index, 0, kSize - 1, kSize - 1, 0}, blocks);
        // ETC2 RGBA8 into every other destination, enlarged to whole blocks.
        if (kBlockFuzzSources[source] != kTexFormatETC2_RGBA8)
            continue;
        for (uint8_t destination = 1; destination < kBlockFuzzDestinationCount; ++destination)
            corpus.Add("etc2-rgba8-destination" + std::to_string(destination),
                       {index, destination, kSize - 1, kSize - 1, 1}, blocks);
    }
    return true;
}
