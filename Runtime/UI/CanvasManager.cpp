/*
 * Holds the list of canvases and drives them from functions installed in the player loop, the
 * frame hooks and the global callbacks. UpdateCanvases raises the managed rebuild event and then
 * builds batches; the emit steps and RenderOverlays consume those batches, so a change shows only
 * once it has run. List order matters throughout: it sets the running sort index given to cameras
 * and the order in which overlays are painted. Changed renderers are gathered per canvas in a
 * separate map until SyncDirtyRenderers takes them over.
 */
#include "Runtime/UI/CanvasManager.h"
#include <algorithm>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/UIScriptingClasses.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace UI
{
namespace
{
// Null before InitializeClass and after CleanupClass. The cleanup leaves the loop slots and frame
// hooks pointing at the functions below, so their null test is what makes them do nothing
// afterwards.
CanvasManager* s_Manager = nullptr;
CanvasVRActiveQuery s_VRActiveQuery = nullptr;

// Depth test of camera-drawn batches (less or equal) and of overlays (always).
constexpr float kZTestLessEqual = 4.0f;
constexpr float kZTestAlways = 8.0f;

// Writes one shared property of the default pass context that holds until the next write, so the
// emit steps and the overlay setup each set the mode they need.
void SetGUIZTestMode(float mode)
{
    GetDefaultPassContext().GetProperties().SetFloat(FastPropertyName("vuruz_GUIZTestMode"), 0, mode);
}

// The camera lists hold instance IDs, so an ID whose object is gone or is no camera gives null
// here instead of a dangling pointer.
Camera* ResolveCamera(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->Is<Camera>() ? static_cast<Camera*>(object) : nullptr;
}

bool IsListedCamera(const Camera& camera)
{
    RenderManager* renderManager = GetRenderManagerPtr();
    // Without a render manager no camera counts as listed.
    if (renderManager == nullptr)
        return false;
    const int32_t id = camera.GetInstanceID();
    const std::list<int32_t>& onscreen = renderManager->GetOnscreenCameras();
    const std::list<int32_t>& offscreen = renderManager->GetOffscreenCameras();
    return std::find(onscreen.begin(), onscreen.end(), id) != onscreen.end() ||
           std::find(offscreen.begin(), offscreen.end(), id) != offscreen.end();
}

void UpdateCanvasRectTransformsStep()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateCanvasRectTransforms();
}

void BeforeUpdateCanvasesHook()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateScreenSpaceCameraCanvases();
}

void UpdateCanvasesHook()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateCanvases();
}

void EmitOffscreenGeometryHook()
{
    // A display filter of -1 lets cameras of any display through.
    if (s_Manager != nullptr)
        s_Manager->EmitGeometryForCameras(CanvasManager::kOffScreenCameras, -1);
}

void EmitOnscreenGeometryHook()
{
    if (s_Manager != nullptr)
        s_Manager->EmitGeometryForCameras(CanvasManager::kOnScreenCameras, -1);
}

void RenderOverlaysHook(int32_t display)
{
    if (s_Manager != nullptr)
        s_Manager->RenderOverlays(display);
}

// The global array runs for every camera as it starts culling; the listed cameras already got their
// batches from the frame's emit step, so only the others (captures) are served here. Their batch
// renderers are in the camera's list before culling reads it, and the list is not touched again
// until the frame's clear, so the culling jobs never see it change.
void EmitGeometryForUnlistedCamera(Camera* camera)
{
    if (s_Manager != nullptr && camera != nullptr && !IsListedCamera(*camera))
        s_Manager->EmitGeometryForCamera(*camera);
}

void ResetOverlayInVRWarningCallback()
{
    if (s_Manager != nullptr)
        s_Manager->ResetOverlayInVRWarning();
}
} // namespace

CanvasManager* GetCanvasManager()
{
    return s_Manager;
}

void SetCanvasVRActiveQuery(CanvasVRActiveQuery query)
{
    s_VRActiveQuery = query;
}

Vector2f GetCanvasDisplaySize(int32_t display)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return Vector2f(0.0f, 0.0f);
    // GetDisplayRect answers the main display for 0 and the shell's size for the others.
    const ScreenRect rect = screen->GetDisplayRect(display);
    // Only a further display with a known size uses its own rectangle; one that reports 0 by 0
    // falls back to the main screen's size.
    if (display >= 1 && (rect.width != 0.0f || rect.height != 0.0f))
        return Vector2f(rect.width, rect.height);
    return Vector2f(static_cast<float>(screen->GetWidth()), static_cast<float>(screen->GetHeight()));
}

