// Screen capture on the Mesa context (llvmpipe) at a phone's 1125 x 2436: the main thread's read-back of
// the frame against a memcpy of as many bytes, and the super-size interleave of one tile against a
// row-wise copy of the same pixels.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Modules/ScreenCapture/SuperSizeCapture.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// One frame is 1125 x 2436 x 4 = 10,962,000 bytes. All four benchmarks report that figure per
// iteration, so their byte rates compare directly.
const int kWidth = 1125;
const int kHeight = 2436;
const int kSuperSize = 2;

bool Quiet(LogType, const char*, va_list)
{
    return false;
}

int32_t SelectOpenGLES3()
{
    return 3;
}

// Reports the same constants that size the off-screen back buffer, so code asking the screen
// manager for the size and code reading the buffer agree.
class PhoneScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kWidth; }
    int32_t GetHeight() const override { return kHeight; }
};

// The device drawing into an off-screen back buffer of the screen's size, made once.
bool MakeDevice()
{
    // The static's initialiser runs on the first call and its answer is kept. A failed set-up is
    // therefore not tried again: later calls return the same false.
    static const bool made = [] {
        SetPrintHook(&Quiet);
        InstallGLESContextServices();
        if (!GLESContext_InitMain())
            return false;
        // The API choice and the registration come before the device is created. The device
        // becomes the global one further down, after its back buffer exists, so a failure leaves
        // both global device pointers as they were.
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = &SelectOpenGLES3;
        RegisterGfxDeviceGLES();
        GfxDeviceGLES* device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        if (device == nullptr || !device->CreateOffscreenBackBuffer(kWidth, kHeight))
            return false;
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        InitScreenManager(new PhoneScreen());
        SetPrintHook(nullptr);
        return true;
    }();
    return made;
}

void BM_CaptureScreenImage(benchmark::State& state)
{
    if (!MakeDevice())
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        // The image belongs to this loop, which deletes it inside the timed part; allocating and
        // freeing it count towards the result.
        ImageBuffer* image = CaptureScreenshotImage(0);
        if (image == nullptr)
        {
            state.SkipWithError("the read-back failed");
            return;
        }
        benchmark::DoNotOptimize(image->GetRowPtr(0));
        delete image;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CaptureScreenImage)->Unit(benchmark::kMillisecond);

void BM_MemcpyScreenBytes(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(kWidth) * kHeight * 4, 7);
    for (auto _ : state)
    {
        // Built anew in each iteration, as the capture hands back a new image each time, so that
        // both sides pay for an allocation.
        ImageBuffer copy(kWidth, kHeight, kTexFormatRGBA32);
        // A single copy for the whole image relies on the rows lying back to back from row 0, with
        // 4 bytes a pixel and no padding.
        std::memcpy(copy.GetRowPtr(0), source.data(), source.size());
        benchmark::DoNotOptimize(copy.GetRowPtr(0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_MemcpyScreenBytes)->Unit(benchmark::kMillisecond);

// The tile holds one frame and the result is 2250 x 4872, four times the pixels. The constructor
// fills the tile alone, since both users merely write to the result.
struct Images
{
    ImageBuffer tile{kWidth, kHeight, kTexFormatRGBA32};
    ImageBuffer result{kWidth * kSuperSize, kHeight * kSuperSize, kTexFormatRGBA32};
    Images() { std::memset(tile.GetRowPtr(0), 7, size_t(kWidth) * kHeight * 4); }
};

void BM_InterleaveTile(benchmark::State& state)
{
    Images images;
    for (auto _ : state)
    {
        InterleaveSuperSizeTile(images.tile, images.result, kSuperSize, 1, 1);
        benchmark::DoNotOptimize(images.result.GetRowPtr(0));
    }
    // Counts the bytes of the tile, not of the four times larger result, which matches the row
    // copy below.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_InterleaveTile)->Unit(benchmark::kMillisecond);

// The same rows into the same destination rows, each row one contiguous copy.
void BM_StridedRowCopy(benchmark::State& state)
{
    Images images;
    for (auto _ : state)
    {
        // Tile row y goes to result row 2y + 1: row 0 to 1, and row 2435 to 4871, the last one.
        // Each copy writes 4,500 bytes, half of a 9,000-byte result row.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(images.result.GetRowPtr(y * kSuperSize + 1), images.tile.GetRowPtr(y), size_t(kWidth) * 4);
        benchmark::DoNotOptimize(images.result.GetRowPtr(0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_StridedRowCopy)->Unit(benchmark::kMillisecond);
} // namespace
