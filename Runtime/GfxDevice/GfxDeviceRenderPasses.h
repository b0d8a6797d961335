#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"

class GfxDevice;
class Texture;

// The only road from the engine to a device's SetRenderTargets: refuses depth surfaces as colour
// targets (and the reverse), records the selected mip, face and slice in the render state, then
// hands the setup on.
void ValidateRenderTargetSetup(GfxDevice& device, const RenderTargetsDesc& setup);

// Render passes with subpasses. These validate and keep the device's pass state; the device's
// virtual BeginRenderPassImpl, NextSubPassImpl and EndRenderPassImpl carry the pass out (the base
// emulates it with render-target switches, a back end may open a native pass). A failed validation
// logs and leaves the device outside a pass.
void BeginRenderPass(GfxDevice& device, const RenderPassLayout& setup);
void NextSubPass(GfxDevice& device);
void EndRenderPass(GfxDevice& device);

// What the emulation needs from the texture and shader layers to bind framebuffer-fetch inputs:
// the render texture behind a texture identifier, and the global texture property setter (the
// property by its name, "_VuruzFBInput0" and on). Their owners install them at start-up; until
// then inputs are not bound.
typedef Texture* (*FindRenderTextureByIDFunction)(TextureID textureID);
typedef void (*SetGlobalShaderTextureFunction)(const char* propertyName, Texture* texture, TextureID textureID);
void SetFramebufferFetchInputServices(FindRenderTextureByIDFunction findRenderTexture,
                                      SetGlobalShaderTextureFunction setGlobalTexture);
