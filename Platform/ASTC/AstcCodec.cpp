/*
 * Decodes ASTC blocks to RGBA8 texels through libastcenc, one block per call. A caller wraps the
 * 16 physical bytes in a symbolic block, decompresses that into an image block and writes the
 * result into an image, clipped and swizzled. Decompression takes its context from a cache that
 * each thread has for itself, so decoding needs no lock; the error callback and the set-up flag
 * are atomics shared between threads. A failed decode leaves the image block marked invalid, and
 * the write step then skips it.
 */
#include "Platform/ASTC/AstcCodec.h"
#include <astcenc.h>
#include <atomic>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
std::atomic<AstcErrorReporter> s_ErrorCallback{nullptr};
std::atomic<bool> s_TablesReady{false};

void ReportInternalError(const char* file, int line)
{
    // The pointer is loaded once, so a reset to null on another thread cannot fall between the
    // test and the call.
    AstcErrorReporter callback = s_ErrorCallback.load();
    if (callback != nullptr)
        callback(file, line);
}

bool IsSupportedBlockSize(const AstcBlockSize& size)
{
    // The upper limit of 12 also keeps a block within the 144 texels of AstcImageBlock. A pair
    // such as 7x7 passes here but is no ASTC block size, so astcenc_config_init turns it down
    // later.
    auto ok = [](int edge) { return edge >= 4 && edge <= 12; };
    return ok(size.x) && ok(size.y) && size.z == 1;
}

// A decompress-only context per block size and profile for each thread: the library's contexts serve one
// thread at a time, and building one is costly.
class ThreadContexts
{
public:
    // Runs when the owning thread ends, because the cache is thread_local.
    ~ThreadContexts()
    {
        for (Entry& e : m_Entries)
            if (e.context != nullptr)
                astcenc_context_free(e.context);
    }

    astcenc_context* Get(const AstcBlockSize& size, AstcDecodeMode mode)
    {
        for (Entry& e : m_Entries)
            if (e.context != nullptr && e.x == size.x && e.y == size.y && e.mode == mode)
                return e.context;
        astcenc_config config;
        const astcenc_profile profile =
            mode == kAstcDecodeHDR ? ASTCENC_PRF_HDR : (mode == kAstcDecodeLDRSRGB ? ASTCENC_PRF_LDR_SRGB : ASTCENC_PRF_LDR);
        if (astcenc_config_init(profile, static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), 1, ASTCENC_PRE_FASTEST,
                                ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS)
            return nullptr;
        astcenc_context* context = nullptr;
        if (astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
            return nullptr;
        // Slots are reused in turn: the ninth combination of size and mode replaces the first one
        // built, however recently that was used. A returned context is therefore valid only until
        // a later Get on the same thread. A failed creation returns above and evicts nothing.
        Entry& slot = m_Entries[m_Next];
        m_Next = (m_Next + 1) % kSlots;
        if (slot.context != nullptr)
            astcenc_context_free(slot.context);
        slot = Entry{size.x, size.y, mode, context};
        return context;
    }

private:
    struct Entry
    {
        int x = 0;
        int y = 0;
        AstcDecodeMode mode = kAstcDecodeLDR;
        astcenc_context* context = nullptr;
    };
    static constexpr int kSlots = 8;
    Entry m_Entries[kSlots];
    int m_Next = 0;
};

thread_local ThreadContexts t_Contexts;
} // namespace

void InitAstcDecoderTables()
{
    // libastcenc builds its tables per context; make the calling thread's most common one now.
    if (s_TablesReady.exchange(true))
        return;
    // Only the first caller in the process gets here, and it fills its own thread's cache; other
    // threads build their contexts on their first decode.
    t_Contexts.Get(AstcBlockSize{4, 4, 1}, kAstcDecodeLDR);
}

