/*
 * A scene starts with one reference and destroys itself when the last is released. Its roots form
 * an intrusive list whose head is a member, so adding and removing roots allocates nothing. Level
 * managers sit in a small array addressed by slot number. List changes and move notifications are
 * separate: MoveRootObject only raises callbacks and refreshes the object, while the add and
 * remove methods change the list.
 */
#include "Runtime/SceneManager/RuntimeScene.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/PathNameUtility.h"

// The name is the last path component without its extension: "Levels/Intro.unity" gives "Intro".
RuntimeScene::RuntimeScene(MemLabelId label, const core::string& path, const core::string& sharedAssetsPath,
                           int32_t buildIndex)
    : m_Label(label), m_RefCount(1), m_Handle(AllocateRuntimeID()), m_Path(path, kMemSceneManager),
      m_Name(DeletePathNameExtension(GetLastPathNameComponent(path)), kMemSceneManager),
      m_SharedAssetsPath(sharedAssetsPath, kMemSceneManager), m_BuildIndex(buildIndex), m_LoadingState(kNotLoaded),
      m_SceneMask(kDefaultSceneMask), m_PhysicsSceneHandle(0), m_Physics2DSceneHandle(0),
      m_OwnedObjects(kMemSceneManager)
{
    std::memset(m_GUID, 0, sizeof(m_GUID));
    m_Roots.InitializeAsHead();
}

RuntimeScene::~RuntimeScene()
{
    // Roots outlive their scene only by forgetting it.
    ClearRoots();
    // A local 2D physics scene lives as long as its scene; the default one belongs to the physics manager.
    IPhysics2D* physics2D = GetIPhysics2D();
    // A handle of -1 means there is no 2D scene to destroy.
    if (physics2D != nullptr && m_Physics2DSceneHandle != -1 &&
        !physics2D->IsDefaultPhysicsScene(m_Physics2DSceneHandle))
        physics2D->DestroyPhysicsScene(m_Physics2DSceneHandle);
    m_Physics2DSceneHandle = -1;
}

RuntimeScene* RuntimeScene::Create(MemLabelId label, const core::string& path, const core::string& sharedAssetsPath,
                                   int32_t buildIndex)
{
    return VZ_NEW(RuntimeScene, label)(label, path, sharedAssetsPath, buildIndex);
}

void RuntimeScene::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last reference.
    // Acquire-release ordering makes other threads' earlier writes visible before destruction.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied first, because the label is a member and is gone once the destructor has run.
    const MemLabelId label = m_Label;
    this->~RuntimeScene();
    VZ_FREE(label, this);
}

Object* RuntimeScene::GetLevelManager(int32_t slot) const
{
    // Slot 20 maps to index 0 and slot 23 to 3; slot 24 gives 4 and is rejected.
    const int32_t index = slot - kFirstLevelManagerSlot;
    if (index < 0 || index >= kLevelManagerCount)
        return nullptr;
    return m_LevelManagers[index];
}

int32_t RuntimeScene::GetLevelManagerInstanceID(int32_t slot) const
{
    const int32_t index = slot - kFirstLevelManagerSlot;
    if (index < 0 || index >= kLevelManagerCount)
        return 0;
    return m_LevelManagers[index].GetInstanceID();
}

void RuntimeScene::SetLevelManager(int32_t slot, Object* manager)
{
    const int32_t index = slot - kFirstLevelManagerSlot;
    if (index >= 0 && index < kLevelManagerCount)
        m_LevelManagers[index] = PPtr<Object>(manager);
}

void RuntimeScene::DestroyLevelManagers()
{
    for (int32_t i = 0; i < kLevelManagerCount; ++i)
    {
        Object* manager = m_LevelManagers[i];
        // The slot is emptied before the manager is destroyed, so code running during the
        // destruction no longer finds it here.
        m_LevelManagers[i] = PPtr<Object>();
        if (manager != nullptr)
            DestroyObjectChecked(manager, true);
    }
}

size_t RuntimeScene::CountRoots() const
{
    // Walks the whole list on each call; HasRoots is the cheap test for emptiness.
    size_t count = 0;
    for (const ListNode<Transform>* node = m_Roots.GetNext(); node != &m_Roots; node = node->GetNext())
        ++count;
    return count;
}

void RuntimeScene::AddRootObject(Transform& transform)
{
    // A transform already linked is left as it is, even if it is in another scene's list, so it
    // must be removed there first.
    ListNode<Transform>& node = transform.GetSceneRootNode();
    if (node.IsInList())
        return;
    // The list is circular, so inserting before the head appends at the end and keeps the order of
    // addition.
    ListNode<Transform>::InsertBefore(m_Roots, node);
    transform.SetSceneInternal(this);
}

void RuntimeScene::RemoveRootObject(Transform& transform)
{
    transform.RemoveFromSceneRoots();
}

void RuntimeScene::ClearRoots()
{
    // The loop ends only because each call unlinks the first node.
    while (!m_Roots.IsEmptyList())
        m_Roots.GetNext()->GetData()->RemoveFromSceneRoots();
}

void RuntimeScene::MoveRootObject(GameObject& gameObject, RuntimeScene* newScene, RuntimeScene* oldScene)
{
    // Raised before the active-state cycle below, and skipped when both scenes are the same.
    if (newScene != oldScene)
        GetGlobalCallbacks().beforeRootMovedToScene.Invoke(&gameObject, oldScene);
    // Physics parts live in the physics scenes of their scene: a cycle of the active state moves them.
    const bool otherPhysics =
        newScene == nullptr ||
        (oldScene != nullptr && (newScene->m_PhysicsSceneHandle != oldScene->m_PhysicsSceneHandle ||
                                 newScene->m_Physics2DSceneHandle != oldScene->m_Physics2DSceneHandle));
    // An object with no old scene is not cycled when it gets a new one. A move from physics handle
    // 0 to 3 does cycle it, and inactive objects are left alone.
    if (gameObject.IsActive() && otherPhysics)
    {
        gameObject.SetActive(false);
        gameObject.SetActive(true);
    }
    // A missing scene counts as having the default mask, so a move between null and a default-mask
    // scene raises no second callback.
    const uint64_t newMask = newScene != nullptr ? newScene->m_SceneMask : kDefaultSceneMask;
    const uint64_t oldMask = oldScene != nullptr ? oldScene->m_SceneMask : kDefaultSceneMask;
    if (newMask != oldMask)
        GetGlobalCallbacks().afterRootMovedToScene.Invoke(&gameObject);
}
