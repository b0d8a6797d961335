/*
 * Draws a source texture into a render target as a quad, through a built-in or a caller's
 * material. A plain copy picks a cached material by the source's type and goes on to the material
 * variant, which takes the shared data's properties, keywords and state key and hands them to the
 * pass loop. That loop saves the device's matrices and wireframe flag, sets the target, draws the
 * chosen passes and puts the saved state back. The material cache and the property names are
 * shared static state, filled on first use.
 */
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Indexed by BuiltinBlitMaterial, so the order here must follow that enum; slot 3, for example,
// has to stay the shader GetConvertTextureMaterial needs.
const char* const kBlitShaderNames[kBuiltinBlitMaterialCount] = {
    "Hidden/BlitCopy",
    "Hidden/VR/BlitTexArraySlice",
    "Hidden/BlitCopyDepth",
    "Hidden/ConvertTexture",
    "Hidden/BlitToDepth",
    "Hidden/BlitToDepth_MSAA",
    "Hidden/VR/BlitTexArraySliceToDepth",
    "Hidden/VR/BlitTexArraySliceToDepth_MSAA",
};

// Hidden and never saved.
const int32_t kBlitMaterialHideFlags = 61;

// Raw pointers to materials this table does not own. A filled slot is returned without a further
// check, so ClearBlitMaterials has to run before a destroyed material could be asked for again.
Material* s_BlitMaterials[kBuiltinBlitMaterialCount] = {};
} // namespace

const char* GetBlitMaterialShaderName(int32_t slot)
{
    return slot >= 0 && slot < kBuiltinBlitMaterialCount ? kBlitShaderNames[slot] : nullptr;
}

Material* GetBlitMaterial(int32_t slot)
{
    if (slot < 0 || slot >= kBuiltinBlitMaterialCount)
        return nullptr;
    if (s_BlitMaterials[slot] != nullptr)
        return s_BlitMaterials[slot];
    ScriptMapper* mapper = GetScriptMapper();
    Object* found = mapper != nullptr ? mapper->FindShader(core::string(kBlitShaderNames[slot])) : nullptr;
    // The lookup yields a general object, so its type is checked before the cast below.
    if (found == nullptr || !found->Is<Shader>())
    {
        ErrorString("Unable to blit. Shader is not yet initialized!");
        return nullptr;
    }
    s_BlitMaterials[slot] = Material::CreateMaterial(static_cast<Shader*>(found), kBlitMaterialHideFlags);
    return s_BlitMaterials[slot];
}

Material* GetConvertTextureMaterial()
{
    return GetBlitMaterial(kBlitMaterialConvertTexture);
}

void ClearBlitMaterials()
{
    for (Material*& material : s_BlitMaterials)
        material = nullptr;
}

int32_t SelectBlitMaterialSlot(const Texture* source)
{
    // A null source, or a texture that is not a render texture, takes the plain copy; the cast
    // below relies on this check.
    if (source == nullptr || !source->Is<RenderTexture>())
        return kBlitMaterialCopy;
    return static_cast<const RenderTexture*>(source)->IsDepthTexture() ? kBlitMaterialCopyDepth : kBlitMaterialCopy;
}

bool ResolveBlitPassRange(int32_t passIndex, int32_t passCount, const char* materialName, int32_t& firstPass,
                          int32_t& endPass)
{
    // With three passes, -1 gives [0, 3), 1 gives [1, 2), and 3 or -2 is refused with an empty
    // range.
    if (passIndex == -1)
    {
        firstPass = 0;
        endPass = passCount;
        return true;
    }
    if (passIndex >= 0 && passIndex < passCount)
    {
        firstPass = passIndex;
        endPass = passIndex + 1;
        return true;
    }
    ErrorString(Format("Invalid pass number (%d) for Graphics.Blit (Material \"%s\" with %d passes)", passIndex,
                       materialName != nullptr ? materialName : "", passCount)
                    .c_str());
    firstPass = endPass = 0;
    return false;
}

