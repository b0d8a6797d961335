/*
 * Supplies the functions through which the manager reaches materials and draws with them. For
 * initialisation it blits a material or a texture into one face or slice. For updates it fills the
 * material's properties, uploads the zone arrays for each draw record and issues draws without
 * vertex buffers. It also reports material hashes and texture ids, from which the manager notices
 * changes and orders the textures. The functions are gathered in one static table that
 * installation hands to the manager's side.
 */
#include "Runtime/Graphics/CustomRenderTextureDrawing.h"
#include <vector>
#include "Runtime/Camera/Blit.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CustomRenderTexture.h"
#include "Runtime/Graphics/CustomRenderTextureDrawHooks.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Hidden and never saved.
constexpr int32_t kHideAndDontSave = 61;

// The strings are the contract with the shaders: a name changed on one side alone leaves the
// shader without its value.
struct CustomRenderTextureNames
{
    FastPropertyName centers{"CustomRenderTextureCenters"};
    FastPropertyName sizesAndRotations{"CustomRenderTextureSizesAndRotations"};
    FastPropertyName primitiveIDs{"CustomRenderTexturePrimitiveIDs"};
    FastPropertyName parameters{"CustomRenderTextureParameters"};
    FastPropertyName info{"_CustomRenderTextureInfo"};
    FastPropertyName selfTexture2D{"_SelfTexture2D"};
    FastPropertyName selfTexture3D{"_SelfTexture3D"};
    FastPropertyName selfTextureCube{"_SelfTextureCube"};
    FastPropertyName color{"_Color"};
    FastPropertyName mainTexture{"_MainTex"};
};

const CustomRenderTextureNames& Names()
{
    // Built on the first call rather than during static initialisation, so the names are not
    // created before something needs them.
    static const CustomRenderTextureNames s_Names;
    return s_Names;
}

// What the material reads of the face or slice being drawn.
void SetTargetInfo(Material& material, const CustomRenderTexture& texture, int32_t faceOrSlice)
{
    const RenderTextureDesc& desc = texture.GetDesc();
    const bool volume = desc.dimension == kTexDim3D;
    const float slice = volume ? static_cast<float>(faceOrSlice) : 0.0f;
    const float depth = static_cast<float>(desc.volumeDepth);
    // Holds, in order, 1 for pixel space zones, the slice as a fraction of the depth, and 1 for a
    // volume. Slice 3 of 8 gives 0.375. For a cube the fraction stays 0, and the face number
    // travels in the last component of the info vector below.
    material.SetVector(Names().parameters,
                       Vector4f(texture.GetZoneSpace() == CustomRenderTexture::kZoneSpacePixel ? 1.0f : 0.0f,
                                slice / depth, volume ? 1.0f : 0.0f, 0.0f));
    material.SetVector(Names().info, Vector4f(static_cast<float>(desc.width), static_cast<float>(desc.height), depth,
                                              static_cast<float>(faceOrSlice)));
}

// Returns null when there is no mapper, the shader is not found or the object found is not a
// shader. The manager asks again in its next frame as long as it has no material.
Material* CreateBlitMaterial()
{
    ScriptMapper* mapper = GetScriptMapper();
    Object* found =
        mapper != nullptr ? mapper->FindShader(core::string(GetBlitMaterialShaderName(kBlitMaterialCopy))) : nullptr;
    if (found == nullptr || !found->Is<Shader>())
        return nullptr;
    return Material::CreateMaterial(static_cast<Shader*>(found), kHideAndDontSave);
}

// A missing material counts as 0, so adding or removing one normally shows up as a changed hash
// too.
void ComputeMaterialHashes(const CustomRenderTexture& texture, int32_t& update, int32_t& initialization)
{
    const Material* material = texture.GetMaterial();
    const Material* initMaterial = texture.GetInitializationMaterial();
    update = material != nullptr ? static_cast<int32_t>(material->ComputeCRC()) : 0;
    initialization = initMaterial != nullptr ? static_cast<int32_t>(initMaterial->ComputeCRC()) : 0;
}

