#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/Format.h"

namespace
{
FindRenderTextureByIDFunction s_FindRenderTexture = nullptr;
SetGlobalShaderTextureFunction s_SetGlobalTexture = nullptr;

int32_t SignExtend(uint32_t value, int bits)
{
    const uint32_t sign = 1u << (bits - 1);
    value &= (1u << bits) - 1u;
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
}

bool IsAttachmentIndex(const RenderPassLayout& setup, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < setup.attachments.size();
}

// Returns false after logging the first problem found.
bool ValidateRenderPass(const RenderPassLayout& setup)
{
    if (setup.attachments.empty())
    {
        ErrorString("BeginRenderPass: No attachments specified");
        return false;
    }
    if (setup.subpasses.empty())
    {
        ErrorString("BeginRenderPass: No subpasses specified");
        return false;
    }
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 0;
    for (size_t i = 0; i < setup.attachments.size(); ++i)
    {
        const RenderSurfaceBase* surface = setup.attachments[i].surface;
        if (surface == nullptr)
        {
            ErrorString("BeginRenderPass: Attachment surface == NULL");
            return false;
        }
        if (i == 0 || width == 0 || height == 0)
        {
            width = surface->width;
            height = surface->height;
            samples = surface->samples;
            continue;
        }
        // Attachments without a size (memoryless placeholders) are not compared.
        if (surface->width == 0 || surface->height == 0)
            continue;
        if (surface->width != width || surface->height != height)
        {
            ErrorString(FormatString("BeginRenderPass: Attachment resolutions must match: (%dx%d) vs (%dx%d) in "
                                     "attachment %d",
                                     width, height, surface->width, surface->height, static_cast<int>(i))
                            .c_str());
            return false;
        }
        if (surface->samples != samples)
        {
            ErrorString("BeginRenderPass: Attachment AA sample counts must match");
            return false;
        }
    }
    if (setup.depthAttachment != -1)
    {
        if (!IsAttachmentIndex(setup, setup.depthAttachment))
        {
            ErrorString("BeginRenderPass: Attachment index out of range");
            return false;
        }
        if (setup.attachments[setup.depthAttachment].surface->colorSurface)
        {
            ErrorString("BeginRenderPass: Cannot use color surface as depth attachment");
            return false;
        }
    }
    for (const SubPassLayout& subpass : setup.subpasses)
    {
        // A subpass binds at most eight targets and eight inputs; larger ones would overrun the setup.
        if (subpass.colors.size() > RenderTargetsDesc::kMaxColors ||
            subpass.inputs.size() > static_cast<size_t>(GfxDevice::kFramebufferFetchInputCount))
        {
            ErrorString("BeginRenderPass: Too many attachments in a subpass");
            return false;
        }
        for (int32_t input : subpass.inputs)
        {
            if (!IsAttachmentIndex(setup, input))
            {
                ErrorString("BeginRenderPass: Attachment index out of range");
                return false;
            }
        }
        for (int32_t color : subpass.colors)
        {
            if (!IsAttachmentIndex(setup, color))
            {
                ErrorString("BeginRenderPass: Attachment index out of range");
                return false;
            }
            if (!setup.attachments[color].surface->colorSurface)
            {
                ErrorString("BeginRenderPass: Cannot use depth surface as color attachment");
                return false;
            }
        }
    }
    return true;
}

struct AttachmentUse
{
    int32_t firstUse = 0x7FFFFFF;
    int32_t lastUse = 0;
    bool readAsInput = false;
};

int32_t SubPassLoadAction(int32_t loadAction, const AttachmentUse& use, int32_t subpass)
{
    // Only the first subpass that touches the attachment may clear or discard what was there.
    if ((loadAction == kSurfaceClear || loadAction == kSurfaceLoadDontCare) && use.firstUse < subpass)
        return kSurfaceLoad;
    return loadAction;
}

int32_t SubPassStoreAction(int32_t storeAction, const AttachmentUse& use, int32_t subpass)
{
    // Resolves happen once, at the end of the pass; until then the samples are kept.
    if (storeAction == kSurfaceResolve || storeAction == kSurfaceStoreAndResolve)
        return kSurfaceStore;
    // Contents are discarded only after their last writer, and never when a subpass reads them.
    if (storeAction == kSurfaceStoreDontCare && (use.lastUse > subpass || use.readAsInput))
        return kSurfaceStore;
    return storeAction;
}
} // namespace

uint32_t PackRenderPassTarget(int32_t mipLevel, int32_t cubemapFace, int32_t depthSlice)
{
    return (static_cast<uint32_t>(depthSlice) & 0xFFFFFu) | ((static_cast<uint32_t>(mipLevel) & 0xFFu) << 20) |
           ((static_cast<uint32_t>(cubemapFace) & 0xFu) << 28);
}

