// The texture loading paths next to their references: PNG and JPEG decoding through LoadImage against
// the same libpng and libjpeg calls in a bare loop, the padding of a non-power-of-two image into its
// power-of-two texture against memcpy of the same bytes, and a 64 MiB streamed read through the
// asynchronous upload manager against pread of the file.
#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <jpeglib.h>
#include <png.h>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Side of the square images and of the padded texture. One image is 1024 * 1024 * 4 = 4194304
// bytes as RGBA and 3145728 as RGB.
const int kSide = 1024;

// What the engine-side benchmarks need, in order: the classes before a texture can be produced, a
// device that does no drawing, and then the file system and the read manager for the streamed
// upload.
struct Engine
{
    Engine()
    {
        StartBenchmarkEngine(EngineStart::kClasses);
        SetGfxDevice(CreateNullGfxDevice());
        // Let go of the device unless a later file installed its own.
        AtBenchmarkObjectModelRelease(
            [device = GetUncheckedGfxDevice()]
            {
                if (GetUncheckedGfxDevice() == device)
                    SetGfxDevice(nullptr);
            });
        CreateFileSystem(kMemFile);
        StartAsyncReadManager();
    }
};

// The function's static makes the first benchmark that needs the engine start it and the later
// ones share it. Each calls this before its timed loop.
void EnsureEngine()
{
    static Engine engine;
}

// Smooth gradients with a slowly bending term, different in each channel, so that the encoders get
// neither flat colour nor noise. The values depend on the position alone, so both decoders of a
// format get the same file. For x = 200, y = 100, c = 1 the sum is 400 + 300 + (20000 >> 7 = 156)
// = 856, stored as 856 & 255 = 88.
std::vector<uint8_t> PhotoLikePixels(int channels)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * channels);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<size_t>(y) * kSide + x) * channels + c] =
                    static_cast<uint8_t>((x * (c + 1) + y * 3 + ((x * y) >> 7)) & 0xFF);
    return pixels;
}