CanvasManager::CanvasManager() : m_Canvases(kMemRenderer), m_WarnedOverlayInVR(false) {}

CanvasManager::~CanvasManager() = default;

void CanvasManager::InitializeClass()
{
    // A second call changes nothing, so the global callbacks are registered only once.
    if (s_Manager != nullptr)
        return;
    s_Manager = new CanvasManager();
    PlayerLoopStepFunction* steps = GetPlayerLoopStepSlots();
    steps[kPlayerLoopSystem_EarlyUpdate_UpdateCanvasRectTransform] = &UpdateCanvasRectTransformsStep;
    steps[kPlayerLoopSystem_PostLateUpdate_UpdateCanvasRectTransform] = &UpdateCanvasRectTransformsStep;
    PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    hooks.beforeUpdateCanvases = &BeforeUpdateCanvasesHook;
    hooks.updateCanvases = &UpdateCanvasesHook;
    hooks.beforeEmitCanvasGeometry = &EmitOffscreenGeometryHook;
    hooks.emitCanvasGeometry = &EmitOnscreenGeometryHook;
    hooks.beforeDisplayCameras = &RenderOverlaysHook;
    GetGlobalCallbacks().beforeCameraCull.Register(&EmitGeometryForUnlistedCamera);
    GetGlobalCallbacks().afterSceneLoadCompleted.Register(&ResetOverlayInVRWarningCallback);
    SetIUISystem(s_Manager);
}

void CanvasManager::CleanupClass()
{
    if (s_Manager == nullptr)
        return;
    // The interface pointer is withdrawn before the delete, so nothing can reach a destroyed
    // manager through it.
    SetIUISystem(nullptr);
    delete s_Manager;
    s_Manager = nullptr;
    GetGlobalCallbacks().beforeCameraCull.Unregister(&EmitGeometryForUnlistedCamera);
    GetGlobalCallbacks().afterSceneLoadCompleted.Unregister(&ResetOverlayInVRWarningCallback);
}

// --- The list -------------------------------------------------------------------------------------

void CanvasManager::AddCanvas(Canvas& canvas)
{
    // The list size doubles as the mark for no place found yet and as the append position used by
    // canvases that are not overlays. The loop goes on after a place is found, because the canvas
    // itself may still turn up later in the list. With orders 0, 5 and 10 present, a new overlay
    // of order 5 goes in at index 2.
    size_t insertAt = m_Canvases.size();
    const bool overlay = canvas.GetRenderMode() == Canvas::kScreenSpaceOverlay;
    const int16_t order = overlay ? canvas.GetSortingOrder() : 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        if (m_Canvases[i] == &canvas)
            return;
        // Equal orders keep their arrival order: only a strictly greater one is passed.
        if (overlay && insertAt == m_Canvases.size() && m_Canvases[i]->GetSortingOrder() > order)
            insertAt = i;
    }
    m_Canvases.insert(m_Canvases.begin() + insertAt, &canvas);
}

void CanvasManager::RemoveCanvas(Canvas& canvas)
{
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        if (m_Canvases[i] != &canvas)
            continue;
        m_Canvases.erase(m_Canvases.begin() + i);
        // The map is keyed by address, so a leftover entry could be taken for that of a later
        // canvas created at the same address.
        m_DirtyRenderers.erase(&canvas);
        return;
    }
}

// A canvas that is not in the list gives the list size, so callers compare against that and not
// against -1.
size_t CanvasManager::GetCanvasIndex(const Canvas& canvas) const
{
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i] == &canvas)
            return i;
    return m_Canvases.size();
}

// A strict ordering for std::sort: render mode first, then a key that depends on the mode, then
// the instance ID. std::sort does not keep equal elements in place, so the unique ID is what makes
// the result repeatable.
bool CanvasManager::CompareCanvases(Canvas* a, Canvas* b)
{
    const int32_t modeA = a->GetRenderMode(), modeB = b->GetRenderMode();
    if (modeA != modeB)
        return modeA < modeB;
    // The larger plane distance comes first: of canvases at 100 and 50 the one at 100 is emitted
    // earlier and gets the lower sort indices.
    if (modeA == Canvas::kScreenSpaceCamera && a->GetPlaneDistance() != b->GetPlaneDistance())
        return a->GetPlaneDistance() > b->GetPlaneDistance();
    if (modeA == Canvas::kScreenSpaceOverlay && a->GetSortingOrder() != b->GetSortingOrder())
        return a->GetSortingOrder() < b->GetSortingOrder();
    return a->GetInstanceID() < b->GetInstanceID();
}