void UnpackRenderPassTarget(uint32_t target, int32_t& mipLevel, int32_t& cubemapFace, int32_t& depthSlice)
{
    depthSlice = SignExtend(target, 20);
    mipLevel = SignExtend(target >> 20, 8);
    cubemapFace = SignExtend(target >> 28, 4);
}

void SetRenderPassClearStencil(RenderPassAttachment& attachment, int32_t stencil)
{
    std::memcpy(&attachment.clearValue[1], &stencil, sizeof(stencil));
}

int32_t GetRenderPassClearStencil(const RenderPassAttachment& attachment)
{
    int32_t stencil;
    std::memcpy(&stencil, &attachment.clearValue[1], sizeof(stencil));
    return stencil;
}

void SetFramebufferFetchInputServices(FindRenderTextureByIDFunction findRenderTexture,
                                      SetGlobalShaderTextureFunction setGlobalTexture)
{
    s_FindRenderTexture = findRenderTexture;
    s_SetGlobalTexture = setGlobalTexture;
}

void ValidateRenderTargetSetup(GfxDevice& device, const RenderTargetsDesc& setup)
{
    if (setup.colorCount > RenderTargetsDesc::kMaxColors)
    {
        ErrorString("SetRenderTargets: Too many color render targets");
        return;
    }
    for (uint32_t i = 0; i < setup.colorCount; ++i)
    {
        if (setup.color[i] != nullptr && !setup.color[i]->colorSurface)
        {
            ErrorString("SetRenderTargets: Cannot set a depth surface as a color render target");
            return;
        }
    }
    if (setup.depth != nullptr && setup.depth->colorSurface)
    {
        ErrorString("SetRenderTargets: Cannot set a color surface as a depth render target");
        return;
    }
    device.m_State.activeCubeFace = setup.cubemapFace;
    device.m_State.activeMipLevel = setup.mipLevel;
    device.m_State.activeDepthSlice = setup.depthSlice;
    device.m_State.stateDirty = true;
    device.SetRenderTargets(setup);
}

void BeginRenderPass(GfxDevice& device, const RenderPassLayout& setup)
{
    if (!ValidateRenderPass(setup))
        return;
    if (&setup != &device.m_RenderPassLayout)
    {
        device.m_RenderPassLayout.subpasses = setup.subpasses;
        device.m_RenderPassLayout.attachments = setup.attachments;
        device.m_RenderPassLayout.depthAttachment = setup.depthAttachment;
    }
    device.m_CurrentSubPass = 0;
    device.BeginRenderPassImpl(device.m_RenderPassLayout);
}

void NextSubPass(GfxDevice& device)
{
    if (device.m_CurrentSubPass < 0)
    {
        ErrorString("NextSubPass: Not inside a renderpass");
        return;
    }
    ++device.m_CurrentSubPass;
    if (static_cast<size_t>(device.m_CurrentSubPass) < device.m_RenderPassLayout.subpasses.size())
        device.NextSubPassImpl();
    else
        ErrorString("NextSubPass: Already at the last subpass");
}

void EndRenderPass(GfxDevice& device)
{
    if (device.m_CurrentSubPass < 0)
    {
        ErrorString("EndRenderPass: Not inside a renderpass");
        return;
    }
    device.EndRenderPassImpl();
    device.m_CurrentSubPass = -1;
}

// The base emulation: each subpass becomes one render-target switch with the load and store
// actions that keep exactly the contents later subpasses need.
void GfxDevice::BeginRenderPassImpl(const RenderPassSetup& setup)
{
    const int32_t subpassCount = static_cast<int32_t>(setup.subpasses.size());
    std::vector<AttachmentUse> uses(setup.attachments.size());
    const bool hasDepth = setup.depthAttachment >= 0 && static_cast<size_t>(setup.depthAttachment) < uses.size();
    if (hasDepth)
    {
        uses[setup.depthAttachment].firstUse = 0;
        uses[setup.depthAttachment].lastUse = subpassCount - 1;
    }
    for (int32_t j = 0; j < subpassCount; ++j)
    {
        const SubPassLayout& subpass = setup.subpasses[j];
        for (int32_t input : subpass.inputs)
            uses[input].readAsInput = true;
        for (int32_t color : subpass.colors)
        {
            uses[color].firstUse = std::min(uses[color].firstUse, j);
            uses[color].lastUse = std::max(uses[color].lastUse, j);
        }
    }

    m_SubPassActions.clear();
    m_SubPassActions.resize(subpassCount);
    for (int32_t j = 0; j < subpassCount; ++j)
    {
        const SubPassLayout& subpass = setup.subpasses[j];
        SubPassActions& actions = m_SubPassActions[j];
        actions.colorLoad.resize_initialized(subpass.colors.size());
        actions.colorStore.resize_initialized(subpass.colors.size());
        for (size_t k = 0; k < subpass.colors.size(); ++k)
        {
            const int32_t a = subpass.colors[k];
            actions.colorLoad[k] = SubPassLoadAction(setup.attachments[a].loadAction, uses[a], j);
            actions.colorStore[k] = SubPassStoreAction(setup.attachments[a].storeAction, uses[a], j);
        }
        if (hasDepth)
        {
            const int32_t a = setup.depthAttachment;
            actions.depthLoad = SubPassLoadAction(setup.attachments[a].loadAction, uses[a], j);
            actions.depthStore = SubPassStoreAction(setup.attachments[a].storeAction, uses[a], j);
        }
    }
    NextSubPassImpl();
}