std::vector<uint8_t> MakePng()
{
    const std::vector<uint8_t> pixels = PhotoLikePixels(4);
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size and stores it in size. The second call
    // writes into a buffer of that size and sets size to the bytes used, to which the vector is
    // then cut. A row stride of 0 means tightly packed rows.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> MakeJpeg()
{
    const std::vector<uint8_t> pixels = PhotoLikePixels(3);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the output itself and may replace it as it
    // grows. Pointer and size are therefore read only after jpeg_finish_compress, and the buffer
    // is the caller's to free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality comes after, since
    // the defaults would replace its tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // jpeg_write_scanlines moves next_scanline on, which picks the next row and ends the loop.
        // The cast only satisfies the parameter type; the row is read, not written.
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + static_cast<size_t>(info.next_scanline) * kSide * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

void BM_LoadImagePng(benchmark::State& state)
{
    EnsureEngine();
    const std::vector<uint8_t> bytes = MakePng();
    Texture2D* texture = static_cast<Texture2D*>(
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    texture->ResetFields();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadImage(*texture, bytes.data(), bytes.size(), false));
    // Counts decoded bytes, not the compressed file's, just as the bare decoder does, so the two
    // rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
    DestroySingleObject(texture);
}
BENCHMARK(BM_LoadImagePng)->Unit(benchmark::kMillisecond);

// A read position over a PNG file in memory. libpng keeps a pointer to it between calls, so it
// must live until the decoding is over.
struct PngSource
{
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void BM_BarePngDecode(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = MakePng();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 4);
    std::vector<png_bytep> rows(kSide);
    // Turns the picture upside down while decoding, without another pass: file row 0 goes to byte
    // 1023 * 4096 = 4190208, the last row in memory, and file row 1023 to byte 0. The pointers
    // hold for all iterations because pixels is never resized.
    for (int y = 0; y < kSide; ++y)
        rows[y] = pixels.data() + static_cast<size_t>(kSide - 1 - y) * kSide * 4;
    for (auto _ : state)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        PngSource source{bytes.data(), bytes.size(), 0};
        // Errors inside libpng jump back here with a nonzero value, which skips the decoding and
        // goes on to the destroy call, so the structures are released on both paths.
        if (setjmp(png_jmpbuf(png)) == 0)
        {
            png_set_read_fn(png, &source,
                            [](png_structp p, png_bytep out, size_t length)
                            {
                                PngSource& s = *static_cast<PngSource*>(png_get_io_ptr(p));
                                // png_error does not return, so the copy below runs only when the
                                // whole length is there.
                                if (s.offset + length > s.size)
                                    png_error(p, "Read Error");
                                std::memcpy(out, s.data + s.offset, length);
                                s.offset += length;
                            });
            png_read_info(png, info);
            // The transformations LoadImage asks for on an RGBA file going to ARGB32.
            png_set_swap_alpha(png);
            // Neither this nor the packing changes 8-bit RGBA; they are called so that the bare
            // loop has the same setup to do.
            png_set_strip_16(png);
            png_set_packing(png);
            png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
            // Known only after png_read_info. When the file gives no gamma the call returns 0 and
            // no gamma conversion is set.
            double fileGamma = 0.0;
            if (png_get_gAMA(png, info, &fileGamma) != 0)
                png_set_gamma(png, 2.0, fileGamma);
            png_set_interlace_handling(png);
            // Makes the transformations asked for above take effect in the row layout, so it
            // stands after them and before the first row is read.
            png_read_update_info(png, info);
            png_read_image(png, rows.data());
            png_read_end(png, nullptr);
        }
        png_destroy_read_struct(&png, &info, nullptr);
        // Makes the compiler treat the pixels as read, so the writes into them cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_BarePngDecode)->Unit(benchmark::kMillisecond);

void BM_LoadImageJpeg(benchmark::State& state)
{
    EnsureEngine();
    const std::vector<uint8_t> bytes = MakeJpeg();
    Texture2D* texture = static_cast<Texture2D*>(
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture, kCreateObjectDefault));
    texture->ResetFields();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadImage(*texture, bytes.data(), bytes.size(), false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 3);
    DestroySingleObject(texture);
}
BENCHMARK(BM_LoadImageJpeg)->Unit(benchmark::kMillisecond);

// The manager must stay the first member: libjpeg hands back a pointer to it, and the error
// handler casts that to the whole struct to reach the jump buffer.
struct JpegError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void BM_BareJpegDecode(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = MakeJpeg();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide) * kSide * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct info;
        JpegError error;
        info.err = jpeg_std_error(&error.manager);
        // libjpeg's own handler ends the program, and a replacement must not return to the
        // library. This one jumps to the setjmp below, after which the decompressor is destroyed
        // as usual.
        error.manager.error_exit = [](j_common_ptr common)
        { std::longjmp(reinterpret_cast<JpegError*>(common->err)->jump, 1); };
        jpeg_create_decompress(&info);
        if (setjmp(error.jump) == 0)
        {
            jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
            jpeg_read_header(&info, TRUE);
            info.out_color_space = JCS_RGB;
            jpeg_start_decompress(&info);
            // jpeg_read_scanlines moves output_scanline on, which both ends the loop and chooses
            // the next target row: scanline 0 goes to byte 1023 * 3072 = 3142656, scanline 1023 to
            // byte 0.
            while (info.output_scanline < info.output_height)
            {
                // Stored bottom row first, as the texture keeps it.
                JSAMPROW row = pixels.data() + static_cast<size_t>(kSide - 1 - info.output_scanline) * kSide * 3;
                jpeg_read_scanlines(&info, &row, 1);
            }
            jpeg_finish_decompress(&info);
        }
        jpeg_destroy_decompress(&info);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 3);
}
BENCHMARK(BM_BareJpegDecode)->Unit(benchmark::kMillisecond);

// A 1000 x 1000 RGBA32 image into its 1024 x 1024 texture, as the upload's padded image is made.
const int kNpotSide = 1000;

void BM_NpotPadding(benchmark::State& state)
{
    EnsureEngine();
    std::vector<uint8_t> source(static_cast<size_t>(kNpotSide) * kNpotSide * 4, 7);
    std::vector<uint8_t> destination(static_cast<size_t>(kSide) * kSide * 4);
    TextureImageDesc from;
    from.data = source.data();
    from.imageSize = source.size();
    from.width = from.height = kNpotSide;
    from.imageCount = 1;
    from.format = kTexFormatRGBA32;
    from.mipCount = 1;
    // Only data, byte size and sides differ from the source. The format stays the same, so the
    // work is the padding from 1000 to 1024 and no pixel conversion.
    TextureImageDesc to = from;
    to.data = destination.data();
    to.imageSize = destination.size();
    to.width = to.height = kSide;
    for (auto _ : state)
    {
        ConvertTextureMip(from, to, 0, 0, true, false);
        benchmark::ClobberMemory();
    }
    // Counts the 4000000 source bytes, not the 4194304 of the texture, to match the memcpy
    // reference.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.size());
}
BENCHMARK(BM_NpotPadding)->Unit(benchmark::kMicrosecond);