void CanvasManager::SortCanvases()
{
    std::sort(m_Canvases.begin(), m_Canvases.end(), &CanvasManager::CompareCanvases);
}

// --- Dirty renderers ------------------------------------------------------------------------------

void CanvasManager::AddDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas == nullptr)
        return;
    GameObject* gameObject = canvas->GetGameObjectPtr();
    // Renderers under an inactive canvas are not recorded.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The entry is created on first use, and a renderer reported several times is held once.
    m_DirtyRenderers[canvas].insert(&renderer);
}

void CanvasManager::RemoveDirtyRenderer(Canvas* canvas, CanvasRenderer& renderer)
{
    if (canvas != nullptr)
        m_DirtyRenderers[canvas].erase(&renderer);
}

void CanvasManager::RemoveCanvasDirtyRenderers(Canvas* canvas)
{
    if (canvas != nullptr)
        m_DirtyRenderers.erase(canvas);
}

bool CanvasManager::HasDirtyRenderers(Canvas* canvas) const
{
    auto found = m_DirtyRenderers.find(canvas);
    // An entry can exist and be empty, because SyncDirtyRenderers clears it without erasing it and
    // RemoveDirtyRenderer creates it when looking it up; finding the key alone proves nothing.
    return found != m_DirtyRenderers.end() && !found->second.empty();
}

void CanvasManager::SyncDirtyRenderers(Canvas& canvas)
{
    auto found = m_DirtyRenderers.find(&canvas);
    if (found == m_DirtyRenderers.end())
        return;
    // Syncing writes records only; it never reports renderers back into this set.
    for (CanvasRenderer* renderer : found->second)
        renderer->SyncDirty();
    found->second.clear();
}

// --- Frame steps ----------------------------------------------------------------------------------

void CanvasManager::UpdateCanvasRectTransforms()
{
    // The index loop reads the size anew each round, so a change in the list's length during a
    // call leaves no dangling iterator.
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateRectTransform(false);
}

void CanvasManager::UpdateScreenSpaceCameraCanvases()
{
    // Installed as the hook before canvas updates, so camera placement is settled by the time
    // batches are built.
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        if (m_Canvases[i]->GetRenderMode() == Canvas::kScreenSpaceCamera)
            m_Canvases[i]->UpdateCameraPlacement();
}

void CanvasManager::UpdateCanvases()
{
    // Without a canvas the managed event has nothing to rebuild, and a player without the managed UI
    // does not look the method up at all.
    ScriptingMethodPtr method = m_Canvases.empty() ? nullptr : GetUIScriptingClasses().canvas_SendWillRenderCanvases;
    if (method != nullptr)
    {
        // A managed exception is logged by the invocation; the batches of the frame still build.
        ScriptingInvocation invocation(method);
        invocation.Invoke();
    }
    // Follows the managed event, so whatever managed code changed in its handlers goes into this
    // same frame's batches.
    for (size_t i = 0; i < m_Canvases.size(); ++i)
        m_Canvases[i]->UpdateBatches(false);
}

// Hands the batches of each canvas that is not an overlay to the matching cameras of the chosen
// lists. cameraLists is a set of bits, and with both given a canvas visits the offscreen cameras
// first.
void CanvasManager::EmitGeometryForCameras(uint32_t cameraLists, int32_t displayFilter)
{
    SetGUIZTestMode(kZTestLessEqual);
    // One counter covers all canvases and cameras of this call, which carries the list order over
    // into the sort indices. The offscreen and onscreen steps are separate calls, so each starts
    // again from 0.
    uint16_t counter = 0;
    RenderManager* renderManager = GetRenderManagerPtr();
    if (renderManager == nullptr)
        return;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas& canvas = *m_Canvases[i];
        const int32_t mode = canvas.GetRenderMode();
        if (mode == Canvas::kScreenSpaceOverlay)
            continue;
        const int32_t ownCamera = canvas.GetRootCameraInstanceID();
        for (uint32_t bit : {static_cast<uint32_t>(kOffScreenCameras), static_cast<uint32_t>(kOnScreenCameras)})
        {
            if ((cameraLists & bit) == 0)
                continue;
            const std::list<int32_t>& cameras =
                bit == kOffScreenCameras ? renderManager->GetOffscreenCameras() : renderManager->GetOnscreenCameras();
            for (int32_t id : cameras)
            {
                Camera* camera = ResolveCamera(id);
                // With a filter of 1 a camera on display 0 is passed over.
                if (camera == nullptr || (displayFilter != -1 && displayFilter != camera->GetTargetDisplay()))
                    continue;
                // A camera-space canvas goes to its root camera alone, while a world-space one
                // goes to every camera that gets this far.
                if (mode == Canvas::kScreenSpaceCamera && id != ownCamera)
                    continue;
                // Without force, a camera that is listed but not added to the manager is turned
                // away inside the call.
                canvas.AddBatchesToCamera(*camera, counter, false);
            }
        }
    }
}