// Appends ids for both materials without filtering. Empty slots, ordinary textures and duplicates
// may be among them; the manager keeps those that belong to its own textures and stores them in a
// set.
void CollectMaterialTextures(const CustomRenderTexture& texture, std::vector<int32_t>& instanceIDs)
{
    for (const Material* material : {static_cast<const Material*>(texture.GetMaterial()),
                                     static_cast<const Material*>(texture.GetInitializationMaterial())})
        if (material != nullptr)
            for (const auto& entry : material->GetSavedProperties().m_TexEnvs)
                instanceIDs.push_back(entry.second.m_Texture.GetInstanceID());
}

// Prefers the initialisation material when the source kind asks for it, and falls through to the
// texture when that material is missing. False means nothing was drawn, and InitializeTarget then
// clears to the colour.
bool DrawInitialization(CustomRenderTextureManager& manager, CustomRenderTexture& texture, RenderTexture& target,
                        int32_t faceOrSlice)
{
    const int32_t dimension = texture.GetDesc().dimension;
    // The index means a cube face or a volume slice depending on the dimension; -1 stands for no
    // face, and textures that are not volumes use slice 0.
    const int32_t cubeFace = dimension == kTexDimCube ? faceOrSlice : -1;
    const int32_t slice = dimension == kTexDim3D ? faceOrSlice : 0;
    const Vector2f scale(1.0f, 1.0f), offset(0.0f, 0.0f);
    ShaderPassContext& context = GetDefaultPassContext();
    Material* material = texture.GetInitializationMaterial();
    if (texture.GetInitSourceKind() == CustomRenderTexture::kInitFromMaterial && material != nullptr)
    {
        SetTargetInfo(*material, texture, faceOrSlice);
        BlitWithMaterial(context, nullptr, &target, slice, *material, -1, kBlitSetRenderTarget, cubeFace, scale,
                         offset);
        return true;
    }
    Texture* source = texture.GetInitializationTexture();
    Material* blit = manager.GetBlitMaterial();
    if (source == nullptr || blit == nullptr)
        return false;
    // The colour goes in beside the source texture, on the blit material that all the manager's
    // textures share, so both have to be set again before each blit.
    blit->SetColor(Names().color, texture.GetInitializationColor());
    blit->SetTexture(Names().mainTexture, source);
    BlitWithMaterial(context, source, &target, slice, *blit, -1, kBlitSetRenderTarget | kBlitSetMainTexture, cubeFace,
                     scale, offset);
    return true;
}

void SetSelfTextures(Material& material, CustomRenderTexture& texture)
{
    const CustomRenderTextureNames& names = Names();
    if (texture.GetSecondBuffer() == nullptr)
    {
        // Without a second buffer the texture is itself the render target, so the material must
        // not sample it. Clearing all three names also removes a binding left from a time when it
        // was double buffered.
        for (FastPropertyName name : {names.selfTexture2D, names.selfTexture3D, names.selfTextureCube})
            material.SetTexture(name, nullptr);
        return;
    }
    const int32_t dimension = texture.GetDesc().dimension;
    const FastPropertyName name = dimension == kTexDim3D     ? names.selfTexture3D
                                  : dimension == kTexDimCube ? names.selfTextureCube
                                                             : names.selfTexture2D;
    // Binds the texture, not the second buffer: the draws go to the second buffer while the
    // material reads the previous content here.
    material.SetTexture(name, &texture);
}

