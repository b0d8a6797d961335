/*
 * Changes where a transform sits: under another parent, at another place among its siblings, or
 * nowhere before destruction. Two structures must stay in step: the m_Father and m_Children
 * pointers, and the hierarchy block, whose nodes are chained in depth-first order with a count for
 * each subtree. Each operation handles a subtree as the node range from first to last, which is
 * unlinked and then relinked, copied or freed. Systems and listeners hear of a move after the
 * links are settled, but of a destruction before anything is taken apart.
 */
#include <cstdint>
#include <cstdio>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/SkeletonPose.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
void Queue(TransformHierarchy& hierarchy)
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueChangedHierarchy(hierarchy);
}

// Without a dispatcher the mask is 0, so marking with it concerns no system.
uint64_t SystemsOfKinds(uint32_t kinds)
{
    const TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    return dispatch != nullptr ? dispatch->GetSystemsOfKinds(kinds) : 0;
}

void DispatchChain(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        dispatch->DispatchParentChain(hierarchy, node, kinds);
}

void DispatchSubtreeKinds(TransformHierarchy& hierarchy, int32_t node, uint32_t kinds)
{
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        dispatch->DispatchSubtree(hierarchy, node, kinds);
}

// Accepts null, so callers can pass an old or new parent without testing it first.
void SendToObject(Transform* transform, const EngineMessage& message)
{
    if (transform == nullptr)
        return;
    if (GameObject* gameObject = transform->GetGameObjectPtr())
        gameObject->SendMessageAny(message, MessageData());
}

// Falls back to an empty string because the result goes to a %s, where a null pointer is undefined
// behaviour.
const char* ObjectName(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetName() : "";
}

bool IsDestroying(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(Transform* transform)
{
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

// Half-destroyed or mid-activation objects would be left with inconsistent activation or links.
bool RefuseReparenting(Transform* transform, Transform* oldParent, Transform* parent)
{
    // Long names are cut off: snprintf writes at most 1023 characters and the terminator.
    char message[1024];
    if (IsDestroying(transform))
        std::snprintf(message, sizeof(message),
                      "Cannot set the parent of the GameObject '%s' while it is being destroyed.",
                      ObjectName(transform));
    else if (IsDestroying(parent))
        std::snprintf(message, sizeof(message),
                      "Cannot set the parent of the GameObject '%s' while its new parent '%s' is being destroyed",
                      ObjectName(transform), ObjectName(parent));
    else if (IsActivating(oldParent) || IsActivating(parent))
        // Names the parent whose pass is running, which is the new one when only that one is busy.
        std::snprintf(message, sizeof(message),
                      "Cannot set the parent of the GameObject '%s' while activating or deactivating the parent "
                      "GameObject '%s'.",
                      ObjectName(transform), ObjectName(IsActivating(oldParent) ? oldParent : parent));
    else
        return false;
    ErrorString(message);
    return true;
}

// The nodes of the subtree at first lose their transforms, and the transforms their hierarchy.
void DetachNodes(TransformHierarchy& hierarchy, int32_t first)
{
    // The count includes first itself, so a leaf has 1. As the chain is depth-first, following it
    // that many times visits exactly the subtree.
    const uint32_t count = hierarchy.deepChildCount[first];
    int32_t node = first;
    for (uint32_t n = 0; n < count; ++n)
    {
        if (Transform* transform = hierarchy.transforms[node])
            transform->SetHierarchyInternal(nullptr, 0);
        hierarchy.transforms[node] = nullptr;
        node = hierarchy.nextIndices[node];
    }
}

// Erases the first match and keeps the order of the rest, which is the sibling order. A child that
// is not listed changes nothing.
void RemoveChild(Transform::TransformComList& children, const Transform* child)
{
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (children[i] == child)
        {
            children.erase(children.begin() + i);
            return;
        }
    }
}
} // namespace

bool Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    return SetParentWithMode(parent, worldPositionStays ? kKeepWorldPose : kKeepLocalValues);
}

