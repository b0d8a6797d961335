/*
 * Drives one camera's frame, through the built-in loop or a scriptable render pipeline, with the
 * draw loop, depth textures and GUI supplied by a table of hooks. StandaloneRender saves the
 * device state, culls and calls Render. Render sends the pre-render message, redirects drawing to
 * the camera stack's target, sets matrices and shader values, calls DoRender and carries the image
 * out through the final image effects. m_CurrentTargetTexture names where drawing goes at each
 * moment, and target binding and viewport follow it. m_IsRendering blocks a nested render of the
 * same camera, so it must be cleared on the way out.
 */
#include "Runtime/Camera/CameraRendering.h"
#include <cmath>
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IParticleSystem.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/BillboardCameraParams.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Camera/TargetSurfaceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Empty until SetCameraRenderingHooks replaces the whole table. Each call site tests its hook for
// null and skips the step when it is missing.
CameraRenderingHooks s_Hooks = {};
bool s_Installed = false;
// The render service found by the first InstallCameraRendering and put back by
// RemoveCameraRendering; meaningful only while s_Installed is true.
void (*s_PreviousRender)(Camera&, CullResults&, int32_t) = nullptr;

// Hide-flag bit the camera carries while its pre-render message runs.
const int32_t kHideFlagRendering = 64;
const int32_t kActiveColorSpaceLinear = 1;

const char* CameraObjectName(const Camera& camera)
{
    const GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "";
}

// How both render roads begin: a camera that renders already is only warned about (each road words
// that its own way); else the device frame is begun if needed, the camera marked rendering and the
// before-render callbacks told. False for the busy camera.
bool BeginCameraRender(Camera& camera, const char* busyWarningFormat)
{
    if (camera.IsRendering())
    {
        const core::string message = Format(busyWarningFormat, CameraObjectName(camera));
        WarningStringObject(message.c_str(), camera.GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame())
        device.BeginFrame();
    camera.SetIsRendering(true);
    GetGlobalCallbacks().beforeCameraRender.Invoke(&camera);
    return true;
}

// After the pre-render callbacks: a camera that is no longer valid to render is warned about and stops
// rendering. False for it.
bool StillValidAfterPreRender(Camera& camera, const char* warningFormat)
{
    if (camera.IsValidToRender())
        return true;
    const core::string message = Format(warningFormat, CameraObjectName(camera));
    WarningStringObject(message.c_str(), camera.GetInstanceID());
    camera.SetIsRendering(false);
    return false;
}

// A camera without a GameObject has nobody to receive the message and is passed over silently.
void SendCameraMessage(Camera& camera, const EngineMessage& message)
{
    if (GameObject* gameObject = camera.GetGameObjectPtr())
        gameObject->SendMessageAny(message, MessageData());
}

// Adapts the service table's plain function signature to Camera::Render, supplying the default
// pass context and the draw function that forwards to the doRenderLoop hook.
void RenderThroughService(Camera& camera, CullResults& results, int32_t renderFlags)
{
    camera.Render(results, GetDefaultPassContext(), renderFlags, &Camera::DefaultPerformRenderFunction::Get());
}

GfxRectInt ToGfxRect(const RectInt& r)
{
    return GfxRectInt{r.x, r.y, r.width, r.height};
}

float GammaToLinear(float v)
{
    if (v <= 0.04045f)
        return v / 12.92f;
    if (v < 1.0f)
        return std::pow((v + 0.055f) / 1.055f, 2.4f);
    return v == 1.0f ? 1.0f : std::pow(v, 2.2f);
}

// Metal and renderer kind 11 write sRGB exactly when the project renders in linear space; the others
// say so through their sRGB-write state.
bool DeviceWritesSRGB(GfxDevice& device)
{
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (renderer == kGfxRendererMetal || static_cast<int32_t>(renderer) == 11)
        return GetActiveColorSpace() == kActiveColorSpaceLinear;
    return device.GetSRGBWrite();
}

// The fallback is kept unless this camera is the one the current stack is rendering, so a camera
// rendered from within another one does not draw into the outer stack's texture.
Object* StackTarget(Camera& camera, Object* fallback)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    if (stack == nullptr || stack->GetCurrentCamera() != &camera)
        return fallback;
    // An intermediate texture exists only once asked for; the camera must draw into it, not past it.
    stack->GetIntermediateTarget();
    return stack->GetRenderTarget();
}

// The camera drew into the stack's intermediate texture, whose image its final image effects (none
// of them, a plain copy) carry out to where it ends up.
bool DrewIntoIntermediate(const Camera& camera)
{
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    return stack != nullptr && stack->GetCurrentCamera() == &camera &&
           stack->GetRenderTarget() != stack->GetEffectsDestination();
}
} // namespace

void SetCameraRenderingHooks(const CameraRenderingHooks& hooks)
{
    s_Hooks = hooks;
}

const CameraRenderingHooks& GetCameraRenderingHooks()
{
    return s_Hooks;
}

// Changes just the render entry in a copy of the service table. The previous entry is saved on the
// first call only; a second call would otherwise record RenderThroughService as its own
// predecessor, and removal could not bring the earlier one back.
void InstallCameraRendering()
{
    CameraServices services = GetCameraServices();
    if (!s_Installed)
        s_PreviousRender = services.render;
    s_Installed = true;
    services.render = &RenderThroughService;
    SetCameraServices(services);
}