// One draw's slice of the generated arrays, padded to the full size so that the array properties
// keep the length the first set gave them.
void SetZoneArrays(Material& material, const CustomRenderTexture& texture, size_t first, int32_t count)
{
    // The count must not exceed 16, which AddZone ensures by closing full records. Unused entries
    // stay zero, and a count of 0 uploads nothing but zeros.
    std::vector<Vector4f> centers(CustomRenderTexture::kMaxZonesPerDraw, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    std::vector<Vector4f> sizes(centers);
    std::vector<float> ids(CustomRenderTexture::kMaxZonesPerDraw, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        centers[i] = texture.GetZoneCenters()[first + i];
        sizes[i] = texture.GetZoneSizesAndRotations()[first + i];
        ids[i] = static_cast<float>(texture.GetZonePrimitiveIDs()[first + i]);
    }
    const CustomRenderTextureNames& names = Names();
    material.SetVectorArray(names.centers, centers.data(), CustomRenderTexture::kMaxZonesPerDraw);
    material.SetVectorArray(names.sizesAndRotations, sizes.data(), CustomRenderTexture::kMaxZonesPerDraw);
    material.SetFloatArray(names.primitiveIDs, ids.data(), CustomRenderTexture::kMaxZonesPerDraw);
}

// Expects UpdateTexture to have bound the target and set the viewport for this face or slice.
// Without a material it returns before touching any device state.
void DrawUpdate(CustomRenderTextureManager& manager, CustomRenderTexture& texture, int32_t faceOrSlice)
{
    Material* material = texture.GetMaterial();
    if (material == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& context = GetDefaultPassContext();
    const RenderTextureDesc& desc = texture.GetDesc();
    const bool cube = desc.dimension == kTexDimCube;
    SetTargetInfo(*material, texture, faceOrSlice);
    SetSelfTextures(*material, texture);
    device.SetDepthState(manager.GetDepthState());
    // Runs along the generated arrays from record to record: after a record of 16 zones the next
    // one reads from entry 16.
    size_t first = 0;
    const std::vector<CustomRenderTextureUpdatePass>& passes = texture.GetUpdatePasses();
    for (size_t i = 0; i < passes.size(); ++i)
    {
        const CustomRenderTextureUpdatePass& record = passes[i];
        // The first record needs no copy of its own because UpdateTexture swaps once before it
        // draws the first target.
        if (i > 0 && record.needsSwap)
        {
            texture.SwapBuffers();
            // The copy may leave another target bound.
            RenderTexture::SetActive(&texture.GetTarget(), 0, cube ? faceOrSlice : -1, cube ? 0 : faceOrSlice);
            device.SetViewport(GfxRectInt{0, 0, desc.width, desc.height});
        }
        // The arrays go in before the pass is applied, which is when the program reads them.
        SetZoneArrays(*material, texture, first, record.zoneCount);
        // Advanced before the pass is tried, since a record skipped below would otherwise shift
        // the zones of all later ones.
        first += static_cast<size_t>(record.zoneCount);
        // The default pass is looked up at draw time for records that hold -1.
        const int32_t pass = record.pass == -1 ? texture.GetDefaultPass() : record.pass;
        if (material->SetPass(pass, context, 0, 0) == static_cast<uint32_t>(-1))
            continue;
        // Each zone is two triangles the vertex program places from the arrays.
        device.DrawNullGeometry(kPrimitiveTriangles, record.zoneCount * 6, 1);
    }
}

// Uploads full-length arrays of zeros, which gives the array properties their size before a real
// update. InitializeAll calls it for its textures.
void ResetZoneArrays(CustomRenderTexture& texture)
{
    if (Material* material = texture.GetMaterial())
        SetZoneArrays(*material, texture, 0, 0);
}

// The entries are matched by position, so their order has to follow the struct's members.
const CustomRenderTextureDrawHooks s_Hooks = {
    &CreateBlitMaterial, &ComputeMaterialHashes, &CollectMaterialTextures, &DrawInitialization,
    &DrawUpdate,         &ResetZoneArrays};
} // namespace

void InstallCustomRenderTextureDrawing()
{
    // The receiver stores the pointer alone, which works because the table lives as long as the
    // program.
    SetCustomRenderTextureDrawHooks(&s_Hooks);
}

void RemoveCustomRenderTextureDrawing()
{
    if (GetCustomRenderTextureDrawHooks() == &s_Hooks)
        SetCustomRenderTextureDrawHooks(nullptr);
}
