/*
 * Fills cube render textures by blending two cubemaps, by blurring a mip chain for glossy
 * reflections, or by drawing the scene through a camera once per face. The blend and blur passes
 * fetch a cached material, set full-screen matrices and the material's properties, and then draw
 * one quad per face and level through DrawCubeFaceQuad. The camera path renders each face into a
 * flat temporary texture and blits it across. The blur depends on order, because each level is
 * made from the one before it, and its running depth is handed from pass to pass.
 */
#include "Runtime/Camera/CubemapRendering.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Format.h"

// DrawCubeFaceQuad reads entries 0, 3, 2 and 1 of a row, in that order, so reordering the corners
// would turn or mirror the sampled face.
const Vector3f CubeFaceCorners[kCubeFaceCount][5] = {
    {Vector3f(1, 1, 1), Vector3f(1, 1, -1), Vector3f(1, -1, -1), Vector3f(1, -1, 1), Vector3f(0, 0, 0)},
    {Vector3f(-1, 1, -1), Vector3f(-1, 1, 1), Vector3f(-1, -1, 1), Vector3f(-1, -1, -1), Vector3f(0, 0, 0)},
    {Vector3f(-1, 1, -1), Vector3f(1, 1, -1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1), Vector3f(0, 0, 0)},
    {Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, -1, -1), Vector3f(-1, -1, -1), Vector3f(0, 0, 0)},
    {Vector3f(-1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, -1, 1), Vector3f(-1, -1, 1), Vector3f(0, 0, 0)},
    {Vector3f(1, 1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(0, 0, 0)},
};

// The third row is the opposite of the face's direction, because the camera looks along negative
// z. It is also the cross product of the first two rows, which gives the opposite handedness to an
// ordinary view in this left-handed world; RenderToCubemap changes the backface mode to go with
// that.
const Vector3f CubeFaceViewBasis[kCubeFaceCount][3] = {
    {Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0)},
    {Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0)},
    {Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)},
    {Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1)},
};

namespace
{
constexpr int32_t kCubeDimension = 4;
constexpr int32_t kMaterialHideFlags = 61;
// The first quad of a pass sits just inside the far end; later ones step nearer.
constexpr float kFirstQuadDepth = 0.99998474f;
// Equals the gap between kFirstQuadDepth and 1. As a power of two it can be subtracted repeatedly
// near 1 without rounding, so successive quads get distinct depths.
constexpr float kQuadDepthStep = 1.0f / 65536.0f;
constexpr int32_t kAllFaces = 63;

enum CubeMaterial
{
    kCubeBlend = 0,
    kCubeBlur = 1,
    kCubeCopy = 2,
    kCubeMaterialCount = 3,
};
const char* const kCubeShaderNames[kCubeMaterialCount] = {"Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"};
// Instance IDs, not pointers, so a material destroyed elsewhere is noticed at the next lookup and
// does not leave a dangling pointer. Zero means none is held.
int32_t s_Materials[kCubeMaterialCount] = {0, 0, 0};

// Creates the material only when the cached ID yields none. A missing mapper or shader returns
// null and stores nothing, so a later call tries again.
Material* GetCubeMaterial(int32_t which)
{
    if (Material* material = dynamic_cast<Material*>(InstanceIDToObject(s_Materials[which])))
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Object* found = mapper != nullptr ? mapper->FindShader(core::string(kCubeShaderNames[which])) : nullptr;
    if (found == nullptr || !found->Is<Shader>())
        return nullptr;
    Material* material = Material::CreateMaterial(static_cast<Shader*>(found), kMaterialHideFlags);
    s_Materials[which] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

// Copies a level onto the same level of the other texture: level is both the one read, through
// _Level, and the one bound for writing. z is the caller's running depth; masked-out faces use up
// no step.
void CopyLevel(GfxDevice& device, Material& copy, ShaderPassContext& context, RenderTexture* from, RenderTexture* to,
               int32_t level, int32_t faceMask, float& z)
{
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        if ((faceMask & (1 << face)) == 0)
            continue;
        copy.SetTexture(FastPropertyName("_MainTex"), from);
        copy.SetFloat(FastPropertyName("_Level"), static_cast<float>(level));
        DrawCubeFaceQuad(device, copy, context, to, level, face, z);
        z -= kQuadDepthStep;
    }
}
} // namespace

void ReleaseCubemapMaterials()
{
    for (int32_t& material : s_Materials)
        material = 0;
}