// A refusal returns false before any link is touched or message sent, and the current parent
// returns true just as quietly. After that the order is fixed: capture the world pose, change the
// pointers, move the nodes, mark, restore the pose, report, settle the root lists and activation,
// and send the closing messages.
bool Transform::SetParentWithMode(Transform* parent, int mode)
{
    // Both sides are synced, since the move may read nodes of one block and write into the other.
    SyncFence();
    if (parent != nullptr)
        parent->SyncFence();
    Transform* oldParent = m_Father;
    if (parent == oldParent)
        return true;
    if (RefuseReparenting(this, oldParent, parent))
        return false;
    // Under itself or its own subtree the tree would become a cycle.
    if (parent != nullptr && parent->IsChildOf(this))
        return false;
    if (m_Hierarchy == nullptr || (parent != nullptr && parent->m_Hierarchy == nullptr))
        return false;

    // Sent while the old links still hold, so receivers can still look at the old parent.
    BroadcastMessageAny(EngineMessages::OnBeforeTransformParentChanged, MessageData());

    Vector3f worldPosition(0.0f, 0.0f, 0.0f);
    Quaternionf worldRotation(0.0f, 0.0f, 0.0f, 1.0f);
    Matrix3x3f worldScale;
    const bool keepWorld = (mode & kKeepWorldPose) != 0;
    RectTransform* rect = IsDerivedFrom(&TypeRecords::RectTransform) ? static_cast<RectTransform*>(this) : nullptr;
    Vector3f rectWorldPosition(0.0f, 0.0f, 0.0f);
    Vector2f rectSize(0.0f, 0.0f);
    if (keepWorld)
    {
        // Has to be read before any link changes, since world values come from walking up the old
        // parent chain.
        GetPositionAndRotation(worldPosition, worldRotation);
        worldScale = GetWorldScaleMatrix();
        if (rect != nullptr)
            rect->GetWorldPositionAndRectSize(rectWorldPosition, rectSize);
    }

    // Read under the old root, to be compared with the scene found after the move.
    RuntimeScene* const oldScene = GetRootScene();
    TransformHierarchy* oldHierarchy = m_Hierarchy;
    if (oldParent != nullptr)
        RemoveChild(oldParent->m_Children, this);

    const uint32_t count = oldHierarchy->deepChildCount[m_Index];
    int32_t after = -1;
    if (parent != nullptr)
    {
        // Room is needed only when the nodes come from another block; within one block they are
        // already counted in.
        if (oldParent == nullptr || oldParent->m_Hierarchy != parent->m_Hierarchy)
            parent->EnsureHierarchyCapacity(count);
        // The subtree goes behind the parent's last descendant, which is the same place push_back
        // gives it in the child list. Both orders have to agree.
        after = parent->GetLastDescendantIndex();
        parent->m_Children.push_back(this);
    }
    m_Father = parent;

    oldHierarchy = m_Hierarchy;
    const int32_t first = static_cast<int32_t>(m_Index);
    const int32_t last = GetSubtreeLastNode(*oldHierarchy, first);
    const int32_t k = static_cast<int32_t>(count);
    uint32_t kind = kHierarchyChangeStorageMoved | kHierarchyChangeParent;
    // Three cases follow. Within one block the nodes are relinked in place and keep their indices.
    // Under a parent in another block they are copied there. Without a parent they are copied into
    // a block of their own. Only the first leaves the storage alone, so it alone drops the
    // storage-moved kind.
    if (oldParent != nullptr && parent != nullptr && oldParent->m_Hierarchy == parent->m_Hierarchy)
    {
        TransformHierarchy& hierarchy = *oldHierarchy;
        UnlinkNodeRange(hierarchy, first, last);
        // Counts cover whole subtrees: moving 3 nodes takes 3 from the old parent's side and adds
        // 3 on the new one.
        AdjustDeepChildCount(hierarchy, static_cast<int32_t>(oldParent->m_Index), -k);
        LinkNodeRange(hierarchy, after, first, last);
        AdjustDeepChildCount(hierarchy, static_cast<int32_t>(parent->m_Index), k);
        UpdateNodeLinks(hierarchy, first);
        kind = kHierarchyChangeParent;
    }
    else if (parent != nullptr)
    {
        TransformHierarchy& destination = *parent->m_Hierarchy;
        int32_t newFirst = -1;
        int32_t newLast = -1;
        // The copy comes first, while the source range is still linked and its nodes are still
        // allocated.
        CopySubtreeIntoHierarchy(*oldHierarchy, first, destination, 0, 0, 0, false, newFirst, newLast);
        // A child leaves the rest of its old block behind, so only its range is freed. A former
        // root takes every node along, so the emptied block is destroyed further down.
        if (oldParent != nullptr)
        {
            UnlinkNodeRange(*oldHierarchy, first, last);
            AdjustDeepChildCount(*oldHierarchy, static_cast<int32_t>(oldParent->m_Index), -k);
            FreeNodeRange(*oldHierarchy, first, last);
        }
        LinkNodeRange(destination, after, newFirst, newLast);
        AdjustDeepChildCount(destination, static_cast<int32_t>(parent->m_Index), k);
        UpdateNodeLinks(destination, newFirst);
        if (oldParent == nullptr)
            DestroyTransformHierarchy(oldHierarchy);
    }
    else
    {
        // Only reached with an old parent: two null parents are equal and returned early, so
        // oldParent can be dereferenced here. The transform becomes node 0 of the new block.
        TransformHierarchy* created = CreateTransformHierarchy(count, GetMemoryLabel());
        CopySubtreeToNewHierarchy(*oldHierarchy, first, *created, 0, 0, 0, false);
        UnlinkNodeRange(*oldHierarchy, first, last);
        FreeNodeRange(*oldHierarchy, first, last);
        AdjustDeepChildCount(*oldHierarchy, static_cast<int32_t>(oldParent->m_Index), -k);
        UpdateNodeLinks(*created, 0);
    }

    // Taken afresh, because a copy gives this transform another block and index.
    TransformHierarchy& hierarchy = *m_Hierarchy;
    const uint64_t moved =
        SystemsOfKinds(kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS | kTransformChangeParent);
    MarkNodeAndDescendantsChanged(hierarchy, m_Index, moved, moved);
    Queue(hierarchy);
    if (keepWorld)
    {
        // Runs after relinking, since the local values that give the old world pose depend on the
        // new chain. Under an unrotated, unscaled parent at x = 3, a captured world x of 5 ends up
        // as local x = 2.
        animcore::SkeletonPoseSetGlobalTR(hierarchy, static_cast<int32_t>(m_Index), worldPosition, worldRotation,
                                          worldScale);
        if (rect != nullptr)
            rect->RestoreWorldPositionAndRectSize(rectWorldPosition, rectSize, true);
        Queue(hierarchy);
    }

    // The moved subtree hears how it moved; the two parents hear only that their children changed.
    DispatchSubtreeKinds(hierarchy, static_cast<int32_t>(m_Index), kind);
    if (oldParent != nullptr)
        DispatchChain(*oldParent->m_Hierarchy, static_cast<int32_t>(oldParent->m_Index), kHierarchyChangeChildren);
    if (parent != nullptr)
        DispatchChain(*parent->m_Hierarchy, static_cast<int32_t>(parent->m_Index), kHierarchyChangeChildren);

    // Root lists are settled before the activation re-check: its awake would otherwise hand a new
    // root to the newest scene instead of the one it came from.
    const TransformSceneHooks& sceneHooks = GetTransformSceneHooks();
    // A former root leaves its scene's list, and a new root returns to the scene it came from. A
    // move from one parent to another touches no list.
    if (oldParent == nullptr)
        RemoveFromSceneRoots();
    else if (parent == nullptr && oldScene != nullptr && !IsPersistent() && sceneHooks.addRootToScene != nullptr)
        sceneHooks.addRootToScene(*oldScene, *this);

    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->RefreshActivation();

    // Sent once nodes, root lists and activation are settled, so a receiver that reads the
    // hierarchy finds the new state.
    BroadcastMessageAny(EngineMessages::OnTransformParentChanged, MessageData());
    SendToObject(oldParent, EngineMessages::OnTransformChildrenChanged);
    SendToObject(parent, EngineMessages::OnTransformChildrenChanged);

    // The root may now be another one, so the scene is looked up again. The callback runs only
    // when the move crossed scenes.
    RuntimeScene* const newScene = GetRootScene();
    if (newScene != oldScene && gameObject != nullptr && sceneHooks.moveRootObject != nullptr)
        sceneHooks.moveRootObject(*gameObject, newScene, oldScene);
    return true;
}

