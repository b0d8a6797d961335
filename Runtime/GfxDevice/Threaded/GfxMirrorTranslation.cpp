/*
 * Turns the client-side records carried in device calls into the objects the real device knows.
 * Surfaces, pipeline states and compute programs are translated by following the pointer the
 * record holds, while a render target setup is rewritten in place, with back buffer surfaces
 * filling its gaps. The constant buffer functions work on arrays of shared handles: creation
 * stores the real id in each handle, updates read that id and the size back, and destruction frees
 * the handle. Creation therefore has to run before the other two for the same handles.
 */
#include "Runtime/GfxDevice/Threaded/GfxMirrorTranslation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceState.h"
#include "Runtime/GfxDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GfxDevice/Threaded/ComputeConstantBufferHandle.h"

RenderSurfaceBase* TranslateGfxMirror(RenderSurfaceBase* surface)
{
    return GetRealSurface(surface);
}

const RenderSurfaceBase* TranslateGfxMirror(const RenderSurfaceBase* surface)
{
    return GetRealSurface(surface);
}

namespace
{
// The client hands out its own record under the device state's type, so the pointer is cast back
// to Record before realState is read. Record must match what the pointer really refers to; the
// cast checks nothing.
template <typename Record, typename Real> const Real* RealState(const Real* state)
{
    return state != nullptr ? static_cast<const Real*>(reinterpret_cast<const Record*>(state)->realState) : nullptr;
}
} // namespace

const DeviceBlendState* TranslateGfxMirror(const DeviceBlendState* state)
{
    return RealState<ClientBlendState>(state);
}

const DeviceDepthState* TranslateGfxMirror(const DeviceDepthState* state)
{
    return RealState<ClientDepthState>(state);
}

const DeviceStencilState* TranslateGfxMirror(const DeviceStencilState* state)
{
    return RealState<ClientStencilState>(state);
}

const DeviceRasterState* TranslateGfxMirror(const DeviceRasterState* state)
{
    return RealState<ClientRasterState>(state);
}

// Here handle.object points at another ComputeProgramHandle, which is copied out. A null object
// gives a default handle.
ComputeProgramHandle TranslateGfxMirror(ComputeProgramHandle handle)
{
    const ComputeProgramHandle* record = static_cast<const ComputeProgramHandle*>(handle.object);
    return record != nullptr ? *record : ComputeProgramHandle();
}

RenderSurfaceBase* TranslateSurfaceWithLink(RenderSurfaceBase* surface)
{
    RenderSurfaceBase* real = GetRealSurface(surface);
    // The record is dereferenced only once a real surface was found, so a null record never
    // reaches surface->resolveSurface.
    if (real != nullptr)
        real->resolveSurface = GetRealSurface(surface->resolveSurface);
    return real;
}

void TranslateRenderTargets(RenderTargetsDesc& setup, GfxDevice& realDevice)
{
    for (uint32_t i = 0; i < RenderTargetsDesc::kMaxColors; ++i)
    {
        // Only empty slots past colorCount stay null. With colorCount 1, a null color[0] becomes
        // the back buffer's color surface and a null color[1] is skipped, but a non-null color[2]
        // is still translated.
        if (i >= setup.colorCount && setup.color[i] == nullptr)
            continue;
        RenderSurfaceBase* real = TranslateSurfaceWithLink(setup.color[i]);
        setup.color[i] = real != nullptr ? real : realDevice.GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = TranslateSurfaceWithLink(setup.depth);
    setup.depth = depth != nullptr ? depth : realDevice.GetBackBufferDepthSurface();
}

void CreateRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count)
{
    for (int32_t start = 0; start < count; start += kMaxComputeConstantBuffersPerCall)
    {
        // With 16 per call, a count of 40 gives chunks of 16, 16 and 8; a count of 0 makes no
        // device call.
        const int32_t chunk = count - start < kMaxComputeConstantBuffersPerCall ? count - start
                                                                                : kMaxComputeConstantBuffersPerCall;
        uint32_t sizes[kMaxComputeConstantBuffersPerCall] = {};
        int32_t ids[kMaxComputeConstantBuffersPerCall] = {};
        // A null handle keeps its slot with size 0, so ids[i] still belongs to handles[start + i].
        for (int32_t i = 0; i < chunk; ++i)
            sizes[i] = handles[start + i] != nullptr ? handles[start + i]->size : 0;
        realDevice.CreateComputeConstantBuffers(chunk, sizes, ids);
        for (int32_t i = 0; i < chunk; ++i)
            if (handles[start + i] != nullptr)
                handles[start + i]->realBuffer = ids[i];
    }
}

// Takes ownership of the handles: the pointers in the array dangle afterwards.
void DestroyRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count)
{
    for (int32_t start = 0; start < count; start += kMaxComputeConstantBuffersPerCall)
    {
        const int32_t chunk = count - start < kMaxComputeConstantBuffersPerCall ? count - start
                                                                                : kMaxComputeConstantBuffersPerCall;
        int32_t ids[kMaxComputeConstantBuffersPerCall] = {};
        for (int32_t i = 0; i < chunk; ++i)
        {
            ComputeConstantBufferHandle* handle = handles[start + i];
            // The id is copied out before the handle is deleted, because the device call comes
            // after the whole chunk is freed.
            ids[i] = handle != nullptr ? static_cast<int32_t>(handle->realBuffer) : 0;
            if (handle != nullptr)
                VZ_DELETE(handle, kMemGfxThread);
        }
        realDevice.DestroyComputeConstantBuffers(chunk, ids);
    }
}

void UpdateRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count,
                                      const uint8_t* data)
{
    uint32_t consumed = 0;
    for (int32_t start = 0; start < count; start += kMaxComputeConstantBuffersPerCall)
    {
        const int32_t chunk = count - start < kMaxComputeConstantBuffersPerCall ? count - start
                                                                                : kMaxComputeConstantBuffersPerCall;
        int32_t ids[kMaxComputeConstantBuffersPerCall] = {};
        uint32_t bytes = 0;
        for (int32_t i = 0; i < chunk; ++i)
        {
            ComputeConstantBufferHandle* handle = handles[start + i];
            ids[i] = handle != nullptr ? static_cast<int32_t>(handle->realBuffer) : 0;
            // A null handle takes no bytes in the data, so the next buffer's bytes follow
            // directly.
            bytes += handle != nullptr ? handle->size : 0;
        }
        // Each chunk gets the data of its own buffers, which lie back to back in buffer order.
        realDevice.UpdateComputeConstantBuffers(chunk, ids, data != nullptr ? data + consumed : nullptr);
        // Advanced only after the call, which needs the chunk's starting offset: with 20 buffers
        // of 256 bytes, the second chunk starts at byte 4096.
        consumed += bytes;
    }
}