// Serves one camera that stands in neither list, so no list or display filter applies. Overlays
// are left out, since they never go through a camera.
void CanvasManager::EmitGeometryForCamera(Camera& camera)
{
    SetGUIZTestMode(kZTestLessEqual);
    uint16_t counter = 0;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas& canvas = *m_Canvases[i];
        const int32_t mode = canvas.GetRenderMode();
        if (mode == Canvas::kWorldSpace ||
            (mode == Canvas::kScreenSpaceCamera && canvas.GetRootCameraInstanceID() == camera.GetInstanceID()))
            canvas.AddBatchesToCamera(camera, counter, true);
    }
}

void CanvasManager::PrepareOverlayRendering(int32_t display)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Clears the stencil alone: what the cameras drew has to stay visible beneath the overlays,
    // while stencil values left by them would upset masks.
    device.Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    const Vector2f size = GetCanvasDisplaySize(display);
    const RectInt pixels = RectfToRectInt(Rectf{0.0f, 0.0f, size.x, size.y});
    device.SetViewport(GfxRectInt{pixels.x, pixels.y, pixels.width, pixels.height});
    const float w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
    // Width and height, then one plus the inverse of each: 1920 by 1080 gives about 1.00052 and
    // 1.00093. A zero size gives 1 instead of dividing by zero.
    device.GetBuiltinValuesForUpdate().GetVector(kShaderVecScreenParams) =
        Vector4f(w, h, 1.0f + (w != 0.0f ? 1.0f / w : 0.0f), 1.0f + (h != 0.0f ? 1.0f / h : 0.0f));
    // Overlays ignore scene depth. The next emit step sets the property back for camera-drawn
    // batches.
    SetGUIZTestMode(kZTestAlways);
}

// Warns at most once until a completed scene load resets the flag. Without a VR device or an
// installed query nothing is reported and the flag stays clear, so a later frame can still warn.
void CanvasManager::CheckOverlayInVR(Canvas& canvas)
{
    if (m_WarnedOverlayInVR || GetIVRDevice() == nullptr || s_VRActiveQuery == nullptr || !s_VRActiveQuery(canvas))
        return;
    GameObject* gameObject = canvas.GetGameObjectPtr();
    const char* name = gameObject != nullptr ? gameObject->GetName() : "";
    const char* rest = " with a render mode of ScreenSpaceOverlay is being used while VR is also enabled. This Canvas "
                       "will continue to incur a rendering cost, but will not be visible while in VR. Is this "
                       "intentional?";
    // A missing or empty name gets the wording without quotes.
    const core::string message = name != nullptr && name[0] != '\0'
                                     ? core::string("A Canvas named \"") + name + "\"" + rest
                                     : core::string("A Canvas") + rest;
    WarningStringObject(message.c_str(), gameObject != nullptr ? gameObject->GetInstanceID() : 0);
    m_WarnedOverlayInVR = true;
}

void CanvasManager::RenderOverlays(int32_t display)
{
    // The setup waits for the first matching overlay, so a display without any keeps its viewport,
    // stencil and depth test mode.
    bool prepared = false;
    for (size_t i = 0; i < m_Canvases.size(); ++i)
    {
        Canvas& canvas = *m_Canvases[i];
        if (canvas.GetTargetDisplay() != display || canvas.GetRenderMode() != Canvas::kScreenSpaceOverlay)
            continue;
        if (!prepared)
        {
            PrepareOverlayRendering(display);
            prepared = true;
        }
        CheckOverlayInVR(canvas);
        // Drawn in list order without a depth test, so a later canvas covers an earlier one where
        // they overlap; AddCanvas and SortCanvases therefore put lower sorting orders first.
        canvas.RenderOverlay();
    }
}
} // namespace UI