// One contiguous copy of the source bytes, with no step from row to row and no border to fill: a
// yardstick for the padding, not the same result.
void BM_NpotPaddingMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> source(static_cast<size_t>(kNpotSide) * kNpotSide * 4, 7);
    std::vector<uint8_t> destination(static_cast<size_t>(kSide) * kSide * 4);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.size());
}
BENCHMARK(BM_NpotPaddingMemcpy)->Unit(benchmark::kMicrosecond);

// 64 * 1048576 = 67108864 bytes.
const uint32_t kStreamBytes = 64u << 20;

// Writes the file on the first call and gives the same path afterwards, so the upload and the
// pread benchmark read identical contents whichever runs first. An unset or empty TMPDIR means
// /tmp.
const std::string& StreamFile()
{
    static const std::string path = []
    {
        const char* root = std::getenv("TMPDIR");
        std::string file = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-texture-bench.resS";
        std::vector<uint8_t> bytes(kStreamBytes);
        // The product is formed first and then shifted, and the cast keeps the low eight bits of
        // that: i = 1 gives 158, and i = 2 gives 316, stored as 316 - 256 = 60. Neighbouring bytes
        // therefore differ.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out != nullptr)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
        }
        return file;
    }();
    return path;
}

// The empty fence stands for no work between the read and the upload, so the benchmark times the
// transfer and not any processing of the data.
JobFence NoJob(bool, const AsyncUploadCommandData&)
{
    return JobFence();
}

// Touches the last byte that was read instead of uploading anything. The index needs a readSize of
// at least 1; the benchmark queues kStreamBytes.
void CountUpload(GfxDevice*, const AsyncUploadCommandData& data)
{
    benchmark::DoNotOptimize(static_cast<const uint8_t*>(data.buffer)[data.readSize - 1]);
}

void BM_AsyncUpload64MiB(benchmark::State& state)
{
    EnsureEngine();
    const std::string& path = StreamFile();
    AsyncUploadManager& manager = *GetAsyncUploadManager();
    AsyncUploadSettings settings;
    // One megabyte above the read, so the staging ring is kept between iterations as a configured
    // persistent buffer would be.
    settings.bufferSizeMB = 65;
    settings.persistentBuffer = true;
    AsyncUploadCallbacks callbacks;
    callbacks.readCallback = &NoJob;
    callbacks.uploadCallback = &CountUpload;
    for (auto _ : state)
    {
        // One request at a time: each is waited for before the next is queued, so the figure is
        // for a whole round trip and not for overlapping reads.
        const AsyncUploadHandle handle = manager.QueueUpload(path.c_str(), 0, kStreamBytes, 0, callbacks);
        manager.WaitForUpload(nullptr, handle, settings);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kStreamBytes);
}
// Real time, because waiting for a read uses hardly any processor time on this thread and would
// otherwise go uncounted. The pread reference is timed the same way.
BENCHMARK(BM_AsyncUpload64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pread64MiB(benchmark::State& state)
{
    const std::string& path = StreamFile();
    std::vector<uint8_t> buffer(kStreamBytes + 8);
    for (auto _ : state)
    {
        const int file = ::open(path.c_str(), O_RDONLY);
        size_t done = 0;
        // pread may return less than asked, so the rest is requested from the offset reached. An
        // error or the end of the file leaves the loop, and a failed open never enters it.
        while (file >= 0 && done < kStreamBytes)
        {
            const ssize_t got = ::pread(file, buffer.data() + done, kStreamBytes - done, static_cast<off_t>(done));
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        if (file >= 0)
            ::close(file);
        benchmark::DoNotOptimize(buffer[kStreamBytes - 1]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kStreamBytes);
}
BENCHMARK(BM_Pread64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
