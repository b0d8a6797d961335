/*
 * Keeps the on-screen and off-screen cameras as instance IDs in depth order and renders them,
 * either through the built-in cull and render steps or by handing a whole list to a scriptable
 * pipeline. IDs are turned into cameras at each use, so one whose camera is gone is skipped.
 * During a built-in pass m_InsideRenderOrCull diverts camera additions and removals into two
 * queues, which are applied when the pass ends. The manager also supplies object callback nodes
 * for the current camera and walks the behaviours' on-render-object calls.
 */
#include "Runtime/Camera/RenderManager.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
RenderManager* s_RenderManager = nullptr;
// Entries start out null, so a caller must test the one it needs before calling it.
RenderManagerServices s_Services = {};
IScriptableRenderPipeline* s_Pipeline = nullptr;

// Gives null both for an ID without an object and for an object of another type. The type test
// must stay ahead of the static_cast, which checks nothing itself.
Camera* ToCamera(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(Camera::GetStaticType()) ? static_cast<Camera*>(object) : nullptr;
}

void RemoveAll(std::list<int32_t>& list, int32_t id)
{
    list.remove(id);
}

void UpdateRegistry()
{
    if (s_Services.updateRendererRegistry != nullptr)
        s_Services.updateRendererRegistry();
}

bool IsDisplayActive(int32_t displayIndex)
{
    return s_Services.isDisplayActive != nullptr ? s_Services.isDisplayActive(displayIndex) : displayIndex == 0;
}

// The default road: cull into results that live for this call, then render them.
void CullAndRender(Camera& camera)
{
    CullResults results;
    if (camera.GetEnabled())
        camera.Cull(results, 0);
    // Enabled is read again because the cull may have taken place in between: a camera that is off
    // by now is not rendered and its results are dropped.
    if (camera.GetEnabled())
    {
        camera.UpdateVelocity();
        camera.Render(results, 4);
    }
}

// An upper bound: it counts the sources before AddExtraNodes filters them by camera, so fewer
// nodes may be written.
uint32_t ExtraNodeCount()
{
    return s_RenderManager != nullptr ? static_cast<uint32_t>(s_RenderManager->GetExtraNodeSourceCount()) : 0;
}

uint32_t AddExtraNodes(RenderNode* first, uint32_t room)
{
    return s_RenderManager != nullptr ? s_RenderManager->AddExtraNodes(first, room) : 0;
}
} // namespace

RenderManager::RenderManager() : m_CurrentCamera(0), m_CurrentCameraStack(nullptr), m_InsideRenderOrCull(false)
{
    // The head is a sentinel in a circular list. An empty list is the head linked to itself, which
    // spares adding and removing any null tests at the ends.
    m_OnRenderObjectHead.previous = m_OnRenderObjectHead.next = &m_OnRenderObjectHead;
}

RenderManager::~RenderManager()
{
    // Unlink every behaviour's node; the nodes themselves are the behaviours'.
    while (m_OnRenderObjectHead.next != &m_OnRenderObjectHead)
        RemoveOnRenderObject(*m_OnRenderObjectHead.next);
}

void RenderManager::AddOnRenderObject(OnRenderObjectNode& node)
{
    if (node.listed)
        return;
    // New nodes go in just before the head, that is at the tail, so calls run in the order of
    // joining.
    node.previous = m_OnRenderObjectHead.previous;
    node.next = &m_OnRenderObjectHead;
    node.previous->next = &node;
    m_OnRenderObjectHead.previous = &node;
    node.listed = true;
}

void RenderManager::RemoveOnRenderObject(OnRenderObjectNode& node)
{
    // Removing a node twice must stop here, since its links are null after the first removal.
    if (!node.listed)
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
    node.listed = false;
}

