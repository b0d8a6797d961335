/*
 * Draws the GI debug view: a box round a renderer, then a GI texture on the screen with the
 * renderer's mesh layout over it. DrawGIDebugViewOf runs these steps in order. The material
 * setters fill a cached material, bind its pass 0 and return the vertex channels the drawing
 * needs, or kGIDebugPassFailed, in which case that piece is left out. Matrices, viewport and
 * wireframe are device state shared with other rendering, so they are saved before a draw and
 * restored after it. The lightmap transforms and the cached materials keep the last values set.
 */
#include "Runtime/GI/Enlighten/GIDebugViews.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GI/Enlighten/GIMetaPass.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr int32_t kDebugMaterialHideFlags = 61;
constexpr int32_t kSharedExponentGraphicsFormat = 73;
constexpr int32_t kGammaColorSpace = 0;

const ColorRGBAf kBoundsColour(51 / 255.0f, 111 / 255.0f, 244 / 255.0f, 95 / 255.0f);
const ColorRGBAf kHighlightColour(250 / 255.0f, 250 / 255.0f, 0.0f, 95 / 255.0f);
const ColorRGBAf kScaledBorderColour(1, 1, 1, 1);
const ColorRGBAf kOwnSizeBorderColour(242 / 255.0f, 184 / 255.0f, 68 / 255.0f, 1.0f);
const Vector4f kNoDecode(-1, 1, 0, 0);
const Vector4f kRGBMDecode(5, 1, 0, 0);
const Vector4f kWholeTexture(1, 1, 0, 0);

// The values index kNames and s_MaterialIDs, so a new shader needs its name at the same position.
enum DebugShader
{
    kTextureUVShader,
    kUV1sAsPositionsShader,
    kUnlitColorShader,
    kDebugShaderCount
};

