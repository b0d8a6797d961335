// The CPU image pipeline next to its references: blits against memcpy of the same bytes, bilinear scaling
// against stb_image_resize's triangle filter over the same pixels, and the ETC2 and ASTC decoders (output
// bytes per second) against a plain loop writing as many bytes.
#include <astcenc.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace
{
// Side of the square source images. At four bytes a pixel, one image is 4,194,304 bytes.
const int kSide = 1024;

// Writes a repeatable pattern that varies along and across rows. Each row is fetched through
// GetRowPtr, so the fill does not depend on how rows are spaced in memory. Values wrap at 256:
// byte 40 of row 1 is 280 + 13 = 293, stored as 37.
void FillPattern(ImageReference& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int i = 0; i < image.GetWidth() * GetBytesPerPixel(image.GetFormat()); ++i)
            row[i] = static_cast<uint8_t>(i * 7 + y * 13);
    }
}

struct Initialized
{
    Initialized() { RunStaticInitializers(); }
};

// The local static makes the initialisers run on the first call only, however often the benchmarks
// are entered.
void EnsureInitialized()
{
    static Initialized once;
}

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(kSide) * kSide * 4;
    // Both buffers are filled before timing, so their pages have already been touched when the
    // copy starts.
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        // Makes the compiler treat the written memory as read, so the copy is not removed.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// args: destination format
void BM_BlitFromARGB32(benchmark::State& state)
{
    EnsureInitialized();
    ImageBuffer source(kSide, kSide, kTexFormatARGB32);
    FillPattern(source);
    // The argument is the destination format. ARGB32 matches the source and needs no conversion,
    // while RGBA32 makes the blit reorder the channels of each pixel.
    ImageBuffer destination(kSide, kSide, static_cast<TextureFormat>(state.range(0)));
    for (auto _ : state)
    {
        BlitImage(source, destination, kImageBlitCopy);
        benchmark::ClobberMemory();
    }
    // Counts four bytes a pixel, the same 4 MiB per iteration as BM_Memcpy, so the two rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_BlitFromARGB32)->Arg(kTexFormatARGB32)->Arg(kTexFormatRGBA32)->Unit(benchmark::kMicrosecond);

// args: destination side (grow 1024 -> 1536 or shrink 1024 -> 512), RGBA32 pixels.
void BM_BlitBilinear(benchmark::State& state)
{
    EnsureInitialized();
    const int side = static_cast<int>(state.range(0));
    ImageBuffer source(kSide, kSide, kTexFormatRGBA32);
    FillPattern(source);
    ImageBuffer destination(side, side, kTexFormatRGBA32);
    for (auto _ : state)
    {
        BlitImage(source, destination, kImageBlitBilinear);
        benchmark::ClobberMemory();
    }
    // Items are destination pixels: 2,359,296 for side 1536 and 262,144 for side 512. The stb
    // benchmark counts them the same way.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * side * side);
}
BENCHMARK(BM_BlitBilinear)->Arg(1536)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_StbTriangle(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    ImageBuffer source(kSide, kSide, kTexFormatRGBA32);
    FillPattern(source);
    ImageBuffer destination(side, side, kTexFormatRGBA32);
    for (auto _ : state)
    {
        // Four 8-bit channels with alpha at index 3. The premultiplied flag keeps the library from
        // weighting colours by alpha, and the linear colour space avoids an sRGB conversion, so
        // what remains is plain filtering of the bytes. Row strides come from the images
        // themselves.
        stbir_resize(source.GetImageData(), kSide, kSide, source.GetRowBytes(), destination.GetImageData(), side, side,
                     destination.GetRowBytes(), STBIR_TYPE_UINT8, 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
                     STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * side * side);
}
BENCHMARK(BM_StbTriangle)->Arg(1536)->Arg(512)->Unit(benchmark::kMicrosecond);

const int kDecodeSide = 512;

// A picture made in code, compressed by the library with the given block edge.
std::vector<uint8_t> MakeAstcLevel(int edge)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kDecodeSide) * kDecodeSide * 4);
    for (int y = 0; y < kDecodeSide; ++y)
        for (int x = 0; x < kDecodeSide; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kDecodeSide + x) * 4];
            // Halving maps 0 to 511 onto the full byte range 0 to 255.
            p[0] = static_cast<uint8_t>(x / 2);
            p[1] = static_cast<uint8_t>(y / 2);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
            // Alpha falls from 255 at the left edge to 128 at the right, since 511 / 4 is 127, so
            // the blocks are not all opaque.
            p[3] = static_cast<uint8_t>(255 - x / 4);
        }
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, edge, edge, 1, ASTCENC_PRE_FASTEST, 0, &config);
    astcenc_context* context = nullptr;
    // The context is made for one thread, so the compress call below uses thread index 0.
    astcenc_context_alloc(&config, 1, &context);
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    void* slices[1] = {rgba.data()};
    astcenc_image image{kDecodeSide, kDecodeSide, 1, ASTCENC_TYPE_U8, slices};
    // Rounds up so that a partly covered block at the edge still counts. Edge 4 gives 128 blocks a
    // side and edge 8 gives 64.
    const int blocks = (kDecodeSide + edge - 1) / edge;
    // An ASTC block is 16 bytes whatever its footprint, so the level takes 262,144 bytes at 4x4
    // and 65,536 at 8x8.
    std::vector<uint8_t> data(static_cast<size_t>(blocks) * blocks * 16);
    astcenc_compress_image(context, &image, &swizzle, data.data(), data.size(), 0);
    astcenc_context_free(context);
    return data;
}