void RemoveCameraRendering()
{
    // Without this check, a removal with no install before it would write a null render entry into
    // the services.
    if (!s_Installed)
        return;
    CameraServices services = GetCameraServices();
    services.render = s_PreviousRender;
    SetCameraServices(services);
    s_Installed = false;
    s_PreviousRender = nullptr;
}

// The record is created on first request and stored on the camera, so later calls share it. Code
// that merely asks a question reads GetRenderingData itself, so that a query allocates nothing.
CameraRenderData& GetCameraRenderData(Camera& camera)
{
    CameraRenderData* data = static_cast<CameraRenderData*>(camera.GetRenderingData());
    if (data == nullptr)
    {
        data = VZ_NEW(CameraRenderData, kMemRenderer)();
        camera.SetRenderingData(data);
    }
    return *data;
}

void AddCameraImageEffect(Camera& camera, const ImageEffectEntry& entry)
{
    AddImageEffect(GetCameraRenderData(camera).imageEffects, entry);
}

// Cameras without data are skipped, since GetCameraRenderData would allocate a record just to
// remove nothing from it. The entry is matched by component and render function; its other fields
// play no part.
void RemoveCameraImageEffect(Camera& camera, const ImageEffectEntry& entry)
{
    if (camera.GetRenderingData() != nullptr)
        RemoveImageEffect(GetCameraRenderData(camera).imageEffects, entry.component, entry.renderFunction);
}

bool CameraHasImageEffects(const Camera& camera)
{
    const CameraRenderData* data = static_cast<const CameraRenderData*>(camera.GetRenderingData());
    return data != nullptr && (!data->imageEffects.opaque.empty() || !data->imageEffects.final.empty());
}

// With no doRenderLoop hook nothing is drawn here, yet the preparing and finishing steps around
// the call in DoRender still run.
void Camera::DefaultPerformRenderFunction::operator()(Camera* camera, int32_t renderingPath, CullResults* results)
{
    if (camera != nullptr && results != nullptr && s_Hooks.doRenderLoop != nullptr)
        s_Hooks.doRenderLoop(*camera, renderingPath, *results);
}

Camera::DefaultPerformRenderFunction& Camera::DefaultPerformRenderFunction::Get()
{
    static DefaultPerformRenderFunction s_Instance;
    return s_Instance;
}

// Needs results that have finished culling. An invalid camera or unculled results return silently
// before anything is marked or sent, while a busy camera gets a warning. Scripts may change the
// camera first; only then are its target and matrices read for drawing, and image effects and late
// command buffers come after that.
void Camera::Render(CullResults& results, ShaderPassContext& context, int32_t renderFlags,
                    PerformRenderFunction* performRender)
{
    if (!IsValidToRender() || !results.cullingDone)
        return;
    if (!BeginCameraRender(*this, "Attempting to render from camera '%s' that is currently being used to render. "
                                  "Create a copy of the camera (Camera.CopyFrom) if you wish to do this."))
        return;

    if ((renderFlags & kRenderFlagNoMessages) == 0)
    {
        RendererRegistry* registry = GetRendererRegistryPtr();
        // Renderers added from the message would miss this camera's culling.
        if (registry != nullptr)
            registry->SetLocked(true);
        const int32_t hideFlags = GetHideFlags();
        SetHideFlags(hideFlags | kHideFlagRendering);
        // OnPreRender may assign another target. Comparing with the remembered pointer reveals
        // that, and the new target is bound before the managed hook runs.
        Object* target = m_CurrentTargetTexture;
        SendCameraMessage(*this, EngineMessages::OnPreRender);
        if (m_CurrentTargetTexture != target)
            SetActiveTarget();
        if (s_Hooks.managedPreRender != nullptr)
            s_Hooks.managedPreRender(*this);
        // The bit is removed only if this call added it. The flags are read again instead of being
        // restored from hideFlags, so changes the message made to other bits are kept.
        if ((hideFlags & kHideFlagRendering) == 0)
            SetHideFlags(GetHideFlags() & ~kHideFlagRendering);
        if (registry != nullptr)
            registry->SetLocked(false);
    }
    if (!StillValidAfterPreRender(
            *this, "After executing OnPreRender callback, Camera '%s' is no longer valid to use for rendering."))
        return;

    // Built after the pre-render message, so the visibility callbacks see the view as scripts left
    // it.
    CameraRenderInfo info;
    MakeCameraRenderInfo(info, *this, GetWorldToCameraMatrix());
    InvokeRendererTypeCallbacks(results.rendererTypeVisible, info);
    UpdateSceneBeforeRender();
    // Read again because callbacks may have changed the target. The depth texture hook runs with
    // the camera's own target current. The switch to the stack's target follows it and must
    // precede SetupRender, which chooses the HDR keyword and, if asked, binds from
    // m_CurrentTargetTexture.
    m_CurrentTargetTexture = GetTargetTexture();
    RendererSceneSnapshot* scene = results.GetOrCreateRendererSceneSnapshot();
    if (s_Hooks.updateDepthTextures != nullptr)
        s_Hooks.updateDepthTextures(*this, results, scene, renderFlags);
    m_CurrentTargetTexture = StackTarget(*this, m_CurrentTargetTexture);
    SetupRender(context, GetRenderMatrices(), renderFlags);
    DoRender(results, renderFlags, performRender);

    // A disabled camera still goes through DoRender above, but its render-object events, image
    // effects, GUI and late command buffers need either GetEnabled or kRenderFlagWhenDisabled.
    const bool renders = (renderFlags & kRenderFlagWhenDisabled) != 0 || GetEnabled();
    if (renders)
    {
        if (results.replacementShader == nullptr)
            FireRenderObjectEvents(context);
        // Even without image effects this step is needed when the camera drew into the stack's
        // intermediate texture, because it is what brings that image to its destination.
        if (CameraHasImageEffects(*this) || DrewIntoIntermediate(*this))
        {
            ExecuteCommandBuffers(kCameraEventBeforeImageEffects, context, nullptr);
            Object* target = RenderFinalImageEffects(GetCameraRenderData(*this).imageEffects, context);
            m_CurrentTargetTexture = target;
            ExecuteCommandBuffers(kCameraEventAfterImageEffects, context, nullptr);
        }
    }
    // From here the camera counts as finished: its own target is current again and the rendering
    // mark is gone before the GUI layer and the last command buffers run.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    if (renders)
    {
        if ((renderFlags & kRenderFlagNoMessages) == 0)
            RenderGUILayer(renderFlags);
        RenderNodeQueue scratch(kMemTempJobAlloc);
        ExecuteCommandBuffers(kCameraEventAfterEverything, context, &scratch);
    }
    // The caller may destroy results as soon as this returns, as StandaloneRender does with its
    // local one, so the fences are settled first.
    results.SyncAllFences();
    if (s_Hooks.releaseTempRenderTextures != nullptr)
        s_Hooks.releaseTempRenderTextures(*this);
}

