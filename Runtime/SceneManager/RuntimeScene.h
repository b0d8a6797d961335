#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class GameObject;
class Object;
class Transform;

// One scene of the running player: its files, its place in the build, its loading state, the
// per-scene managers and its root transforms. Reference-counted with atomics because load
// operations hold it on the preload thread; everything else is main-thread only.
class RuntimeScene
{
public:
    enum LoadingState
    {
        kNotLoaded = 0,
        kLoading = 1,
        kLoaded = 2,
        kUnloading = 3,
    };

    // Manager-context slots 20 to 23 belong to the scene.
    static constexpr int32_t kFirstLevelManagerSlot = 20;
    static constexpr int32_t kLevelManagerCount = 4;
    static constexpr uint64_t kDefaultSceneMask = uint64_t(1) << 63;

    // Allocated under the label, with one reference for the caller and a fresh handle.
    static RuntimeScene* Create(MemLabelId label, const core::string& path, const core::string& sharedAssetsPath,
                                int32_t buildIndex);

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_acquire); }

    MemLabelId GetMemoryLabel() const { return m_Label; }
    int32_t GetHandle() const { return m_Handle; }
    const core::string& GetPath() const { return m_Path; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }
    const uint32_t* GetGUID() const { return m_GUID; }
    int32_t GetBuildIndex() const { return m_BuildIndex; }
    void SetBuildIndex(int32_t buildIndex) { m_BuildIndex = buildIndex; }
    int32_t GetLoadingState() const { return m_LoadingState; }
    void SetLoadingState(int32_t state) { m_LoadingState = state; }
    bool IsLoaded() const { return m_LoadingState == kLoaded; }

    // By manager-context slot (20 to 23); null for another slot or an empty one.
    Object* GetLevelManager(int32_t slot) const;
    int32_t GetLevelManagerInstanceID(int32_t slot) const;
    void SetLevelManager(int32_t slot, Object* manager);
    // Destroys the scene's managers and empties their slots.
    void DestroyLevelManagers();

    // The roots as an intrusive list of transforms.
    ListNode<Transform>& GetRoots() { return m_Roots; }
    bool HasRoots() const { return !m_Roots.IsEmptyList(); }
    size_t CountRoots() const;
    void AddRootObject(Transform& transform);
    void RemoveRootObject(Transform& transform);
    // Every root forgets this scene and leaves the list.
    void ClearRoots();
    // The callbacks of a root game object whose scene changed (either scene may be null).
    static void MoveRootObject(GameObject& gameObject, RuntimeScene* newScene, RuntimeScene* oldScene);

    uint64_t GetSceneMask() const { return m_SceneMask; }
    int32_t GetPhysicsSceneHandle() const { return m_PhysicsSceneHandle; }
    int32_t GetPhysics2DSceneHandle() const { return m_Physics2DSceneHandle; }
    void SetPhysicsSceneHandles(int32_t physics3D, int32_t physics2D)
    {
        m_PhysicsSceneHandle = physics3D;
        m_Physics2DSceneHandle = physics2D;
    }

    // Objects of the scene that are neither game objects, components nor level managers.
    dynamic_array<int32_t>& GetOwnedObjects() { return m_OwnedObjects; }

    // For the do-not-destroy scene, which the scene manager holds by value.
    RuntimeScene(MemLabelId label, const core::string& path, const core::string& sharedAssetsPath, int32_t buildIndex);
    ~RuntimeScene();
    RuntimeScene(const RuntimeScene&) = delete;
    RuntimeScene& operator=(const RuntimeScene&) = delete;

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    int32_t m_Handle;
    core::string m_Path;
    core::string m_Name;
    core::string m_SharedAssetsPath;
    uint32_t m_GUID[4];
    int32_t m_BuildIndex;
    int32_t m_LoadingState;
    PPtr<Object> m_LevelManagers[kLevelManagerCount];
    ListNode<Transform> m_Roots;
    uint64_t m_SceneMask;
    int32_t m_PhysicsSceneHandle;
    int32_t m_Physics2DSceneHandle;
    dynamic_array<int32_t> m_OwnedObjects;
};
