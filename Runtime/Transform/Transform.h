#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class EngineMessage;
class GameObject;
class RuntimeScene;
struct MessageData;

// A game object's place in the scene tree. The values live in the root's TransformHierarchy; the
// m_Local* fields are only a staging copy for loading and saving. Main thread only; every operation
// that reads or writes the hierarchy first waits on the hierarchy's job fence.
class Transform : public Vuruz::Component
{
public:
    typedef dynamic_array<Transform*> TransformComList;

    Transform(MemLabelId label, ObjectCreationMode mode);
    ~Transform() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Repairs loaded staging values and child links; logs each broken child link.
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    virtual void ResetLayoutDefaults();
    // The staging values, then "m_Children" and "m_Father" unless the transfer skips object links.
    DECLARE_OBJECT_TRANSFER()

    // --- Hierarchy storage ---
    TransformAccess GetTransformAccess();
    TransformAccess GetTransformAccessNoSync() const { return TransformAccess{m_Hierarchy, m_Index}; }
    TransformHierarchy* GetTransformHierarchyNoSync() const { return m_Hierarchy; }
    uint32_t GetTransformIndex() const { return m_Index; }

    void RebuildTransformHierarchy();
    // Staging fields from and into this transform's node; the copy into the node marks nothing.
    void CopyTRSFromHierarchy();
    void CopyTRSToHierarchy();
    void SetHierarchyCapacity(uint32_t capacity);
    void EnsureHierarchyCapacity(uint32_t extraNodes);
    void ReleaseTransformHierarchy();

    static void UpdateNodeLinks(TransformHierarchy& hierarchy, int32_t first);
    // Rebuilds the object links of a copied subtree from first: sourceTransforms[k] is the original of
    // the k-th copied node along the chain, indexMap maps an original's slot to its copy's slot.
    static void RebuildLinksFromHierarchy(TransformHierarchy& hierarchy, Transform* const* sourceTransforms,
                                          const int32_t* indexMap, int32_t first);
    static uint64_t GetTypeFilteredSystems();
    static uint32_t GetTypeFilteredHierarchySystems();

    // --- Local values ---
    Vector3f GetLocalPosition();
    Quaternionf GetLocalRotation();
    Vector3f GetLocalScale();
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    void SetLocalScale(const Vector3f& scale);
    void SetLocalPositionExcluding(const Vector3f& position, uint64_t excludedSystems);
    void SetLocalPositionWithSystems(const Vector3f& position, uint64_t extraSystems);
    void SetLocalRotationWithSystems(const Quaternionf& rotation, uint64_t extraSystems);
    void SetLocalScaleWithSystems(const Vector3f& scale, uint64_t extraSystems);