namespace
{
const char* const kDepthTextureName = "_CameraDepthTexture";
const char* const kDepthNormalsTextureName = "_CameraDepthNormalsTexture";

// A texture the sheet does not hold is recorded as not present with a placeholder entry, which
// lets the restore tell an absent texture from one that was set.
void SaveGlobalTexture(const ShaderPropertySheet& sheet, const char* name,
                       CameraRenderStateBackup::GlobalTextureRecord& record)
{
    const int offset = sheet.FindTexture(FastPropertyName(name));
    record.present = offset >= 0;
    record.entry = record.present ? sheet.GetTextureEntry(offset) : ShaderTextureEntry{0, 0, 1, 0, 0, -1, -1, -1, -1};
}

void RestoreGlobalTexture(ShaderPropertySheet& sheet, const char* name,
                          const CameraRenderStateBackup::GlobalTextureRecord& record)
{
    const FastPropertyName property(name);
    const int offset = sheet.FindTexture(property);
    if (!record.present && offset < 0)
        return;
    // A texture the render published where there was none before goes back to unbound.
    ShaderTextureEntry entry = record.entry;
    // The derived-vector indices belong to the sheet as it is now: the render may have cleared it
    // since, and a saved index would then point past its vectors or at another property's.
    const ShaderTextureEntry* current = offset >= 0 ? &sheet.GetTextureEntry(offset) : nullptr;
    entry.scaleOffsetIndex = current != nullptr ? current->scaleOffsetIndex : -1;
    entry.texelSizeIndex = current != nullptr ? current->texelSizeIndex : -1;
    entry.decodeIndex = current != nullptr ? current->decodeIndex : -1;
    // The early return has dealt with textures absent both then and now, so the sheet has gained
    // this one since and current is not null. Its declared dimension and default name stay as they
    // are; only the binding is reset.
    if (!record.present)
    {
        entry.declaredDimension = current->declaredDimension;
        entry.defaultName = current->defaultName;
    }
    sheet.SetTextureEntry(property, entry);
}
} // namespace

// Takes down the state a nested render overwrites. Pair it with RestoreCameraRenderState on the
// same context, since the two depth textures are read from and written back to that context's
// property sheet.
void SaveCameraRenderState(CameraRenderStateBackup& backup, const ShaderPassContext& context)
{
    GfxDevice& device = GetGfxDevice();
    backup.viewport = device.GetViewport();
    backup.scissorEnabled = device.IsScissorEnabled();
    backup.scissor = device.GetScissorRect();
    RenderTexture* active = RenderTexture::GetActive(0);
    // Kept as an id, 0 for none, so the backup holds no pointer that could outlive the texture.
    backup.activeTextureInstanceID = active != nullptr ? active->GetInstanceID() : 0;
    backup.sRGBWrite = device.GetSRGBWrite();
    RenderManager* manager = GetRenderManagerPtr();
    backup.currentCamera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    backup.currentStack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    backup.view = device.GetViewMatrix();
    backup.world = device.GetWorldMatrix();
    backup.projection = device.GetProjectionMatrix();
    const ShaderPropertySheet& globals = context.GetProperties();
    SaveGlobalTexture(globals, kDepthTextureName, backup.depthTexture);
    SaveGlobalTexture(globals, kDepthNormalsTextureName, backup.depthNormalsTexture);
}

