#pragma once
#include <memory>
#include "Classes/Vuruz/DisplaySurface.h"

class MTLDevice;

// The display surface steps on Metal, over the shell's Metal device. Each display's surface gets a
// layer of its own, sized by the system surface.
class MetalSurfaceBackend : public DisplaySurfaceBackend
{
public:
    explicit MetalSurfaceBackend(std::shared_ptr<MTLDevice> device) : m_Device(std::move(device)) {}

    VuruzDisplaySurfaceBase* InitRendering(DisplayConnection& display) override;
    // A record not made by InitRendering, as tests and the player's main display build one.
    VuruzDisplaySurfaceBase* NewSurface();
    void FreeSurface(VuruzDisplaySurfaceBase* surface) override;
    // Once the graphics device reports ready.
    void InitRenderingMTL() { m_MultisamplingSupported = true; }
    bool MultisamplingSupported() const override { return m_MultisamplingSupported; }
    bool HasSystemSurface(const VuruzDisplaySurfaceBase* surface) const override;
    void StoreFramebufferOnly(VuruzDisplaySurfaceBase* surface, int32_t value) override;

    void CreateSystemSurface(VuruzDisplaySurfaceBase* surface) override;
    void DestroySystemSurface(VuruzDisplaySurfaceBase* surface) override;
    void CreateRenderingSurface(VuruzDisplaySurfaceBase* surface) override;
    void DestroyRenderingSurface(VuruzDisplaySurfaceBase* surface) override;
    void CreateSharedDepthbuffer(VuruzDisplaySurfaceBase* surface) override;
    void DestroySharedDepthbuffer(VuruzDisplaySurfaceBase* surface) override;
    void CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) override;
    void DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) override;

    void StartFrameRendering(VuruzDisplaySurfaceBase* surface) override;
    void EndFrameRendering(VuruzDisplaySurfaceBase* surface) override;
    void PreparePresent(VuruzDisplaySurfaceBase* surface) override;
    void Present(VuruzDisplaySurfaceBase* surface) override;
    void AfterEnsureSurface(VuruzDisplaySurfaceBase* surface) override;

private:
    std::shared_ptr<MTLDevice> m_Device;
    bool m_MultisamplingSupported = false;
};