namespace
{
// Texture dimensions whose depth slice a blit may target: 3D, 2D array, cube array.
bool HasDepthSlices(const RenderTexture& texture)
{
    const int32_t dimension = texture.GetDimension();
    return dimension == 3 || dimension == 5 || dimension == 6;
}

int32_t ActiveColorSamples(GfxDevice& device)
{
    const RenderSurfaceBase* active = device.GetActiveRenderColorSurface(0);
    return active != nullptr ? active->samples : 1;
}

void SetBlitRenderTarget(GfxDevice& device, RenderTexture* destination, int32_t depthSlice, uint32_t flags,
                         int32_t cubeFace)
{
    const bool multisampled = ActiveColorSamples(device) > 1;
    // The target is bound even without the flag when the active surface is multisampled or
    // random-write targets are set; the current binding stays only when none of the three holds.
    if ((flags & kBlitSetRenderTarget) == 0 && !multisampled && !device.HasRandomWriteTargets())
        return;
    RenderTexture* created = RenderTexture::GetCreated(destination);
    // The slice is passed on only for a target that has slices; a null or plain 2D destination
    // gets 0.
    const int32_t slice = created != nullptr && HasDepthSlices(*created) ? depthSlice : 0;
    uint32_t targetFlags = (flags & kBlitKeepViewport) != 0 ? 1u : 0u;
    if (multisampled)
        targetFlags |= 2u;
    RenderTexture::SetActive(created, 0, cubeFace, slice, targetFlags);
}

struct BlitNames
{
    TexturePropertyNames mainTexture;
    FastPropertyName mainTextureST;
    BlitNames() : mainTexture(FastPropertyName("_MainTex")), mainTextureST("_MainTex_ST")
    {
        mainTexture.scaleOffsetName = mainTextureST;
        mainTexture.texelSizeName = FastPropertyName("_MainTex_TexelSize");
        mainTexture.decodeName = FastPropertyName("_MainTex_HDR");
    }
};

// Lives on the blit's stack, room reserved for the few values a blit writes.
class BlitPropertySheet : public ShaderPropertySheet
{
public:
    BlitPropertySheet() : ShaderPropertySheet(kMemTempAlloc)
    {
        ReserveProperties(8);
        ReserveValueBytes(160);
    }
    ~BlitPropertySheet() override {}
};

BlitNames& GetBlitNames()
{
    // Built on the first blit, not during static initialisation, and reused after that.
    static BlitNames s_Names;
    return s_Names;
}
} // namespace