// The order counts. SetupRender for the outer camera rewrites the sRGB state, the matrices and the
// shader values, so it goes first and the saved device values are laid over it. Its zero flags
// keep it from binding a target; SetActive does that with the saved texture, and viewport and
// scissor are set afterwards.
void RestoreCameraRenderState(const CameraRenderStateBackup& backup, ShaderPassContext& context)
{
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->SetCurrentCamera(backup.currentCamera, backup.currentStack);
        // The camera may have been destroyed by what rendered meanwhile.
        if (Camera* camera = manager->GetCurrentCamera())
            camera->SetupRender(context, camera->GetRenderMatrices(), 0);
    }
    RenderTexture::SetActive(dynamic_cast<RenderTexture*>(InstanceIDToObject(backup.activeTextureInstanceID)));
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(backup.sRGBWrite);
    device.SetViewport(backup.viewport);
    if (backup.scissorEnabled)
        device.SetScissorRect(backup.scissor);
    else
        device.DisableScissor();
    device.SetProjectionMatrix(backup.projection);
    device.SetViewMatrix(backup.view);
    device.SetWorldMatrix(backup.world);
    ShaderPropertySheet& globals = context.GetProperties();
    RestoreGlobalTexture(globals, kDepthTextureName, backup.depthTexture);
    RestoreGlobalTexture(globals, kDepthNormalsTextureName, backup.depthNormalsTexture);
}

// Renders one camera on demand, even a disabled one, since kRenderFlagWhenDisabled is added on
// both roads. A nested call for the same camera returns at once. Every path out after the flag is
// set therefore has to clear it, or the camera could never be rendered this way again.
void Camera::StandaloneRender(int32_t renderFlags, Object* replacementShader, int32_t replacementTag)
{
    if (m_IsStandaloneRendering)
        return;
    m_IsStandaloneRendering = true;
    UpdateSceneBeforeRender();
    // Type 4 cameras render for the editor's previews only, which have no present hooks.
    if (m_CameraType != 4 && s_Hooks.beforePresentRender != nullptr)
        s_Hooks.beforePresentRender(*this);
    ShaderPassContext& context = GetDefaultPassContext();
    CameraRenderStateBackup backup;
    const bool saveState = (renderFlags & kRenderFlagNoStateSave) == 0;
    if (saveState)
        SaveCameraRenderState(backup, context);
    {
        // The enclosing braces run this scope's destructor before the final restore below, so the
        // saved camera and stack have the last word.
        SingleCameraStackScope scope(*this);
        if (m_ImplicitAspect)
            ResetAspect();
        GfxDevice& device = GetGfxDevice();
        // Only the call that opened the device frame closes it; inside a running frame, ending it
        // is left to whoever began it.
        const bool beganFrame = !device.IsInsideFrame();
        if (beganFrame)
        {
            device.BeginFrame();
            // A device without a valid state ends the attempt: the frame is closed, the flag
            // cleared and the saved state put back before returning.
            if (!device.IsValidState())
            {
                device.EndFrame();
                m_IsStandaloneRendering = false;
                if (saveState)
                    RestoreCameraRenderState(backup, context);
                return;
            }
        }
        UpdateVelocity();
        // A pipeline takes the place of both culling and Render, so replacementShader and
        // replacementTag reach only the built-in road below.
        if (RenderManager::GetScriptableRenderPipeline() != nullptr)
            RenderWithPipeline(context, renderFlags | kRenderFlagWhenDisabled, nullptr, nullptr);
        else
        {
            CullResults results;
            CullWithReplacement(replacementShader, replacementTag, results);
            const int32_t flags = renderFlags | kRenderFlagWhenDisabled | (replacementShader != nullptr ? 65 : 0);
            Render(results, context, flags, &DefaultPerformRenderFunction::Get());
        }
        if (beganFrame)
            device.EndFrame();
    }
    if (saveState)
        RestoreCameraRenderState(backup, context);
    m_IsStandaloneRendering = false;
}

// Hands the camera to the scriptable pipeline as an array of one, passing callback and userData
// through. Unlike Render it sends no OnPreRender or OnPostRender itself; the second validity check
// is there for what the before-render callbacks may have done to the camera.
void Camera::RenderWithPipeline(ShaderPassContext& context, int32_t renderFlags,
                                void (*callback)(Camera& camera, void* userData), void* userData)
{
    if (!IsValidToRender())
        return;
    // The pipeline road has its own wording of both warnings.
    if (!BeginCameraRender(*this, "Attempting to render from camera '%s' that is current being used for rendering. "
                                  "Create a copy of the camera (Camera.CopyFrom) if you wish to do this."))
        return;
    if (!StillValidAfterPreRender(
            *this, "After executing OnPreRender callback, camera '%s' is no longer valid to use for rendering."))
        return;
    UpdateSceneBeforeRender();
    if (IScriptableRenderPipeline* pipeline = RenderManager::GetScriptableRenderPipeline())
    {
        Camera* cameras[1] = {this};
        pipeline->RenderWithCallback(cameras, 1, callback, userData);
    }
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;
    RenderGUILayer(renderFlags);
    RenderNodeQueue scratch(kMemTempJobAlloc);
    ExecuteCommandBuffers(kCameraEventAfterEverything, context, &scratch);
}

