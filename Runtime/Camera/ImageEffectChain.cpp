/*
 * Runs a camera's image effects as a chain in which each effect reads the previous one's output,
 * with pooled temporaries between the source and the destination. The two entry points take their
 * textures from the current camera stack: opaque effects work in place on its render target, and
 * final effects go from that target to the effects destination. The helpers treat a null target as
 * the back buffer. A temporary is released once the next step has read it, but the chain's own
 * source is never released.
 */
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ImageEffects.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Vector2.h"

namespace
{
const char* const kTemporaryName = "ImageEffects Temp";
const int32_t kDimension2DArray = 5;
const uint32_t kCreationSRGB = 0x4;
const uint32_t kCreation2DArray = 0x20;
const uint32_t kCreationDynamicScale = 0x40;
// The descriptor's dynamic-scale bit.
const uint32_t kDescDynamicScale = 0x400;
const int32_t kActiveColorSpaceLinear = 1;

CameraStackState* CurrentStack()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
}

int32_t CameraHDRFormat(bool hdr)
{
    const CameraRenderingHooks& hooks = GetCameraRenderingHooks();
    if (hooks.chooseCameraHDRFormat != nullptr)
        return hooks.chooseCameraHDRFormat(hdr, false, true);
    return hdr ? 2 : 0;
}

bool Is2DArray(const RenderTexture* texture)
{
    return texture != nullptr && texture->GetDimension() == kDimension2DArray;
}

RenderTexture* NameTemporary(RenderTexture* texture)
{
    if (texture != nullptr)
    {
        texture->FlipProjection(true);
        texture->SetName(kTemporaryName);
    }
    return texture;
}

RenderTexture* GetImageEffectTemporary(bool depth, bool hdr, int32_t antiAliasing, bool halfWidth, bool halfHeight,
                                       bool textureArray, bool dynamicScale)
{
    uint32_t flags = (textureArray ? kCreation2DArray : 0u) | (dynamicScale ? kCreationDynamicScale : 0u);
    return NameTemporary(GetRenderBufferManager().GetTempBufferWithFlags(
        halfWidth ? -2 : -1, halfHeight ? -2 : -1, textureArray ? 2 : 1, depth ? 2 : 0, CameraHDRFormat(hdr), 0, flags,
        antiAliasing, 0));
}

// Copies the shape field by field but fixes one sample, no depth and a colour format picked by
// hdr, so a 4x multisampled source still yields a single-sampled temporary.
RenderTexture* GetImageEffectTemporaryLike(const RenderTextureDesc& like, bool hdr)
{
    RenderTextureDesc desc;
    desc.width = like.width;
    desc.height = like.height;
    desc.volumeDepth = like.volumeDepth;
    desc.dimension = like.dimension;
    desc.shadowSamplingMode = like.shadowSamplingMode;
    desc.surfaceUsage = like.surfaceUsage;
    desc.flags = like.flags;
    desc.memorylessMode = like.memorylessMode;
    desc.antiAliasing = 1;
    desc.depthBufferFormat = 0;
    desc.colorFormat = CameraHDRFormat(hdr);
    return NameTemporary(GetRenderBufferManager().GetTempBufferFromDesc(desc));
}

// Marks colour and depth only for a multisampled target; with one sample, or no colour surface,
// nothing changes.
void SetTargetSurfaceSampleFlag(RenderTexture* target, bool on)
{
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface();
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (color == nullptr || color->samples <= 1)
        return;
    device.MarkColorSurface(color, on ? 4 : 0);
    if (depth != nullptr)
        device.MarkDepthSurface(depth, on ? 4 : 0);
}

// The old colour contents are discarded, so nothing drawn afterwards may rely on them. A
// back-buffer surface keeps its colour, though its depth mark is still reset.
void PrepareTargetForOverwrite(RenderTexture* target)
{
    GfxDevice& device = GetGfxDevice();
    if (target != nullptr && RenderTexture::GetCreated(target) == nullptr)
        return;
    RenderSurfaceBase* color = target != nullptr ? target->GetColorSurface() : device.GetBackBufferColorSurface();
    if (color != nullptr && !color->backBuffer)
        device.DiscardContents(color);
    // The effect overwrites every pixel, so the depth it leaves need not be kept either (only the
    // threaded client tracks this; the direct devices ignore it).
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : device.GetBackBufferDepthSurface();
    if (depth != nullptr)
        device.ResetSurfaceMark(depth);
}

// The chain's source belongs to the caller, so only temporaries go back to the pool; null is
// accepted.
void Release(RenderTexture* texture, RenderTexture* chainSource)
{
    if (texture != nullptr && texture != chainSource)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

void Copy(ShaderPassContext& context, RenderTexture* source, RenderTexture* destination, uint32_t flags)
{
    BlitTexture(context, source, destination, Is2DArray(destination) ? -1 : 0, Vector2f(1.0f, 1.0f),
                Vector2f(0.0f, 0.0f), flags);
}

void CopyWithoutEffects(ShaderPassContext& context, RenderTexture* source, RenderTexture* destination)
{
    SetTargetSurfaceSampleFlag(destination, true);
    PrepareTargetForOverwrite(destination);
    GfxDevice& device = GetGfxDevice();
    const GfxRectInt saved = device.GetViewport();
    CameraStackState* stack = CurrentStack();
    Camera* camera = stack != nullptr ? stack->GetCurrentCamera() : nullptr;
    uint32_t flags = kBlitSetRenderTarget;
    // For the last camera drawing into a texture, the copy is confined to that camera's screen
    // rectangle, and the added flag makes the blit keep that viewport. A non-null camera implies a
    // stack, so the stack needs no check of its own.
    if (destination != nullptr && camera != nullptr && stack->IsLastCamera())
    {
        const RectInt r = camera->GetScreenViewportRectInt(true);
        device.SetViewport(GfxRectInt{r.x, r.y, r.width, r.height});
        flags |= kBlitKeepViewport;
    }
    Copy(context, source, destination, flags);
    device.SetViewport(saved);
}

// Without a texture to take the shape from, a plain single-sampled temporary is requested.
// Otherwise the flags are edited in a local descriptor, so the shape itself stays unchanged.
RenderTexture* TemporaryShapedLike(RenderTexture* shape, bool clearDynamicScale, bool hdr, bool linearSRGB)
{
    if (shape == nullptr)
        return GetImageEffectTemporary(false, hdr, 1, false, false, false, false);
    RenderTextureDesc desc = shape->GetDesc();
    if (clearDynamicScale)
        desc.flags &= ~kDescDynamicScale;
    if (linearSRGB)
        desc.flags |= kCreationSRGB;
    return GetImageEffectTemporaryLike(desc, hdr);
}
} // namespace