// The material's properties and the full-screen matrices must be set beforehand, since SetPass
// applies the material here and the vertices span 0 to 1. If SetPass fails nothing is drawn, but
// the target stays bound.
void DrawCubeFaceQuad(GfxDevice& device, Material& material, ShaderPassContext& context, RenderTexture* target,
                      int32_t mip, int32_t face, float depth)
{
    RenderTexture::SetActive(target, mip, face);
    Shader* shader = material.GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const uint32_t channels = material.SetPass(0, context, subShader, 0);
    if (channels == static_cast<uint32_t>(-1))
        return;
    // For face 0 the position (0, 0) gets direction (1, 1, 1), (0, 1) gets (1, -1, 1), (1, 1) gets
    // (1, -1, -1) and (1, 0) gets (1, 1, -1), so the direction's y falls as the position's y
    // rises.
    const Vector3f* corners = CubeFaceCorners[face];
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateTexCoordAll(corners[0].x, corners[0].y, corners[0].z);
    device.ImmediateVertex(0.0f, 0.0f, depth);
    device.ImmediateTexCoordAll(corners[3].x, corners[3].y, corners[3].z);
    device.ImmediateVertex(0.0f, 1.0f, depth);
    device.ImmediateTexCoordAll(corners[2].x, corners[2].y, corners[2].z);
    device.ImmediateVertex(1.0f, 1.0f, depth);
    device.ImmediateTexCoordAll(corners[1].x, corners[1].y, corners[1].z);
    device.ImmediateVertex(1.0f, 0.0f, depth);
    device.ImmediateEnd();
}

bool CubemapBlend(RenderTexture* sourceA, RenderTexture* sourceB, RenderTexture* destination, float t)
{
    Material* material = GetCubeMaterial(kCubeBlend);
    if (material == nullptr || destination == nullptr)
        return false;
    material->SetTexture(FastPropertyName("_TexA"), sourceA);
    material->SetTexture(FastPropertyName("_TexB"), sourceB);
    // The argument order also turns a NaN into 0, as max(0, NaN) keeps its first argument.
    material->SetFloat(FastPropertyName("_value"), std::min(1.0f, std::max(0.0f, t)));
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& context = GetDefaultPassContext();
    {
        SavedDeviceMatrices saved(device);
        SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);
        const int32_t size = destination->GetDataWidth();
        // Smaller levels are drawn by hand only when the texture has them and does not generate
        // them itself. A size of 8 then gives levels 0 to 3.
        const bool singleLevel =
            !destination->HasMipMap() || (destination->GetDesc().flags & kRTCreationAutoGenerateMips);
        for (int32_t level = 0; (size >> level) > 0; ++level)
        {
            for (int32_t face = 0; face < kCubeFaceCount; ++face)
            {
                material->SetFloat(FastPropertyName("_Level"), static_cast<float>(level));
                DrawCubeFaceQuad(device, *material, context, destination, level, face, kFirstQuadDepth);
            }
            if (singleLevel)
                break;
        }
    }
    RenderTexture::SetActive(nullptr);
    return true;
}

// Maps a level of the finished chain to the blurred level it is read from. The strength (level /
// 6)^1.9 * 2 * size grows with the level, and the loop takes a piecewise linear log2 of it, less
// one. With size 128, level 3 gives about 68.6, so h is 6 and the result is 5 + 4.6 / 64, about
// 5.07.
float CubemapConvolutionSampleLevel(int32_t level, int32_t size)
{
    const int32_t levelSize = size >> level;
    if (levelSize < 2)
        return 7.0f;
    const float gloss =
        std::pow(1.0f / 6.0f + static_cast<float>(level - 1) / 6.0f, 1.9f) * 2.0f * static_cast<float>(size);
    for (int32_t h = 8; h >= 0; --h)
    {
        const float low = std::ldexp(1.0f, h);
        if (gloss >= low)
            return static_cast<float>(h - 1) + (gloss - low) / (std::ldexp(1.0f, h + 1) - low);
    }
    // Reached when gloss is below 1, as for level 1 of a size 8 cube (about 0.53). The h = 0
    // segment also starts at -1, so the curve has no jump here.
    return -1.0f;
}

