#pragma once
#include <cstddef>
#include <cstdint>

// The walk of the 4 x 4 block decoders (ETC, EAC, DXT, BC4-BC7): ceil(width / 4) x ceil(height / 4) source
// blocks, each decoded into 16 texels row by row, of which the top-left part that lies inside the dstWidth x
// dstHeight destination is stored, rows dstWidth pixels apart. Callers may enlarge the destination to whole
// blocks or keep it the level's size; the blocks past it are skipped.
// decode(const uint8_t* block, Texel texels[16]); store(uint8_t* pixel, const Texel& texel).
template <typename Texel, int blockBytes, int pixelBytes, typename Decode, typename Store>
void WalkBlocks4x4(const uint8_t* src, int width, int height, int dstWidth, int dstHeight, uint8_t* dst, Decode decode,
                  Store store)
{
    if (width <= 0 || height <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    const size_t pitch = static_cast<size_t>(dstWidth) * pixelBytes;
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx, src += blockBytes)
        {
            const int w = dstWidth - 4 * bx < 4 ? dstWidth - 4 * bx : 4;
            const int h = dstHeight - 4 * by < 4 ? dstHeight - 4 * by : 4;
            if (w <= 0 || h <= 0)
                continue;
            Texel texels[16];
            decode(src, texels);
            uint8_t* out = dst + static_cast<size_t>(4 * by) * pitch + static_cast<size_t>(4 * bx) * pixelBytes;
            for (int y = 0; y < h; ++y, out += pitch)
                for (int x = 0; x < w; ++x)
                    store(out + x * pixelBytes, texels[y * 4 + x]);
        }
    }
}