// Fills the stack's intermediate texture with what the target already shows, so that a camera
// which keeps the colour draws over it. DoRender calls it just for the first camera of a stack.
// Nothing happens when the current texture is the target itself or no render texture.
void Camera::CopyTargetIntoIntermediate()
{
    RenderTexture* target = dynamic_cast<RenderTexture*>(GetTargetTexture());
    RenderTexture* intermediate = dynamic_cast<RenderTexture*>(m_CurrentTargetTexture);
    if (intermediate == nullptr || intermediate == target)
        return;
    RectInt rect = GetScreenViewportRectInt(true);
    // Counts the rows from the opposite edge: in a target 1080 high, a viewport at y 0 with height
    // 540 moves to y 540.
    if (target != nullptr && !GetGraphicsCaps().usesOpenGLDepthRange)
        rect.y = target->GetDesc().height - rect.y - rect.height;
    const RenderTextureDesc& inner = intermediate->GetDesc();
    // Pixels are grabbed straight into the intermediate only when sample count and colour format
    // match. Otherwise, and for the back buffer, they go through a temporary that has the
    // intermediate's format and the target's sample count, and a blit brings them over.
    const bool needsTemporary = target == nullptr || target->GetDesc().antiAliasing != inner.antiAliasing ||
                                target->GetDesc().colorFormat != inner.colorFormat;
    RenderTexture* copy = intermediate;
    if (needsTemporary)
    {
        copy = GetRenderBufferManager().GetTempBuffer(rect.width, rect.height, 0, inner.colorFormat, 0, 0,
                                                      target != nullptr ? target->GetDesc().antiAliasing : 1, 0);
        if (copy == nullptr)
            return;
        // A temporary the device could not create still goes back to the pool.
        if (RenderTexture::GetCreated(copy) == nullptr)
        {
            GetRenderBufferManager().ReleaseTempBuffer(copy);
            return;
        }
    }
    // The grab reads from the active texture, so the target is made active for it and the earlier
    // one is put back at the end.
    RenderTexture* previous = RenderTexture::GetActive(0);
    RenderTexture::SetActive(target);
    copy->GrabPixels(rect.x, rect.y, rect.width, rect.height);
    ShaderPassContext& context = GetDefaultPassContext();
    if (needsTemporary)
    {
        // The back buffer reads bottom-up.
        if (target == nullptr)
            copy->FlipProjection(false);
        BlitTexture(context, copy, intermediate, 0, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), kBlitSetRenderTarget);
        GetRenderBufferManager().ReleaseTempBuffer(copy);
    }
    // Camera::Clear does nothing in mode 4, so depth and stencil of the intermediate are cleared
    // here. The value 6 is depth (2) plus stencil (4); the colour bit stays out to keep the pixels
    // just copied.
    if (m_ClearFlags == 4)
    {
        RenderTexture::SetActive(intermediate);
        GetGfxDevice().Clear(6u, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    }
    RenderTexture::SetActive(previous);
}

// Expects the target and matrices to be set up already. Validity is asked again because hooks and
// callbacks have run since the checks in Render. A null performRender skips the drawing, but
// FinishRender follows all the same.
void Camera::DoRender(CullResults& results, int32_t renderFlags, PerformRenderFunction* performRender)
{
    if (!IsValidToRender())
        return;
    PrepareRender(results);
    {
        RenderManager* manager = GetRenderManagerPtr();
        CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
        // What earlier stacks drew stays under a camera that does not clear its colour.
        if (stack != nullptr && stack->GetFirstCamera() == this && (m_ClearFlags == 3 || m_ClearFlags == 4) &&
            m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture == stack->GetIntermediateTarget())
            CopyTargetIntoIntermediate();
    }
    if (performRender != nullptr)
        (*performRender)(this, results.renderingPath, &results);
    FinishRender(renderFlags);
}

void Camera::PrepareRender(CullResults& results)
{
    if (s_Hooks.prepareRenderLoop != nullptr)
        s_Hooks.prepareRenderLoop(*this, results);
}

// Mirrors the start of Render, with the engine message before the managed hook.
// kRenderFlagNoMessages skips the shader error handling as well. The backface mode is reset
// regardless of flags, so a draw loop that left it on does not affect the next camera.
void Camera::FinishRender(int32_t renderFlags)
{
    if ((renderFlags & kRenderFlagNoMessages) == 0)
    {
        SendCameraMessage(*this, EngineMessages::OnPostRender);
        if (s_Hooks.managedPostRender != nullptr)
            s_Hooks.managedPostRender(*this);
        // Shaders that failed during this camera drop their broken subshaders before the next one.
        Shader::HandleErrors();
    }
    if (((renderFlags & kRenderFlagWhenDisabled) != 0 || GetEnabled()) && s_Hooks.updateRealtimeGI != nullptr)
        s_Hooks.updateRealtimeGI(*this);
    GetGfxDevice().SetBackfaceMode(false);
}

// Takes view, projection and position together, so that the device state and the shader values of
// one setup come from the same set.
Camera::RenderMatrices Camera::GetRenderMatrices() const
{
    RenderMatrices matrices;
    matrices.view = GetWorldToCameraMatrix();
    matrices.projection = GetProjectionMatrix();
    matrices.position = GetCameraToWorldMatrix().GetPosition();
    matrices.stereoSeparation = m_StereoSeparation;
    return matrices;
}