void RenderManager::CallOnRenderObject()
{
    // A cursor after the node being called keeps the walk valid when behaviours leave meanwhile.
    OnRenderObjectNode cursor;
    OnRenderObjectNode* node = m_OnRenderObjectHead.next;
    while (node != &m_OnRenderObjectHead)
    {
        // With nodes A and B the list becomes A, cursor, B during A's call. If that call removes A
        // or B, the normal unlinking also repairs the cursor's links. A node added meanwhile lands
        // at the tail and is still reached by this walk.
        cursor.previous = node;
        cursor.next = node->next;
        node->next->previous = &cursor;
        node->next = &cursor;
        cursor.listed = true;
        // A cursor has a null call, so a nested walk that meets the outer walk's cursor passes
        // over it.
        if (node->call != nullptr)
            node->call(node->userData);
        // The successor is taken from the cursor, not from the node, which may have been unlinked
        // by its own call.
        OnRenderObjectNode* following = cursor.next;
        cursor.previous->next = cursor.next;
        cursor.next->previous = cursor.previous;
        node = following;
    }
}

uint32_t RenderManager::AddExtraNodes(RenderNode* first, uint32_t room) const
{
    const Camera* camera = GetCurrentCamera();
    uint32_t written = 0;
    for (const auto& item : m_ExtraNodeSources)
    {
        if (written == room)
            break;
        const RenderObjectNodeSource& source = item.second;
        // The two mask tests apply only when there is both a current camera and a game object;
        // otherwise the source gets its node unfiltered.
        if (camera != nullptr && source.gameObject != nullptr)
        {
            // The mask with 31 keeps the shift within 32 bits. Layer 5, for instance, tests the
            // bit of value 32 in the culling mask.
            if ((camera->GetCullingMask() & (1u << (source.gameObject->GetLayer() & 31))) == 0)
                continue;
            if ((camera->GetSceneCullingMask() & kDefaultSceneCullingMask) == 0)
                continue;
        }
        RenderNode& node = first[written++];
        std::memset(&node, 0, sizeof(node));
        node.nodeKind = RenderNode::kNodeKindObjectCallback;
        // In nodes of this kind the layer field carries the source's render queue, not the game
        // object's layer.
        node.layer = source.renderQueue;
        node.drawNode = source.draw;
        node.cleanup = source.cleanup;
        node.customData = source.userData;
        // These fields need values other than the zeros of the memset: 0xFFFF stands for no proxy
        // volume and -1 for no reflection probe.
        node.lightProbeProxyVolumeIndex = 0xFFFF;
        node.anchorProbeIndex = -1;
        node.anchorProbeImportance = -1;
        node.instanceID = source.gameObject != nullptr ? source.gameObject->GetInstanceID() : 0;
    }
    return written;
}

void RenderManager::SetServices(const RenderManagerServices& services)
{
    s_Services = services;
}

void RenderManager::SetScriptableRenderPipeline(IScriptableRenderPipeline* pipeline)
{
    s_Pipeline = pipeline;
}

IScriptableRenderPipeline* RenderManager::GetScriptableRenderPipeline()
{
    return s_Pipeline;
}

void RenderManager::InsertByDepth(CameraList& list, Camera& camera)
{
    const float depth = camera.GetDepth();
    // With listed depths 0, 1, 1, 2 a new camera of depth 1 goes in before the 2. IDs that no
    // longer resolve are stepped over, and a camera with no deeper one after it goes to the end.
    for (CameraList::iterator it = list.begin(); it != list.end(); ++it)
    {
        Camera* other = ToCamera(*it);
        // Strictly greater: equal depths keep the order they were added in.
        if (other != nullptr && other->GetDepth() > depth)
        {
            list.insert(it, camera.GetInstanceID());
            return;
        }
    }
    list.push_back(camera.GetInstanceID());
}