AstcCodecImage* AllocateAstcImage(int bitness, int width, int height, int depth, int padding)
{
    if (bitness != 8 || padding != 0 || width <= 0 || height <= 0 || depth <= 0)
        return nullptr;
    // Casting the width first makes the whole product size_t instead of int. A 256x128x1 image
    // takes 131072 bytes.
    const size_t bytes = static_cast<size_t>(width) * height * depth * 4;
    AstcCodecImage* image = VZ_NEW(AstcCodecImage, kMemTexture)();
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->data = static_cast<uint8_t*>(VZ_MALLOC(kMemTexture, bytes));
    std::memset(image->data, 0, bytes);
    return image;
}

void FreeAstcImage(AstcCodecImage* image)
{
    if (image == nullptr)
        return;
    VZ_FREE(kMemTexture, image->data);
    VZ_DELETE(image, kMemTexture);
}

void AstcPhysicalToSymbolic(const AstcBlockSize& size, const uint8_t physical[16], AstcSymbolicBlock& out)
{
    out.size = size;
    std::memcpy(out.physical, physical, 16);
}

void AstcDecompressSymbolicBlock(AstcDecodeMode mode, const AstcBlockSize& size, int, int, int,
                                 const AstcSymbolicBlock& block, AstcImageBlock& out)
{
    out.size = size;
    // Cleared up front, so that each early return below leaves the block marked as not decoded.
    out.valid = false;
    if (!IsSupportedBlockSize(size))
    {
        ReportInternalError(__FILE__, __LINE__);
        return;
    }
    astcenc_context* context = t_Contexts.Get(size, mode);
    if (context == nullptr)
    {
        ReportInternalError(__FILE__, __LINE__);
        return;
    }
    // The library writes straight into the block: the image it sees is exactly one block large,
    // which gives the rows of size.x texels that AstcWriteImageBlock expects.
    void* slices[1] = {out.texels};
    astcenc_image image{static_cast<unsigned>(size.x), static_cast<unsigned>(size.y), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    if (astcenc_decompress_image(context, block.physical, 16, &image, &identity, 0) != ASTCENC_SUCCESS)
    {
        ReportInternalError(__FILE__, __LINE__);
        return;
    }
    out.valid = true;
}

void AstcWriteImageBlock(AstcCodecImage& image, const AstcImageBlock& block, const AstcBlockSize& size, int x, int y,
                         int z, AstcSwizzle swizzle)
{
    // A block that starts at a negative position is skipped whole; only overhang at the right and
    // bottom edges is clipped.
    if (!block.valid || z < 0 || z >= image.depth || x < 0 || y < 0)
        return;
    for (int by = 0; by < size.y && y + by < image.height; ++by)
    {
        // In an image 8 wide and 4 high, the block row at x 4, y 0, z 1 starts at texel (1 * 4 +
        // 0) * 8 + 4 = 36, which is byte 144.
        uint8_t* row = image.data + ((static_cast<size_t>(z) * image.height + y + by) * image.width + x) * 4;
        const uint8_t* texels = block.texels + static_cast<size_t>(by) * size.x * 4;
        // With a width of 10 and blocks 4 wide, the block at x 8 writes 2 texels per row. Past the
        // right edge the count is zero or negative and the loop does not run.
        const int count = x + size.x <= image.width ? size.x : image.width - x;
        for (int bx = 0; bx < count; ++bx)
        {
            const uint8_t* t = texels + 4 * bx;
            // The constants follow the channels, so a swizzle entry is a plain index: {2, 1, 0, 5}
            // writes B, G, R and 255. An entry above 5 writes 0.
            const uint8_t source[6] = {t[0], t[1], t[2], t[3], 0, 255};
            uint8_t* p = row + 4 * bx;
            p[0] = swizzle.r < 6 ? source[swizzle.r] : 0;
            p[1] = swizzle.g < 6 ? source[swizzle.g] : 0;
            p[2] = swizzle.b < 6 ? source[swizzle.b] : 0;
            p[3] = swizzle.a < 6 ? source[swizzle.a] : 0;
        }
    }
}

void SetAstcInternalErrorCallback(AstcErrorReporter reporter)
{
    s_ErrorCallback.store(reporter);
}