void Camera::SetupRender(ShaderPassContext& context, int32_t renderFlags)
{
    SetupRender(context, GetRenderMatrices(), renderFlags);
}

// Prepares device and shader state for drawing. m_CurrentTargetTexture must be set beforehand, as
// its format decides the HDR keyword; a target that is null or no render texture counts as not
// HDR.
void Camera::SetupRender(ShaderPassContext& context, const RenderMatrices& matrices, int32_t renderFlags)
{
    static const int s_HDRKeyword = GetShaderKeywordIndex("VURUZ_HDR_ON");
    RenderTexture* current = dynamic_cast<RenderTexture*>(m_CurrentTargetTexture);
    const bool hdr = current != nullptr &&
                     IsFloatRenderTextureFormat(static_cast<RenderTextureFormat>(current->GetDesc().colorFormat));
    if (hdr)
        context.keywords.Enable(s_HDRKeyword);
    else
        context.keywords.Disable(s_HDRKeyword);
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(GetActiveColorSpace() == kActiveColorSpaceLinear);
    // Binding happens only on request; RestoreCameraRenderState passes 0 and relies on the target
    // being left alone.
    if ((renderFlags & kRenderFlagSetTarget) != 0)
        SetActiveTarget();
    // Both matrices go to the device before SetCameraShaderProps, which has it update the combined
    // view-projection matrix.
    device.SetProjectionMatrix(matrices.projection);
    device.SetViewMatrix(matrices.view);
    SetCameraShaderProps(context, matrices);
    const QualitySettings* quality = GetQualitySettingsPtr();
    SetupBillboardCameraParams(context.keywords, device.GetBuiltinValuesForUpdate(),
                               quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition, matrices.view,
                               matrices.position);
}

// A texture other than the camera's own target is drawn over its full area, while the camera's own
// target uses its screen rectangle. A camera on the right half of 1920 by 1080 gets x 960 there,
// but x 0 in a 960 wide intermediate. A texture whose size cannot be found gives an empty
// rectangle.
RectInt Camera::GetRenderTargetViewport() const
{
    Object* target = GetTargetTexture();
    Object* current = m_CurrentTargetTexture;
    if (current != nullptr && current != target && current != m_TargetBufferTextures[0])
    {
        int32_t width = 0, height = 0;
        const CameraServices& services = GetCameraServices();
        if (services.getTextureSize == nullptr || !services.getTextureSize(current, true, width, height))
            width = height = 0;
        return RectInt{0, 0, width, height};
    }
    return GetScreenViewportRectInt(true);
}

// Binds what m_CurrentTargetTexture names and writes back what was really used. When GetCreated
// yields null, the camera's own buffers take over, and the back buffer stands in where those are
// missing.
void Camera::SetActiveTarget()
{
    GfxDevice& device = GetGfxDevice();
    RenderTexture* current = RenderTexture::GetCreated(dynamic_cast<RenderTexture*>(m_CurrentTargetTexture));
    m_CurrentTargetTexture = current;
    RenderSurfaceBase* colors[kMaxColorBuffers] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t colorCount = 1;
    if (current != nullptr)
    {
        colors[0] = current->GetColorSurface();
        depth = m_UsesExplicitTargetBuffers ? m_TargetDepthBuffer : current->GetDepthSurface();
    }
    else
    {
        colorCount = m_TargetColorBufferCount > 0 ? m_TargetColorBufferCount : 1;
        for (int32_t i = 0; i < colorCount; ++i)
            colors[i] = m_TargetColorBuffers[i];
        // Colour and depth fall back separately: a camera with a depth buffer but no colour buffer
        // draws into the back buffer's colour with its own depth.
        if (colors[0] == nullptr)
            colors[0] = device.GetBackBufferColorSurface();
        depth = m_TargetDepthBuffer != nullptr ? m_TargetDepthBuffer : device.GetBackBufferDepthSurface();
        if (!m_UsesExplicitTargetBuffers)
            m_CurrentTargetTexture = m_TargetBufferTextures[0];
    }
    SetTargetsFromSurfaces(device, colorCount, colors, depth, 0, -1, 0, 0);
    // Asked of the surface that was bound, not of m_CurrentTargetTexture; on the back buffer the
    // camera's screen rectangle applies directly.
    const bool backBuffer = colors[0] == device.GetBackBufferColorSurface();
    const RectInt viewport = backBuffer ? GetScreenViewportRectInt(true) : GetRenderTargetViewport();
    device.SetViewport(ToGfxRect(viewport));
}

