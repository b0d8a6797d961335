/*
 * Carries out depth-related steps around a camera's opaque drawing: quads that carry view
 * positions, a resolved copy of the depth buffer, and draws that fill base-pass depth, leftover
 * depth or the depth-normals texture. Textures come from the current camera stack's built-in
 * temporaries, and a missing one ends the step with a null or false result. The drawing steps
 * change render targets, matrices or keywords and mostly leave them changed, so a caller must set
 * its own state again before it draws on.
 */
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DrawBatcher.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/PerDrawParameters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const int32_t kLegacyDeferredPath = 3;
const int32_t kHideAndDontSave = 61;
const uint32_t kOddNegativeScaleBit = 1u << 2;

// An instance ID and not a pointer, so a destroyed material is noticed at lookup instead of being
// left dangling. Zero means that none has been made.
int32_t s_CombineMaterial = 0;

// Made once and kept; a cached material that is gone or no longer of the shader is made again.
Material* GetCombineDepthNormalsMaterial()
{
    ScriptMapper* mapper = GetScriptMapper();
    Object* found =
        mapper != nullptr ? mapper->FindShader(core::string("Hidden/Internal-CombineDepthNormals")) : nullptr;
    if (found == nullptr || !found->Is<Shader>())
        return nullptr;
    Shader* shader = static_cast<Shader*>(found);
    Object* cached = s_CombineMaterial != 0 ? InstanceIDToObject(s_CombineMaterial) : nullptr;
    if (cached != nullptr && cached->Is<Material>() && static_cast<Material*>(cached)->GetShader() == shader)
        return static_cast<Material*>(cached);
    Material* material = Material::CreateMaterial(shader, kHideAndDontSave);
    // A failed creation stores zero, so the next call tries again.
    s_CombineMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

} // namespace

void EmitViewportQuad(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& rect, float depth,
                      int32_t eye)
{
    // The corners run around the edge, as a quad primitive needs; a crossing order would fold the
    // quad. A rectangle of 0, 0, 1, 1 gives (0,0), (0,1), (1,1), (1,0).
    const float corners[4][2] = {{rect.x, rect.y},
                                 {rect.x, rect.y + rect.height},
                                 {rect.x + rect.width, rect.y + rect.height},
                                 {rect.x + rect.width, rect.y}};
    device.ImmediateBegin(kPrimitiveQuads, passChannels);
    for (const float* corner : corners)
    {
        const Vector3f position = camera.ViewportToCameraPoint(Vector3f(corner[0], corner[1], depth), eye);
        // The normal is set first because the vertex call completes the corner. The vertex stays
        // in viewport units at z 0, and the depth goes only into the position that the normal
        // carries.
        device.ImmediateNormal(position.x, position.y, position.z);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}

void SetGlobalRenderTexture(ShaderPassContext& passContext, const char* name, RenderTexture* texture)
{
    TexturePropertyNames names{FastPropertyName(name)};
    passContext.GetProperties().SetTexture(names, texture);
}

// Asks the stack that is current at the time of the call, so it has to run while a camera is being
// rendered.
RenderTexture* GetNamedBuiltinTemporary(int32_t type, int32_t depthFormat, int32_t colorFormat, int32_t readWrite,
                                        uint32_t flags, int32_t antiAliasing, const char* name)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    if (stack == nullptr)
        return nullptr;
    Object* object = stack->GetBuiltinTemporary(type, -1, -1, depthFormat, colorFormat, readWrite, flags, antiAliasing);
    if (object == nullptr || !object->Is<RenderTexture>())
        return nullptr;
    RenderTexture* texture = static_cast<RenderTexture*>(object);
    texture->SetName(name);
    // Filter mode 0 is point sampling. Blending neighbouring depths or normals would give values
    // that belong to no surface.
    texture->SetFilterMode(0);
    return texture;
}

void DrawViewportQuad(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& rect, float depth)
{
    DrawViewportQuadPerEye(device, camera, passChannels, rect, rect, depth);
}

