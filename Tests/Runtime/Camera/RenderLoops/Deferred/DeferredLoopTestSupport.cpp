/*
 * Builds the surroundings a deferred camera needs without a window or a project: device caps,
 * camera services, a render manager, and graphics settings whose hooks resolve shaders and
 * materials by instance ID. SetUp installs these process-wide and TearDown takes them away again,
 * so a test must not keep any of them. Within a test, NewCamera comes first, because CameraTarget
 * reads the camera it stores; MakeCameraContext then ties a camera to the shared scene snapshot.
 */
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLoopTestSupport.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"

namespace
{
// A fixed size keeps full-screen targets at 64 x 64 whatever the machine's display.
bool ScreenSize(int32_t& width, int32_t& height)
{
    width = 64;
    height = 64;
    return true;
}

bool AllPathsSupported(int32_t)
{
    return true;
}

bool TierHDR()
{
    return true;
}

// False means the ID is not a shader. A shader without a form or a valid active subshader still
// returns true, with a count of -1, so callers can tell the two apart.
bool ShaderPassCount(int32_t shaderID, int32_t& passCount)
{
    Object* object = InstanceIDToObject(shaderID);
    if (object == nullptr || !object->Is<Shader>())
        return false;
    const Shader& shader = *static_cast<Shader*>(object);
    const ShaderFormShader* form = shader.GetShaderFormShader();
    const int active = shader.GetActiveSubShaderIndex();
    passCount = form != nullptr && active >= 0 && static_cast<size_t>(active) < form->m_SubShaders.size()
                    ? static_cast<int32_t>(form->m_SubShaders[active]->m_Passes.size())
                    : -1;
    return true;
}

// Returns 0 both for an ID that is no material and for a material without a shader.
int32_t MaterialShader(int32_t materialID)
{
    Object* object = InstanceIDToObject(materialID);
    if (object == nullptr || !object->Is<Material>())
        return 0;
    Shader* shader = static_cast<Material*>(object)->GetShader();
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

// Does nothing unless both IDs resolve to objects of the right type, so a stale ID leaves the
// material as it was.
void SetMaterialShader(int32_t materialID, int32_t shaderID)
{
    Object* material = InstanceIDToObject(materialID);
    Object* shader = InstanceIDToObject(shaderID);
    if (material != nullptr && material->Is<Material>() && shader != nullptr && shader->Is<Shader>())
        static_cast<Material*>(material)->SetShader(static_cast<Shader*>(shader));
}

// The cast is unchecked, so the ID has to be a shader's. The result is 0 when no material was
// made.
int32_t CreateMaterialFor(int32_t shaderID)
{
    Material* material = Material::CreateMaterial(static_cast<Shader*>(InstanceIDToObject(shaderID)), 61);
    return material != nullptr ? material->GetInstanceID() : 0;
}
} // namespace

void DeferredLoopTest::SetUp()
{
    RegisterQualitySettingsClass();
    RenderLoopTest::SetUp();
    MakeEveryFormatRenderable();
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.maxRenderTargets = 8;
    // Shaders keep their deferred passes only on devices that run the deferred paths.
    caps.supportsDeferredLighting = true;
    caps.supportsDeferredShading = true;
    InstallRenderTargetCameraHooks();
    // The services are copied, changed and set back, so the entries not named here keep their
    // current functions.
    CameraServices services = GetCameraServices();
    services.getScreenSize = &ScreenSize;
    services.supportsRenderingPath = &AllPathsSupported;
    SetCameraServices(services);
    CameraStackServices stack = GetCameraStackServices();
    stack.tierUsesHDR = &TierHDR;
    SetCameraStackServices(stack);
    CreateRenderManager();
    // The context has to exist before the graphics settings and script mapper are entered in it
    // below.
    InitializeManagerContext();
    Object* graphics =
        Produce(GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0, kMemDefault, kCreateObjectDefault);
    // Produce only constructs the object; its fields get their defaults here, before anything
    // looks it up through the context.
    graphics->ResetFields();
    m_Graphics = static_cast<GraphicsSettings*>(graphics);
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Graphics);
    m_Mapper = static_cast<ScriptMapper*>(
        Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
    GraphicsSettingsHooks hooks = {};
    hooks.getShaderPassCount = &ShaderPassCount;
    hooks.getMaterialShader = &MaterialShader;
    hooks.setMaterialShader = &SetMaterialShader;
    hooks.createMaterial = &CreateMaterialFor;
    // The earlier hooks are kept for TearDown to put back.
    m_PreviousHooks = SetGraphicsSettingsHooks(hooks);
    // The fixture holds one reference to the snapshot for the whole test, and each camera context
    // adds its own.
    m_Snapshot = VZ_NEW(RendererSceneSnapshot, kMemTempJobAlloc)(kMemTempJobAlloc);
}

void DeferredLoopTest::TearDown()
{
    // Tests that never made a context have nothing to release here.
    if (m_Holder.context != nullptr)
        ReleaseCameraLoopContext(m_Holder);
    // Temporaries go back while the buffer manager still exists; it is cleaned up further down.
    m_Stack.ReleaseTemporaries();
    m_Snapshot->Release();
    // The manager holds a pointer to m_Stack, a member of this fixture, so it is cleared before
    // the manager goes.
    GetRenderManager().SetCurrentCamera(nullptr, nullptr);
    DestroyRenderManager();
    CleanupRenderBufferManager();
    SetGraphicsSettingsHooks(m_PreviousHooks);
    // The context is global, so stale pointers here would be seen by the next test.
    SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
    RemoveRenderTargetCameraHooks();
    SetCameraServices(CameraServices{});
    SetCameraStackServices(CameraStackServices{});
    ResetGraphicsCaps();
    RenderLoopTest::TearDown();
}

// The stack is made current before BeginSingleCamera sets up the camera's target. A second call
// replaces m_Camera, and CameraTarget then reports on the new one.
Camera& DeferredLoopTest::NewCamera(int32_t renderingPath, bool hdr)
{
    GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    m_Camera = gameObject.QueryComponent<Camera>();
    m_Camera->ResetFields();
    m_Camera->SetRenderingPath(renderingPath);
    m_Camera->SetAllowHDR(hdr);
    GetRenderManager().SetCurrentCamera(m_Camera, &m_Stack);
    m_Stack.BeginSingleCamera(*m_Camera);
    return *m_Camera;
}

CameraLoopContext& DeferredLoopTest::MakeCameraContext(Camera& camera)
{
    CameraLoopContext& context = MakeContext(0);
    context.camera = &camera;
    context.cullingOutput = m_Snapshot;
    // The context gets its own reference, separate from the one TearDown releases.
    m_Snapshot->AddRef();
    return context;
}

// Returns null when there is no camera yet or its target is not a render texture.
RenderTexture* DeferredLoopTest::CameraTarget() const
{
    Object* target = m_Camera != nullptr ? m_Camera->GetCurrentTargetTexture() : nullptr;
    return target != nullptr && target->Is<RenderTexture>() ? static_cast<RenderTexture*>(target) : nullptr;
}

Shader& DeferredLoopTest::InstallBuiltinShader(int32_t slot, const char* name, const std::vector<const char*>& lightModes)
{
    Shader& shader = MakeLightModeShader(name, lightModes);
    // The settings store an instance ID and not a pointer, so the shader is found again through
    // the hooks above.
    m_Graphics->GetBuiltinShaderSettingsForUpdate(slot).m_Shader = shader.GetInstanceID();
    return shader;
}

// Copies just the colorCount entries in use; the surfaces still belong to their textures.
std::vector<RenderSurfaceBase*> DeferredLoopTest::Colors(const RenderTargetsDesc& setup)
{
    return std::vector<RenderSurfaceBase*>(setup.color, setup.color + setup.colorCount);
}
