/*
 * Gives native plug-ins access to the Metal device, the current encoding state and the textures
 * behind render surfaces, through a table of function pointers. A static object queues the
 * registration during static initialization, and the queued step then fills two identical tables
 * and registers one under each interface identifier. Calls about encoding go through Device() to
 * the device's context. Calls for a colour surface's texture first run AcquirePendingDrawable,
 * because a surface may not have its on-screen texture until somebody asks for it.
 */
#include "Runtime/GfxDevice/metal/MetalPluginInterface.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The real device is preferred, and the current one is used only when there is no real one. The
// result can still be null, so callers check it.
GfxDeviceMetal* Device()
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    return device != nullptr ? device : GetGfxDeviceMetal();
}

MTLBundle* MetalPluginBundle()
{
    return &MTLBundle::MetalFramework();
}

std::shared_ptr<MTLDevice> MetalPluginDevice()
{
    return gMetalDevice;
}

std::shared_ptr<MTLCommandBuffer> MetalPluginCommandBuffer()
{
    GfxDeviceMetal* device = Device();
    return device != nullptr ? device->GetContext().GetCommandBuffer() : nullptr;
}

std::shared_ptr<MTLRenderCommandEncoder> MetalPluginRenderEncoder()
{
    GfxDeviceMetal* device = Device();
    // Only an encoder that is already open is handed out; between passes the plug-in gets null.
    if (device == nullptr || !device->GetContext().IsRenderEncoderOpen())
        return nullptr;
    MTLRenderCommandEncoder* encoder = device->GetContext().GetRenderEncoder();
    return encoder != nullptr ? encoder->SharedAs<MTLRenderCommandEncoder>() : nullptr;
}

void MetalPluginEndEncoder()
{
    if (GfxDeviceMetal* device = Device())
        device->EndCurrentRenderPass(0);
}

std::shared_ptr<MTLRenderPassDescriptor> MetalPluginRenderPassDescriptor()
{
    GfxDeviceMetal* device = Device();
    const MTLRenderPassDescriptor* pass = device != nullptr ? device->GetContext().GetRenderPassDescriptor() : nullptr;
    if (pass == nullptr)
        return nullptr;
    // A deep copy: the plug-in may change it without touching the engine's pass.
    std::shared_ptr<MTLRenderPassDescriptor> copy = std::make_shared<MTLRenderPassDescriptor>();
    // Copying the pointers would share the engine's attachment descriptors, so each one present is
    // duplicated. Empty slots leave the copy's own slot as it was constructed.
    for (size_t i = 0; i < pass->colorAttachments.size() && i < copy->colorAttachments.size(); ++i)
        if (pass->colorAttachments[i])
            copy->colorAttachments[i] = std::make_shared<MTLRenderPassColorAttachmentDescriptor>(*pass->colorAttachments[i]);
    if (pass->depthAttachment)
        copy->depthAttachment = std::make_shared<MTLRenderPassDepthAttachmentDescriptor>(*pass->depthAttachment);
    if (pass->stencilAttachment)
        copy->stencilAttachment = std::make_shared<MTLRenderPassStencilAttachmentDescriptor>(*pass->stencilAttachment);
    copy->renderTargetArrayLength = pass->renderTargetArrayLength;
    return copy;
}

RenderSurfaceBase* MetalPluginSurfaceFromHandle(RenderSurfaceBase* handle)
{
    return handle;
}

std::shared_ptr<MTLTexture> MetalPluginSurfaceTexture(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return nullptr;
    // Has to come before the read below, since taking the drawable can replace the texture. Depth
    // surfaces have no drawable to take.
    if (surface->colorSurface)
        AcquirePendingDrawable(surface);
    return AsMetal(surface)->texture;
}

// The second texture means different things by surface kind: for colour it is returned as the
// resolved texture, for depth as the stencil texture. Hence the opposite colorSurface tests here
// and in MetalPluginSurfaceStencilTexture.
std::shared_ptr<MTLTexture> MetalPluginSurfaceResolvedTexture(RenderSurfaceBase* surface)
{
    if (surface == nullptr || !surface->colorSurface)
        return nullptr;
    AcquirePendingDrawable(surface);
    return AsMetal(surface)->secondTexture;
}

std::shared_ptr<MTLTexture> MetalPluginSurfaceStencilTexture(RenderSurfaceBase* surface)
{
    if (surface == nullptr || surface->colorSurface)
        return nullptr;
    return AsMetal(surface)->secondTexture;
}

// Registered by address, so the tables have static storage rather than living in
// RegisterMetalPluginInterfaces.
VuruzInterfaceMetal s_Tables[2];
StaticInitNode s_RegisterNode;

void RegisterOnStartUp(void*)
{
    RegisterMetalPluginInterfaces();
}

struct PluginRegistration
{
    // Runs while this file's statics are constructed. s_RegisterNode is defined earlier in the
    // file, so it already exists when it is passed here.
    PluginRegistration() { RegisterStaticInitAndCleanup(s_RegisterNode, &RegisterOnStartUp, nullptr); }
};
PluginRegistration s_PluginRegistration;
} // namespace

// Does nothing for null, depth surfaces and surfaces with no pending display. A drawable replaces
// the second texture where the surface has one, and otherwise the main texture.
void AcquirePendingDrawable(RenderSurfaceBase* surface)
{
    if (surface == nullptr || !surface->colorSurface)
        return;
    RenderSurfaceMetal& metal = *AsMetal(surface);
    if (metal.pendingDisplay == nullptr)
        return;
    MetalShell* shell = GetMetalShell();
    std::shared_ptr<MTLTexture> drawable = shell != nullptr ? shell->DisplayDrawableTexture(metal.pendingDisplay) : nullptr;
    // pendingDisplay stays set when no drawable could be had, so the next call tries again.
    if (!drawable)
        return;
    (metal.secondTexture ? metal.secondTexture : metal.texture) = drawable;
    // Clearing this makes later calls keep the texture just taken instead of asking the shell
    // again.
    metal.pendingDisplay = nullptr;
}

// A repeated call writes the same pointers into the same two tables and registers them again.
void RegisterMetalPluginInterfaces()
{
    const unsigned long long* guids[2] = {kMetalPluginInterfaceGUID, kMetalPluginInterfaceV2GUID};
    for (int i = 0; i < 2; ++i)
    {
        VuruzInterfaceMetal& table = s_Tables[i];
        table.MetalBundle = &MetalPluginBundle;
        table.MetalDevice = &MetalPluginDevice;
        table.CurrentCommandBuffer = &MetalPluginCommandBuffer;
        table.CurrentRenderEncoder = &MetalPluginRenderEncoder;
        table.EndCurrentRenderEncoder = &MetalPluginEndEncoder;
        table.CurrentRenderPassDescriptor = &MetalPluginRenderPassDescriptor;
        table.SurfaceFromHandle = &MetalPluginSurfaceFromHandle;
        table.SurfaceTexture = &MetalPluginSurfaceTexture;
        table.SurfaceResolvedTexture = &MetalPluginSurfaceResolvedTexture;
        table.SurfaceStencilTexture = &MetalPluginSurfaceStencilTexture;
        GetPluginInterfaces()->RegisterInterfaceSplit(guids[i][0], guids[i][1], &table);
    }
}
