#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsPluginInterface.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationCacheMetal.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Threads/CappedSemaphore.h"

#include <atomic>

namespace
{
std::atomic<GfxDeviceMetal*> s_Device{nullptr};

void InitBackBufferSurface(RenderSurfaceMetal& surface, bool color)
{
    // Not ReleaseSurfaceTextures: before the first set-up the colour flag does not yet tell the record's kind.
    surface.texture.reset();
    surface.secondTexture.reset();
    static_cast<RenderSurfaceBase&>(surface) = RenderSurfaceBase();
    surface.memorylessMode = 0;
    surface.pendingDisplay = nullptr;
    surface.samples = 1;
    surface.mipCount = 1;
    surface.dimension = 2;
    surface.backBuffer = true;
    surface.colorSurface = color;
}

// The client reads the back buffer's size on the main thread; it is written only when the display's
// size changes, and first while the device is made, before the render thread starts.
void SizeBackBufferSurfaces(MetalShell& shell)
{
    int32_t width = 0, height = 0;
    shell.GetMainDisplaySize(width, height);
    for (RenderSurfaceBase* surface : {static_cast<RenderSurfaceBase*>(&gBackBufferColorSurface),
                                       static_cast<RenderSurfaceBase*>(&gBackBufferDepthSurface)})
    {
        if (surface->width == uint16_t(width) && surface->height == uint16_t(height))
            continue;
        surface->width = surface->scaledWidth = uint16_t(width);
        surface->height = surface->scaledHeight = uint16_t(height);
    }
}

// The shell's engine surface as this frame's back buffer: its textures, samples and display link. The
// size stays as SizeBackBufferSurfaces wrote it; the samples, which the client reads too, are written
// only when the surface was rebuilt with others.
void TakeBackBufferFrom(RenderSurfaceMetal& backBuffer, const RenderSurfaceBase* shellSurface)
{
    const RenderSurfaceMetal& from = *AsMetal(shellSurface);
    backBuffer.texture = from.texture;
    backBuffer.secondTexture = from.secondTexture;
    backBuffer.pixelFormat = from.pixelFormat;
    if (backBuffer.samples != shellSurface->samples)
        backBuffer.samples = shellSurface->samples;
    if (backBuffer.flags != shellSurface->flags)
        backBuffer.flags = shellSurface->flags;
    if (backBuffer.colorSurface)
        backBuffer.pendingDisplay = from.pendingDisplay;
}

// Any program that links the Metal device gets it from the factory.
struct MetalFactoryRegistration
{
    MetalFactoryRegistration() { RegisterGfxDeviceMetal(); }
};
MetalFactoryRegistration s_MetalFactoryRegistration;
} // namespace

GfxDeviceMetal* GetGfxDeviceMetal()
{
    return s_Device.load(std::memory_order_acquire);
}

GfxDeviceMetal* GetRealGfxDeviceMetal()
{
    GfxDevice* real = GetUncheckedRealGfxDevice();
    return real != nullptr && real->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(real) : nullptr;
}

std::shared_ptr<MTLCommandBuffer> VuruzCurrentMTLCommandBuffer()
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (device == nullptr)
        device = GetGfxDeviceMetal();
    return device != nullptr ? device->GetContext().GetCommandBuffer() : nullptr;
}