void GfxDevice::NextSubPassImpl()
{
    const RenderPassLayout& layout = m_RenderPassLayout;
    if (m_CurrentSubPass < 0 || static_cast<size_t>(m_CurrentSubPass) >= layout.subpasses.size() ||
        static_cast<size_t>(m_CurrentSubPass) >= m_SubPassActions.size())
        return;
    const SubPassLayout& subpass = layout.subpasses[m_CurrentSubPass];
    const SubPassActions& actions = m_SubPassActions[m_CurrentSubPass];

    RenderTargetsDesc targets;
    targets.colorCount = static_cast<uint32_t>(subpass.colors.size());
    targets.flags = kRenderTargetsFromRenderPass;
    targets.cubemapFace = 0;
    uint32_t clearFlags = 0;
    ColorRGBAf clearColor(0.0f, 0.0f, 0.0f, 0.0f);
    float clearDepth = 0.0f;
    int32_t clearStencil = 0;
    for (size_t k = 0; k < subpass.colors.size(); ++k)
    {
        const RenderPassAttachment& attachment = layout.attachments[subpass.colors[k]];
        targets.color[k] = attachment.surface;
        targets.colorLoadAction[k] = static_cast<uint8_t>(actions.colorLoad[k]);
        targets.colorStoreAction[k] = static_cast<uint8_t>(actions.colorStore[k]);
        if (k == 0)
            UnpackRenderPassTarget(attachment.target, targets.mipLevel, targets.cubemapFace, targets.depthSlice);
        if (actions.colorLoad[k] == kSurfaceClear)
        {
            clearFlags |= kGfxClearColor;
            clearColor = ColorRGBAf(attachment.clearValue[0], attachment.clearValue[1], attachment.clearValue[2],
                                    attachment.clearValue[3]);
        }
    }
    if (layout.depthAttachment >= 0 && static_cast<size_t>(layout.depthAttachment) < layout.attachments.size())
    {
        const RenderPassAttachment& attachment = layout.attachments[layout.depthAttachment];
        targets.depth = attachment.surface;
        targets.depthLoadAction = static_cast<uint8_t>(actions.depthLoad);
        targets.depthStoreAction = static_cast<uint8_t>(actions.depthStore);
        if (actions.depthLoad == kSurfaceClear)
        {
            clearFlags |= kGfxClearDepth | kGfxClearStencil;
            clearDepth = attachment.clearValue[0];
            clearStencil = GetRenderPassClearStencil(attachment);
        }
        if (subpass.flag != 0)
            targets.flags |= kRenderTargetsSubPassFlag;
    }
    ValidateRenderTargetSetup(*this, targets);
    if (clearFlags != 0)
        Clear(clearFlags, clearColor, clearDepth, clearStencil);

    for (size_t i = 0; i < subpass.inputs.size(); ++i)
    {
        const RenderSurfaceBase* surface = layout.attachments[subpass.inputs[i]].surface;
        if (surface == nullptr || s_SetGlobalTexture == nullptr)
            continue;
        Texture* texture = s_FindRenderTexture != nullptr ? s_FindRenderTexture(surface->textureID) : nullptr;
        s_SetGlobalTexture(GetFramebufferFetchInputName(static_cast<int32_t>(i)), texture, surface->textureID);
    }
}

void GfxDevice::EndRenderPassImpl()
{
    for (const RenderPassAttachment& attachment : m_RenderPassLayout.attachments)
    {
        if (attachment.storeAction != kSurfaceResolve && attachment.storeAction != kSurfaceStoreAndResolve)
            continue;
        RenderSurfaceBase* surface = attachment.surface;
        if (surface == nullptr || surface->resolveSurface == nullptr)
        {
            ErrorString("Error: Attempting to resolve render surface with no resolve target specified.");
            continue;
        }
        if (surface->samples <= 1)
        {
            ErrorString("Error: Attempting to resolve a render surface that isn't antialiased.");
            continue;
        }
        if (surface->colorSurface)
            ResolveColorSurface(surface, surface->resolveSurface);
        else
            ResolveDepthIntoTexture(surface->resolveSurface, surface);
    }
}