void DrawViewportQuadPerEye(GfxDevice& device, const Camera& camera, uint32_t passChannels, const Rectf& leftRect,
                            const Rectf& rightRect, float depth)
{
    if (device.GetSinglePassStereo() == 0)
    {
        EmitViewportQuad(device, camera, passChannels, leftRect, depth, Camera::kEyeMono);
        return;
    }
    const int32_t previousEye = device.GetStereoActiveEye();
    Matrix4x4f ortho;
    // This projection maps viewport coordinates straight onto the eye's view, and the quad's z of
    // 0 lies between the planes at -1 and 100.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    for (int32_t eye = Camera::kEyeLeft; eye <= Camera::kEyeRight; ++eye)
    {
        // The device's eye number is one above the camera's, so kEyeLeft is passed as kEyeLeft +
        // 1, while EmitViewportQuad below takes the camera's own number.
        device.SetStereoActiveEye(eye + 1);
        device.SetProjectionMatrix(ortho);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        EmitViewportQuad(device, camera, passChannels, eye == Camera::kEyeLeft ? leftRect : rightRect, depth, eye);
    }
    // Only the active eye is put back. The projection, view and world matrices keep the quad's
    // values, unlike in the mono path, which sets none.
    device.SetStereoActiveEye(previousEye);
}

bool CreateDeferredDepthTexture(GfxDevice& device, int32_t depthFormat, RenderTexture*& outTexture,
                                uint32_t& outTextureID, bool& outFlag)
{
    // Only the OpenGL back end can resolve its depth buffer into a texture.
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLESOther)
        return false;
    RenderTexture* texture =
        GetNamedBuiltinTemporary(kTemporaryDeferredDepth, depthFormat, 1, 1, 4, 1, "Deferred Depth");
    // Create comes before the resolve so that the surfaces exist to be written to. The outputs are
    // assigned only once nothing can fail any more.
    if (texture == nullptr || !texture->Create())
        return false;
    device.ResolveDepthIntoTexture(texture->GetColorSurface(), texture->GetDepthSurface());
    outTexture = texture;
    outTextureID = texture->GetTextureID();
    outFlag = true;
    return true;
}

