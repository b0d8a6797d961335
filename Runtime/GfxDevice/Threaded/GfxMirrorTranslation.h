#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;
struct RenderSurfaceBase;
struct RenderTargetsDesc;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;
struct ComputeConstantBufferHandle;

// The real object behind a client mirror, for the arguments that name one: what the worker passes
// to the real device, and what the client passes when it forwards. Null stays null.
RenderSurfaceBase* TranslateGfxMirror(RenderSurfaceBase* surface);
const RenderSurfaceBase* TranslateGfxMirror(const RenderSurfaceBase* surface);
const DeviceBlendState* TranslateGfxMirror(const DeviceBlendState* state);
const DeviceDepthState* TranslateGfxMirror(const DeviceDepthState* state);
const DeviceStencilState* TranslateGfxMirror(const DeviceStencilState* state);
const DeviceRasterState* TranslateGfxMirror(const DeviceRasterState* state);
// The real program of a client compute handle.
ComputeProgramHandle TranslateGfxMirror(ComputeProgramHandle handle);

// The real surface of a client record, after pointing the real surface's own link at the real
// surface of the record's linked record (null when it has none).
RenderSurfaceBase* TranslateSurfaceWithLink(RenderSurfaceBase* surface);
// Replaces the client records of a setup by real surfaces; a missing entry (or one without a real
// surface yet) becomes the real back buffer's surface.
void TranslateRenderTargets(RenderTargetsDesc& setup, GfxDevice& realDevice);

// The real device makes, destroys and updates constant buffers at most 16 at a time; these go
// through any count in chunks of 16.
void CreateRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count);
void DestroyRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count);
void UpdateRealComputeConstantBuffers(GfxDevice& realDevice, ComputeConstantBufferHandle* const* handles, int32_t count,
                                      const uint8_t* data);