// Publishes the camera to shaders through the device's built-in values. View, projection and
// position come from matrices, but the clip planes, orthographic size and viewport are read from
// the camera itself. Without a TimeManager the time values stay as they were.
void Camera::SetCameraShaderProps(ShaderPassContext& context, const RenderMatrices& matrices)
{
    if (const TimeManager* time = GetTimeManagerPtr())
        SetShaderTimeValues(static_cast<float>(time->GetCurTime()), time->GetDeltaTime(), time->GetSmoothDeltaTime());
    GfxDevice& device = GetGfxDevice();
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    const float n = GetProjectionNear();
    const float f = GetProjectionFar();
    // A plane at 0 gets the inverse 1, which keeps infinities out of the vectors below.
    const float invFar = f == 0.0f ? 1.0f : 1.0f / f;
    const float invNear = n == 0.0f ? 1.0f : 1.0f / n;
    const Rectf viewport = GetScreenViewportRect(true);
    const float w = viewport.width, h = viewport.height;

    builtins.GetVector(kShaderVecWorldSpaceCameraPos) =
        Vector4f(matrices.position.x, matrices.position.y, matrices.position.z, 0.0f);
    Matrix4x4f worldToCamera;
    // The shader pair differs from matrices.view by a z scale of -1, and cameraToWorld is the
    // inverse of that flipped matrix, not of the view itself.
    worldToCamera.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    MultiplyMatrices4x4(worldToCamera, matrices.view);
    Matrix4x4f cameraToWorld;
    InvertMatrix3x4(worldToCamera, cameraToWorld);
    // Elements 3, 7, 11 and 15 form the bottom row, written here as 0, 0, 0, 1 so the inverse is a
    // complete affine matrix.
    cameraToWorld[3] = cameraToWorld[7] = cameraToWorld[11] = 0.0f;
    cameraToWorld[15] = 1.0f;
    builtins.GetMatrix(kShaderMatWorldToCamera) = worldToCamera;
    builtins.GetMatrix(kShaderMatCameraToWorld) = cameraToWorld;

    Matrix4x4f reflection = worldToCamera;
    // Elements 12 to 14 are the translation; without them the matrix turns directions only,
    // wherever the camera stands.
    reflection[12] = reflection[13] = reflection[14] = 0.0f;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    MultiplyMatrices4x4(reflection, flipY);
    context.GetProperties().SetMatrix(FastPropertyName("_Reflection"), reflection, 0);
    device.UpdateViewProjectionMatrix();

    builtins.GetVector(kShaderVecProjectionParams) =
        Vector4f(device.GetInvertProjectionMatrix() ? -1.0f : 1.0f, n, f, invFar);
    // The last two components are one plus the inverse size: a width of 1920 gives about 1.00052,
    // from which a shader gets the pixel step by subtracting 1. A zero size gives plain 1.
    builtins.GetVector(kShaderVecScreenParams) =
        Vector4f(w, h, 1.0f + (w != 0.0f ? 1.0f / w : 0.0f), 1.0f + (h != 0.0f ? 1.0f / h : 0.0f));
    // Shaders turn raw depth into a fraction of the far distance with 1 / (x * depth + y). Near
    // 0.5 and far 100 under reversed z give x 199 and y 1, so depth 1 yields 0.005, the near
    // plane, and depth 0 yields 1. Otherwise x is -199 and y 200, and the two ends swap. The last
    // two components are the first two divided by far.
    const float farOverNear = f * invNear;
    if (GetGraphicsCaps().usesReverseZ)
        builtins.GetVector(kShaderVecZBufferParams) =
            Vector4f(farOverNear - 1.0f, 1.0f, (farOverNear - 1.0f) * invFar, invFar);
    else
        builtins.GetVector(kShaderVecZBufferParams) =
            Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) * invFar, invNear);
    const Matrix4x4f& p = matrices.projection;
    // A bottom row of 0, 0, 0, 1 leaves w at 1, the mark of a parallel projection, so the matrix
    // itself decides. Size 5 and aspect 2 give 10, 5, 0, 1; a perspective camera fills the first
    // two as well, and the last component tells them apart.
    const bool orthographic = p.Get(3, 0) == 0.0f && p.Get(3, 1) == 0.0f && p.Get(3, 2) == 0.0f && p.Get(3, 3) == 1.0f;
    builtins.GetVector(kShaderVecOrthoParams) =
        Vector4f(m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f, orthographic ? 1.0f : 0.0f);
    Matrix4x4f inverseProjection;
    InvertMatrix4x4Full(p, inverseProjection);
    builtins.GetMatrix(kShaderMatCameraProjection) = p;
    builtins.GetMatrix(kShaderMatCameraInvProjection) = inverseProjection;
    // The values above were written straight into the device's block, so the flag has to announce
    // the change.
    builtins.dirty = true;
    device.SetStereoMatrix(kStereoEyeBoth, kStereoMatrixCameraInvProjection, inverseProjection);
    device.SetStereoMatrix(kStereoEyeBoth, kStereoMatrixWorldToCamera, worldToCamera);
    device.SetStereoMatrix(kStereoEyeBoth, kStereoMatrixCameraToWorld, cameraToWorld);
}