GfxDeviceMetal::GfxDeviceMetal(MemLabelId label) : GfxDeviceMetalBase(label)
{
    m_VertexDeclarations = VZ_NEW(VertexDeclarationCacheMetal, kMemGfxDevice)(GetCurrentGfxThreadingMode());
    s_Device.store(this, std::memory_order_release);
    m_StateCaches = VZ_NEW(MetalStateCaches, kMemGfxDevice)();

    gFrameSemaphore = VZ_NEW(CappedSemaphore, kMemGfxDevice)(GetMaxBufferedFrames());
    gFrameSemaphore->Signal(GetMaxBufferedFrames());

    InitBackBufferSurface(gBackBufferColorSurface, true);
    InitBackBufferSurface(gBackBufferDepthSurface, false);
    gBackBufferDepthSurface.resolvedDepthTexture.reset();
    gBackBufferDepthSurface.resolvedStencilTexture.reset();
    if (MetalShell* shell = GetMetalShell())
        SizeBackBufferSurfaces(*shell);
    m_BackBufferColor = &gBackBufferColorSurface;
    m_BackBufferDepth = &gBackBufferDepthSurface;
    m_Context.activeTargets.color[0] = &gBackBufferColorSurface;
    m_Context.activeTargets.depth = &gBackBufferDepthSurface;
    m_Context.activeTargets.colorCount = 1;

    m_MainScratch = VZ_NEW(MetalScratchBuffer, kMemGfxDevice)(0, 0x400000, 16, 4);
    m_Context.SetMainScratchBuffer(m_MainScratch);
    m_Context.constantBuffers.SetScratchBuffer(m_MainScratch);
    m_Context.constantBuffers.FrameStart();
    m_HeapScratch = VZ_NEW(MetalScratchBuffer, kMemGfxDevice)(5, 0x400000, 1, 4);
    m_HeapScratch->SetHeapSize(0x4000000);
    CreateDefaultVertexBuffers();
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        SetFrameTimingStatsEnabled(settings->enableFrameTimingStats);
    // Last, so that plug-ins hearing of the device find it complete.
    SendGfxDeviceEventToPlugins(kGfxRendererMetal, kGfxDeviceEventInitialize);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    // First, while plug-ins can still release what they made on the device.
    SendGfxDeviceEventToPlugins(kGfxRendererMetal, kGfxDeviceEventShutdown);
    // Buffers still in flight must not reach the timing manager once it is gone.
    SetFrameTimingStatsEnabled(false);
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    // Work still recorded goes to the GPU, so that nothing it holds is freed under it.
    m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
    // The shared default and quad buffers live in this device's scratch memory.
    DeleteSharedBuffers();
    for (int stage = 0; stage < 6; ++stage)
    {
        m_Context.programs[stage] = nullptr;
        m_Context.parameters[stage] = nullptr;
    }
    m_ClearShader.DestroyClearShader();
    VZ_DELETE(m_VertexDeclarations, kMemGfxDevice);
    m_DepthStencilCache.Clear();
    VZ_DELETE(m_StateCaches, kMemGfxDevice);
    m_StateCaches = nullptr;
    m_Context.SetMainScratchBuffer(nullptr);
    m_Context.constantBuffers.Reset();
    m_Context.constantBuffers.SetScratchBuffer(nullptr);
    VZ_DELETE(m_MainScratch, kMemGfxDevice);
    VZ_DELETE(m_HeapScratch, kMemGfxDevice);
    m_MainScratch = m_HeapScratch = nullptr;
    // Command buffers still in flight hold the buffers of these records themselves.
    PurgeRetiredScratchRecords(true);
    // Buffers still alive outlive the registry; they must not find it again.
    m_ComputeBuffers.clear();
    m_ComputePipelines.clear();
    s_Device.store(nullptr, std::memory_order_release);
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
    ReleaseSurfaceTextures(&gBackBufferColorSurface);
    ReleaseSurfaceTextures(&gBackBufferDepthSurface);
    MetalTextureMap::Clear();
    // Completion handlers of frames in flight signal the semaphore: take back every slot first.
    for (int32_t i = 0; i < GetMaxBufferedFrames(); ++i)
        gFrameSemaphore->WaitForSignal();
    VZ_DELETE(gFrameSemaphore, kMemGfxDevice);
    gFrameSemaphore = nullptr;
}

VertexDeclaration* GfxDeviceMetal::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    return m_VertexDeclarations->GetVertexDeclaration(layout);
}

void GfxDeviceMetal::SubmitPendingCommands()
{
    // The targets stay; the pass ends as every pass does (mips of the targets regenerated).
    EndCurrentRenderPass(1);
    m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
}

