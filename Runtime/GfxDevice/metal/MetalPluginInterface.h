#pragma once
#include <memory>

class MTLBundle;
class MTLCommandBuffer;
class MTLDevice;
class MTLRenderCommandEncoder;
class MTLRenderPassDescriptor;
class MTLTexture;
struct RenderSurfaceBase;

// The table native plug-ins get for the Metal device. Objects come back as references of their own
// (the stand-in's form of autoreleased objects), null when there is none.
struct VuruzInterfaceMetal
{
    MTLBundle* (*MetalBundle)();
    std::shared_ptr<MTLDevice> (*MetalDevice)();
    std::shared_ptr<MTLCommandBuffer> (*CurrentCommandBuffer)();
    std::shared_ptr<MTLRenderCommandEncoder> (*CurrentRenderEncoder)();
    void (*EndCurrentRenderEncoder)();
    std::shared_ptr<MTLRenderPassDescriptor> (*CurrentRenderPassDescriptor)();
    RenderSurfaceBase* (*SurfaceFromHandle)(RenderSurfaceBase* handle);
    std::shared_ptr<MTLTexture> (*SurfaceTexture)(RenderSurfaceBase* surface);
    std::shared_ptr<MTLTexture> (*SurfaceResolvedTexture)(RenderSurfaceBase* surface);
    std::shared_ptr<MTLTexture> (*SurfaceStencilTexture)(RenderSurfaceBase* surface);
};

// The interface's two identifiers.
const unsigned long long kMetalPluginInterfaceGUID[2] = {0x992c8eaea95811e5ull, 0x9a62c4b5b9876117ull};
const unsigned long long kMetalPluginInterfaceV2GUID[2] = {0x29f8f3d03833465eull, 0x92138551c15d823dull};

// Registers both tables; a start-up step, also safe to call again.
void RegisterMetalPluginInterfaces();
// A colour surface whose drawable is taken on demand takes it now.
void AcquirePendingDrawable(RenderSurfaceBase* surface);