void BlitPasses(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                const ShaderPropertySheet* materialProperties, const ShaderKeywordSet& materialKeywords,
                uint32_t stateKey, const char* materialName, Shader& shader, int32_t passIndex, uint32_t flags,
                const Vector2f& scale, const Vector2f& offset, int32_t cubeFace)
{
    ShaderFormShader* form = shader.GetShaderFormShader();
    // The early exits sit above the first device change, so nothing needs restoring on these
    // paths.
    if (form == nullptr || form->m_SubShaders.empty())
        return;
    ShaderFormSubShader& subShader = *form->m_SubShaders[0];
    int32_t firstPass = 0, endPass = 0;
    if (!ResolveBlitPassRange(passIndex, static_cast<int32_t>(subShader.m_Passes.size()), materialName, firstPass,
                              endPass))
        return;

    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    const bool savedWireframe = device.GetWireframe();
    device.SetWireframe(false);
    SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);

    SetBlitRenderTarget(device, destination, depthSlice, flags, cubeFace);
    // A negative texel height is the sign that the quad has to be written flipped.
    const bool flipped = source != nullptr && source->GetTexelSizeY() < 0.0f;
    float width = 1.0f, height = 1.0f;
    // Usage mode 6: the content sits padded inside a larger GPU texture.
    if (source != nullptr && source->GetUsageMode() == 6 && source->GetGPUWidth() > 0 && source->GetGPUHeight() > 0)
    {
        // The quad samples just the used part: 960 data columns in a 1024-wide texture give
        // 0.9375.
        width = static_cast<float>(source->GetDataWidth()) / static_cast<float>(source->GetGPUWidth());
        height = static_cast<float>(source->GetDataHeight()) / static_cast<float>(source->GetGPUHeight());
    }
    {
        // The inner block ends the keyword scope and the temporary sheet before the device state
        // is restored.
        ScopedPassContextKeywords keywords(context, materialKeywords);
        BlitPropertySheet sheet;
        BlitNames& names = GetBlitNames();
        if ((flags & kBlitSetMainTexture) != 0 && source != nullptr)
            sheet.SetTextureDataSized(names.mainTexture, source);
        if (WriteBlitQuad(device, flipped, 0.0f, 0.0f, width, height))
        {
            // Written after the texture, because mainTexture carries this same name: the caller's
            // scale and offset must be the final value. It is written for a null source as well.
            if ((flags & kBlitSetMainTexture) != 0)
                sheet.SetVector(names.mainTextureST, Vector4f(scale.x, scale.y, offset.x, offset.y), 0);
            for (int32_t pass = firstPass; pass < endPass; ++pass)
            {
                const int32_t channels = ApplyPass(*subShader.m_Passes[pass], stateKey, materialProperties, context,
                                                   &shader, pass, nullptr, nullptr, nullptr);
                // A pass that answers -1 is skipped without a draw, and the loop goes on to the
                // next one.
                if (channels == -1)
                    continue;
                // Set again for each drawn pass, after ApplyPass and before the draw that reads
                // it.
                device.SetShaderPropertiesCopied(sheet);
                DrawBlitQuadChunk(device, static_cast<uint32_t>(channels));
            }
        }
    }
    device.SetWireframe(savedWireframe);
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
}

void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                      Material& material, int32_t passIndex, uint32_t flags, int32_t cubeFace, const Vector2f& scale,
                      const Vector2f& offset)
{
    Shader* shader = material.GetShader();
    // A material without a shader falls back to the default one if that is already loaded;
    // otherwise nothing is drawn.
    if (shader == nullptr)
        shader = Shader::GetDefaultIfLoaded();
    if (shader == nullptr)
        return;
    // Built and with its state keys up to date; the reference is ours until the blit ends.
    SharedMaterialData* data = material.GetSharedMaterialData();
    if (data == nullptr)
        return;
    // A material that has _MainTex gets the source even when the caller left the bit out.
    if ((flags & kBlitSetMainTexture) == 0 && material.HasProperty(FastPropertyName("_MainTex")))
        flags |= kBlitSetMainTexture;
    BlitPasses(context, source, destination, depthSlice, &data->GetProperties(), data->m_Keywords,
               data->m_StatePropertiesHash, material.GetName(), *shader, passIndex, flags, scale, offset, cubeFace);
    // Must come after the blit, which still reads the properties and keywords through this data.
    data->Release();
}

void BlitTexture(ShaderPassContext& context, Texture* source, RenderTexture* destination, int32_t depthSlice,
                 const Vector2f& scale, const Vector2f& offset, uint32_t flags)
{
    // With both null this branch is passed over, and the equality test below ends the call.
    if (source == nullptr && destination != nullptr)
    {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        // Without a rendering camera the grab covers the destination's full size from the origin.
        RectInt rect{0, 0, destination->GetDataWidth(), destination->GetDataHeight()};
        if (camera != nullptr && camera->IsRendering())
            rect = camera->GetRenderTargetViewport();
        destination->GrabPixels(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    if (static_cast<Texture*>(destination) == source)
        return;
    Material* material = GetBlitMaterial(SelectBlitMaterialSlot(source));
    if (material == nullptr)
        return;
    BlitWithMaterial(context, source, destination, depthSlice, *material, -1, flags, -1, scale, offset);
}