void RenderManager::AddCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    const int32_t id = camera->GetInstanceID();
    if (m_InsideRenderOrCull)
    {
        // Dropping a queued removal makes the latest request win. RemoveCamera does the reverse,
        // so an ID is not left in both queues.
        RemoveAll(m_CamerasToRemove, id);
        m_CamerasToAdd.push_back(id);
        return;
    }
    // Leaving every list first prevents double listing and lets a repeated add re-sort a camera
    // whose depth or target texture has changed.
    RemoveAll(m_CamerasToAdd, id);
    RemoveAll(m_CamerasToRemove, id);
    RemoveAll(m_Cameras, id);
    RemoveAll(m_OffScreenCameras, id);
    InsertByDepth(camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras, *camera);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    const int32_t id = camera->GetInstanceID();
    RemoveAll(m_CamerasToAdd, id);
    RemoveAll(m_CamerasToRemove, id);
    if (m_InsideRenderOrCull)
    {
        // The lists are being iterated at this point, and erasing the element under the iterator
        // would invalidate it.
        m_CamerasToRemove.push_back(id);
        return;
    }
    RemoveAll(m_Cameras, id);
    RemoveAll(m_OffScreenCameras, id);
    // The first on-screen camera takes over as the current one, or 0 for none when that list is
    // empty.
    if (m_CurrentCamera == id)
        m_CurrentCamera = m_Cameras.empty() ? 0 : m_Cameras.front();
}

Camera* RenderManager::GetCurrentCamera() const
{
    return ToCamera(m_CurrentCamera);
}

void RenderManager::SetCurrentCamera(Camera* camera, CameraStackState* stack)
{
    m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
    m_CurrentCameraStack = stack;
}

void RenderManager::ApplyDeferredChanges()
{
    // RemoveCamera and AddCamera edit these queues themselves, so the loops walk copies. Removals
    // run before additions.
    const CameraList toRemove = m_CamerasToRemove;
    m_CamerasToRemove.clear();
    for (int32_t id : toRemove)
    {
        Camera* camera = ToCamera(id);
        if (camera != nullptr)
            RemoveCamera(camera);
    }
    const CameraList toAdd = m_CamerasToAdd;
    m_CamerasToAdd.clear();
    for (int32_t id : toAdd)
    {
        Camera* camera = ToCamera(id);
        if (camera != nullptr)
            AddCamera(camera);
    }
}

void RenderManager::RenderWithPipeline(const CameraList& list)
{
    // The pipeline sees every listed camera, enabled or not; it decides for itself.
    std::vector<Camera*> cameras;
    for (int32_t id : list)
    {
        Camera* camera = ToCamera(id);
        if (camera != nullptr)
            cameras.push_back(camera);
    }
    // For an empty list neither the pipeline nor the registry update is called.
    if (cameras.empty())
        return;
    UpdateRegistry();
    s_Pipeline->Render(cameras.data(), cameras.size());
    UpdateRegistry();
}

void RenderManager::RenderCameraList(const CameraList& list, bool onScreen, int32_t displayIndex)
{
    m_InsideRenderOrCull = true;
    // Pending registry changes are applied before the first cull of the pass, and again after the
    // last stack.
    if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->ApplyPendingChangesAndStaticOrder();
    std::vector<CameraStack> stacks;
    BuildCameraStacks(list, stacks);
    for (size_t s = 0; s < stacks.size(); ++s)
    {
        CameraStackState stack;
        // The pointer refers to a local of this iteration, so it must be cleared before the
        // iteration ends.
        m_CurrentCameraStack = &stack;
        stack.BeginStack(stacks[s], s == 0);
        for (int32_t id : stacks[s].cameras)
        {
            Camera* camera = ToCamera(id);
            // The stack is told of each camera, even a null or disabled one that is then skipped.
            stack.SetCurrentCamera(camera);
            if (camera == nullptr || !camera->GetEnabled())
                continue;
            // On-screen cameras are drawn only for display index 0, and only while that display is
            // active. The stack is still begun and submitted.
            if (onScreen && (displayIndex != 0 || !IsDisplayActive(0)))
                continue;
            UpdateRegistry();
            // Must be set before the cull, because AddExtraNodes filters its nodes by the current
            // camera.
            m_CurrentCamera = id;
            CullAndRender(*camera);
            if (s_Services.clearCameraCaches != nullptr)
                s_Services.clearCameraCaches(*camera);
            UpdateRegistry();
        }
        stack.SubmitStereo();
        stack.ReleaseTemporaries();
        m_CurrentCameraStack = nullptr;
    }
    if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->ApplyPendingChanges();
    if (!onScreen && s_Services.tickRealtimeReflectionProbes != nullptr)
        s_Services.tickRealtimeReflectionProbes();
    // The flag has to drop first: with it still set, the calls made by ApplyDeferredChanges would
    // queue their changes again instead of applying them.
    m_InsideRenderOrCull = false;
    ApplyDeferredChanges();
}