    // --- World values ---
    Vector3f GetPosition();
    Quaternionf GetRotation();
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation);
    Vector3f GetWorldScaleLossy();
    Matrix3x3f GetWorldScaleMatrix();
    Matrix4x4f GetLocalToWorldMatrix();
    void GetLocalToWorldMatrix(Matrix4x4f& matrix);
    Matrix4x4f GetWorldToLocalMatrix();
    Matrix4x4f GetLocalToWorldMatrixNoScale();
    Matrix4x4f GetWorldToLocalMatrixNoScale();
    Vector3f TransformPoint(const Vector3f& point);
    Vector3f InverseTransformPoint(const Vector3f& point);
    Vector3f TransformDirection(const Vector3f& direction);
    Vector3f InverseTransformDirection(const Vector3f& direction);
    static Vector3f InverseTransformDirectionWalk(const TransformHierarchy& hierarchy, int32_t node,
                                                  const Vector3f& direction, bool ancestor);
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionNoQueue(const Vector3f& position);
    void SetRotationNoQueue(const Quaternionf& rotation);
    static bool SetPositionAndRotationInHierarchy(TransformHierarchy& hierarchy, uint32_t index,
                                                  const Vector3f& position, const Quaternionf& rotation);
    // Enqueues this transform's hierarchy with the change dispatcher.
    void QueueChanges();
    // The scripts' flag: set by world changes and new nodes, cleared only by SetHasChanged(false).
    bool GetHasChanged();
    void SetHasChanged(bool changed);
    static uint64_t GetHasChangedMask();

    // --- Navigation ---
    Transform* GetParent() const { return m_Father; }
    size_t GetChildrenCount() const { return m_Children.size(); }
    // For callers that stay within GetChildrenCount.
    Transform& GetChild(size_t index) const { return *m_Children[index]; }
    // The scripts' accessor. Out of range: null, and *outOfRangeMessage set to the message of the
    // exception that the binding raises in the calling script.
    Transform* GetChild(int32_t index, const char** outOfRangeMessage) const;
    Transform& GetRoot();
    RuntimeScene* GetRootScene();
    TransformComList::const_iterator FindChildSlot(const Transform* child) const;
    uint32_t CountSubtreeNodes() const;
    uint32_t GetDepth() const;
    bool IsChildOf(const Transform* other) const;
    int32_t GetLastDescendantIndex();
    void BroadcastMessageAny(const EngineMessage& message, const MessageData& data);

    // --- Re-parenting ---
    enum ReparentMode
    {
        kKeepWorldPose = 1,
        kKeepLocalValues = 2,
    };
    bool SetParent(Transform* parent, bool worldPositionStays);
    // True when the parent is (now) the requested one; false when refused.
    bool SetParentWithMode(Transform* parent, int mode);
    int32_t GetSiblingIndex() const;
    void SetSiblingIndexInternal(int32_t index, bool notify);
    // Cuts the subtree out of its hierarchy before its objects are deleted; the parent keeps a
    // consistent hierarchy and hears "OnTransformChildrenChanged".
    void DetachForDestroy();

    // --- Paths ---
    // Names joined by "/"; ".." steps to the parent; a leading "/" searches from the roots.
    Transform* FindRelativeTransform(core::string_ref path, bool activeOnly);
    // From the transform's own name down, up to but not including ancestor (or from the top).
    core::string GetPathNameRelativeTo(const Transform* ancestor) const;

    // The object links as loading and cloning write them, before a hierarchy exists or while
    // the caller keeps the hierarchy in step.
    TransformComList& GetChildrenInternal() { return m_Children; }
    void SetParentInternal(Transform* father) { m_Father = father; }
    void SetHierarchyInternal(TransformHierarchy* hierarchy, uint32_t index)
    {
        m_Hierarchy = hierarchy;
        m_Index = index;
    }
    ListNode<Transform>& GetSceneRootNode() { return m_SceneRootNode; }
    // Leaves the scene's roots and forgets the scene.
    void RemoveFromSceneRoots();
    RuntimeScene* GetSceneInternal() const { return m_Scene; }
    void SetSceneInternal(RuntimeScene* scene) { m_Scene = scene; }

private:
    // The component's fields end at byte 56 and objects start on 16-byte boundaries: with the
    // father first, the hierarchy and index (what a pose write reads) always share one cache line.
    Transform* m_Father;
    TransformHierarchy* m_Hierarchy;
    uint32_t m_Index;

public:
    // Staging values: what the hierarchy is built from and saved through.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;

private:
    enum SetterMode
    {
        kMarkAndQueue,
        kMarkOnly,
    };
    void SyncFence();
    uint32_t AssignSlots(TransformHierarchy& hierarchy, int32_t parentSlot, uint32_t slot);
    void StoreLocalPosition(const Vector3f& position, uint64_t addSystems, uint64_t removeSystems, SetterMode mode);
    void StoreLocalRotation(const Quaternionf& rotation, uint64_t addSystems, SetterMode mode);
    void StoreLocalScale(const Vector3f& scale, uint64_t addSystems, SetterMode mode);
    void StorePosition(const Vector3f& position, SetterMode mode);
    void StoreRotation(const Quaternionf& rotation, SetterMode mode);
    template <class TransferFunction> void TransferObjectLinks(TransferFunction& transfer);
    // Drops, before a build, child entries that would make the tree from here other than a tree.
    void PruneChildLinksForBuild();

    TransformComList m_Children;
    ListNode<Transform> m_SceneRootNode;
    RuntimeScene* m_Scene;
};

// Normalised when the squared length is above 1e-30, else the identity.
Quaternionf NormalizeTransformRotation(const Quaternionf& rotation);
// Installs the transform side of the game object's hierarchy hooks.
void InstallTransformHierarchyHooks();

// The first active game object from which the path leads to an active transform; a leading "/"
// lets only roots match the first name.
Transform* FindGameObjectByPath(core::string_ref path);
// The path starting at root's own name; with anchored, root must be a root transform.
Transform* FindInRootObject(core::string_ref path, GameObject& root, bool anchored);