// One material per shader, made on first use; remembered by id so a deleted one is made again.
Material* DebugMaterial(DebugShader which)
{
    static const char* const kNames[kDebugShaderCount] = {"Hidden/GIDebug/TextureUV", "Hidden/GIDebug/UV1sAsPositions",
                                                          "Unlit/Color"};
    static int32_t s_MaterialIDs[kDebugShaderCount] = {};
    ScriptMapper* mapper = GetScriptMapper();
    // Without a mapper or the shader the result is null, which the material setters turn into
    // kGIDebugPassFailed.
    Shader* shader = mapper != nullptr ? dynamic_cast<Shader*>(mapper->FindShader(core::string(kNames[which]))) : nullptr;
    if (shader == nullptr)
        return nullptr;
    // An id can come back for another object once the cached material is gone.
    Material* cached = dynamic_cast<Material*>(InstanceIDToObject(s_MaterialIDs[which]));
    // The shader is compared too, so a material made for an earlier shader object is not used in
    // place of the one found now.
    if (cached != nullptr && cached->GetShader() == shader)
        return cached;
    Material* material = Material::CreateMaterial(shader, kDebugMaterialHideFlags);
    // A failed creation stores 0, the slot's initial value, and the next call tries again.
    s_MaterialIDs[which] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

uint32_t SetPass0(Material& material)
{
    // The result is the channel mask that ImmediateBegin and the submesh draw take, so geometry
    // has to be drawn with the mask of the pass set last.
    return material.SetPass(0, GetDefaultPassContext(), 0, 0);
}

bool CanSampleSharedExponent()
{
    // One bit per usage: the shift turns the enum value into its mask.
    const uint32_t usage = GetGraphicsCaps().formatUsage[kSharedExponentGraphicsFormat];
    return (usage & (1u << GraphicsCaps::kFormatUsageSample)) != 0;
}

// Draws the unit square over the viewport rectangle, with UVs spanning it.
void DrawUnitQuad(GfxDevice& device, uint32_t channels, const GfxRectInt& rect)
{
    // The corners run from 0 to 1, so the matrices must map that range to the whole viewport, as
    // DrawGITextureView sets them up. The viewport alone places the quad, and it stays changed on
    // return.
    device.SetViewport(rect);
    device.ImmediateBegin(kPrimitiveQuads, channels);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const float* corner : corners)
    {
        // The texture coordinate comes before the vertex, because immediate mode attaches the
        // current one to the vertex being emitted.
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

int32_t RoundDown(float value)
{
    // A cast alone would round towards zero: -0.5 gives -1 here and not 0.
    return int32_t(std::floor(value));
}
} // namespace

void SetLightmapScaleOffset(const Vector4f& scaleOffset)
{
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    // Both transforms get the same value, so it holds whether the shader reads the static or the
    // dynamic one.
    builtins.GetVector(kShaderVecLightmapST) = scaleOffset;
    builtins.GetVector(kShaderVecDynamicLightmapST) = scaleOffset;
    builtins.dirty = true;
}

bool IsStaticGITextureKind(int32_t kind)
{
    switch (kind)
    {
        case kGITextureBaked:
        case kGITextureBakedDirectional:
        case 8: // the baked kind the texture types leave unnamed
        case kGITextureBakedAlbedo:
        case kGITextureBakedEmissive:
        case kGITextureBakedCharting:
        case kGITextureBakedTexelValidity:
        case kGITextureBakedUVOverlap:
        case kGITextureBakedLightmapCulling:
            return true;
        default:
            return false;
    }
}

uint32_t SetGITextureMaterial(Texture2D& texture, int32_t kind, const Vector4f& lightmapST, const Vector4f& decodeHDR,
                              float exposure)
{
    Material* material = DebugMaterial(kTextureUVShader);
    if (material == nullptr)
        return kGIDebugPassFailed;
    const bool realtimeColour = kind == kGITextureEmissive || kind == kGITextureIrradiance;
    // Baked textures take the caller's decode values. Irradiance takes the RGBM values just where
    // the device cannot sample the shared-exponent format. Emissive and the other kinds keep
    // kNoDecode.
    Vector4f decode = kNoDecode;
    if (kind == kGITextureBaked)
        decode = decodeHDR;
    else if (kind == kGITextureIrradiance && !CanSampleSharedExponent())
        decode = kRGBMDecode;
    static const FastPropertyName kMainTex("_MainTex");
    static const FastPropertyName kStaticUV1("_StaticUV1");
    static const FastPropertyName kDecodeHDR("_Decode_HDR");
    static const FastPropertyName kConvertToLinear("_ConvertToLinearSpace");
    static const FastPropertyName kExposure("_Exposure");
    material->SetTexture(kMainTex, &texture);
    // Written on each call, zeros included, because the cached material still holds what the
    // previous texture left in it.
    material->SetFloat(kStaticUV1, IsStaticGITextureKind(kind) ? 1.0f : 0.0f);
    material->SetVector(kDecodeHDR, decode);
    // 1 just for the realtime emissive and irradiance kinds, and then only in gamma colour space.
    material->SetFloat(kConvertToLinear, realtimeColour && GetActiveColorSpace() == kGammaColorSpace ? 1.0f : 0.0f);
    material->SetFloat(kExposure, exposure);
    SetLightmapScaleOffset(lightmapST);
    return SetPass0(*material);
}

uint32_t SetUV1sAsPositionsMaterial(const ColorRGBAf& colour, const Vector4f& lightmapST, int32_t staticUV1)
{
    Material* material = DebugMaterial(kUV1sAsPositionsShader);
    if (material == nullptr)
        return kGIDebugPassFailed;
    static const FastPropertyName kColor("_Color");
    static const FastPropertyName kStaticUV1("_StaticUV1");
    material->SetColor(kColor, colour);
    // A negative staticUV1 leaves the property as an earlier call set it.
    if (staticUV1 >= 0)
        material->SetFloat(kStaticUV1, float(staticUV1));
    SetLightmapScaleOffset(lightmapST);
    return SetPass0(*material);
}

uint32_t SetUnlitColorMaterial(const ColorRGBAf& colour)
{
    Material* material = DebugMaterial(kUnlitColorShader);
    if (material == nullptr)
        return kGIDebugPassFailed;
    static const FastPropertyName kColor("_Color");
    material->SetColor(kColor, colour);
    return SetPass0(*material);
}

void DrawRendererGIBounds(const AABB& bounds)
{
    GfxDevice& device = GetGfxDevice();
    // The corners are given in world space, so the world matrix is identity while they are drawn;
    // it is put back even if no pass could be set.
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetWorldMatrix(Matrix4x4f::identity);
    const uint32_t channels = SetUnlitColorMaterial(kBoundsColour);
    if (channels != kGIDebugPassFailed)
    {
        // One per cent larger, which keeps the lines off the faces of a mesh that fills its
        // bounds.
        const Vector3f e = bounds.extent * 1.01f;
        const Vector3f& c = bounds.center;
        // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z; an edge joins corners one bit apart.
        auto corner = [&](int32_t i) {
            return Vector3f(c.x + ((i & 1) != 0 ? e.x : -e.x), c.y + ((i & 2) != 0 ? e.y : -e.y),
                            c.z + ((i & 4) != 0 ? e.z : -e.z));
        };
        device.ImmediateBegin(kPrimitiveLines, channels);
        // An edge is drawn once, from the corner whose bit is clear: corner 0 gives 0-1, 0-2 and
        // 0-4, corner 5 gives just 5-7 and corner 7 none, which makes 12 edges in all.
        for (int32_t i = 0; i < 8; ++i)
            for (int32_t bit = 1; bit < 8; bit <<= 1)
                if ((i & bit) == 0)
                {
                    const Vector3f a = corner(i);
                    const Vector3f b = corner(i | bit);
                    device.ImmediateVertex(a.x, a.y, a.z);
                    device.ImmediateVertex(b.x, b.y, b.z);
                }
        device.ImmediateEnd();
    }
    device.SetWorldMatrix(savedWorld);
}

void DrawRendererGILayout(int32_t kind, Renderer& renderer, bool highlighted)
{
    MeshRenderer* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer);
    // A renderer of another type, or one without a mesh, has no layout to draw and returns before
    // device state is touched.
    Mesh* mesh = meshRenderer != nullptr ? meshRenderer->GetCachedMesh() : nullptr;
    if (mesh == nullptr)
        return;
    const bool isStatic = IsStaticGITextureKind(kind);
    Vector4f scaleOffset = kWholeTexture;
    if (isStatic)
    {
        // A renderer with static batch submeshes keeps the whole-texture transform (1, 1, 0, 0);
        // one without them uses its own lightmap scale and offset.
        if (renderer.staticBatchSubMeshCount == 0)
            scaleOffset = Vector4f(renderer.lightmapScaleOffset[0], renderer.lightmapScaleOffset[1],
                                   renderer.lightmapScaleOffset[2], renderer.lightmapScaleOffset[3]);
    }
    else if (LightmapSettings* settings = GetLightmapSettingsPtr())
    {
        // Realtime kinds use the renderer's place within its system's texture. A renderer the
        // mapping does not know is laid out over the whole texture.
        if (const EnlightenRendererInformation* info =
                settings->GetSceneMapping().GetRendererInformation(renderer.GetInstanceID()))
            scaleOffset = info->dynamicLightmapSTInSystem;
    }
    const uint32_t channels =
        SetUV1sAsPositionsMaterial(highlighted ? kHighlightColour : kBoundsColour, scaleOffset, isStatic ? 1 : 0);
    if (channels == kGIDebugPassFailed)
        return;
    GfxDevice& device = GetGfxDevice();
    const bool savedWireframe = device.GetWireframe();
    device.SetWireframe(true);
    // One draw per material slot; the slot number is not used as the submesh index directly but
    // goes through SubMeshOfSlot.
    for (int32_t i = 0; i < renderer.GetMaterialCount(); ++i)
        DrawMeshSubmeshWithChannels(channels, *mesh, GIMetaPass::SubMeshOfSlot(renderer, i),
                                    meshRenderer->GetCachedAdditionalMesh());
    device.SetWireframe(savedWireframe);
}

