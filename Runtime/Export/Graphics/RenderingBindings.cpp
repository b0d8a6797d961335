/*
 * Serves script calls on the render state, render textures and Texture2D pixel writes. A new
 * render texture is produced, reset, bound to its wrapper and awoken, in that order; its size,
 * formats and descriptor are then set through separate calls, and Create is a further explicit
 * step. Descriptors cross the boundary as raw bytes, and the active target is translated between
 * wrapper and native object.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"

void InternalCalls::GL_LoadOrtho()
{
    GfxDevice& device = GetGfxDevice();
    // This has to come before the projection is read back below, or the eyes would receive the
    // previous one.
    SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);
    // Without single-pass stereo the matrices just set are enough.
    if (device.GetSinglePassStereo() == kSinglePassStereoNone)
        return;
    // Both eyes draw in this pass: each gets the same flat projection (as the device adjusted it).
    const Matrix4x4f current = device.GetProjectionMatrix();
    // Both ends are included, so the left and the right eye are each visited.
    for (int32_t eye = kStereoEyeLeft; eye <= kStereoEyeRight; ++eye)
    {
        device.SetStereoMatrix(eye, kStereoMatrixProjection, current);
        // View and world-to-camera are reset along with the projection; otherwise an eye would
        // still apply its camera transform to the flat drawing.
        device.SetStereoMatrix(eye, kStereoMatrixView, Matrix4x4f::identity);
        device.SetStereoMatrix(eye, kStereoMatrixWorldToCamera, Matrix4x4f::identity);
    }
}

void InternalCalls::RenderTexture_Internal_Create(ScriptingObjectPtr self)
{
    Object* object = Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(), 0, kMemBaseObject,
                             kCreateObjectDefault);
    // Without an object nothing is bound, and the wrapper stays as it was.
    if (object == nullptr)
        return;
    // The cast relies on Produce having been asked for exactly this type.
    RenderTexture& texture = *static_cast<RenderTexture*>(object);
    texture.SetCreatedFromScript(true);
    texture.ResetFields();
    if (self != nullptr)
        BindScriptingWrapper(self, &texture);
    // Awaking comes last, after the script flag, the defaults and the binding are in place.
    texture.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
}

void InternalCalls::RenderTexture_SetActive(ScriptingObjectPtr texture)
{
    // Null is the back buffer.
    RenderTexture::SetActive(GetOptionalEngineObject<RenderTexture>(texture), 0, -1, 0, 0);
}

void InternalCalls::RenderTexture_set_depth(ScriptingObjectPtr self, int32_t bits)
{
    RenderTexture& texture = GetRequiredEngineObject<RenderTexture>(self);
    // Maps a bit count to one of three settings: 0 or less gives 0, 1 to 16 gives 1, and anything
    // above gives 2. So 16 becomes 1, while 24 and 32 both become 2.
    texture.SetDepthFormat(bits <= 0 ? 0 : bits <= 16 ? 1 : 2);
}

ScriptingBool InternalCalls::RenderTexture_Create(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<RenderTexture>(self).Create(0) ? 1 : 0;
}

ScriptingObjectPtr InternalCalls::RenderTexture_GetActive()
{
    RenderTexture* active = RenderTexture::GetActive(0);
    // With no active render texture the script gets null, the same value SetActive accepts for the
    // back buffer.
    return active != nullptr ? GetOrCreateScriptingWrapper(active) : nullptr;
}

// The managed descriptor has the native description's layout.
void InternalCalls::RenderTexture_GetDescriptor_Injected(ScriptingObjectPtr self, void* descriptor)
{
    // A reference is enough, as the copy is finished before control goes back to the script.
    const RenderTextureDesc& desc = GetRequiredEngineObject<RenderTexture>(self).GetDesc();
    std::memcpy(descriptor, &desc, sizeof(desc));
}

void InternalCalls::RenderTexture_SetRenderTextureDescriptor_Injected(ScriptingObjectPtr self, void* descriptor)
{
    RenderTexture& texture = GetRequiredEngineObject<RenderTexture>(self);
    RenderTextureDesc desc;
    // Copied into a local first, so the texture works on a native description and never on the
    // script's memory.
    std::memcpy(&desc, descriptor, sizeof(desc));
    texture.SetRenderTextureDesc(desc);
    // Marks the texture as script-made here too, as Internal_Create does.
    texture.SetCreatedFromScript(true);
}

void InternalCalls::RenderTexture_SetSRGBReadWrite(ScriptingObjectPtr self, ScriptingBool sRGB)
{
    GetRequiredEngineObject<RenderTexture>(self).SetSRGBReadWrite(sRGB != 0);
}

int32_t InternalCalls::RenderTexture_get_width(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<RenderTexture>(self).GetDesc().width;
}

int32_t InternalCalls::RenderTexture_get_height(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<RenderTexture>(self).GetDesc().height;
}

void InternalCalls::RenderTexture_set_width(ScriptingObjectPtr self, int32_t width)
{
    GetRequiredEngineObject<RenderTexture>(self).SetWidth(width);
}

void InternalCalls::RenderTexture_set_height(ScriptingObjectPtr self, int32_t height)
{
    GetRequiredEngineObject<RenderTexture>(self).SetHeight(height);
}

void InternalCalls::RenderTexture_set_format(ScriptingObjectPtr self, int32_t format)
{
    GetRequiredEngineObject<RenderTexture>(self).SetColorFormat(format);
}

void InternalCalls::Texture2D_SetPixelsImpl(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t width,
                                            int32_t height, ScriptingArrayPtr pixels, int32_t mipLevel, int32_t frame)
{
    Texture2D& texture = GetRequiredEngineObject<Texture2D>(self);
    // A null or empty array becomes a null pointer with length 0. The length goes along with the
    // block size so that SetPixels can compare the two; nothing is compared here.
    const uint32_t length = pixels != nullptr ? scripting_array_length_u32(pixels) : 0;
    const ColorRGBAf* colors =
        length != 0 ? static_cast<const ColorRGBAf*>(ScriptingArrayElementPtr(pixels, 0, sizeof(ColorRGBAf))) : nullptr;
    texture.SetPixels(x, y, width, height, static_cast<int32_t>(length), colors, mipLevel, frame);
}
