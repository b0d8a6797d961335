#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationCacheMetal.h"
#include "Runtime/Threads/CappedSemaphore.h"

#include <atomic>

namespace
{
std::atomic<GfxDeviceMetal*> s_Device{nullptr};

void InitBackBufferSurface(RenderSurfaceBase& surface, bool color)
{
    surface = RenderSurfaceBase();
    surface.samples = 1;
    surface.mipCount = 1;
    surface.dimension = 2;
    surface.backBuffer = true;
    surface.colorSurface = color;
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
    m_BackBufferColor = &gBackBufferColorSurface;
    m_BackBufferDepth = &gBackBufferDepthSurface;
    m_Context.colorSurfaces[0] = &gBackBufferColorSurface;
    m_Context.depthSurface = &gBackBufferDepthSurface;
    m_Context.colorAttachmentCount = 1;

    m_MainScratch = VZ_NEW(MetalScratchBuffer, kMemGfxDevice)(0, 0x400000, 16, 4);
    m_Context.SetMainScratchBuffer(m_MainScratch);
    m_HeapScratch = VZ_NEW(MetalScratchBuffer, kMemGfxDevice)(5, 0x400000, 1, 4);
    m_HeapScratch->SetHeapSize(0x4000000);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    // Work still recorded goes to the GPU, so that nothing it holds is freed under it.
    m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
    VZ_DELETE(m_VertexDeclarations, kMemGfxDevice);
    m_DepthStencilCache.Clear();
    VZ_DELETE(m_StateCaches, kMemGfxDevice);
    m_StateCaches = nullptr;
    m_Context.SetMainScratchBuffer(nullptr);
    VZ_DELETE(m_MainScratch, kMemGfxDevice);
    VZ_DELETE(m_HeapScratch, kMemGfxDevice);
    m_MainScratch = m_HeapScratch = nullptr;
    // Command buffers still in flight hold the buffers of these records themselves.
    PurgeRetiredScratchRecords(true);
    // Buffers still alive outlive the registry; they must not find it again.
    m_ComputeBuffers.clear();
    s_Device.store(nullptr, std::memory_order_release);
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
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
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    m_Context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
}

void GfxDeviceMetal::FinishRendering()
{
    GfxDeviceMetal::SubmitPendingCommands();
    m_Context.EnsureCommandBuffer();
}

void GfxDeviceMetal::PresentFrame()
{
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    VuruzFrameStats stats = {};
    const GfxDeviceStats& frame = GetFrameStats();
    stats.drawCounts[0] = frame.draws.drawCalls;
    stats.drawCounts[1] = frame.draws.batches;
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
        shell->NotifyPresent(&stats);
    ThrottleAndSubmit();
    if (shell != nullptr)
    {
        shell->EndFrameRendering();
        shell->StartFrameRendering();
    }
    StartFrameOnSurfaces();
}

void GfxDeviceMetal::StartFrameOnSurfaces()
{
    gMetalFrameCounter.fetch_add(1, std::memory_order_acq_rel);
    m_Context.EnsureCommandBuffer();
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
    {
        int32_t width = 0, height = 0;
        shell->GetMainDisplaySize(width, height);
        for (RenderSurfaceBase* surface : {&gBackBufferColorSurface, &gBackBufferDepthSurface})
        {
            surface->width = surface->scaledWidth = uint16_t(width);
            surface->height = surface->scaledHeight = uint16_t(height);
        }
        m_Context.SetBackBufferTexture(shell->NextDrawableTexture());
    }
    m_BackBufferColor = &gBackBufferColorSurface;
    m_BackBufferDepth = &gBackBufferDepthSurface;
    m_Context.colorSurfaces[0] = &gBackBufferColorSurface;
    for (int i = 1; i < 8; ++i)
        m_Context.colorSurfaces[i] = nullptr;
    m_Context.depthSurface = &gBackBufferDepthSurface;
    m_Context.colorAttachmentCount = 1;
    StartFrameResources();
}

GfxDevice* CreateGfxDeviceMetalBackend()
{
    LoadMetalDescriptorClasses();
    MetalShell* shell = GetMetalShell();
    if (shell != nullptr)
        shell->MainDisplayInitRendering();
    gMetalDevice = shell != nullptr ? shell->MetalDevice() : nullptr;
    if (!gMetalDevice)
        return nullptr;
    shell->InstallMetalDescriptorShims();
    InitMetalGraphicsCaps(GetGraphicsCapsForUpdate());
    return VZ_NEW_ALIGNED(GfxDeviceMetal, kMemGfxDevice, 64)(kMemGfxDevice);
}

void RegisterGfxDeviceMetal()
{
    RegisterGfxDeviceMetalFactory(&CreateGfxDeviceMetalBackend);
}