// A root gives 0, and -1 means that the father does not list this transform. The search is linear
// in the number of siblings.
int32_t Transform::GetSiblingIndex() const
{
    if (m_Father == nullptr)
        return 0;
    const TransformComList& siblings = m_Father->m_Children;
    for (size_t i = 0; i < siblings.size(); ++i)
    {
        if (siblings[i] == this)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Reorders the child list first and then the node chain, so that the depth-first order follows the
// list. Parent and subtree counts stay as they are. With notify false nothing is marked, queued or
// sent, which leaves the reporting to the caller.
void Transform::SetSiblingIndexInternal(int32_t index, bool notify)
{
    SyncFence();
    Transform* parent = m_Father;
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    const int32_t count = static_cast<int32_t>(siblings.size());
    const int32_t current = GetSiblingIndex();
    if (index >= 0 && index < count && index == current)
        return;
    // A negative index counts as too large: the transform goes to the end.
    const int32_t target = (index < 0 || index >= count) ? count - 1 : index;
    // Catches a request that was moved to the end for a transform already there: index 9 among 4
    // siblings becomes 3.
    if (target == current)
        return;
    // The target counts places after the removal: moving A to 2 in A, B, C, D leaves B, C, D and
    // then gives B, C, A, D.
    RemoveChild(siblings, this);
    siblings.insert(siblings.begin() + target, this);

    TransformHierarchy& hierarchy = *m_Hierarchy;
    const int32_t first = static_cast<int32_t>(m_Index);
    const int32_t last = GetSubtreeLastNode(hierarchy, first);
    UnlinkNodeRange(hierarchy, first, last);
    // The first child follows the parent's node directly. Any other must follow the whole subtree
    // of the sibling before it, not just that sibling's node, or it would split that subtree's
    // range.
    const int32_t after = target == 0 ? static_cast<int32_t>(parent->m_Index)
                                      : siblings[static_cast<size_t>(target - 1)]->GetLastDescendantIndex();
    LinkNodeRange(hierarchy, after, first, last);

    if (notify)
    {
        DispatchChain(hierarchy, static_cast<int32_t>(parent->m_Index), kHierarchyChangeChildren);
        // Reordering changes no pose, so only the systems that watch sibling order are marked.
        const uint64_t sibling = SystemsOfKinds(kTransformChangeSibling);
        MarkNodeAndDescendantsChanged(hierarchy, m_Index, sibling, sibling);
        Queue(hierarchy);
        SendToObject(parent, EngineMessages::OnTransformChildrenChanged);
    }
}

// Listeners are told and handles released while the nodes are still linked and hold their
// transforms. Then the nodes lose their transforms, and last the range is freed, or the whole
// block for a root. The transform's own m_Father and m_Children are left as they were.
void Transform::DetachForDestroy()
{
    SyncFence();
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy != nullptr)
    {
        DispatchSubtreeKinds(*hierarchy, static_cast<int32_t>(m_Index), kHierarchyChangeDestroyed);
        ReleaseSubtreeHandles(*hierarchy, static_cast<int32_t>(m_Index));
    }

    Transform* parent = m_Father;
    if (parent == nullptr)
    {
        if (hierarchy != nullptr)
        {
            DetachNodes(*hierarchy, 0);
            DestroyTransformHierarchy(hierarchy);
        }
        return;
    }

    RemoveChild(parent->m_Children, this);
    if (hierarchy != nullptr)
    {
        // Index, last node and count are read before DetachNodes, which resets this transform's
        // hierarchy and index.
        const int32_t first = static_cast<int32_t>(m_Index);
        const int32_t last = GetSubtreeLastNode(*hierarchy, first);
        const int32_t k = static_cast<int32_t>(hierarchy->deepChildCount[first]);
        DetachNodes(*hierarchy, first);
        UnlinkNodeRange(*hierarchy, first, last);
        FreeNodeRange(*hierarchy, first, last);
        AdjustDeepChildCount(*hierarchy, static_cast<int32_t>(parent->m_Index), -k);
    }
    parent->SyncFence();
    if (parent->m_Hierarchy != nullptr)
        DispatchChain(*parent->m_Hierarchy, static_cast<int32_t>(parent->m_Index), kHierarchyChangeChildren);
    SendToObject(parent, EngineMessages::OnTransformChildrenChanged);
}
