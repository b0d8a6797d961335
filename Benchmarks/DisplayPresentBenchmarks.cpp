// A GLES display's present into the memory sink against glReadPixels of the same framebuffer alone, on
// the Mesa context (llvmpipe), at the default phone's 1125 x 2436 pixels.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/FrameSink/MemoryFrameSink.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"

namespace
{
const int kWidth = 1125;
const int kHeight = 2436;

// A print hook that writes nothing itself and answers false. It is installed just around the
// creation of the device.
bool Quiet(LogType, const char*, va_list)
{
    return false;
}

// The connection keeps a pointer to the sink, so the two live together in one heap object that is
// never deleted. The ready flag is set as the last step of the start-up; while it is false, main
// may still be null.
struct Display
{
    MemoryFrameSink sink;
    DisplayConnection* main = nullptr;
    bool ready = false;
};

// Both benchmarks share this display. The static initialiser runs once, on the first call, and a
// failed start is kept as it is: later calls return the same object with ready still false instead
// of trying again.
Display& GetDisplay()
{
    static Display* display = [] {
        Display* made = new Display();
        InstallGLESContextServices();
        if (!GLESContext_InitMain())
            return made;
        ShellServiceFunctions functions = {};
        functions.selectedRenderingAPI = [] { return int32_t(apiOpenGLES3); };
        SetShellServiceFunctions(functions);
        GetGfxDeviceStartupHooks().getSelectedRenderingAPI = [] { return int32_t(3); };
        RegisterGfxDeviceGLES();
        SetPrintHook(&Quiet);
        GfxDeviceGLES* device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x));
        SetPrintHook(nullptr);
        // The device's own back buffer stays small. The pixels that are presented and read belong
        // to the display's surface, made further down at the full size.
        if (device == nullptr || !device->CreateOffscreenBackBuffer(64, 64))
            return made;
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        InitRenderingGLES(apiOpenGLES3);
        RegisterDisplaySurfaceBackendGLES();
        Window* window = new Window(CGRectMake(0, 0, kWidth, kHeight));
        View* view = new View(CGRectMake(0, 0, kWidth, kHeight));
        made->main = DisplayManager::Instance()->mainDisplay();
        made->main->createWithWindow(window, view);
        made->main->setFrameSink(&made->sink);
        RenderingSurfaceParams params = {};
        params.sampleCount = 1;
        params.renderWidth = params.renderHeight = -1;
        made->main->recreateSurface(params);
        // Asked for after recreateSurface, since the engine buffers bound on the next line belong
        // to the surface made there.
        VuruzDisplaySurfaceBase* surface = made->main->surface();
        iPhonePlayerSetRenderTarget(surface->engineColorBuffer, surface->engineDepthBuffer);
        // Has to follow the render target call, so that the clear lands in the display's surface
        // and not in the buffer bound before.
        device->Clear(kGfxClearAll, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
        made->ready = true;
        return made;
    }();
    return *display;
}

void PresentIntoSink(benchmark::State& state)
{
    // Called ahead of the loop, so the start-up of the context and the device is not part of the
    // timing.
    Display& display = GetDisplay();
    if (!display.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        display.main->present();
        benchmark::DoNotOptimize(display.sink.GetPresentCount());
    }
    // One present counts as 1125 * 2436 * 4 = 10,962,000 bytes. The product starts from int64_t
    // because a 32-bit int would overflow from 196 presents on.
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(PresentIntoSink)->Unit(benchmark::kMillisecond);

void ReadPixelsAlone(benchmark::State& state)
{
    Display& display = GetDisplay();
    if (!display.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLFunctions& gl = *GetPlatformGLFunctions();
    // The cast relies on the GLES surface backend registered during the start-up. The pointer is
    // fetched once, as nothing in the loop recreates the surface.
    const VuruzDisplaySurfaceGLES* surface = static_cast<const VuruzDisplaySurfaceGLES*>(display.main->surface());
    // Allocated once before the loop, so the timing holds no allocation.
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        gl.bindFramebuffer(0x8CA8, surface->systemFramebuffer);
        // With a client pointer and no pixel pack buffer bound, glReadPixels returns once the
        // pixels are in memory, so the loop times the whole copy and not just a queued command.
        gl.readPixels(0, 0, kWidth, kHeight, 0x1908, 0x1401, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
// Reported in the same unit and with the same byte count as the present, so the difference between
// the two is what the present adds to the bare read.
BENCHMARK(ReadPixelsAlone)->Unit(benchmark::kMillisecond);
} // namespace