// Random ETC2 RGBA8 blocks reach every mode.
std::vector<uint8_t> MakeEtc2Level()
{
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageSize(kDecodeSide, kDecodeSide, kTexFormatETC2_RGBA8)));
    // The fixed start value makes every run decode the same blocks.
    uint32_t state = 12345;
    for (uint8_t& b : data)
    {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after short periods.
        b = static_cast<uint8_t>(state >> 24);
    }
    return data;
}

// Shared timed loop of the engine decoders. The output buffer is allocated once before the loop,
// and data must hold a full 512 by 512 level in the given format.
void Decode(benchmark::State& state, TextureFormat format, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(static_cast<size_t>(kDecodeSide) * kDecodeSide * 4);
    for (auto _ : state)
    {
        DecompressNativeTextureFormat(format, kTexFormatRGBA32, kDecodeSide, kDecodeSide, data.data(), kDecodeSide,
                                      kDecodeSide, out.data());
        benchmark::ClobberMemory();
    }
    // Counts the 1,048,576 decoded bytes, not the compressed input, so formats of different
    // density can be compared with each other and with BM_PlainWrite.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_DecodeETC2RGBA8(benchmark::State& state)
{
    // Static because the library may enter this function several times while it settles the
    // iteration count; the level is made only once.
    static const std::vector<uint8_t> data = MakeEtc2Level();
    Decode(state, kTexFormatETC2_RGBA8, data);
}
BENCHMARK(BM_DecodeETC2RGBA8)->Unit(benchmark::kMicrosecond);

void BM_DecodeASTC4x4(benchmark::State& state)
{
    static const std::vector<uint8_t> data = MakeAstcLevel(4);
    Decode(state, kTexFormatASTC_RGBA_4x4, data);
}
BENCHMARK(BM_DecodeASTC4x4)->Unit(benchmark::kMicrosecond);

void BM_DecodeASTC8x8(benchmark::State& state)
{
    static const std::vector<uint8_t> data = MakeAstcLevel(8);
    Decode(state, kTexFormatASTC_RGBA_8x8, data);
}
BENCHMARK(BM_DecodeASTC8x8)->Unit(benchmark::kMicrosecond);

// For scale: the library decoding the whole level in one call, against the engine's block-by-block sequence.
void BM_LibraryWholeLevelASTC4x4(benchmark::State& state)
{
    static const std::vector<uint8_t> data = MakeAstcLevel(4);
    astcenc_config config;
    // The context is set up for decoding only, and its block size must match the 4x4 blocks made
    // above.
    astcenc_config_init(ASTCENC_PRF_LDR, 4, 4, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    std::vector<uint8_t> out(static_cast<size_t>(kDecodeSide) * kDecodeSide * 4);
    void* slices[1] = {out.data()};
    // The image only points at the output buffer through slices, so both must outlive the decode
    // calls.
    astcenc_image image{kDecodeSide, kDecodeSide, 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    for (auto _ : state)
    {
        astcenc_decompress_image(context, data.data(), data.size(), &image, &swizzle, 0);
        benchmark::ClobberMemory();
    }
    // Freed after the loop, so creating and destroying the context are not timed.
    astcenc_context_free(context);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_LibraryWholeLevelASTC4x4)->Unit(benchmark::kMicrosecond);

// The reference of the decoders: the same output bytes written by a plain loop.
void BM_PlainWrite(benchmark::State& state)
{
    // 262,144 words of four bytes, the same 1 MiB as one decoded level.
    std::vector<uint32_t> out(static_cast<size_t>(kDecodeSide) * kDecodeSide);
    for (auto _ : state)
    {
        // The value depends on the index, so the loop cannot be turned into a constant fill. The
        // unsigned product wraps, which is well defined.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<uint32_t>(i) * 2654435761u;
        benchmark::ClobberMemory();
    }
    // The vector's size is in words, so it is multiplied by 4 to give bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size() * 4));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond);
} // namespace
