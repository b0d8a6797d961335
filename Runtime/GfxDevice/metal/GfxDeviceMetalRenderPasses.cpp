/*
 * Opens and closes Metal render passes on the active targets and maintains the surface records
 * those passes draw into. Choosing targets ends the old pass and stores the new setup in
 * m_Context.activeTargets; the new pass opens later, from EnsureRenderPass or Clear, through
 * BeginRenderPassOnActiveTargets. That method turns the stored load, store and clear settings into
 * a pass descriptor, then restores the state a fresh encoder lacks. Copies, mipmap generation and
 * resolves need a blit encoder, so they close the render encoder first.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalShell.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

#include <algorithm>
#include <cstring>

// One RGBA value per color slot, set when targets are switched and used by a pass that begins
// without the color clear flag.
float gPassClearColors[8][4];
// Raw bytes set along with the colors; the start of a pass reads a float depth from bytes 0 to 3
// and a 32-bit stencil value from bytes 4 to 7.
uint8_t gPassDepthStencilClear[16];

namespace
{
// A code that is neither clear nor don't-care becomes a load, the choice that preserves existing
// contents.
MTLLoadAction LoadActionForCode(uint8_t code)
{
    return code == kSurfaceClear ? MTLLoadActionClear : code == kSurfaceLoadDontCare ? MTLLoadActionDontCare : MTLLoadActionLoad;
}

// Points an attachment at the mip level and the slice or plane to draw into. The level is clamped
// to what the texture has: mip 7 of a texture with 5 levels gives level 4. Without a texture the
// level is 0.
void SetAttachmentLevelAndSlice(MTLRenderPassAttachmentDescriptor& attachment, const RenderSurfaceBase& surface,
                                int32_t mipLevel, int32_t cubemapFace, int32_t depthSlice, const MTLTexture* texture)
{
    uint32_t level = 0;
    if (texture != nullptr && mipLevel > 0)
        level = std::min(uint32_t(mipLevel), texture->mipmapLevelCount() - 1);
    attachment.level = level;
    attachment.slice = 0;
    attachment.depthPlane = 0;
    // The dimension decides which index applies: 5 and 6 use the depth slice as an array slice, 3
    // uses it as a depth plane, and 4 uses the cubemap face, limited to 0 through 5. Negative
    // indices become 0, and other dimensions keep slice and plane at 0.
    switch (surface.dimension)
    {
    case 5:
    case 6: attachment.slice = uint32_t(std::max(depthSlice, 0)); break;
    case 3: attachment.depthPlane = uint32_t(std::max(depthSlice, 0)); break;
    case 4: attachment.slice = uint32_t(std::min(std::max(cubemapFace, 0), 5)); break;
    default: break;
    }
}

// The texture registered under a resolve surface's ID.
std::shared_ptr<MTLTexture> LookupResolveSurfaceTexture(const RenderSurfaceBase* resolveSurface)
{
    // Null for a missing resolve surface or an unregistered ID; the start of a pass then falls
    // back to the surface's second texture.
    if (resolveSurface == nullptr)
        return nullptr;
    const MetalTextureEntry* entry = MetalTextureMap::Lookup(resolveSurface->textureID.m_ID);
    return entry != nullptr ? entry->texture : nullptr;
}
} // namespace

// Picks what happens to a color attachment when its pass ends. With a resolve target the main
// question is whether the samples are kept beside the resolved image; without one it is just store
// or discard.
MTLStoreAction ChooseColorStoreAction(uint32_t code, uint32_t memorylessMode, MTLStorageMode storageMode, bool hasResolve,
                                      bool resolveRequested)
{
    const bool memorylessResolve = GetGraphicsCapsMetal().metalMemorylessMSAAResolve;
    // Without memoryless resolve support such a surface is drawn straight into its single-sampled
    // texture, so that texture has to be stored whatever the requested code was.
    if ((memorylessMode & kMemorylessMSAA) != 0 && !memorylessResolve)
        code = kSurfaceStore;
    if (hasResolve)
    {
        // The samples are not wanted or have no memory to go to, so just the resolved image is
        // kept.
        if (storageMode == MTLStorageModeMemoryless || code == kSurfaceStoreDontCare)
            return MTLStoreActionMultisampleResolve;
        // Keeping both samples and resolved image depends on the capability; without it the
        // resolved image wins and the samples are dropped.
        if (resolveRequested || code == kSurfaceStore || code == kSurfaceStoreAndResolve)
            return memorylessResolve ? MTLStoreActionStoreAndMultisampleResolve : MTLStoreActionMultisampleResolve;
        if (code == kSurfaceResolve)
            return MTLStoreActionMultisampleResolve;
        return MTLStoreActionDontCare;
    }
    // This comparison relies on the numeric order of the store codes: values up to
    // kSurfaceStoreAndResolve are stored.
    return code <= kSurfaceStoreAndResolve ? MTLStoreActionStore : MTLStoreActionDontCare;
}

void GfxDeviceMetalBase::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    RenderTargetsDesc& active = m_Context.activeTargets;
    // Load and store actions are left out of the comparison, because a change in them alone does
    // not call for ending the pass.
    const bool same = std::equal(setup.color, setup.color + 8, active.color) && setup.depth == active.depth &&
                      setup.colorCount == active.colorCount && setup.mipLevel == active.mipLevel &&
                      setup.cubemapFace == active.cubemapFace && setup.depthSlice == active.depthSlice;
    if (same)
    {
        // Takes over the new load and store actions while an open pass continues; the load actions
        // matter when the next pass begins.
        active = setup;
        return;
    }
    GetFrameStatsForUpdate().buffers.value += 1;
    if (GetSinglePassStereo() != 0)
        GetSinglePassStereoBlock().SetSinglePassStereo(GetSinglePassStereo());
    SetRenderTargetsImpl(setup, nullptr, nullptr);
    SplitCommandBufferIfEnabled();
}

// Ends the old pass and installs the new targets without opening a pass on them. Null clear
// pointers mean that the stored clear values become zero.
void GfxDeviceMetalBase::SetRenderTargetsImpl(const RenderTargetsDesc& setup, const float* clearColors,
                                              const void* depthStencilClear)
{
    // Multisampled surfaces that are leaving the targets lose their memoryless mode, so later
    // passes treat them as ordinary multisampled surfaces. This has to run while activeTargets
    // still describes the old setup.
    if (GetGraphicsCapsMetal().metalValidateRenderTargetsOnSwitch)
    {
        const RenderTargetsDesc& active = m_Context.activeTargets;
        for (uint32_t i = 0; i < active.colorCount && i < 8; ++i)
            if (active.color[i] != nullptr && active.color[i]->samples > 1 && setup.color[i] != active.color[i])
                AsMetal(active.color[i])->memorylessMode = 0;
        if (active.depth != nullptr && active.depth->samples > 1 && setup.depth != active.depth)
            AsMetal(active.depth)->memorylessMode = 0;
    }
    // Must precede the assignment: it generates mipmaps for the old targets and, with variant 0,
    // resets activeTargets to the back buffer, which would overwrite the new setup.
    EndCurrentRenderPass(0);
    m_Context.activeTargets = setup;
    ResetViewportAndScissor();
    std::memset(gPassClearColors, 0, sizeof(gPassClearColors));
    // Each color takes 16 bytes, so two targets copy 32 bytes and the other slots keep their
    // zeros. The limit of 8 protects the array from a larger count.
    if (clearColors != nullptr)
        std::memcpy(gPassClearColors, clearColors, std::min<uint32_t>(setup.colorCount, 8) * 16);
    if (depthStencilClear != nullptr)
        std::memcpy(gPassDepthStencilClear, depthStencilClear, sizeof(gPassDepthStencilClear));
    else
        std::memset(gPassDepthStencilClear, 0, sizeof(gPassDepthStencilClear));
}

void GfxDeviceMetalBase::ResetViewportAndScissor()
{
    GfxRectInt full;
    if (const RenderSurfaceBase* surface = m_Context.activeTargets.color[0])
    {
        // The scaled size counts when both of its sides are set: 1920 × 1080 with a scaled size of
        // 960 × 540 gives 960 × 540, but a scaled size of 960 × 0 gives the full size.
        const bool scaled = surface->scaledWidth != 0 && surface->scaledHeight != 0;
        full.width = scaled ? surface->scaledWidth : surface->width;
        full.height = scaled ? surface->scaledHeight : surface->height;
    }
    ApplyViewport(full);
    m_Context.scissorEnabled = false;
    m_Context.scissorRect = full;
}

// Closes the open pass and finishes its mipmaps. Bit 0 of variant keeps the current targets;
// without it the back buffer becomes active. When no encoder is open nothing changes, not even the
// targets.
void GfxDeviceMetalBase::EndCurrentRenderPass(int variant)
{
    if (!m_Context.IsRenderEncoderOpen())
        return;
    m_Context.EndRenderEncoder();
    RenderTargetsDesc targets = m_Context.activeTargets;
    for (uint32_t i = 0; i < targets.colorCount && i < 8; ++i)
    {
        RenderSurfaceBase* surface = targets.color[i];
        // Both flags are required: the surface must have mip levels and must ask for them to be
        // regenerated.
        const uint32_t mipBits = kSurfaceRegenerateMips | kSurfaceHasMipMaps;
        if (surface == nullptr || !AsMetal(surface)->texture || (surface->flags & mipBits) != mipBits)
            continue;
        // The lower levels are derived from the finished top level, so this has to wait until the
        // pass has ended.
        if (std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder())
        {
            blit->generateMipmapsForTexture(AsMetal(surface)->texture);
            blit->endEncoding();
        }
    }
    if ((variant & 1) == 0)
    {
        // Just the count, mip level, first color slot and depth are replaced. The load and store
        // actions, cubemap face and depth slice carry over from the ended pass.
        targets.colorCount = 1;
        targets.mipLevel = 0;
        targets.color[0] = &gBackBufferColorSurface;
        targets.depth = &gBackBufferDepthSurface;
    }
    m_Context.activeTargets = targets;
    ResetViewportAndScissor();
}

// With clear flags of 0 the color, depth and stencil arguments are ignored; the targets' load
// actions and the stored clear values decide instead.
void GfxDeviceMetalBase::EnsureRenderPass()
{
    if (!m_Context.IsRenderEncoderOpen())
        BeginRenderPassOnActiveTargets(0, ColorRGBAf(0, 0, 0, 0), 0, 1.0f);
}

// Builds the descriptor from the active targets, opens the encoder, and records the attachment
// formats. In clearFlags, 1 clears color, 2 depth and 4 stencil; a set flag overrides the target's
// load action, an unset one leaves it in charge.
void GfxDeviceMetalBase::BeginRenderPassOnActiveTargets(uint32_t clearFlags, const ColorRGBAf& clearColor,
                                                        uint32_t clearStencil, float clearDepth)
{
    const GraphicsCapsMetal& caps = GetGraphicsCapsMetal();
    RenderTargetsDesc& targets = m_Context.activeTargets;
    std::shared_ptr<MTLRenderPassDescriptor> pass = NewMetalDescriptor<MTLRenderPassDescriptor>(kMetalClassMTLRenderPassDescriptor);
    bool resolveFlags[8] = {};
    for (uint32_t i = 0; i < targets.colorCount && i < 8; ++i)
    {
        RenderSurfaceMetal* s = AsMetal(targets.color[i]);
        if (s == nullptr || !s->texture)
            continue;
        std::shared_ptr<MTLRenderPassColorAttachmentDescriptor> attachment = NewMetalDescriptor<MTLRenderPassColorAttachmentDescriptor>(kMetalClassMTLRenderPassColorAttachmentDescriptor);
        // A texture registered for the resolve surface takes precedence over the surface's own
        // second texture.
        const std::shared_ptr<MTLTexture> p = LookupResolveSurfaceTexture(s->resolveSurface);
        std::shared_ptr<MTLTexture> t = s->texture;
        std::shared_ptr<MTLTexture> r;
        // Resolving makes sense for two or more samples; a placeholder surface gets no resolve
        // target even then.
        if (s->samples >= 2)
        {
            r = p ? p : s->secondTexture;
            if ((s->flags & kSurfacePlaceholder) != 0)
                r.reset();
        }
        // Without memoryless resolve support the resolve texture itself becomes the attachment.
        // The pass is then single-sampled, and the sample count recorded further down must agree.
        if (r && (s->memorylessMode & kMemorylessMSAA) != 0 && !caps.metalMemorylessMSAAResolve)
        {
            t = r;
            r.reset();
        }
        // The display's drawable is fetched when the pass starts. It replaces the resolve target
        // if there is one, otherwise the attachment, so the final image lands in it either way.
        if (s->pendingDisplay != nullptr)
        {
            MetalShell* shell = GetMetalShell();
            std::shared_ptr<MTLTexture> drawable = shell != nullptr ? shell->DisplayDrawableTexture(s->pendingDisplay) : nullptr;
            if (drawable)
            {
                (s->secondTexture ? s->secondTexture : s->texture) = drawable;
                (r ? r : t) = drawable;
                // Cleared after a drawable was obtained; if none was available the surface stays
                // pending and the next pass tries again.
                s->pendingDisplay = nullptr;
            }
        }
        attachment->texture = t;
        SetAttachmentLevelAndSlice(*attachment, *s, targets.mipLevel, targets.cubemapFace, targets.depthSlice, t.get());
        // The four color components are read as consecutive floats starting at r. A color clear
        // gives every slot the same color, while stored colors are separate for each slot.
        const float* color = (clearFlags & 1) != 0 ? &clearColor.r : gPassClearColors[i];
        attachment->clearColor = MTLClearColor{color[0], color[1], color[2], color[3]};
        attachment->loadAction = (clearFlags & 1) != 0 ? MTLLoadActionClear : LoadActionForCode(targets.colorLoadAction[i]);
        // Metal accepts an unknown store action at this point provided the real one is set before
        // encoding ends.
        attachment->storeAction =
            caps.metalDeferredStoreActions
                ? MTLStoreActionUnknown
                : ChooseColorStoreAction(targets.colorStoreAction[i], s->memorylessMode, t->storageMode(), bool(r), false);
        attachment->resolveTexture = r ? r : (p ? p : s->secondTexture);
        // True where a separate resolve target remained after the choices above; the context
        // receives it once the encoder exists.
        resolveFlags[i] = bool(r);
        pass->colorAttachments[i] = attachment;
    }

    if (RenderSurfaceBase* base = targets.depth)
    {
        // A color surface in the depth slot yields null here, so the pass gets neither a depth nor
        // a stencil attachment.
        RenderDepthSurfaceMetal* d = base->colorSurface ? nullptr : AsMetalDepth(base);
        const bool memorylessMSAA = d != nullptr && (d->memorylessMode & kMemorylessMSAA) != 0 && !caps.metalMemorylessMSAAResolve;
        if (d != nullptr && d->samples >= 2)
        {
            // The single-sampled depth textures are created on first use; a depth format of 0 is
            // replaced by 2.
            if (memorylessMSAA && !d->resolvedDepthTexture)
                CreateMemorylessDepthTargets(d, d->depthFormat != 0 ? d->depthFormat : 2);
            // A multisampled depth surface's contents never outlive its pass.
            d->storeAction = kSurfaceStoreDontCare;
            // The attachments below take their store action from the targets, so changing the
            // surface alone would have no effect on this pass.
            targets.depthStoreAction = kSurfaceStoreDontCare;
        }
        float storedDepth;
        uint32_t storedStencil;
        // Copied out byte by byte because the array has no guaranteed float alignment.
        std::memcpy(&storedDepth, gPassDepthStencilClear, 4);
        std::memcpy(&storedStencil, gPassDepthStencilClear + 4, 4);
        if (d != nullptr && d->texture)
        {
            std::shared_ptr<MTLRenderPassDepthAttachmentDescriptor> depth = NewMetalDescriptor<MTLRenderPassDepthAttachmentDescriptor>(kMetalClassMTLRenderPassDepthAttachmentDescriptor);
            // Depth follows the color attachments onto single-sampled textures, since attachments
            // of one pass must agree in sample count.
            depth->texture = memorylessMSAA && d->resolvedDepthTexture ? d->resolvedDepthTexture : d->texture;
            SetAttachmentLevelAndSlice(*depth, *d, targets.mipLevel, targets.cubemapFace, targets.depthSlice, depth->texture.get());
            // The depth buffer is reversed.
            if ((clearFlags & 2) != 0)
            {
                // A requested depth of 1.0 is written as 0.0, and 0.25 as 0.75.
                depth->clearDepth = 1.0 - clearDepth;
                depth->loadAction = MTLLoadActionClear;
            }
            else
            {
                depth->clearDepth = 1.0 - storedDepth;
                depth->loadAction = LoadActionForCode(targets.depthLoadAction);
            }
            depth->storeAction = targets.depthStoreAction == kSurfaceStoreDontCare ? MTLStoreActionDontCare : MTLStoreActionStore;
            // Here the samples are resolved into the separate depth texture at the end of the
            // pass, replacing the store action chosen above.
            if (d->resolvedDepthTexture && (d->memorylessMode & kMemorylessMSAA) == 0 && caps.metalDepthResolve &&
                !caps.metalMemorylessMSAAResolve)
            {
                depth->storeAction = MTLStoreActionMultisampleResolve;
                depth->resolveTexture = d->resolvedDepthTexture;
            }
            // Comes last so that it overrides both choices above; the resolve texture remains set.
            if (caps.metalDeferredStoreActions)
                depth->storeAction = MTLStoreActionUnknown;
            pass->depthAttachment = depth;
        }
        // In a depth surface the second texture is the stencil part, attached independently of
        // whether there is a depth texture.
        if (d != nullptr && d->secondTexture)
        {
            std::shared_ptr<MTLRenderPassStencilAttachmentDescriptor> stencil =
                NewMetalDescriptor<MTLRenderPassStencilAttachmentDescriptor>(kMetalClassMTLRenderPassStencilAttachmentDescriptor);
            stencil->texture = memorylessMSAA && d->resolvedStencilTexture ? d->resolvedStencilTexture : d->secondTexture;
            SetAttachmentLevelAndSlice(*stencil, *d, targets.mipLevel, targets.cubemapFace, targets.depthSlice,
                                       stencil->texture.get());
            if ((clearFlags & 4) != 0)
            {
                stencil->clearStencil = clearStencil;
                stencil->loadAction = MTLLoadActionClear;
            }
            else
            {
                stencil->clearStencil = storedStencil;
                stencil->loadAction = LoadActionForCode(targets.depthLoadAction);
            }
            stencil->storeAction =
                targets.depthStoreAction == kSurfaceStoreDontCare ? MTLStoreActionDontCare : MTLStoreActionStore;
            if (d->resolvedStencilTexture && (d->memorylessMode & kMemorylessMSAA) != 0 && caps.metalDepthResolve &&
                !caps.metalMemorylessMSAAResolve)
                stencil->loadAction = MTLLoadActionClear;
            if (caps.metalDeferredStoreActions)
                stencil->storeAction = MTLStoreActionUnknown;
            pass->stencilAttachment = stencil;
        }
    }

    // The order matters: a command buffer must exist, and an open compute encoder must be closed
    // before the render encoder can start.
    m_Context.EnsureCommandBuffer();
    m_Context.EndComputeEncoder();
    m_Context.BeginRenderEncoder(pass);
    for (uint32_t i = 0; i < targets.colorCount && i < 8; ++i)
        m_Context.SetAttachmentResolve(int(i), resolveFlags[i]);
    // A new encoder inherits no bindings or state from the previous one, so textures are bound
    // again and cached state is invalidated to be sent afresh.
    m_TextureBindings.BindRenderStages(m_Context.GetRenderEncoder());
    InvalidateState();

    // Pipelines must match the formats and sample count of the pass they draw in, so this
    // combination is reduced to a small index that is kept in the context.
    MetalRenderTargetFormatSet set;
    for (uint32_t i = 0; i < targets.colorCount && i < 8; ++i)
        set.colorFormats[i] = uint16_t(GetSurfacePixelFormat(targets.color[i]));
    // The sample count comes from the first color target, and is 1 when drawing was redirected to
    // the single-sampled texture.
    if (const RenderSurfaceBase* first = targets.color[0])
        set.sampleCount = ((AsMetal(first)->memorylessMode & kMemorylessMSAA) != 0 && !caps.metalMemorylessMSAAResolve)
                              ? 1
                              : first->samples;
    set.depthFormat = uint16_t(GetSurfacePixelFormat(targets.depth));
    set.stencilFormat = uint16_t(GetSurfaceSecondPixelFormat(targets.depth));
    set.colorCount = uint8_t(targets.colorCount);
    if (GfxDeviceMetal* device = GetGfxDeviceMetal())
        m_Context.renderTargetFormatSetIndex = device->InternRenderTargetFormatSet(set);

    // Viewport and scissor belong to the encoder too. The scissor is sent just when enabled, since
    // a new encoder starts without a restriction.
    ApplyViewport(m_Context.viewport);
    if (m_Context.scissorEnabled)
        ApplyScissorRect(m_Context.scissorRect);
}

// Marks the contents as not worth keeping: the surface is not loaded next time, and slots where it
// is active do not store it. The pass itself stays open.
void GfxDeviceMetalBase::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    surface->loadAction = kSurfaceLoadDontCare;
    RenderTargetsDesc& targets = m_Context.activeTargets;
    for (uint32_t i = 0; i < targets.colorCount && i < 8; ++i)
        if (targets.color[i] == surface)
            targets.colorStoreAction[i] = kSurfaceStoreDontCare;
    if (targets.depth == surface)
        targets.depthStoreAction = kSurfaceStoreDontCare;
}

// Ending the open pass with variant 0 also makes the back buffer surfaces the active targets, so
// drawing does not continue on the previous ones.
void GfxDeviceMetalBase::SetBackBufferColorDepthSurface(RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface)
{
    GfxDeviceMetalDefaults::SetBackBufferColorDepthSurface(colorSurface, depthSurface);
    EndCurrentRenderPass(0);
}

// Color and depth surfaces use different record types, so the flag must match the kind being
// allocated.
uint32_t GfxDeviceMetalBase::RenderSurfaceStructSize(bool color)
{
    return color ? uint32_t(sizeof(RenderSurfaceMetal)) : uint32_t(sizeof(RenderDepthSurfaceMetal));
}

RenderSurfaceBase* GfxDeviceMetalBase::AllocRenderSurface(bool color)
{
    RenderSurfaceBase* surface = GfxDeviceMetalDefaults::AllocRenderSurface(color);
    // The records hold shared texture pointers, which must be constructed before anything assigns
    // to them.
    ConstructRenderSurfaceMetal(surface);
    return surface;
}

void GfxDeviceMetalBase::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    // Undoes the allocation in reverse order: textures, then the Metal members, then the memory
    // that contains them.
    ReleaseSurfaceTextures(surface);
    DestructRenderSurfaceMetal(surface);
    GfxDeviceMetalDefaults::DeallocRenderSurface(surface);
}

void GfxDeviceMetalBase::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format)
{
    CreateColorSurfaceTextures(surface, int32_t(GetGraphicsFormatRenderTextureFormat(format)), 0, 0);
}

void GfxDeviceMetalBase::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    CreateDepthSurfaceTextures(surface, depthFormat, 0, 0);
}

void GfxDeviceMetalBase::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    // The ID is removed from the map before the textures go, so lookups no longer find them. An ID
    // of 0 has no registration to remove.
    if (surface != nullptr && surface->textureID.m_ID != 0)
        MetalTextureMap::Unregister(surface->textureID.m_ID);
    ReleaseSurfaceTextures(surface);
}

// Makes the destination refer to the same textures as the source; no pixels are copied. Null
// surfaces and copying a surface onto itself are ignored.
void GfxDeviceMetalBase::CopyRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr || destination == source)
        return;
    // Same ID and size means that both records describe the same surface, and the destination then
    // keeps its own memoryless mode and depth format. This must be worked out before the
    // assignment below overwrites ID and size.
    const bool keepMode = destination->textureID == source->textureID && destination->width == source->width &&
                          destination->height == source->height;
    RenderSurfaceMetal* dst = AsMetal(destination);
    const RenderSurfaceMetal* src = AsMetal(source);
    const uint32_t previousMode = dst->memorylessMode;
    const bool dstColor = destination->colorSurface;
    static_cast<RenderSurfaceBase&>(*dst) = static_cast<const RenderSurfaceBase&>(*src);
    dst->texture = src->texture;
    dst->pixelFormat = src->pixelFormat;
    dst->memorylessMode = src->memorylessMode;
    dst->secondTexture = src->secondTexture;
    // The pending display exists for color surfaces; a depth source therefore leaves a color
    // destination with none.
    if (dstColor)
        dst->pendingDisplay = source->colorSurface ? src->pendingDisplay : nullptr;
    else if (!source->colorSurface)
    {
        RenderDepthSurfaceMetal* dd = AsMetalDepth(destination);
        const RenderDepthSurfaceMetal* sd = static_cast<const RenderDepthSurfaceMetal*>(source);
        const int32_t previousFormat = dd->depthFormat;
        dd->depthFormat = sd->depthFormat;
        dd->resolvedDepthTexture = sd->resolvedDepthTexture;
        dd->resolvedStencilTexture = sd->resolvedStencilTexture;
        if (keepMode)
            dd->depthFormat = previousFormat;
    }
    // The record's kind stays what it was allocated as.
    destination->colorSurface = dstColor;
    if (keepMode)
        dst->memorylessMode = previousMode;
}

// Sets the memoryless mode, but drops the multisample bit for a surface in active use when the
// device cannot resolve memoryless samples. Otherwise the next pass on it would change to the
// single-sampled texture midway through its drawing.
void GfxDeviceMetalBase::SetRenderSurfaceMemorylessMode(RenderSurfaceBase* surface, uint32_t mode)
{
    if (surface == nullptr)
        return;
    if ((mode & kMemorylessMSAA) != 0 && !GetGraphicsCapsMetal().metalMemorylessMSAAResolve && AsMetal(surface)->texture)
    {
        const RenderTargetsDesc& targets = m_Context.activeTargets;
        // Textures are compared rather than record pointers, because CopyRenderSurface can leave
        // two records sharing one texture.
        bool active = targets.depth != nullptr && AsMetal(targets.depth)->texture == AsMetal(surface)->texture;
        for (uint32_t i = 0; i < targets.colorCount && i < 8 && !active; ++i)
            active = targets.color[i] != nullptr && AsMetal(targets.color[i])->texture == AsMetal(surface)->texture;
        if (active)
            mode &= ~uint32_t(kMemorylessMSAA);
    }
    SetSurfaceMemorylessMode(surface, mode);
}

// The device's own operations

uint16_t GfxDeviceMetal::InternRenderTargetFormatSet(const MetalRenderTargetFormatSet& set)
{
    auto found = m_RenderTargetFormats.find(set);
    if (found != m_RenderTargetFormats.end())
        return found->second;
    const uint16_t index = uint16_t(m_RenderTargetFormatList.size());
    auto inserted = m_RenderTargetFormats.emplace(set, index).first;
    // The list points at the key stored inside the map, so entries must not be erased or moved
    // while the list is in use.
    m_RenderTargetFormatList.push_back(&inserted->first);
    return index;
}

void GfxDeviceMetal::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    // Before a pass has begun the clear becomes its load action, which needs no drawing.
    if (!m_Context.IsRenderEncoderOpen())
    {
        BeginRenderPassOnActiveTargets(clearFlags, color, uint32_t(stencil), depth);
        return;
    }
    // Inside a pass the clear is drawn, so the pass and what it drew so far stay.
    if (m_ClearShader.EnsureClearShader())
    {
        m_ClearShader.DrawClearQuad(*this, clearFlags, color);
        return;
    }
    // Without the clear shader the pass restarts on the same targets with the clears as its load
    // actions; what is not cleared is loaded.
    RenderTargetsDesc& targets = m_Context.activeTargets;
    // A full copy is needed because targets refers to the live description, whose load actions are
    // about to be overwritten.
    const RenderTargetsDesc saved = targets;
    // Variant 1 keeps the current targets; 0 would send the restarted pass to the back buffer.
    EndCurrentRenderPass(1);
    for (uint32_t i = 0; i < 8; ++i)
        targets.colorLoadAction[i] = kSurfaceLoad;
    targets.depthLoadAction = kSurfaceLoad;
    BeginRenderPassOnActiveTargets(clearFlags, color, uint32_t(stencil), depth);
    // The forced loads were meant for the restarted pass alone, so the caller's actions return for
    // the passes after it.
    std::copy(saved.colorLoadAction, saved.colorLoadAction + 8, targets.colorLoadAction);
    targets.depthLoadAction = saved.depthLoadAction;
}

// Makes the destination show the resolved source. Where a resolved texture already exists it is
// shared under the destination's ID; otherwise the pixels are copied. The sharing cases leave an
// open pass running.
void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    RenderSurfaceMetal* s = AsMetal(source);
    RenderSurfaceMetal* dst = AsMetal(destination);
    std::shared_ptr<MTLTexture> srcTex = s->secondTexture ? s->secondTexture : s->texture;
    // Memoryless contents cannot be copied later, so the destination adopts the texture itself,
    // and registering it lets ID lookups find it.
    if ((source->flags & kSurfaceMemoryless) != 0)
    {
        dst->texture = srcTex;
        MetalTextureMap::Register(destination->textureID.m_ID, dst->texture);
        return;
    }
    // Passes on this source resolve into the registered texture, so pointing the destination at it
    // is enough. When the lookup fails the destination stays as it was.
    if (source->resolveSurface != nullptr)
    {
        if (std::shared_ptr<MTLTexture> t = LookupResolveSurfaceTexture(source->resolveSurface))
        {
            dst->texture = t;
            MetalTextureMap::Register(destination->textureID.m_ID, t);
        }
        return;
    }
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    if (!srcTex || !dst->texture)
        return;
    // Copies the source's full width and height at mip level 0, slice 0.
    if (std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder())
    {
        blit->copyFromTexture(srcTex, 0, 0, MTLOrigin{0, 0, 0}, MTLSize{source->width, source->height, 1u}, dst->texture, 0,
                              0, MTLOrigin{0, 0, 0});
        blit->endEncoding();
    }
}

// Copies the active depth target, not the surface passed first, which is ignored. Just the depth
// texture is copied, without a separate stencil texture. The render encoder is closed even if
// there turns out to be nothing to copy.
void GfxDeviceMetal::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* destination)
{
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
    RenderSurfaceBase* depth = m_Context.activeTargets.depth;
    if (depth == nullptr || destination == nullptr || !AsMetal(depth)->texture || !AsMetal(destination)->texture)
        return;
    if (std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder())
    {
        blit->copyFromTexture(AsMetal(depth)->texture, 0, 0, MTLOrigin{0, 0, 0}, MTLSize{depth->width, depth->height, 1},
                              AsMetal(destination)->texture, 0, 0, MTLOrigin{0, 0, 0});
        blit->endEncoding();
    }
}
