/*
 * Supplies the textures that grab passes copy the current target into, through a table of
 * callbacks handed to SetGrabPassServices. A request describes a texture and a copy area from the
 * current camera and the active target, then takes a pooled texture or finds one already held
 * under the same name. The copy itself is a separate callback. Held textures are remembered by
 * instance id in two statics, one default slot and one list of names, which stay filled until they
 * are released to the pool or forgotten.
 */
#include "Runtime/Shaders/ApplyPassGrabTextures.h"
#include <algorithm>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Shaders/ApplyPass.h"

namespace
{
const char kGrabTextureName[] = "GrabPass Temp";
const int32_t kFilterBilinear = 1;

// Null outside install and remove; MakeGrabTextureDesc then picks a format from the camera's HDR
// setting alone.
GrabColorFormatFunction s_ChooseColorFormat = nullptr;
// Instance ids, so a texture destroyed behind the list's back is simply not found.
int32_t s_DefaultGrab = 0;
// Pairs of name index and instance id. No camera is stored, so the list must be emptied between
// cameras, or the next one would be given the earlier camera's grab as already done.
std::vector<std::pair<int32_t, int32_t>> s_NamedGrabs;

Camera* CurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}

// Id 0 means no texture. The type check must come before the static_cast, since the id could
// resolve to another kind of object.
RenderTexture* FindRenderTexture(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(RenderTexture::GetStaticType())
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

void ReleaseToPool(int32_t instanceID)
{
    if (RenderTexture* texture = FindRenderTexture(instanceID))
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

bool HasCurrentCamera()
{
    return CurrentCamera() != nullptr;
}

// A pooled texture for the description, created, upright and bilinear; null (and back in the pool)
// when the device gives it no colour surface, as nothing could be grabbed into it.
RenderTexture* TakeTemporary(RenderTextureDesc& desc)
{
    RenderTexture* texture = GetRenderBufferManager().GetTempBufferFromDesc(desc);
    if (texture == nullptr)
        return nullptr;
    if (RenderTexture::GetCreated(texture) == nullptr || texture->GetColorSurface() == nullptr)
    {
        GetRenderBufferManager().ReleaseTempBuffer(texture);
        return nullptr;
    }
    texture->SetName(kGrabTextureName);
    texture->FlipProjection(true);
    texture->SetFilterMode(kFilterBilinear);
    return texture;
}

ShaderSheetTexture* GetGrabTexture(FastPropertyName name, bool defaultName, bool& alreadyGrabbed, GfxRectInt& rect)
{
    alreadyGrabbed = false;
    Camera* camera = CurrentCamera();
    if (camera == nullptr)
        return nullptr;
    RenderTextureDesc desc;
    // Runs before the name search, so rect is filled in even when an existing grab is returned.
    MakeGrabTextureDesc(*camera, desc, rect);
    if (defaultName)
    {
        // The previous default grab goes back first, so at most one is held. Clearing the id keeps
        // a failed take from leaving a released texture on record.
        ReleaseToPool(s_DefaultGrab);
        s_DefaultGrab = 0;
        RenderTexture* texture = TakeTemporary(desc);
        s_DefaultGrab = texture != nullptr ? texture->GetInstanceID() : 0;
        return texture;
    }
    for (const auto& entry : s_NamedGrabs)
    {
        // The search goes on past an entry whose texture is gone, because a replacement for that
        // name is appended further down the list.
        if (entry.first != name.index)
            continue;
        if (RenderTexture* texture = FindRenderTexture(entry.second))
        {
            alreadyGrabbed = true;
            return texture;
        }
    }
    RenderTexture* texture = TakeTemporary(desc);
    // A failed take is not recorded, so the next request for the name tries again.
    if (texture != nullptr)
        s_NamedGrabs.emplace_back(name.index, texture->GetInstanceID());
    return texture;
}

void CopyCurrentTarget(ShaderSheetTexture* texture, const GfxRectInt& rect)
{
    // The cast gives null for a null texture or one of another type, and the copy is skipped.
    RenderTexture* target = dynamic_cast<RenderTexture*>(texture);
    if (target != nullptr)
        target->GrabPixels(rect.x, rect.y, rect.width, rect.height);
}

void ReleaseAllGrabTextures()
{
    ReleaseToPool(s_DefaultGrab);
    s_DefaultGrab = 0;
    for (const auto& entry : s_NamedGrabs)
        ReleaseToPool(entry.second);
    s_NamedGrabs.clear();
}

void ForgetAllGrabTextures()
{
    s_DefaultGrab = 0;
    s_NamedGrabs.clear();
}
} // namespace

void MakeGrabTextureDesc(const Camera& camera, RenderTextureDesc& desc, GfxRectInt& rect)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    desc = RenderTextureDesc();
    // Set apart from the branches below: the active target's own antialiasing and depth settings
    // are not carried over.
    desc.antiAliasing = 1;
    desc.depthBufferFormat = 0;
    desc.flags = kRTCreationAutoGenerateMips | kRTCreationAllowVerticalFlip;
    const RectInt viewport = camera.GetScreenViewportRectInt(true);
    const RenderTexture* active = RenderTexture::GetActive(0);
    if (active != nullptr)
    {
        const RenderTextureDesc& source = active->GetDesc();
        desc.width = source.width;
        desc.height = source.height;
        desc.volumeDepth = source.volumeDepth;
        desc.dimension = source.dimension;
        desc.colorFormat = source.colorFormat;
        // A scaled target was only made scalable where the device supports it.
        desc.flags |= source.flags & kRTCreationDynamicallyScalable;
    }
    else
    {
        // An empty viewport still yields a texture of at least 1 by 1, while rect may stay empty.
        desc.width = std::max(1, viewport.width);
        desc.height = std::max(1, viewport.height);
        desc.dimension = 2;
        const bool hdr = camera.GetAllowHDR();
        desc.colorFormat = s_ChooseColorFormat != nullptr ? s_ChooseColorFormat(hdr, false, true) : (hdr ? 2 : 0);
        if (camera.GetAllowDynamicResolution() && caps.hasDynamicResolution)
            desc.flags |= kRTCreationDynamicallyScalable;
    }
    // Every colour format except the one matching the device's default HDR format gets the sRGB
    // flag.
    if (desc.colorFormat != static_cast<int32_t>(GetGraphicsFormatRenderTextureFormat(caps.defaultHDRColorFormat)))
        desc.flags |= kRTCreationSRGB;

    // A camera drawing into its own texture grabs all of it; otherwise its viewport, inside the texture.
    Object* target = camera.GetTargetTexture();
    if (target != nullptr && target->IsDerivedFrom(RenderTexture::GetStaticType()))
    {
        const RenderTextureDesc& own = static_cast<RenderTexture*>(target)->GetDesc();
        rect = GfxRectInt{0, 0, own.width, own.height};
        return;
    }
    // The rectangle is in the current target's pixels; the copy lands at the texture's origin.
    rect = GfxRectInt{viewport.x, viewport.y, viewport.width, viewport.height};
    // Cuts off the part left of the target: x -10 with width 100 becomes x 0 with width 90. With x
    // -120 the width falls to -20, which the clamp below raises to 0.
    if (rect.x < 0)
    {
        rect.width += rect.x;
        rect.x = 0;
    }
    if (rect.y < 0)
    {
        rect.height += rect.y;
        rect.y = 0;
    }
    rect.width = std::clamp(rect.width, 0, desc.width);
    rect.height = std::clamp(rect.height, 0, desc.height);
}

void InstallGrabPassTextures(GrabColorFormatFunction chooseColorFormat)
{
    s_ChooseColorFormat = chooseColorFormat;
    SetGrabPassServices(GrabPassServices{&HasCurrentCamera, &GetGrabTexture, &CopyCurrentTarget,
                                         &ReleaseAllGrabTextures, &ForgetAllGrabTextures});
}

void RemoveGrabPassTextures()
{
    // Drops the ids without giving the textures back to the pool; a caller wanting them returned
    // must release them first.
    ForgetAllGrabTextures();
    SetGrabPassServices(GrabPassServices{nullptr, nullptr, nullptr, nullptr, nullptr});
    s_ChooseColorFormat = nullptr;
}