// Level i is blurred from level i - 1 of the other texture: odd levels go from source to
// destination, even ones back. After the blur the new even levels are therefore in source and the
// new odd ones in destination, and one of two closing steps gathers them. The mip range lets the
// chain be spread over several calls, made in level order.
int32_t CubemapConvolve(RenderTexture* source, RenderTexture* destination, int32_t flags, int32_t faceMask,
                        int32_t firstMip, int32_t lastMip, bool finalize)
{
    Material* blur = GetCubeMaterial(kCubeBlur);
    Material* copy = GetCubeMaterial(kCubeCopy);
    if (blur == nullptr || copy == nullptr)
        return -1;
    if (source == nullptr || destination == nullptr)
        return 0;
    if (lastMip < 0)
        lastMip = 0x7FFFFFFF;
    // The blur passes read with filter mode 0. Source is given mode 2 only when the result is
    // nonzero, so after a partial run it keeps mode 0.
    source->SetFilterMode(0);
    destination->SetFilterMode(0);
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& context = GetDefaultPassContext();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
        device.BeginFrame();
    int32_t result = 0;
    {
        SavedDeviceMatrices saved(device);
        SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);
        float z = kFirstQuadDepth;
        const int32_t s = source->GetDataWidth();
        bool reachedLast = false;
        if (s >= 2)
        {
            for (int32_t i = 1; (s >> i) >= 1; ++i)
            {
                const int32_t o = s >> i;
                // A call that starts at an even level reads the odd level before it from
                // destination, so the other branch first copies that level over from source. With
                // firstMip = 4, level 3 is copied and level 4 then reads it. Bit 0 of flags leaves
                // this copy out.
                if (firstMip <= i && i <= lastMip)
                {
                    RenderTexture* from = (i & 1) ? source : destination;
                    RenderTexture* to = (i & 1) ? destination : source;
                    for (int32_t face = 0; face < kCubeFaceCount; ++face)
                    {
                        if ((faceMask & (1 << face)) == 0)
                            continue;
                        blur->SetFloat(FastPropertyName("_Texel"), 1.0f / static_cast<float>(o));
                        blur->SetFloat(FastPropertyName("_Scale"), 1.0f);
                        blur->SetFloat(FastPropertyName("_Radius"), 3.0f);
                        blur->SetFloat(FastPropertyName("_Level"), static_cast<float>(i - 1));
                        blur->SetTexture(FastPropertyName("_MainTex"), from);
                        DrawCubeFaceQuad(device, *blur, context, to, i, face, z);
                        z -= kQuadDepthStep;
                    }
                    reachedLast = o == 1;
                }
                else if (source != destination && i == firstMip - 1 && (i & 1) && (flags & 1) == 0)
                    CopyLevel(device, *copy, context, source, destination, i, kAllFaces, z);
            }
        }
        if (finalize && reachedLast)
        {
            // Completes the chain in destination: the odd levels from firstMip on were blurred
            // into it, and the others are taken from source. This has to come before the loop
            // below, which overwrites source from level 1 up.
            for (int32_t j = 0; (s >> j) >= 1; ++j)
                if (j < firstMip || (j & 1) == 0)
                    CopyLevel(device, *copy, context, source, destination, j, kAllFaces, z);
            destination->SetFilterMode(2);
            for (int32_t level = 1; (s >> level) >= 1; ++level)
            {
                const float sampleLevel = CubemapConvolutionSampleLevel(level, s);
                for (int32_t face = 0; face < kCubeFaceCount; ++face)
                {
                    copy->SetTexture(FastPropertyName("_MainTex"), destination);
                    copy->SetFloat(FastPropertyName("_Level"), sampleLevel);
                    DrawCubeFaceQuad(device, *copy, context, source, level, face, z);
                    z -= kQuadDepthStep;
                }
            }
            // Face 5 is the last one, so a caller that handles one face per call gets 1 only when
            // it passes that face.
            result = (faceMask >> 5) & 1;
        }
        else if (source != destination && s >= 2)
        {
            bool lastCopiedWasOne = false;
            // The odd levels were blurred into destination; copying them back gathers the blurred
            // range in source, where a later call can pick it up.
            for (int32_t i = 1; (s >> i) >= 1; i += 2)
            {
                if (firstMip <= i && i <= lastMip)
                {
                    CopyLevel(device, *copy, context, destination, source, i, kAllFaces, z);
                    lastCopiedWasOne = (s >> i) == 1;
                }
            }
            result = lastCopiedWasOne ? ((faceMask >> 5) & 1) : 0;
        }
    }
    RenderTexture::SetActive(nullptr);
    if (beganFrame)
        device.EndFrame();
    if (result != 0)
        source->SetFilterMode(2);
    return result;
}