// Draws the entries one by one in the order of sortedIndices, whose values are positions in
// opaqueList. The new texture stays the active render target on return.
RenderTexture* RenderPrePassBaseDepth(CameraLoopContext& context, const DrawList& opaqueList,
                                      const dynamic_array<uint32_t>& sortedIndices, ShaderPassContext& passContext)
{
    RenderTexture* texture =
        GetNamedBuiltinTemporary(kTemporaryPrePassBaseDepth, 2, 1, 1, 0, 1, "Deferred BasePassDepth");
    if (texture == nullptr || !texture->Create())
        return nullptr;
    RenderTexture::SetActive(texture);
    GfxDevice& device = GetGfxDevice();
    device.Clear(kGfxClearAll, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(context.worldToCamera);
    // Without a queue the caller still gets a texture, cleared to far depth, and not null.
    if (context.nodeQueue == nullptr)
        return texture;
    // Dynamic batching and instancing are both off here, so the given order is not regrouped.
    DrawBatcher batcher(device, *context.nodeQueue, false, false, false);
    DeviceBuiltinValues& builtins = batcher.GetBuiltins();
    for (uint32_t index : sortedIndices)
    {
        // A position past the end of the list is skipped and never read.
        if (index >= opaqueList.size())
            continue;
        const DrawListEntry& entry = opaqueList[index];
        const ShaderFormShader* form = entry.shader != nullptr ? entry.shader->GetShaderFormShader() : nullptr;
        // The table gives the shader's subshader for this rendering path. A negative value means
        // that it has none, and such an entry leaves no depth in this texture.
        const int32_t subShaderIndex = form != nullptr ? form->m_PathSubShader[kLegacyDeferredPath] : -1;
        if (subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= form->m_SubShaders.size())
            continue;
        const RenderNode& node = context.nodeQueue->GetNode(entry.nodeIndex);
        const SharedMaterialData* material = node.materials[entry.GetMaterialSlot()].shared;
        if (material == nullptr)
            continue;
        SetLODFadeAndKeyword(builtins, passContext, node.lodFade);
        SetWorldTransformSign(builtins, (node.transformType & kOddNegativeScaleBit) != 0);
        const ShaderFormSubShader& subShader = *form->m_SubShaders[subShaderIndex];
        // A subshader may hold several passes of this type, and each one is drawn. The index goes
        // along with the pass because it counts all passes of the subshader, not just the matching
        // ones.
        for (size_t p = 0; p < subShader.m_Passes.size(); ++p)
        {
            ShaderFormPass& pass = *subShader.m_Passes[p];
            if (pass.m_PassType != kPassPrepassBase)
                continue;
            batcher.DrawNodeWithPass(passContext, *material, entry.shader, pass, static_cast<int>(p),
                                     entry.subMeshIndex, entry.nodeIndex, nullptr);
        }
    }
    // Ends the batcher before the texture is handed back, so that the caller receives finished
    // contents.
    batcher.End();
    return texture;
}

// Binds the two given surfaces and runs the depth pass on the leftovers. With allEntries the
// caller's list is used as it is; otherwise a filtered copy is built first.
void DrawLeftoverDepth(CameraLoopContext& context, RenderTexture* target, const DrawList* leftoverList,
                       RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, bool allEntries,
                       ShaderPassContext& passContext)
{
    (void)target;
    if (leftoverList == nullptr || leftoverList->empty() || context.nodeQueue == nullptr)
        return;
    const RenderNodeQueue& queue = *context.nodeQueue;
    // Declared outside the filter block because list may point to it until the draw below is done.
    DrawList casters(kMemTempAlloc);
    const DrawList* list = leftoverList;
    if (!allEntries)
    {
        for (const DrawListEntry& entry : *leftoverList)
        {
            const RenderNode& node = queue.GetNode(entry.nodeIndex);
            int32_t passIndex = 0;
            // A leftover that receives no shadows needs no depth for them. The test looks at the
            // shader's active subshader, while the depth pass chooses again for itself and may
            // still drop an entry that passes here.
            if ((node.rendererFlags & RenderNode::kReceiveShadows) != 0 && entry.shader != nullptr &&
                entry.shader->GetShadowCasterPassForSubShader(entry.shader->GetActiveSubShaderIndex(), passIndex) !=
                    nullptr)
                casters.push_back(entry);
        }
        // Returning here leaves the caller's render targets and depth bias untouched.
        if (casters.empty())
            return;
        list = &casters;
    }
    GfxDevice& device = GetGfxDevice();
    // The depth pass sets no target of its own, so the surfaces must be bound before it runs.
    RenderTargetsDesc setup;
    setup.color[0] = colorSurface;
    setup.depth = depthSurface;
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
    // The device capabilities carry no request for a leftover depth bias, so none is set; the reset
    // below still leaves the bias at zero for what follows.
    RenderDepthPassForList(*list, queue, context.worldToCamera, ReplacementShader{nullptr, 0}, true, passContext);
    device.SetGlobalDepthBias(0.0f, 0.0f);
}

RenderTexture* RenderDepthNormalsTexture(CameraLoopContext& context, const DrawList& list,
                                         ShaderPassContext& passContext)
{
    (void)context;
    (void)list;
    // Fetched before the texture, so that without the shader no temporary is requested and no
    // global changes.
    Material* material = GetCombineDepthNormalsMaterial();
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = GetNamedBuiltinTemporary(kTemporaryDepthNormals, 0, 0, 1, 0, 1, "Camera DepthNormals");
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture);
    GetGfxDevice().Clear(kGfxClearColor, ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), 1.0f, 0);
    BlitWithMaterial(passContext, nullptr, texture, 0, *material, -1, kBlitSetRenderTarget, -1, Vector2f(1.0f, 1.0f),
                     Vector2f(0.0f, 0.0f));
    // Both names are set after the blit, so they refer to a filled texture. When the function
    // returns early they keep what they held before.
    SetGlobalRenderTexture(passContext, "_CameraDepthNormalsTexture", texture);
    SetGlobalRenderTexture(passContext, "_LastCameraDepthNormalsTexture", texture);
    return texture;
}
