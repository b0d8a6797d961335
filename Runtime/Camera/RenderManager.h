#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include "Runtime/Camera/RenderNode.h"

class Camera;
class CameraStackState;
class GameObject;

// A script behaviour's on-render-object call; the node belongs to the behaviour, which must leave the
// list before it goes away.
struct OnRenderObjectNode
{
    OnRenderObjectNode* previous = nullptr;
    OnRenderObjectNode* next = nullptr;
    void (*call)(void* userData) = nullptr;
    void* userData = nullptr;
    bool listed = false;
};

// A per-object render callback: one node of kind 2 per camera that sees the game object.
struct RenderObjectNodeSource
{
    GameObject* gameObject;
    int32_t renderQueue;
    RenderNodeDrawFunction draw;
    RenderNodeCleanupFunction cleanup;
    void* userData; // the node's custom data
};

// The scriptable render pipeline, when one is active: it receives the camera lists instead of the
// built-in passes.
class IScriptableRenderPipeline
{
public:
    virtual ~IScriptableRenderPipeline() = default;
    virtual void Render(Camera* const* cameras, size_t count) = 0;
    // A render asked for by one camera (a script's Camera.Render, a standalone render); the callback,
    // when given, is the caller's per-camera step. Pipelines without per-camera steps ignore it.
    typedef void (*PerCameraCallback)(Camera& camera, void* userData);
    virtual void RenderWithCallback(Camera* const* cameras, size_t count, PerCameraCallback, void*)
    {
        Render(cameras, count);
    }
};

// Services of layers above the cameras that the passes call; null entries are skipped.
struct RenderManagerServices
{
    // Brings the renderer registry up to date (before and after each camera).
    void (*updateRendererRegistry)();
    // The realtime reflection-probe tick after each pass.
    void (*tickRealtimeReflectionProbes)();
    // Clears the per-camera sprite and texture cache entry.
    void (*clearCameraCaches)(Camera& camera);
    // Whether the display of an index shows anything; null means only display 0 is active.
    bool (*isDisplayActive)(int32_t displayIndex);
};

// Knows which cameras render each frame and in which order: the on-screen cameras (no target
// texture) and the off-screen ones, each list in ascending depth, equal depths in the order added.
// Changes asked for while a pass walks the cameras are queued and applied when it ends.
// Main thread only.
class RenderManager
{
public:
    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);

    Camera* GetCurrentCamera() const;
    CameraStackState* GetCurrentCameraStack() const { return m_CurrentCameraStack; }
    void SetCurrentCamera(Camera* camera, CameraStackState* stack);

    void RenderOffscreenCameras();
    void RenderCameras(int32_t displayIndex);

    size_t GetAllCamerasCount() const { return m_Cameras.size() + m_OffScreenCameras.size(); }
    // On-screen cameras first; returns how many were written (those that still exist).
    size_t GetAllCameras(Camera** out) const;
    void UpdatePreviousViewProjection();
    bool AnyCameraWantsMotionVectors() const;
    void OnScreenSizeChanged();
    // The batch-mode frame end: per-camera caches cleared, the graphics-jobs frame ended.
    void BatchModeFrameEnd();

    bool IsInsideRenderOrCull() const { return m_InsideRenderOrCull; }

    // Behaviours may join or leave the list while it is walked.
    void AddOnRenderObject(OnRenderObjectNode& node);
    void RemoveOnRenderObject(OnRenderObjectNode& node);
    void CallOnRenderObject();

    void SetExtraNodeSource(int32_t key, const RenderObjectNodeSource& source) { m_ExtraNodeSources[key] = source; }
    void RemoveExtraNodeSource(int32_t key) { m_ExtraNodeSources.erase(key); }
    size_t GetExtraNodeSourceCount() const { return m_ExtraNodeSources.size(); }
    // Writes the kind 2 nodes that the current camera sees, in key order; returns how many.
    uint32_t AddExtraNodes(RenderNode* first, uint32_t room) const;
    // Instance IDs, for inspection.
    const std::list<int32_t>& GetOnscreenCameras() const { return m_Cameras; }
    const std::list<int32_t>& GetOffscreenCameras() const { return m_OffScreenCameras; }

    static void SetServices(const RenderManagerServices& services);
    // Not owned; null for the built-in passes.
    static void SetScriptableRenderPipeline(IScriptableRenderPipeline* pipeline);
    static IScriptableRenderPipeline* GetScriptableRenderPipeline();

private:
    typedef std::list<int32_t> CameraList;

    void InsertByDepth(CameraList& list, Camera& camera);
    void RenderWithPipeline(const CameraList& list);
    void RenderCameraList(const CameraList& list, bool onScreen, int32_t displayIndex);
    void ApplyDeferredChanges();

    int32_t m_CurrentCamera;
    CameraStackState* m_CurrentCameraStack;
    CameraList m_Cameras;
    CameraList m_OffScreenCameras;
    CameraList m_CamerasToAdd;
    CameraList m_CamerasToRemove;
    bool m_InsideRenderOrCull;
    std::map<int32_t, RenderObjectNodeSource> m_ExtraNodeSources;
    OnRenderObjectNode m_OnRenderObjectHead;
};

// Exists from the camera class's initialisation to its clean-up.
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void CreateRenderManager();
void DestroyRenderManager();