void RenderManager::RenderOffscreenCameras()
{
    if (s_Pipeline != nullptr)
    {
        // With a pipeline the probes are ticked before the off-screen cameras render, whereas
        // RenderCameraList ticks them after its stacks.
        if (s_Services.tickRealtimeReflectionProbes != nullptr)
            s_Services.tickRealtimeReflectionProbes();
        RenderWithPipeline(m_OffScreenCameras);
        return;
    }
    RenderCameraList(m_OffScreenCameras, false, 0);
}

void RenderManager::RenderCameras(int32_t displayIndex)
{
    if (s_Pipeline != nullptr)
    {
        if ((displayIndex == 0 || displayIndex == -1) && IsDisplayActive(0))
            RenderWithPipeline(m_Cameras);
        return;
    }
    RenderCameraList(m_Cameras, true, displayIndex);
}

// The caller's array must have room for GetAllCamerasCount entries. That count includes IDs
// without a camera, so the result can be smaller.
size_t RenderManager::GetAllCameras(Camera** out) const
{
    size_t written = 0;
    for (const CameraList* list : {&m_Cameras, &m_OffScreenCameras})
    {
        for (int32_t id : *list)
        {
            Camera* camera = ToCamera(id);
            if (camera != nullptr)
                out[written++] = camera;
        }
    }
    return written;
}

void RenderManager::UpdatePreviousViewProjection()
{
    for (const CameraList* list : {&m_Cameras, &m_OffScreenCameras})
        for (int32_t id : *list)
            if (Camera* camera = ToCamera(id))
                camera->UpdatePreviousViewProjection();
}

bool RenderManager::AnyCameraWantsMotionVectors() const
{
    for (const CameraList* list : {&m_Cameras, &m_OffScreenCameras})
        for (int32_t id : *list)
        {
            Camera* camera = ToCamera(id);
            // Disabled cameras do not count, whatever their depth texture mode.
            if (camera != nullptr && camera->GetEnabled() && (camera->GetDepthTextureMode() & 4) != 0)
                return true;
        }
    return false;
}

void RenderManager::OnScreenSizeChanged()
{
    // Only on-screen cameras follow the screen size, and an aspect that was set explicitly is
    // kept.
    for (int32_t id : m_Cameras)
    {
        Camera* camera = ToCamera(id);
        if (camera != nullptr && camera->HasImplicitAspect())
            camera->ResetAspect();
    }
}

void RenderManager::BatchModeFrameEnd()
{
    if (s_Services.clearCameraCaches != nullptr)
        for (Camera* camera : Camera::GetAllCameras())
            s_Services.clearCameraCaches(*camera);
    // Immediate draws last one frame.
    GetCameraRendererMap().TrimAll();
    if (IsGfxDevice())
        GetGfxDevice().EndGraphicsJobsFrame(0);
}

// Valid only between CreateRenderManager and DestroyRenderManager; use GetRenderManagerPtr where
// the manager may be absent.
RenderManager& GetRenderManager()
{
    return *s_RenderManager;
}

RenderManager* GetRenderManagerPtr()
{
    return s_RenderManager;
}

void CreateRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = new RenderManager();
    // Registered on each call, even when the manager already exists. The two functions look the
    // manager up when called and report 0 nodes once it is destroyed.
    SetRenderNodeObjectCallbackSource(RenderNodeObjectCallbackSource{&ExtraNodeCount, &AddExtraNodes});
}

void DestroyRenderManager()
{
    delete s_RenderManager;
    s_RenderManager = nullptr;
}
