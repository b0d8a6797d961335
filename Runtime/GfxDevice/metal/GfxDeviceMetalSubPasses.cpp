/*
 * Turns an engine render pass into one set of Metal render targets and works out, for each
 * subpass, which colour slot a shader output or input refers to. Beginning a pass packs the colour
 * attachments into consecutive slots, remembers where the depth attachment stood, sets the targets
 * and then runs the subpass step once for the first subpass. That step reads the remembered depth
 * index, so it depends on the pass having been begun. The rest passes surface scaling on and gives
 * textures, surfaces and programs their debug labels.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalResources.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/RenderPassLayout.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"

#include <cstring>
#include <string>

// A whole engine pass is one Metal pass: every attachment is bound at once and each subpass only
// changes the remap value its shaders are compiled with.
void GfxDeviceMetalBase::BeginRenderPassImpl(const RenderPassSetup& setup)
{
    RenderTargetsDesc targets;
    float clearColors[RenderTargetsDesc::kMaxColors * 4] = {};
    uint8_t depthStencilClear[16] = {};
    // Reset for each pass, so that a depth index from the previous pass cannot shift the slots of
    // a pass that has no depth.
    m_PassDepthIndex = -1;
    for (size_t j = 0; j < setup.attachments.size(); ++j)
    {
        const RenderPassAttachment& attachment = setup.attachments[j];
        if (int32_t(j) == setup.depthAttachment)
        {
            targets.depth = attachment.surface;
            targets.depthLoadAction = uint8_t(attachment.loadAction);
            targets.depthStoreAction = uint8_t(attachment.storeAction);
            // Depth takes only the first 8 bytes of the clear value, while a colour attachment
            // takes all 16, four floats.
            std::memcpy(depthStencilClear, attachment.clearValue, 8);
            m_PassDepthIndex = int32_t(j);
            continue;
        }
        // Colour attachments beyond the limit are dropped, but the loop goes on because the depth
        // attachment may still follow.
        if (targets.colorCount >= RenderTargetsDesc::kMaxColors)
            continue;
        const uint32_t slot = targets.colorCount++;
        targets.color[slot] = attachment.surface;
        targets.colorLoadAction[slot] = uint8_t(attachment.loadAction);
        targets.colorStoreAction[slot] = uint8_t(attachment.storeAction);
        std::memcpy(&clearColors[4 * slot], attachment.clearValue, 16);
    }
    if (!setup.attachments.empty())
        UnpackRenderPassTarget(setup.attachments[0].target, targets.mipLevel, targets.cubemapFace, targets.depthSlice);
    // The mip level, face and slice come from attachment 0 alone and hold for the whole target
    // set.
    SetRenderTargetsImpl(targets, clearColors, depthStencilClear);
    SplitCommandBufferIfEnabled();
    // Computes the remap value for the first subpass, after m_PassDepthIndex has been settled by
    // the loop.
    NextSubPassImpl();
}

void GfxDeviceMetalBase::NextSubPassImpl()
{
    const RenderPassLayout& layout = GetRenderPassLayout();
    const int32_t index = GetCurrentSubPassIndex();
    // An index outside the layout keeps the remap value as it was.
    if (index < 0 || size_t(index) >= layout.subpasses.size())
        return;
    const SubPassLayout& subpass = layout.subpasses[index];
    // Attachment indices above the depth attachment's lose one, since depth takes no colour slot; an
    // unsigned compare means nothing moves without a depth attachment.
    const uint32_t depth = uint32_t(m_PassDepthIndex);
    uint64_t outputs = 0, inputs = 0;
    for (uint32_t k = 0; k < 8; ++k)
    {
        // Entries past the end of the subpass's list keep their own number.
        uint32_t out = k;
        if (k < subpass.colors.size())
        {
            out = uint32_t(subpass.colors[k]);
            if (out > depth)
                --out;
        }
        // Each entry takes four bits, entry 0 lowest. With depth at attachment 0 and the single
        // colour output 2, entry 0 becomes 1 and the others keep 1 to 7, which gives 0x76543211.
        outputs |= uint64_t(out & 0xF) << (4 * k);
        uint32_t in = k;
        if (k < subpass.inputs.size())
        {
            in = uint32_t(subpass.inputs[k]);
            if (in == depth)
                in = 7;
            if (in > depth)
                --in;
        }
        inputs |= uint64_t(in & 0xF) << (4 * k);
    }
    // Outputs fill the upper 32 bits and inputs the lower 32.
    m_OutputRemap = outputs << 32 | inputs;
}

void GfxDeviceMetalBase::EndRenderPassImpl()
{
    m_OutputRemap = 0x0123456701234567ull;
}

void GfxDeviceMetalBase::ScaleRenderSurface(RenderSurfaceBase* surface, float widthScale, float heightScale)
{
    RescaleSurfaceTextures(surface, widthScale, heightScale);
}

namespace
{
std::string LabelWithSamples(const char* name, const MTLTexture& texture)
{
    return std::string(name) + (texture.sampleCount() > 1 ? " MSAA" : "");
}
} // namespace

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name)
{
    if (name == nullptr)
        return;
    MetalTextureEntry* entry = MetalTextureMap::Lookup(texture.m_ID);
    if (entry == nullptr || !entry->texture)
        return;
    // The main label is set first because the second texture's label is built from it: "Scene"
    // with 4 samples becomes "Scene MSAA", and the second one "Scene MSAA resolved".
    entry->texture->setLabel(LabelWithSamples(name, *entry->texture));
    if (entry->secondTexture)
        entry->secondTexture->setLabel(entry->texture->label() + " resolved");
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (surface == nullptr || name == nullptr || IsPlaceholderSurface(surface))
        return;
    RenderSurfaceMetal* metal = AsMetal(surface);
    if (!metal->texture)
        return;
    metal->texture->setLabel(LabelWithSamples(name, *metal->texture));
    if (surface->colorSurface)
    {
        if (metal->secondTexture)
            metal->secondTexture->setLabel(metal->texture->label() + " resolved");
        // Colour surfaces must stop here, since the code below treats the surface as a depth
        // surface.
        return;
    }
    RenderDepthSurfaceMetal* depth = AsMetalDepth(surface);
    // In a depth surface the second texture is no resolve target: it gets the same label as the
    // main one, with the main texture's sample count deciding the suffix.
    if (depth->secondTexture)
        depth->secondTexture->setLabel(LabelWithSamples(name, *metal->texture));
    if (depth->resolvedDepthTexture)
        depth->resolvedDepthTexture->setLabel(metal->texture->label() + " resolved");
    // Needs both textures, because the label is read back from the second one.
    if (depth->resolvedStencilTexture && depth->secondTexture)
        depth->resolvedStencilTexture->setLabel(depth->secondTexture->label() + " resolved");
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // Programs never built from source stay nameless.
    GpuProgramMetal* metal = dynamic_cast<GpuProgramMetal*>(program);
    // The cast gives null for a null program as well as for one of another type, so this test
    // covers both.
    if (metal == nullptr || metal->GetStage() == 0 || name == nullptr)
        return;
    metal->SetName(name);
    // The name is kept on the program in any case; the kernel's label is set only where the
    // capabilities allow it.
    if (metal->GetPatchKernel() && GetGraphicsCapsMetal().metalFunctionLabels)
        metal->GetPatchKernel()->setLabel(name);
}
