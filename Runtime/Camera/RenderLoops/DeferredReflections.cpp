#include "Runtime/Camera/RenderLoops/DeferredReflections.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/CameraTargetFormats.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace
{
const int32_t kCameraEventBeforeReflections = 21;
const int32_t kCameraEventAfterReflections = 22;
const int32_t kTemporaryDeferredReflections = 14;
const int32_t kTextureDimensionCube = 4;
const int32_t kActiveColorSpaceLinear = 1;

int32_t s_CubeMeshID = 0;

uint32_t ApplyPass(Material& material, int32_t pass, ShaderPassContext& passContext)
{
    Shader* shader = material.GetShader();
    return material.SetPass(pass, passContext, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0, 0);
}

Mesh* LoadCubeMesh()
{
    Object* cached = s_CubeMeshID != 0 ? InstanceIDToObject(s_CubeMeshID) : nullptr;
    if (cached == nullptr)
    {
        cached = GetBuiltinResourceTable().GetResource(Mesh::GetStaticType(), core::string("Cube.fbx"));
        s_CubeMeshID = cached != nullptr ? cached->GetInstanceID() : 0;
    }
    return cached != nullptr && cached->Is<Mesh>() ? static_cast<Mesh*>(cached) : nullptr;
}

void BindCube(DeviceBuiltinValues& builtins, ShaderPassContext& passContext, uint32_t textureID)
{
    builtins.textures[kShaderTexSpecCube0].textureID = textureID;
    builtins.textures[kShaderTexSpecCube0].dimension = kTextureDimensionCube;
    passContext.GetProperties().SetTextureID(FastPropertyName(BuiltinShaderNames::GetTextureName(kShaderTexSpecCube0)),
                                             textureID, kTextureDimensionCube, 0);
}

Vector4f DecodeValuesOf(const Texture* texture, float intensity)
{
    const bool linear = GetActiveColorSpace() == kActiveColorSpaceLinear;
    if (texture == nullptr)
        return GetTextureDecodeValues(0, linear);
    const bool sRGB = linear && texture->GetColorSpace() == kActiveColorSpaceLinear;
    return GetTextureDecodeValuesWithIntensity(texture->GetUsageMode(), sRGB, linear, intensity);
}

GfxStencilState GeometryStencil()
{
    GfxStencilState state;
    state.enabled = 1;
    state.readMask = kDeferredStencilGeometry;
    state.writeMask = 0xFF;
    state.front.comparison = kFuncEqual;
    state.back.comparison = kFuncEqual;
    return state;
}

// Reads the box mark and clears it in the same draw.
GfxStencilState MarkedBoxStencil()
{
    GfxStencilState state;
    state.enabled = 1;
    state.readMask = kDeferredStencilGeometry | kDeferredStencilInsideMark;
    state.writeMask = kDeferredStencilInsideMark;
    GfxStencilFaceState face;
    face.comparison = kFuncEqual;
    face.passOperation = kStencilOpZero;
    face.failOperation = kStencilOpZero;
    face.depthFailOperation = kStencilOpZero;
    state.front = face;
    state.back = face;
    return state;
}

void DrawFullScreenQuad(GfxDevice& device, const Camera& camera, uint32_t channels, float depth)
{
    DrawViewportQuad(device, camera, channels, Rectf{0.0f, 0.0f, 1.0f, 1.0f}, depth);
}
} // namespace

bool ReflectionProbeDrawLess(const ReflectionProbe* a, const ReflectionProbe* b)
{
    const int32_t importanceA = a != nullptr ? a->GetImportance() : 1;
    const int32_t importanceB = b != nullptr ? b->GetImportance() : 1;
    if (importanceA != importanceB)
        return importanceA < importanceB;
    const Vector3f extentA = a != nullptr ? a->GetBoxExtents() : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f extentB = b != nullptr ? b->GetBoxExtents() : Vector3f(0.0f, 0.0f, 0.0f);
    const float sizeA = extentA.x * extentA.x + extentA.y * extentA.y + extentA.z * extentA.z;
    const float sizeB = extentB.x * extentB.x + extentB.y * extentB.y + extentB.z * extentB.z;
    return sizeA > sizeB;
}