// With effects A, B and C from S to D, the passes are S to T1, T1 to T2 and T2 to D; T1 is
// released after B and T2 after C. The loop runs all but the last effect, which is handled apart
// because it writes the caller's destination.
void RenderImageEffectChain(ShaderPassContext& context, RenderTexture* source, RenderTexture* destination,
                            const std::vector<ImageEffectEntry>& list)
{
    if (list.empty())
    {
        if (source != destination)
            CopyWithoutEffects(context, source, destination);
        return;
    }
    bool hdr = source != nullptr &&
               IsFloatRenderTextureFormat(static_cast<RenderTextureFormat>(source->GetDesc().colorFormat));
    RenderTexture* input = source;
    // The first effect runs after scaling, so it is given a copy of the source in a temporary
    // without dynamic scaling. A single in-place effect skips this, since it goes through a
    // temporary below anyway.
    if (list.front().stage == kImageEffectAfterScale && (source != destination || list.size() >= 2))
    {
        RenderTexture* full = GetImageEffectTemporary(false, hdr, 1, false, false, Is2DArray(source), false);
        PrepareTargetForOverwrite(full);
        BlitTexture(context, source, full, 0, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), kBlitSetRenderTarget);
        input = full;
    }
    const bool linear = GetActiveColorSpace() == kActiveColorSpaceLinear;
    for (size_t i = 0; i + 1 < list.size(); ++i)
    {
        const ImageEffectEntry& entry = list[i];
        // The flag is only ever cleared, and before the output is chosen. With a float source and
        // a second effect of three that goes to LDR, T1 is still requested as HDR and T2 is not.
        if (entry.transformsToLDR != 0)
            hdr = false;
        // The output that feeds an after-scale effect is requested without dynamic scaling.
        const bool nextAfterScale = list[i + 1].stage == kImageEffectAfterScale;
        RenderTexture* output = TemporaryShapedLike(input, nextAfterScale, hdr, linear);
        PrepareTargetForOverwrite(output);
        RenderTexture::GetCreated(output);
        if (entry.renderFunction != nullptr)
            entry.renderFunction(entry.component, input, output);
        Release(input, source);
        input = output;
    }
    const ImageEffectEntry& last = list.back();
    if (last.transformsToLDR != 0)
        hdr = false;
    // In place with one effect: the effect cannot read and write one texture, so it writes a copy.
    RenderTexture* target = destination;
    // Two in-place effects do not need this: the first writes a temporary, which the second reads
    // while writing the destination.
    const bool throughTemporary = input == destination;
    if (throughTemporary)
        target = TemporaryShapedLike(destination, last.stage == kImageEffectAfterScale, hdr, false);
    SetTargetSurfaceSampleFlag(target, true);
    PrepareTargetForOverwrite(target);
    RenderTexture::GetCreated(target);
    if (last.renderFunction != nullptr)
        last.renderFunction(last.component, input, target);
    // If the effect went through a temporary, input is the source itself and is not released here.
    Release(input, source);
    if (throughTemporary)
    {
        SetTargetSurfaceSampleFlag(destination, true);
        PrepareTargetForOverwrite(destination);
        Copy(context, target, destination, kBlitSetRenderTarget);
        if (target != nullptr)
            GetRenderBufferManager().ReleaseTempBuffer(target);
    }
}

// Passing one texture as both source and destination makes the chain work in place, so an empty
// list does nothing. A target that is not a render texture becomes null in the cast.
Object* RenderOpaqueImageEffects(const ImageEffectLists& lists, ShaderPassContext& context)
{
    CameraStackState* stack = CurrentStack();
    RenderTexture* target = stack != nullptr ? dynamic_cast<RenderTexture*>(stack->GetRenderTarget()) : nullptr;
    RenderImageEffectChain(context, target, target, lists.opaque);
    return stack != nullptr ? stack->GetIntermediateTarget() : nullptr;
}

// An empty list still copies the source when the destination differs. The last camera on the stack
// hands on the final target, earlier ones the intermediate target.
Object* RenderFinalImageEffects(const ImageEffectLists& lists, ShaderPassContext& context)
{
    CameraStackState* stack = CurrentStack();
    RenderTexture* source = stack != nullptr ? dynamic_cast<RenderTexture*>(stack->GetRenderTarget()) : nullptr;
    RenderTexture* destination =
        stack != nullptr ? dynamic_cast<RenderTexture*>(stack->GetEffectsDestination()) : nullptr;
    RenderImageEffectChain(context, source, destination, lists.final);
    if (stack == nullptr)
        return nullptr;
    return stack->IsLastCamera() ? stack->GetFinalTarget() : stack->GetIntermediateTarget();
}
