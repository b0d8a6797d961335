/*
 * Adapts the Metal surface functions to the backend interface that displays call. Each record is
 * made together with a CAMetalLayer, which is deleted along with it. Most other steps cast the
 * common record to the Metal type and forward to a matching function, so the order between them is
 * up to the caller.
 */
#include "Classes/Vuruz/DisplaySurfaceBackendMTL.h"

#include "Classes/Vuruz/VuruzDisplaySurfaceMTL.h"
#include "Platform/Metal/MetalLayer.h"

namespace
{
// The cast is unchecked: the surface must be non-null and made by this backend, since another
// API's record differs past the common head.
VuruzDisplaySurfaceMTL& AsMTL(VuruzDisplaySurfaceBase* surface)
{
    return *static_cast<VuruzDisplaySurfaceMTL*>(surface);
}
} // namespace

VuruzDisplaySurfaceBase* DisplaySurfaceBackendMTL::InitRendering(DisplayConnection&)
{
    return NewSurface();
}

VuruzDisplaySurfaceBase* DisplaySurfaceBackendMTL::NewSurface()
{
    // The views have no layers of their own here, so the surface brings one.
    VuruzDisplaySurfaceMTL* surface = NewDisplaySurfaceMTL(new CAMetalLayer(0, 0), m_Device);
    // Shared code tells record types apart by api; EAGLContextSetCurrentAutoRestore, for one,
    // reads a record as OpenGL ES unless this says Metal.
    surface->api = apiMetal;
    return surface;
}

void DisplaySurfaceBackendMTL::FreeSurface(VuruzDisplaySurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The pointer is saved first because the record holding it is gone after the next line.
    CAMetalLayer* layer = AsMTL(surface).layer;
    DeleteDisplaySurfaceMTL(&AsMTL(surface));
    delete layer;
}

// A null surface gives false. NewSurface supplies the layer from the start, so the layer's device
// is the deciding test.
bool DisplaySurfaceBackendMTL::HasSystemSurface(const VuruzDisplaySurfaceBase* surface) const
{
    const VuruzDisplaySurfaceMTL* metal = static_cast<const VuruzDisplaySurfaceMTL*>(surface);
    return metal != nullptr && metal->layer != nullptr && metal->layer->device() != nullptr;
}

// Only the record changes; nothing is applied to the layer at this point.
void DisplaySurfaceBackendMTL::StoreFramebufferOnly(VuruzDisplaySurfaceBase* surface, int32_t value)
{
    AsMTL(surface).framebufferOnly = value;
}

void DisplaySurfaceBackendMTL::CreateSystemSurface(VuruzDisplaySurfaceBase* surface)
{
    CreateSystemRenderingSurfaceMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::DestroySystemSurface(VuruzDisplaySurfaceBase* surface)
{
    DestroySystemRenderingSurfaceMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::CreateRenderingSurface(VuruzDisplaySurfaceBase* surface)
{
    CreateRenderingSurfaceMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::DestroyRenderingSurface(VuruzDisplaySurfaceBase* surface)
{
    DestroyRenderingSurfaceMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::CreateSharedDepthbuffer(VuruzDisplaySurfaceBase* surface)
{
    CreateSharedDepthbufferMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::DestroySharedDepthbuffer(VuruzDisplaySurfaceBase* surface)
{
    DestroySharedDepthbufferMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface)
{
    CreateVuruzRenderBuffersMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface)
{
    DestroyVuruzRenderBuffersMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::StartFrameRendering(VuruzDisplaySurfaceBase* surface)
{
    StartFrameRenderingMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::EndFrameRendering(VuruzDisplaySurfaceBase* surface)
{
    EndFrameRenderingMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::PreparePresent(VuruzDisplaySurfaceBase* surface)
{
    PreparePresentMTL(AsMTL(surface));
}

void DisplaySurfaceBackendMTL::Present(VuruzDisplaySurfaceBase* surface)
{
    PresentMTL(AsMTL(surface));
}

// A rebuilt surface has not been through the current frame's start, so that step is run on it
// here.
void DisplaySurfaceBackendMTL::AfterEnsureSurface(VuruzDisplaySurfaceBase* surface)
{
    StartFrameRenderingMTL(AsMTL(surface));
}