void DrawGITextureView(Texture2D* texture, Object* renderer, int32_t kind, float viewScale)
{
    if (texture == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const GfxRectInt savedViewport = device.GetViewport();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();

    const int32_t w = texture->GetDataWidth();
    const int32_t h = texture->GetDataHeight();
    int32_t screenWidth = savedViewport.width;
    int32_t screenHeight = savedViewport.height;
    // The screen's size is preferred; the viewport's serves if there is no screen manager.
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screenWidth = screen->GetWidth();
        screenHeight = screen->GetHeight();
    }
    int32_t shownWidth = w;
    int32_t shownHeight = h;
    // Takes the largest size that fits both ways with 5 pixels of margin on each side. A 512x256
    // texture on a 1920x1080 screen at scale 1 has aspect 0.5: the height allows 1070, the width
    // 0.5 * 1910 = 955, so it is shown 1910 wide and 955 high. With a scale of 0 or less the
    // texture keeps its own size.
    if (viewScale > 0.0f && w > 0)
    {
        const float aspect = float(h) / float(w);
        const float byHeight = float(RoundDown((float(screenHeight) - 10.0f + 0.5f) * viewScale));
        const float byWidth = aspect * float(RoundDown((float(screenWidth) - 10.0f + 0.5f) * viewScale));
        shownHeight = int32_t(std::min(byHeight, byWidth));
        shownWidth = RoundDown(float(shownHeight) / aspect);
    }
    GfxRectInt shown;
    shown.x = 5;
    shown.y = 5;
    shown.width = shownWidth;
    shown.height = shownHeight;
    // One pixel more on each side than the texture. It is drawn first, so the texture covers all
    // of it but a thin frame.
    GfxRectInt border;
    border.x = 4;
    border.y = 4;
    border.width = shownWidth + 2;
    border.height = shownHeight + 2;

    Matrix4x4f matrix;
    // Maps the unit square to the whole viewport, which DrawUnitQuad and the layout both need.
    matrix.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device.SetProjectionMatrix(matrix);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);

    bool drewBoth = false;
    // The border colour tells the two modes apart: white when scaled to the screen, orange at the
    // texture's own size.
    const uint32_t borderChannels = SetUnlitColorMaterial(viewScale > 0.0f ? kScaledBorderColour : kOwnSizeBorderColour);
    if (borderChannels != kGIDebugPassFailed)
        DrawUnitQuad(device, borderChannels, border);
    // Without lightmap settings the decode falls back to (1, 1, 0, 0). It matters for the baked
    // kind alone, as SetGITextureMaterial ignores it for the others.
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const Vector4f decode = settings != nullptr ? settings->GetLightmapsHDRDecodeValues() : kWholeTexture;
    const uint32_t textureChannels = SetGITextureMaterial(*texture, kind, kWholeTexture, decode, 0.0f);
    if (textureChannels != kGIDebugPassFailed)
    {
        // Has to follow the border's quad, both to cover it and to leave the texture's rectangle
        // as the viewport for the layout.
        DrawUnitQuad(device, textureChannels, shown);
        drewBoth = borderChannels != kGIDebugPassFailed;
    }
    // The layout lands on the texture's rectangle, which the viewport still holds.
    if (drewBoth && viewScale > 0.0f && renderer != nullptr)
        if (MeshRenderer* meshRenderer = dynamic_cast<MeshRenderer*>(renderer))
            DrawRendererGILayout(kind, *meshRenderer, false);

    device.SetViewport(savedViewport);
    device.SetWorldMatrix(savedWorld);
    device.SetViewMatrix(savedView);
    device.SetProjectionMatrix(savedProjection);
}

// Fits the draw entry of GIDebugViewServices. The box is drawn first, with the view and projection
// the caller left on the device; the texture view then swaps in its own.
void DrawGIDebugViewOf(Texture2D& texture, Object& renderer, int32_t kind)
{
    // Terrains would draw their bounds from the terrain module, which nothing registers here.
    if (Renderer* meshRenderer = dynamic_cast<MeshRenderer*>(&renderer))
    {
        AABB bounds;
        meshRenderer->GetWorldAABB(bounds);
        DrawRendererGIBounds(bounds);
    }
    // Scale 1 fills the screen up to the margins; being above 0, it also turns on the mesh layout.
    DrawGITextureView(&texture, &renderer, kind, 1.0f);
}
