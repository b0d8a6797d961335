// Decodes one level of outside block data: the first bytes pick the source format, the destination format
// and the sizes, the rest is the level's blocks. The source buffer is exactly the size the format measures and
// the destination exactly its pixels, so any read or write past either is caught.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/BlockDecoderFuzzInput.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    static const bool initialized = (RunStaticInitializers(), true);
    (void)initialized;
    if (size < 5)
        return 0;
    const TextureFormat source = kBlockFuzzSources[data[0] % kBlockFuzzSourceCount];
    const TextureFormat destination = kBlockFuzzDestinations[data[1] % kBlockFuzzDestinationCount];
    const int width = 1 + data[2] % 48;
    const int height = 1 + data[3] % 48;
    // Destinations are the level's size or enlarged to whole blocks, as callers pass them.
    const bool enlarge = (data[4] & 1) != 0;
    const int dstWidth = enlarge ? RoundUp(width, 12) : width;
    const int dstHeight = enlarge ? RoundUp(height, 12) : height;
    data += 5;
    size -= 5;

    const size_t sourceBytes = static_cast<size_t>(CalculateImageSize(width, height, source));
    uint8_t* blocks = static_cast<uint8_t*>(std::malloc(sourceBytes > 0 ? sourceBytes : 1));
    std::memset(blocks, 0, sourceBytes);
    std::memcpy(blocks, data, size < sourceBytes ? size : sourceBytes);
    const size_t pixelBytes = static_cast<size_t>(dstWidth) * dstHeight * GetBytesPerPixel(destination);
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(pixelBytes));
    DecompressNativeTextureFormat(source, destination, width, height, blocks, dstWidth, dstHeight, pixels);
    std::free(pixels);
    std::free(blocks);
    return 0;
}
