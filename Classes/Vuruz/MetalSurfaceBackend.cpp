/*
 * Forwards each display surface step to the Metal function that does the work, after casting the
 * generic surface record to its Metal form. What the backend adds itself is ownership: NewSurface
 * pairs each record with a layer created here, and FreeSurface deletes both. The steps do no
 * checking of their own, so the caller decides their order and must pass a surface that exists.
 */
#include "Classes/Vuruz/MetalSurfaceBackend.h"

#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/Metal/MetalLayer.h"

namespace
{
// The cast is unchecked and the result is a reference, so the surface must be non-null and must
// have come from this backend, not from a backend with another record type.
VuruzDisplaySurfaceMTL& AsMTL(VuruzDisplaySurfaceBase* surface)
{
    return *static_cast<VuruzDisplaySurfaceMTL*>(surface);
}
} // namespace

// The display is not consulted: its surface is the same kind of record that NewSurface gives any
// other caller.
VuruzDisplaySurfaceBase* MetalSurfaceBackend::InitRendering(DisplayConnection&)
{
    return NewSurface();
}

// The caller owns the result and must hand it back to FreeSurface, since deleting the record alone
// would leave the layer behind.
VuruzDisplaySurfaceBase* MetalSurfaceBackend::NewSurface()
{
    // The views have no layers of their own here, so the surface brings one.
    VuruzDisplaySurfaceMTL* surface = NewDisplaySurfaceMTL(new CAMetalLayer(0, 0), m_Device);
    surface->api = apiMetal;
    return surface;
}

void MetalSurfaceBackend::FreeSurface(VuruzDisplaySurfaceBase* surface)
{
    // Null has to be turned away before AsMTL, which dereferences its argument.
    if (surface == nullptr)
        return;
    // The layer pointer is read out first because the record holding it is gone after the next
    // call; the layer itself goes last, so it outlives the record that refers to it.
    CAMetalLayer* layer = AsMTL(surface).layer;
    DeleteDisplaySurfaceMTL(&AsMTL(surface));
    delete layer;
}

// Unlike the steps, this accepts null and answers false. A layer alone is not enough: it must also
// have been given a device.
bool MetalSurfaceBackend::HasSystemSurface(const VuruzDisplaySurfaceBase* surface) const
{
    const VuruzDisplaySurfaceMTL* metal = static_cast<const VuruzDisplaySurfaceMTL*>(surface);
    return metal != nullptr && metal->layer != nullptr && metal->layer->device() != nullptr;
}

// Only records the value; nothing is rebuilt here, so a surface that already exists is not changed
// by this call.
void MetalSurfaceBackend::StoreFramebufferOnly(VuruzDisplaySurfaceBase* surface, int32_t value)
{
    AsMTL(surface).framebufferOnly = value;
}

void MetalSurfaceBackend::CreateSystemSurface(VuruzDisplaySurfaceBase* surface)
{
    CreateSystemRenderingSurfaceMTL(AsMTL(surface));
}

void MetalSurfaceBackend::DestroySystemSurface(VuruzDisplaySurfaceBase* surface)
{
    DestroySystemRenderingSurfaceMTL(AsMTL(surface));
}

void MetalSurfaceBackend::CreateRenderingSurface(VuruzDisplaySurfaceBase* surface)
{
    CreateRenderingSurfaceMTL(AsMTL(surface));
}

void MetalSurfaceBackend::DestroyRenderingSurface(VuruzDisplaySurfaceBase* surface)
{
    DestroyRenderingSurfaceMTL(AsMTL(surface));
}

void MetalSurfaceBackend::CreateSharedDepthbuffer(VuruzDisplaySurfaceBase* surface)
{
    CreateSharedDepthbufferMTL(AsMTL(surface));
}

void MetalSurfaceBackend::DestroySharedDepthbuffer(VuruzDisplaySurfaceBase* surface)
{
    DestroySharedDepthbufferMTL(AsMTL(surface));
}

void MetalSurfaceBackend::CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface)
{
    CreateVuruzRenderBuffersMTL(AsMTL(surface));
}

void MetalSurfaceBackend::DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface)
{
    DestroyVuruzRenderBuffersMTL(AsMTL(surface));
}

void MetalSurfaceBackend::StartFrameRendering(VuruzDisplaySurfaceBase* surface)
{
    StartFrameRenderingMTL(AsMTL(surface));
}

void MetalSurfaceBackend::EndFrameRendering(VuruzDisplaySurfaceBase* surface)
{
    EndFrameRenderingMTL(AsMTL(surface));
}

void MetalSurfaceBackend::PreparePresent(VuruzDisplaySurfaceBase* surface)
{
    PreparePresentMTL(AsMTL(surface));
}

void MetalSurfaceBackend::Present(VuruzDisplaySurfaceBase* surface)
{
    PresentMTL(AsMTL(surface));
}

// Runs the same step as StartFrameRendering, so a surface that has just been ensured is started
// without waiting for the next frame's own call.
void MetalSurfaceBackend::AfterEnsureSurface(VuruzDisplaySurfaceBase* surface)
{
    StartFrameRenderingMTL(AsMTL(surface));
}