// Clears the active target by the camera's clear mode; modes other than 1, 2 and 3 leave it
// untouched. With colorOnly just the colour bit survives, so a mode that keeps the colour does
// nothing: mode 3 gives 6 & 1 = 0.
void Camera::Clear(bool colorOnly)
{
    GfxDevice& device = GetGfxDevice();
    Material* skybox = GetSkyboxMaterial();
    ColorRGBAf color(0.0f, 0.0f, 0.0f, 0.0f);
    const uint32_t mode = m_ClearFlags;
    if (mode != 1 || skybox == nullptr)
    {
        color = m_BackGroundColor;
        // A device that encodes to sRGB on write would encode the background colour a second time,
        // so it is decoded first. Alpha is not part of the curve and passes unchanged.
        if (DeviceWritesSRGB(device))
            color = ColorRGBAf(GammaToLinear(color.r), GammaToLinear(color.g), GammaToLinear(color.b), color.a);
    }
    // Clear flags of the device: 1 colour, 2 depth, 4 stencil.
    uint32_t clearFlags = 0;
    switch (mode)
    {
    case 1:
        // A skybox covers every pixel, so the colour need not be cleared.
        clearFlags = skybox != nullptr ? 6u : 7u;
        break;
    case 2:
        clearFlags = 7u;
        break;
    case 3:
        clearFlags = 6u;
        break;
    default:
        return;
    }
    if (colorOnly)
        clearFlags &= 1u;
    if (clearFlags == 0)
        return;
    const RectInt area = GetRenderTargetViewport();
    // The scissor confines the clear to this camera's area, leaving the rest of a shared target
    // alone. Afterwards it is switched off, not put back to an earlier rectangle.
    device.SetScissorRect(ToGfxRect(area));
    ClearActiveTarget(clearFlags, color, 0, GetDefaultPassContext(), 1.0f);
    device.DisableScissor();
}

Material* Camera::GetSkyboxMaterial() const
{
    return s_Hooks.getSkyboxMaterial != nullptr ? s_Hooks.getSkyboxMaterial() : nullptr;
}

// Both events fire only when a skybox is really drawn; command buffers attached to them do not run
// for a camera with another clear mode or without a skybox material.
void Camera::RenderSkybox()
{
    Material* skybox = m_ClearFlags == 1 ? GetSkyboxMaterial() : nullptr;
    if (skybox == nullptr)
        return;
    ShaderPassContext& context = GetDefaultPassContext();
    ExecuteCommandBuffers(kCameraEventBeforeSkybox, context, nullptr);
    DrawSkybox(skybox, *this);
    ExecuteCommandBuffers(kCameraEventAfterSkybox, context, nullptr);
}

// Runs what is attached to one event, the matching render callbacks before the command buffers. A
// camera without rendering data has neither, and an event outside the range of the lists is
// ignored.
void Camera::ExecuteCommandBuffers(int32_t event, ShaderPassContext& context, RenderNodeQueue* nodeQueue)
{
    CameraRenderData* data = static_cast<CameraRenderData*>(m_RenderingData);
    if (data == nullptr || event < 0 || event >= CommandBufferEventLists::kCameraEventCount)
        return;
    // Callbacks know three moments: event 16 gives kind 0, event 10 gives kind 1 and event 17
    // gives kind 2. Other events give -1 and go straight to the command buffers.
    const int32_t kind = event == kCameraEventBeforeForwardOpaque        ? 1
                         : event == kCameraEventBeforeForwardAlpha       ? 0
                         : event == kCameraEventAfterForwardAlpha        ? 2
                                                                         : -1;
    if (kind >= 0)
    {
        // A callback may add or remove callbacks; those take effect at the next event.
        const dynamic_array<CameraRenderCallback> callbacks(data->renderCallbacks, kMemTempAlloc);
        for (const CameraRenderCallback& callback : callbacks)
            if (callback.kind == kind && callback.function != nullptr)
                callback.function(*this, callback.userData);
    }
    data->commandBuffers.Execute(event, -1, context, nodeQueue);
}

void Camera::FireRenderObjectEvents(ShaderPassContext& context)
{
    ExecuteCommandBuffers(kCameraEventBeforeRenderObjects, context, nullptr);
    ExecuteCommandBuffers(kCameraEventAfterRenderObjects, context, nullptr);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->CallOnRenderObject();
}

// StandaloneRender calls this and so does the road it then takes, so the hook must cope with
// running more than once for one camera.
void Camera::UpdateSceneBeforeRender()
{
    // The scene update reads particle bounds, which the particle jobs write until completed.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncAll();
    if (s_Hooks.updateSceneBeforeRender != nullptr)
        s_Hooks.updateSceneBeforeRender();
}

// The flags are not looked at here: Render decides by kRenderFlagNoMessages whether to call, while
// RenderWithPipeline calls without asking.
void Camera::RenderGUILayer(int32_t)
{
    if (s_Hooks.renderGUILayer != nullptr)
        s_Hooks.renderGUILayer(*this, m_CullingMask, GetScreenViewportRectInt(true));
}

// Kinds 2, 3 and 4 are answered from the camera itself, the two depth textures being null until it
// has rendering data. Other kinds are looked up among the current stack's temporaries, so they are
// null when no stack is current.
Object* Camera::GetRenderTarget(int32_t kind) const
{
    const CameraRenderData* data = static_cast<const CameraRenderData*>(m_RenderingData);
    switch (kind)
    {
    case 4:
        return data != nullptr ? data->depthNormalsTexture : nullptr;
    case 3:
        return data != nullptr ? data->depthTexture : nullptr;
    case 2:
        return m_CurrentTargetTexture;
    default:
        break;
    }
    RenderManager* manager = GetRenderManagerPtr();
    CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    return stack != nullptr ? stack->FindBuiltinTemporary(kind) : nullptr;
}