void GfxDeviceMetal::FinishRendering()
{
    GfxDeviceMetal::SubmitPendingCommands();
    m_Context.EnsureCommandBuffer();
}

void GfxDeviceMetal::BeginFrame()
{
    if (!m_SurfacesStarted)
        StartFrameOnSurfaces();
    GfxDeviceMetalBase::BeginFrame();
}

void GfxDeviceMetal::PresentFrame()
{
    EndCurrentRenderPass(0);
    // The record advances even with the statistics off, so a later capture never reads a stale frame.
    m_FrameTiming.Present(FrameTimingManagerMetal::NowTicks());
    const VuruzFrameStats stats = MakeVuruzFrameStats(GetFrameStats());
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
        shell->NotifyPresent(&stats);
    ThrottleAndSubmit();
    if (shell != nullptr)
    {
        shell->ShellEndFrameRendering();
        shell->StartFrameRendering();
    }
    StartFrameOnSurfaces();
}

void GfxDeviceMetal::StartFrameOnSurfaces()
{
    m_SurfacesStarted = true;
    gMetalFrameCounter.fetch_add(1, std::memory_order_seq_cst);
    m_Context.EnsureCommandBuffer();
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
    {
        SizeBackBufferSurfaces(*shell);
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        if (shell->MainDisplayEngineBuffers(color, depth))
        {
            TakeBackBufferFrom(gBackBufferColorSurface, color);
            TakeBackBufferFrom(gBackBufferDepthSurface, depth);
        }
        else
        {
            gBackBufferColorSurface.texture = shell->NextDrawableTexture();
            gBackBufferDepthSurface.texture = shell->MainDisplayDepthTexture();
            gBackBufferDepthSurface.secondTexture = shell->MainDisplayStencilTexture();
        }
        m_Context.SetBackBufferTexture(gBackBufferColorSurface.texture);
    }
    m_BackBufferColor = &gBackBufferColorSurface;
    m_BackBufferDepth = &gBackBufferDepthSurface;
    EndCurrentRenderPass(0);
    gBackBufferColorSurface.loadAction = kSurfaceClear;
    gBackBufferDepthSurface.loadAction = kSurfaceClear;
    if (GetGraphicsCapsMetal().metalDepthResolve)
    {
        SetSurfaceMemorylessMode(&gBackBufferColorSurface, 0);
        SetSurfaceMemorylessMode(&gBackBufferDepthSurface, 0);
    }
    // The back buffer as the render target, with the surfaces' own load and store codes.
    RenderTargetsDesc setup;
    setup.color[0] = &gBackBufferColorSurface;
    setup.depth = &gBackBufferDepthSurface;
    setup.colorCount = 1;
    setup.mipLevel = 0;
    setup.cubemapFace = -1;
    setup.depthSlice = 0;
    setup.colorLoadAction[0] = gBackBufferColorSurface.loadAction;
    setup.colorStoreAction[0] = gBackBufferColorSurface.storeAction;
    setup.depthLoadAction = gBackBufferDepthSurface.loadAction;
    setup.depthStoreAction = gBackBufferDepthSurface.storeAction;
    SetRenderTargetsImpl(setup, nullptr, nullptr);
    StartFrameResources();
}

GfxDevice* CreateGfxDeviceMetalBackend()
{
    LoadMetalDescriptorClasses();
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
        shell->ShellMainDisplayInitRendering();
    gMetalDevice = shell != nullptr ? shell->MetalDevice() : nullptr;
    if (!gMetalDevice)
        return nullptr;
    shell->InstallMetalDescriptorShims();
    InitMetalGraphicsCaps(GetGraphicsCapsForUpdate());
    RegisterGpuProgramMetalFactory();
    return VZ_NEW_ALIGNED(GfxDeviceMetal, kMemGfxDevice, 64)(kMemGfxDevice);
}

void RegisterGfxDeviceMetal()
{
    RegisterGfxDeviceMetalFactory(&CreateGfxDeviceMetalBackend);
}