void RenderDeferredReflections(const DeferredPassState& loop, RenderTexture* cameraTarget,
                               RenderTexture*& outReflectionsTarget)
{
    static const FastPropertyName s_LightAsQuad("_LightAsQuad");
    static const FastPropertyName s_SrcBlend("_SrcBlend");
    static const FastPropertyName s_DstBlend("_DstBlend");
    outReflectionsTarget = nullptr;
    if (loop.context == nullptr || loop.passContext == nullptr || loop.reflectionsMaterial == nullptr ||
        loop.context->camera == nullptr)
        return;
    CameraLoopContext& context = *loop.context;
    ShaderPassContext& passContext = *loop.passContext;
    Material& material = *loop.reflectionsMaterial;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();

    RenderTexture* target =
        GetNamedBuiltinTemporary(kTemporaryDeferredReflections, 0, ChooseCameraHDRFormat(loop.hdr, false, false), 0, 0,
                                 1, "Deferred Reflections");
    if (target == nullptr)
        return;
    outReflectionsTarget = target;
    RenderTargetsDesc setup;
    setup.color[0] = target->GetColorSurface();
    setup.depth = cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    setup.colorCount = 1;
    device.SetRenderTargets(setup);
    device.Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    device.SetUserBackfaceMode(false);

    passContext.keywords.Enable(kKeywordLightProbeSH);
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    if (loop.lightProbeContext != nullptr)
        for (int32_t i = 0; i < SphericalHarmonicsL2::kShaderConstantCount; ++i)
            builtins.vectors[kShaderVecSHAr + i] = loop.lightProbeContext->ambientConstants[i];
    builtins.dirty = true;
    RunCameraEvent(context, kCameraEventBeforeReflections);

    const float nearPlane = camera.GetProjectionNear() * 1.001f;
    const float farPlane = camera.GetProjectionFar();
    const Vector4f column = camera.GetCameraToWorldMatrix().GetColumn(2);
    Vector3f viewDirection(column.x, column.y, column.z);
    const float length = std::sqrt(viewDirection.x * viewDirection.x + viewDirection.y * viewDirection.y +
                                   viewDirection.z * viewDirection.z);
    viewDirection = length > 1e-5f
                        ? Vector3f(-viewDirection.x / length, -viewDirection.y / length, -viewDirection.z / length)
                        : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f cameraPosition = context.cameraPosition;

    GfxRasterState frontCull;
    frontCull.cullMode = kCullFront;
    DeviceRasterState* frontCullState = device.CreateRasterState(frontCull);
    GfxDepthState greater;
    greater.depthWrite = 0;
    greater.depthFunc = kFuncGreater;
    DeviceDepthState* greaterState = device.CreateDepthState(greater);
    GfxDepthState always;
    always.depthWrite = 0;
    always.depthFunc = kFuncAlways;
    DeviceDepthState* alwaysState = device.CreateDepthState(always);
    DeviceStencilState* stencilOff = device.CreateStencilState(MakeDeferredStencilOff());
    device.SetStencilState(stencilOff, 0);
    Mesh* cube = LoadCubeMesh();

    ReflectionProbes* manager = GetReflectionProbesPtr();
    bool substituted = true;
    Texture* sky = ReflectionProbe::GetTextureOrBlack(manager != nullptr ? manager->GetDefaultReflectionTexture() : 0,
                                                      substituted);
    BindCube(builtins, passContext, sky != nullptr ? sky->GetTextureID() : 0);
    builtins.vectors[kShaderVecSpecCube0HDR] = DecodeValuesOf(
        substituted ? nullptr : sky, manager != nullptr ? manager->GetDefaultReflectionIntensity() : 1.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    builtins.vectors[kShaderVecSpecCube0BoxMax] = Vector4f(infinity, infinity, infinity, 1.0f);
    builtins.vectors[kShaderVecSpecCube0BoxMin] = Vector4f(-infinity, -infinity, -infinity, 1.0f);
    builtins.vectors[kShaderVecSpecCube0ProbePosition] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    builtins.vectors[kShaderVecSpecCube1ProbePosition] = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    builtins.dirty = true;
    passContext.GetProperties().SetFloat(s_LightAsQuad, 0, 1.0f);
    material.SetFloat(s_SrcBlend, static_cast<float>(kBlendOne));
    material.SetFloat(s_DstBlend, static_cast<float>(kBlendZero));

    const DeferredDeviceMatrices saved = SaveDeferredDeviceMatrices(device);
    if (!substituted)
    {
        LoadDeferredFullScreenOrtho(device, farPlane);
        const uint32_t channels = ApplyPass(material, 0, passContext);
        device.SetDepthState(alwaysState);
        // Background pixels keep the cleared black.
        SetStencil(device, GeometryStencil(), kDeferredStencilGeometry);
        DrawFullScreenQuad(device, camera, channels, nearPlane);
        RestoreDeferredDeviceMatrices(device, saved);
    }

    std::vector<ReflectionProbe*> probes;
    if (manager != nullptr)
        probes = manager->GetProbes();
    std::sort(probes.begin(), probes.end(), &ReflectionProbeDrawLess);
    material.SetFloat(s_SrcBlend, static_cast<float>(kBlendSrcAlpha));
    material.SetFloat(s_DstBlend, static_cast<float>(kBlendOneMinusSrcAlpha));

    for (ReflectionProbe* probe : probes)
    {
        if (probe == nullptr)
            continue;
        const AABB box = probe->GetWorldBounds();
        const Vector3f& c = box.center;
        const Vector3f& h = box.extent;
        const float b = probe->GetBlendDistance();
        const Vector3f reach(h.x + b, h.y + b, h.z + b);
        Matrix4x4f boxMatrix;
        boxMatrix.SetTranslate(c);
        boxMatrix.Get(0, 0) = 2.0f * reach.x;
        boxMatrix.Get(1, 1) = 2.0f * reach.y;
        boxMatrix.Get(2, 2) = 2.0f * reach.z;

        const int32_t textureInstance = probe->GetTexture();
        Object* textureObject = textureInstance != 0 ? InstanceIDToObject(textureInstance) : nullptr;
        const Texture* texture =
            textureObject != nullptr && textureObject->Is<Texture>() ? static_cast<Texture*>(textureObject) : nullptr;
        BindCube(builtins, passContext, texture != nullptr ? texture->GetTextureID() : 0);
        builtins.vectors[kShaderVecSpecCube0HDR] = probe->GetHDRDecodeValues();
        builtins.vectors[kShaderVecSpecCube0BoxMax] = Vector4f(c.x + h.x, c.y + h.y, c.z + h.z, 1.0f);
        builtins.vectors[kShaderVecSpecCube0BoxMin] = Vector4f(c.x - h.x, c.y - h.y, c.z - h.z, 1.0f);
        Vector3f position(0.0f, 0.0f, 0.0f);
        if (GameObject* owner = probe->GetGameObjectPtr())
            if (Transform* transform = owner->QueryComponent<Transform>())
                position = transform->GetPosition();
        builtins.vectors[kShaderVecSpecCube0ProbePosition] =
            Vector4f(position.x, position.y, position.z, probe->GetBoxProjection() ? 1.0f : 0.0f);
        builtins.vectors[kShaderVecSpecCube1ProbePosition] = Vector4f(0.0f, 0.0f, 0.0f, std::max(b, 0.001f));
        builtins.dirty = true;

        const float r = std::sqrt(reach.x * reach.x + reach.y * reach.y + reach.z * reach.z);
        const Vector3f toBox(c.x - cameraPosition.x, c.y - cameraPosition.y, c.z - cameraPosition.z);
        const float z = toBox.x * viewDirection.x + toBox.y * viewDirection.y + toBox.z * viewDirection.z;
        const bool nearCross = z - r <= nearPlane;
        const bool farCross = z + r >= farPlane * 0.999f;
        const bool asQuad = nearCross && farCross;
        passContext.GetProperties().SetFloat(s_LightAsQuad, 0, asQuad ? 1.0f : 0.0f);
        if (asQuad)
            LoadDeferredFullScreenOrtho(device, farPlane);
        const bool marked = !nearCross && !farCross;
        if (marked && cube != nullptr)
        {
            const uint32_t markChannels = SetupVolumeStencilMark(device, passContext, 0, kDeferredStencilGeometry);
            DrawMeshNow(markChannels, *cube, -1, boxMatrix);
            RestoreColorWrites(device);
        }
        const uint32_t channels = ApplyPass(material, 0, passContext);
        if (asQuad)
        {
            // Like the default quad, a box quad fills only deferred pixels: the sky stays black.
            SetStencil(device, GeometryStencil(), kDeferredStencilGeometry);
            const bool forceCull = device.GetUserBackfaceMode();
            if (forceCull)
                device.SetForceCullMode(kCullOff);
            DrawFullScreenQuad(device, camera, channels, nearPlane);
            if (forceCull)
                device.SetForceCullMode(-1);
            RestoreDeferredDeviceMatrices(device, saved);
            continue;
        }
        if (nearCross)
        {
            device.SetRasterState(frontCullState);
            device.SetDepthState(greaterState);
        }
        if (marked)
            SetStencil(device, MarkedBoxStencil(), kDeferredStencilGeometry | kDeferredStencilInsideMark);
        else
            SetStencil(device, GeometryStencil(), kDeferredStencilGeometry);
        if (cube != nullptr)
            DrawMeshNow(channels, *cube, -1, boxMatrix);
    }

    device.SetStencilState(stencilOff, 0);
    RunCameraEvent(context, kCameraEventAfterReflections);
}

void CombineDeferredReflections(const DeferredPassState& loop, RenderTexture* reflectionsTarget,
                                RenderTexture* accumulationTarget)
{
    static const FastPropertyName s_LightAsQuad("_LightAsQuad");
    static const FastPropertyName s_SrcBlend("_SrcBlend");
    static const FastPropertyName s_DstBlend("_DstBlend");
    if (loop.context == nullptr || loop.passContext == nullptr || loop.reflectionsMaterial == nullptr ||
        loop.context->camera == nullptr || reflectionsTarget == nullptr)
        return;
    Material& material = *loop.reflectionsMaterial;
    if (material.GetPassCount() <= 1)
        return;
    ShaderPassContext& passContext = *loop.passContext;
    Camera& camera = *loop.context->camera;
    GfxDevice& device = GetGfxDevice();
    float srcBlend = 0.0f;
    float dstBlend = 0.0f;
    GetDeferredLightBlend(loop.hdr, srcBlend, dstBlend);
    material.SetFloat(s_SrcBlend, srcBlend);
    material.SetFloat(s_DstBlend, dstBlend);
    SetGlobalRenderTexture(passContext, "_CameraReflectionsTexture", reflectionsTarget);
    passContext.GetProperties().SetFloat(s_LightAsQuad, 0, 1.0f);
    RenderTexture::SetActive(accumulationTarget);
    const DeferredDeviceMatrices saved = SaveDeferredDeviceMatrices(device);
    LoadDeferredFullScreenOrtho(device, camera.GetProjectionFar());
    const uint32_t channels = ApplyPass(material, 1, passContext);
    DrawFullScreenQuad(device, camera, channels, camera.GetProjectionNear() * 1.001f);
    RestoreDeferredDeviceMatrices(device, saved);
}
