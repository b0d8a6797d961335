/*
 * Decodes ASTC blocks one at a time into an image allocated by the codec, then copies the part
 * that fits into the caller's RGBA32 rows. The codec's tables are shared by the whole process, so
 * each decode first goes through InitAstcDecoderOnce, which is cheap once they exist. If the codec
 * image cannot be allocated, the destination stays unwritten.
 */
#include "Runtime/Graphics/TextureDecompression/ASTCDecompression.h"
#include <atomic>
#include <cstring>
#include <mutex>
#include "Platform/ASTC/AstcCodec.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
std::atomic<bool> s_AstcDecoderReady{false};
std::mutex s_AstcDecoderMutex;
} // namespace

void AstcInternalErrorCallback(const char* file, int line)
{
    PrintfConsole("ASTCenc: Internal error: File=%s Line=%d\n", file, line);
}

void InitAstcDecoderOnce()
{
    if (s_AstcDecoderReady.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(s_AstcDecoderMutex);
    // Another thread may have finished the setup while this one waited for the lock.
    if (s_AstcDecoderReady.load(std::memory_order_relaxed))
        return;
    SetAstcInternalErrorCallback(&AstcInternalErrorCallback);
    InitAstcDecoderTables();
    // Stored last and with release order, so a thread that sees true on the lock-free path also
    // sees the finished tables.
    s_AstcDecoderReady.store(true, std::memory_order_release);
}

void DecompressASTC(const uint8_t* data, int width, int height, int dstWidth, int dstHeight, uint8_t* dst,
                    int blockWidth, int blockHeight)
{
    if (width <= 0 || height <= 0 || dstWidth <= 0 || dstHeight <= 0 || blockWidth <= 0 || blockHeight <= 0)
        return;
    InitAstcDecoderOnce();
    AstcCodecImage* image = AllocateAstcImage(8, width, height, 1, 0);
    if (image == nullptr)
        return;
    const AstcBlockSize size{blockWidth, blockHeight, 1};
    // Rounds up so that a partial block counts: 10 pixels with 6-pixel blocks need 2.
    const int blocksX = (width + blockWidth - 1) / blockWidth;
    const int blocksY = (height + blockHeight - 1) / blockHeight;
    AstcSymbolicBlock symbolic;
    AstcImageBlock decoded;
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx, data += 16)
        {
            const int x = bx * blockWidth, y = by * blockHeight;
            AstcPhysicalToSymbolic(size, data, symbolic);
            AstcDecompressSymbolicBlock(kAstcDecodeLDR, size, x, y, 0, symbolic, decoded);
            AstcWriteImageBlock(*image, decoded, size, x, y, 0, kAstcSwizzleIdentity);
        }
    }
    const int rows = dstHeight < height ? dstHeight : height;
    // The two images can differ in row length, so rows are copied singly, each at the smaller
    // width.
    const size_t rowBytes = static_cast<size_t>(dstWidth < width ? dstWidth : width) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * dstWidth * 4, image->data + static_cast<size_t>(y) * width * 4, rowBytes);
    FreeAstcImage(image);
}