// Borrows this camera for up to six square views, then puts back the fields it changed. The
// transform's position is used but not its rotation, so the faces stay aligned with the world
// axes. Any return after BeginFrame must first end a frame that was begun here.
bool Camera::RenderToCubemap(Object* texture, int32_t faceMask)
{
    const char* name = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "";
    RenderTexture* target = dynamic_cast<RenderTexture*>(texture);
    if (target == nullptr)
    {
        ErrorStringObject(
            FormatString("A valid cubemap texture or render texture must be provided for camera with name '%s'.", name)
                .c_str(),
            GetInstanceID());
        return false;
    }
    if (target->GetDimension() != kCubeDimension)
    {
        ErrorStringObject(FormatString("Render texture must be a cubemap for camera with name '%s'", name).c_str(),
                          GetInstanceID());
        return false;
    }
    if (!GetRenderTargetCaps().hasRenderToCubemap)
        return false;
    GfxDevice& device = GetGfxDevice();
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            return false;
        }
    }
    UpdateSceneBeforeRender();
    const int32_t size = target->GetDataWidth();
    const RenderTextureDesc& desc = target->GetDesc();
    RenderTexture* temporary =
        GetRenderBufferManager().GetTempBuffer(size, size, 2, desc.colorFormat, 0, 0, desc.antiAliasing, 0);
    if (temporary == nullptr)
    {
        ErrorStringObject(FormatString("Error while rendering to cubemap for camera with name '%s'. Failed to get "
                                       "temporary render texture.",
                                       name)
                              .c_str(),
                          GetInstanceID());
        if (beganFrame)
            device.EndFrame();
        return false;
    }
    ShaderPassContext& context = GetDefaultPassContext();
    CameraRenderStateBackup backup;
    SaveCameraRenderState(backup, context);
    Object* savedTarget = GetTargetTexture();
    SetTargetTexture(temporary);
    {
        SingleCameraStackScope scope(*this);
        RenderManager* manager = GetRenderManagerPtr();
        if (manager != nullptr)
            manager->SetCurrentCamera(this, &scope.GetState());

        // The raw field is saved, not the resolved path, so the camera's own setting comes back
        // unchanged.
        const int32_t savedPath = m_RenderingPath;
        const float savedFov = m_FieldOfView;
        const float savedAspect = m_Aspect;
        const bool savedImplicitAspect = m_ImplicitAspect;
        // Half of 90 degrees has tangent 1, so at distance 1 the view spans -1 to 1 both ways,
        // exactly one cube face, and the six views meet without gaps. Writing the fields directly
        // means the projection must be marked dirty by hand.
        m_FieldOfView = 90.0f;
        m_Aspect = 1.0f;
        m_ImplicitAspect = false;
        MarkProjectionDirty();
        const int32_t resolved = GetRenderingPath();
        if (resolved != 1 && resolved != 3)
            m_RenderingPath = 1;

        Transform* transform = GetGameObject().QueryComponent<Transform>();
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        const bool savedBackface = device.GetUserBackfaceMode();
        device.SetUserBackfaceMode(true);
        target->DiscardContents(true, true);
        Material* blitMaterial = GetBlitMaterial(kBlitMaterialCopy);
        for (int32_t face = 0; face < kCubeFaceCount; ++face)
        {
            if ((faceMask & (1 << face)) == 0)
                continue;
            m_CurrentTargetTexture = temporary;
            Matrix4x4f view;
            view.SetIdentity();
            for (int32_t row = 0; row < 3; ++row)
                for (int32_t column = 0; column < 3; ++column)
                    view.Get(row, column) = CubeFaceViewBasis[face][row][column];
            Matrix4x4f translate;
            translate.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
            // The product moves points so that the camera is at the origin, then turns them. With
            // the camera at x = 5, a point at x = 7 becomes 2 and, for face 0, gets view z = -2.
            MultiplyMatrices4x4(view, translate);
            SetWorldToCameraMatrix(view);
            // Visibility depends on the view, so each face culls anew. The destructor waits for
            // outstanding jobs at the end of the iteration, after Render has used the results.
            CullResults results;
            CullWithReplacement(nullptr, 0, results);
            UpdateVelocity();
            Render(results, context, kRenderFlagWhenDisabled | kRenderFlagSetTarget,
                   &DefaultPerformRenderFunction::Get());
            if (blitMaterial != nullptr)
                BlitWithMaterial(context, temporary, target, 0, *blitMaterial, 0,
                                 kBlitSetRenderTarget | kBlitSetMainTexture, face, Vector2f(1.0f, 1.0f),
                                 Vector2f(0.0f, 0.0f));
        }
        ResetWorldToCameraMatrix();
        m_RenderingPath = savedPath;
        m_FieldOfView = savedFov;
        m_Aspect = savedAspect;
        m_ImplicitAspect = savedImplicitAspect;
        MarkProjectionDirty();
        // Must come before the temporary is released, or the camera would still refer to a buffer
        // already handed back.
        SetTargetTexture(savedTarget);
        device.SetUserBackfaceMode(savedBackface);
    }
    RestoreCameraRenderState(backup, context);
    GetRenderBufferManager().ReleaseTempBuffer(temporary);
    if (beganFrame)
        device.EndFrame();
    return true;
}
