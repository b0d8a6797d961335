/*
 * Stores the local position, rotation and scale of a whole transform tree in one shared block,
 * with a slot for each node, while father and child links stay in the transform objects.
 * RebuildTransformHierarchy creates the block, SetHierarchyCapacity moves it to another size, and
 * ReleaseTransformHierarchy copies the values back into the members. Local getters and setters
 * wait for the block's fence before touching a slot. A setter that changes a value marks the node
 * and its descendants for the systems concerned, and some setters also queue the block for
 * dispatch.
 */
#include "Runtime/Transform/Transform.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/TransformAccessArray.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformType.h"

namespace
{
// The hook functions let code that knows only components walk transforms. Their casts are
// unchecked, so the component must be a Transform.
Vuruz::Component* HookGetParent(Vuruz::Component* transform)
{
    return static_cast<Transform*>(transform)->GetParent();
}

size_t HookGetChildCount(Vuruz::Component* transform)
{
    return static_cast<Transform*>(transform)->GetChildrenCount();
}

Vuruz::Component* HookGetChild(Vuruz::Component* transform, size_t index)
{
    return &static_cast<Transform*>(transform)->GetChild(index);
}

void HookDetachForDestroy(Vuruz::Component* transform)
{
    static_cast<Transform*>(transform)->DetachForDestroy();
}

void HookResetLayoutDefaults(Vuruz::Component* transform)
{
    static_cast<Transform*>(transform)->ResetLayoutDefaults();
}

// Index of the system behind the has-changed flag, used as a bit position: index 3 gives mask 8.
// It is -1 until registered, which is why its users test the sign before shifting.
int32_t s_HasChangedSystem = -1;

// Installs the hooks, then registers the change systems. Either dispatcher may be absent, and its
// registrations are then skipped.
void InitializeTransformClass()
{
    InstallTransformHierarchyHooks();
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        s_HasChangedSystem =
            dispatch->RegisterSystemForType("gHasChangedDeprecatedSystem", &TypeRecords::Transform,
                                            kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS);
        // AssignSlots reads this mask, so nodes created from here on start with the has-changed
        // flag set.
        dispatch->SetHasChangedSystemMask(s_HasChangedSystem >= 0 ? uint64_t(1) << s_HasChangedSystem : 0);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        const int32_t change = dispatch->RegisterSystem(
            "kTransformAccessArrayChangeHandle", kHierarchyChangeStorageMoved, &TransformAccessArray::OnStorageMoved);
        const int32_t destroy = dispatch->RegisterSystem("kTransformAccessArrayDestroyHandle",
                                                         kHierarchyChangeDestroyed, &TransformAccessArray::OnDestroyed);
        // CleanupTransformClass reads both handles back from TransformAccessArray to unregister
        // them.
        TransformAccessArray::SetSystemHandles(change, destroy);
    }
}

void CleanupTransformClass()
{
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
    {
        int32_t change = TransformAccessArray::GetChangeHandle();
        int32_t destroy = TransformAccessArray::GetDestroyHandle();
        // The destroy system goes first so that no destroy report can reach a half-removed registry.
        dispatch->UnregisterSystem(destroy);
        dispatch->UnregisterSystem(change);
    }
    // Reset even without a dispatcher, so no handle of an ended registration remains.
    TransformAccessArray::SetSystemHandles(-1, -1);
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        dispatch->UnregisterSystem(s_HasChangedSystem);
        // New nodes then start without a has-changed bit for a system that is gone.
        dispatch->SetHasChangedSystemMask(0);
    }
    // Only what InitializeTransformClass installed: the scene manager's hooks live in the same
    // tables and are installed once, so wiping the tables would leave a later start without them.
    TransformHierarchyHooks hooks = GetTransformHierarchyHooks();
    hooks.getParent = nullptr;
    hooks.getChildCount = nullptr;
    hooks.getChild = nullptr;
    SetTransformHierarchyHooks(hooks);
}

// Slot 0 is the root, so the report covers the entire tree.
void DispatchStorageMoved(TransformHierarchy& hierarchy)
{
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        dispatch->DispatchSubtree(hierarchy, 0, kHierarchyChangeStorageMoved);
}

// Initializing this constant performs the registration. Its value carries no other meaning; the
// constructor merely refers to it.
const bool s_TransformHooksSet =
    SetNativeClassHooks(TypeRecords::Transform,
                        NativeClassHooks{&NativeObjectFactory<Transform>, static_cast<int32_t>(sizeof(Transform)),
                                         &InitializeTransformClass, nullptr, &CleanupTransformClass});

void QueueHierarchy(TransformHierarchy& hierarchy)
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        dispatch->QueueChangedHierarchy(hierarchy);
}

// Vectors occupy four floats in the block, and the unused fourth is kept at 0.
void StoreVector(float* target, const Vector3f& value)
{
    target[0] = value.x;
    target[1] = value.y;
    target[2] = value.z;
    target[3] = 0.0f;
}

// Float equality treats 0.0 and -0.0 as the same and NaN as different from itself, so storing NaN
// counts as a change each time.
bool SameVector(const float* stored, const Vector3f& previous)
{
    return stored[0] == previous.x && stored[1] == previous.y && stored[2] == previous.z;
}
} // namespace

void InstallTransformHierarchyHooks()
{
    // Reads the current table, replaces its own entries and writes the table back, so hooks set by
    // others survive.
    TransformHierarchyHooks hooks = GetTransformHierarchyHooks();
    hooks.getParent = &HookGetParent;
    hooks.getChildCount = &HookGetChildCount;
    hooks.getChild = &HookGetChild;
    SetTransformHierarchyHooks(hooks);

    // Destroying a game object detaches its transform subtree first; a replacing transform gets
    // the layout defaults of its own class.
    GameObjectUtilityHooks utility = GetGameObjectUtilityHooks();
    utility.detachForDestroy = &HookDetachForDestroy;
    utility.resetLayoutDefaults = &HookResetLayoutDefaults;
    SetGameObjectUtilityHooks(utility);
}

// A rotation too short to normalize becomes identity, and so does one with NaN, because the
// comparison then fails. (0, 0, 0, 2) has a squared length of 4 and becomes (0, 0, 0, 1).
Quaternionf NormalizeTransformRotation(const Quaternionf& q)
{
    const float d = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (d > 1e-30f)
    {
        const float length = std::sqrt(d);
        return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    }
    return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

// A new transform belongs to no hierarchy, and m_Index has no meaning until one is assigned. Until
// then the member values are the only copy of the pose.
Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Father(nullptr), m_Hierarchy(nullptr), m_Index(0),
      m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f), m_LocalPosition(0.0f, 0.0f, 0.0f), m_LocalScale(1.0f, 1.0f, 1.0f),
      m_Children(label), m_SceneRootNode(this), m_Scene(nullptr)
{
    (void)s_TransformHooksSet;
}

Transform::~Transform() {}

const Vuruz::Type* Transform::GetType() const
{
    return &TypeRecords::Transform;
}

const Vuruz::Type* Transform::GetStaticType()
{
    return &TypeRecords::Transform;
}

// Resets the member copies only. The local getters read the block, so a transform that already has
// a slot keeps its pose there.
void Transform::ResetFields()
{
    Vuruz::Component::ResetFields();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
}

void Transform::ResetLayoutDefaults() {}

void Transform::SyncFence()
{
    // The global function is called with :: because the plain name would find this method. Without
    // a hierarchy there is nothing to wait for.
    if (m_Hierarchy != nullptr)
        ::SyncFence(m_Hierarchy->fence);
}

// The result names a block and a slot, so it holds only until a rebuild or a capacity change moves
// the node.
TransformAccess Transform::GetTransformAccess()
{
    SyncFence();
    return TransformAccess{m_Hierarchy, m_Index};
}

// --- Building and resizing --------------------------------------------------------------------------

uint32_t Transform::AssignSlots(TransformHierarchy& hierarchy, int32_t parentSlot, uint32_t slot)
{
    // Saved first, since the next lines overwrite both members and the old slot is still needed
    // for copying.
    TransformHierarchy* oldHierarchy = m_Hierarchy;
    const uint32_t oldIndex = m_Index;
    m_Index = slot;
    m_Hierarchy = &hierarchy;
    hierarchy.parentIndices[slot] = parentSlot;
    hierarchy.transforms[slot] = this;
    if (oldHierarchy != nullptr)
    {
        ::SyncFence(oldHierarchy->fence);
        // Carries over pending changes and interests along with the pose, so systems miss nothing
        // because of a rebuild.
        hierarchy.localTransforms[slot] = oldHierarchy->localTransforms[oldIndex];
        hierarchy.transformType[slot] = oldHierarchy->transformType[oldIndex];
        hierarchy.systemChanged[slot] = oldHierarchy->systemChanged[oldIndex];
        hierarchy.systemInterested[slot] = oldHierarchy->systemInterested[oldIndex];
        hierarchy.hierarchySystemInterested[slot] = oldHierarchy->hierarchySystemInterested[oldIndex];
        hierarchy.reservedHandles[slot] = oldHierarchy->reservedHandles[oldIndex];
    }
    else
    {
        // A node without an old slot takes its pose from the members, as set by loading, by the
        // defaults or by ReleaseTransformHierarchy.
        SetNodeTRS(hierarchy, slot, m_LocalPosition, m_LocalRotation, m_LocalScale);
        const TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
        const uint64_t hasChanged = dispatch != nullptr ? dispatch->GetHasChangedSystemMask() : 0;
        hierarchy.systemChanged[slot] = hasChanged;
        hierarchy.systemInterested[slot] = hasChanged;
        hierarchy.hierarchySystemInterested[slot] = 0;
        hierarchy.reservedHandles[slot] = -1;
        // Systems registered for a component type (rect transforms among them) learn of new nodes here.
        if (TransformChangeDispatch* changeDispatch = GetTransformChangeDispatch())
            changeDispatch->RecomputeComponentInterest(hierarchy, slot);
        if (TransformHierarchyChangeDispatch* hierarchyDispatch = GetTransformHierarchyChangeDispatch())
            hierarchyDispatch->RecomputeComponentInterest(hierarchy, slot);
    }
    // The combined masks must include the bits of each slot, so that a system can be ruled out for
    // the whole block with one test.
    hierarchy.combinedSystemChanged |= hierarchy.systemChanged[slot];
    hierarchy.combinedSystemInterested |= hierarchy.systemInterested[slot];
    ++hierarchy.changeEpoch;

    // Children are numbered depth first. For a root with children A and B, where A has child C,
    // the slots are root 0, A 1, C 2, B 3, and deepChildCount becomes 4, 2, 1, 1. The count
    // includes the node itself, so a subtree spans that many consecutive slots.
    uint32_t counter = slot + 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        counter = m_Children[i]->AssignSlots(hierarchy, static_cast<int32_t>(slot), counter);
    hierarchy.deepChildCount[slot] = counter - slot;
    return counter;
}

void Transform::RebuildTransformHierarchy()
{
    // The climb to the root uses two pointers, slow moving on every second step. In a loop they
    // must meet: with A and B as each other's father, starting at A, both stand on B after three
    // steps.
    Transform* root = this;
    const Transform* slow = this;
    for (bool step = false; root->m_Father != nullptr; step = !step)
    {
        root = root->m_Father;
        if (step)
            slow = slow->m_Father;
        if (root == slow)
            return; // a parent cycle has no root to build from
    }
    TransformHierarchy* oldHierarchy = root->m_Hierarchy;

    // Pruning comes before counting. CountSubtreeNodes follows the child links blindly and would
    // not return on a loop, and the count must match the slots that AssignSlots fills.
    root->PruneChildLinksForBuild();
    const uint32_t count = root->CountSubtreeNodes();
    TransformHierarchy* hierarchy = CreateTransformHierarchy(count, root->GetMemoryLabel());
    if (hierarchy == nullptr)
        return;
    // The slots in use are cut off after the last node, and whatever follows them in the chain
    // starts the free list.
    hierarchy->firstFree = hierarchy->nextIndices[count - 1];
    hierarchy->nextIndices[count - 1] = -1;
    root->AssignSlots(*hierarchy, -1, 0);

    DispatchStorageMoved(*hierarchy);
    QueueHierarchy(*hierarchy);
    // The old block goes last, because AssignSlots copies the slots out of it.
    DestroyTransformHierarchy(oldHierarchy);
}

void Transform::PruneChildLinksForBuild()
{
    // Loaded links need not form a tree. Keeping only children that name this transform as their
    // father, each once, makes the walk below a tree (a cycle would need a father above the root),
    // and the hierarchy's parent indices agree with m_Father.
    for (size_t i = 0; i < m_Children.size();)
    {
        // Entries that fail are erased without advancing i, as the next one moves into place. With
        // A and B both naming this transform as father, the list A, null, B, A ends as A, B. The
        // null test comes first because the others read the child.
        Transform* child = m_Children[i];
        if (child == nullptr || child->m_Father != this ||
            std::find(m_Children.begin(), m_Children.begin() + i, child) != m_Children.begin() + i)
            m_Children.erase(m_Children.begin() + i);
        else
            ++i;
    }
    // Descends only after this list is final, so the recursion follows only links that are kept.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->PruneChildLinksForBuild();
}

// Moves the whole tree into a block of the given capacity, whichever of its nodes is asked. The
// transform must already have a hierarchy. Pointers to the old block and earlier TransformAccess
// values are stale afterwards.
void Transform::SetHierarchyCapacity(uint32_t capacity)
{
    TransformHierarchy* oldHierarchy = m_Hierarchy;
    SyncFence();
    if (capacity == oldHierarchy->capacity)
        return;
    // A smaller block than the tree would be written past its end.
    if (capacity < oldHierarchy->deepChildCount[0])
    {
        AssertString("SetHierarchyCapacity: the capacity is below the number of nodes in the hierarchy");
        return;
    }
    Transform* root = oldHierarchy->transforms[0];
    TransformHierarchy* hierarchy = CreateTransformHierarchy(capacity, root->GetMemoryLabel());
    if (hierarchy == nullptr)
        return;
    CopySubtreeToNewHierarchy(*oldHierarchy, 0, *hierarchy, 0, 0, 0, false);
    // The transforms must point at the new block before the old one is destroyed.
    UpdateNodeLinks(*hierarchy, 0);
    DestroyTransformHierarchy(oldHierarchy);
    DispatchStorageMoved(*hierarchy);
    QueueHierarchy(*hierarchy);
}

void Transform::EnsureHierarchyCapacity(uint32_t extraNodes)
{
    SyncFence();
    // Doubling leaves room for later additions: with 6 nodes, capacity 6 and 1 extra, 7 are needed
    // and the new capacity is 14. The call can replace m_Hierarchy, so a block pointer taken
    // earlier must be read again.
    const uint32_t needed = m_Hierarchy->deepChildCount[0] + extraNodes;
    if (m_Hierarchy->capacity < needed)
        SetHierarchyCapacity(2 * needed);
}

// Dissolves the block for the entire tree, not just for this node. Change bits and interests are
// not kept; a later build gives the nodes the defaults of AssignSlots.
void Transform::ReleaseTransformHierarchy()
{
    TransformHierarchy* hierarchy = m_Hierarchy;
    if (hierarchy == nullptr)
        return;
    SyncFence();
    // The next links chain the used slots from the root to -1. The pose has to reach the members
    // before the hierarchy pointer is cleared, as they become its only copy.
    for (int32_t i = 0; i >= 0; i = hierarchy->nextIndices[i])
    {
        Transform* transform = hierarchy->transforms[i];
        const TransformTRS& trs = hierarchy->localTransforms[i];
        transform->m_LocalPosition = trs.GetTranslation();
        transform->m_LocalRotation = trs.GetRotation();
        transform->m_LocalScale = trs.GetScale();
        transform->SetHierarchyInternal(nullptr, 0);
    }
    DestroyTransformHierarchy(hierarchy);
}

// Points the transforms of a subtree at their slots and derives the parent indices from the father
// links. The father of the first node lies outside the subtree and must already have its right
// index.
void Transform::UpdateNodeLinks(TransformHierarchy& hierarchy, int32_t first)
{
    const uint32_t count = hierarchy.deepChildCount[first];
    int32_t node = first;
    for (uint32_t n = 0; n < count; ++n)
    {
        Transform* transform = hierarchy.transforms[node];
        transform->SetHierarchyInternal(&hierarchy, static_cast<uint32_t>(node));
        // The walk is depth first, so a father inside the subtree has received its new index
        // before a child reads it.
        const Transform* father = transform->m_Father;
        hierarchy.parentIndices[node] = father != nullptr ? static_cast<int32_t>(father->m_Index) : -1;
        node = hierarchy.nextIndices[node];
    }
    // Slot 0 is the root of the block whatever its father link says.
    if (first == 0)
        hierarchy.parentIndices[0] = -1;
}

// Gives copied nodes the links of their source: fathers come from the parent indices, child lists
// from the source transforms. sourceTransforms is indexed by visiting order, indexMap by source
// slot. The source nodes must still have the slots they had when the map was made.
void Transform::RebuildLinksFromHierarchy(TransformHierarchy& hierarchy, Transform* const* sourceTransforms,
                                          const int32_t* indexMap, int32_t first)
{
    const uint32_t count = hierarchy.deepChildCount[first];
    int32_t node = first;
    for (uint32_t n = 0; n < count; ++n)
    {
        Transform* transform = hierarchy.transforms[node];
        transform->SetHierarchyInternal(&hierarchy, static_cast<uint32_t>(node));
        const int32_t parent = hierarchy.parentIndices[node];
        transform->m_Father = parent >= 0 ? hierarchy.transforms[parent] : nullptr;
        const Transform& source = *sourceTransforms[n];
        transform->m_Children.resize_uninitialized(source.m_Children.size());
        // A source child in slot 5 with indexMap[5] equal to 2 becomes the transform in slot 2.
        // Going through the source list keeps the order of the children.
        for (size_t c = 0; c < source.m_Children.size(); ++c)
            transform->m_Children[c] = hierarchy.transforms[indexMap[source.m_Children[c]->m_Index]];
        node = hierarchy.nextIndices[node];
    }
}

// Without a dispatcher the mask is 0, meaning no system filters by type.
uint64_t Transform::GetTypeFilteredSystems()
{
    const TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    return dispatch != nullptr ? dispatch->GetTypeFilteredSystems() : 0;
}

uint32_t Transform::GetTypeFilteredHierarchySystems()
{
    const TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch();
    return dispatch != nullptr ? dispatch->GetTypeFilteredSystems() : 0;
}

// --- Local values -----------------------------------------------------------------------------------

Vector3f Transform::GetLocalPosition()
{
    SyncFence();
    return m_Hierarchy->localTransforms[m_Index].GetTranslation();
}

Quaternionf Transform::GetLocalRotation()
{
    SyncFence();
    return m_Hierarchy->localTransforms[m_Index].GetRotation();
}

Vector3f Transform::GetLocalScale()
{
    SyncFence();
    return m_Hierarchy->localTransforms[m_Index].GetScale();
}

void Transform::StoreLocalPosition(const Vector3f& position, uint64_t addSystems, uint64_t removeSystems,
                                   SetterMode mode)
{
    SyncFence();
    TransformHierarchy& hierarchy = *m_Hierarchy;
    float* stored = hierarchy.localTransforms[m_Index].translation;
    // Copied before the write, because stored points into the block and is overwritten next.
    const Vector3f previous(stored[0], stored[1], stored[2]);
    StoreVector(stored, position);
    if (SameVector(stored, previous))
        return;
    // Removal is applied last, so a system named in both arguments is left out.
    const uint64_t nodeMask = ((hierarchy.selfLocalSystems | hierarchy.globalTSystems) | addSystems) & ~removeSystems;
    // Moving a node changes the world position of its descendants but not their rotation or scale,
    // so only the position systems hear of them.
    const uint64_t descendantMask = (hierarchy.globalTSystems | addSystems) & ~removeSystems;
    MarkNodeAndDescendantsChanged(hierarchy, m_Index, nodeMask, descendantMask);
    if (mode == kMarkAndQueue)
        QueueHierarchy(hierarchy);
}

void Transform::StoreLocalRotation(const Quaternionf& rotation, uint64_t addSystems, SetterMode mode)
{
    SyncFence();
    TransformHierarchy& hierarchy = *m_Hierarchy;
    float* stored = hierarchy.localTransforms[m_Index].rotation;
    const Quaternionf previous(stored[0], stored[1], stored[2], stored[3]);
    // The block holds unit quaternions. Scaling the input by a positive factor therefore normally
    // counts as no change.
    const Quaternionf q = NormalizeTransformRotation(rotation);
    stored[0] = q.x;
    stored[1] = q.y;
    stored[2] = q.z;
    stored[3] = q.w;
    if (stored[0] == previous.x && stored[1] == previous.y && stored[2] == previous.z && stored[3] == previous.w)
        return;
    // Turning a node leaves its own world position alone but swings its descendants around it, so
    // the position systems are added for the descendants only.
    const uint64_t nodeMask = hierarchy.selfLocalSystems | hierarchy.globalRSystems | addSystems;
    const uint64_t descendantMask = hierarchy.globalTSystems | hierarchy.globalRSystems | addSystems;
    MarkNodeAndDescendantsChanged(hierarchy, m_Index, nodeMask, descendantMask);
    if (mode == kMarkAndQueue)
        QueueHierarchy(hierarchy);
}

void Transform::StoreLocalScale(const Vector3f& scale, uint64_t addSystems, SetterMode mode)
{
    SyncFence();
    TransformHierarchy& hierarchy = *m_Hierarchy;
    float* stored = hierarchy.localTransforms[m_Index].scale;
    const Vector3f previous(stored[0], stored[1], stored[2]);
    StoreVector(stored, scale);
    // Refreshed before the comparison can return, so the type follows the stored scale even when
    // no change is reported.
    UpdateTransformType(hierarchy, m_Index);
    if (SameVector(stored, previous))
        return;
    const uint64_t nodeMask = hierarchy.selfLocalSystems | hierarchy.globalSSystems | addSystems;
    // The scale of a node moves and scales its descendants, and a mirroring scale affects their
    // rotation too, so all three groups are told.
    const uint64_t descendantMask =
        hierarchy.globalTSystems | hierarchy.globalRSystems | hierarchy.globalSSystems | addSystems;
    MarkNodeAndDescendantsChanged(hierarchy, m_Index, nodeMask, descendantMask);
    if (mode == kMarkAndQueue)
        QueueHierarchy(hierarchy);
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    StoreLocalPosition(position, 0, 0, kMarkAndQueue);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    StoreLocalRotation(rotation, 0, kMarkAndQueue);
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    StoreLocalScale(scale, 0, kMarkAndQueue);
}

void Transform::SetLocalPositionExcluding(const Vector3f& position, uint64_t excludedSystems)
{
    // Marks without queueing; QueueChanges can hand the block to the dispatcher once a series of
    // such edits is done.
    StoreLocalPosition(position, 0, excludedSystems, kMarkOnly);
}

void Transform::SetLocalPositionWithSystems(const Vector3f& position, uint64_t extraSystems)
{
    StoreLocalPosition(position, extraSystems, 0, kMarkOnly);
}

void Transform::SetLocalRotationWithSystems(const Quaternionf& rotation, uint64_t extraSystems)
{
    StoreLocalRotation(rotation, extraSystems, kMarkOnly);
}

void Transform::SetLocalScaleWithSystems(const Vector3f& scale, uint64_t extraSystems)
{
    StoreLocalScale(scale, extraSystems, kMarkOnly);
}

// Zero while the system is not registered; GetHasChanged is then false and SetHasChanged alters no
// bits.
uint64_t Transform::GetHasChangedMask()
{
    return s_HasChangedSystem >= 0 ? uint64_t(1) << s_HasChangedSystem : 0;
}

bool Transform::GetHasChanged()
{
    SyncFence();
    return (m_Hierarchy->systemChanged[m_Index] & GetHasChangedMask()) != 0;
}

void Transform::SetHasChanged(bool changed)
{
    SyncFence();
    const uint64_t bit = GetHasChangedMask();
    // Set whether or not the node is interested; scripts read it straight from the node, so no enqueue.
    if (changed)
    {
        m_Hierarchy->systemChanged[m_Index] |= bit;
        m_Hierarchy->combinedSystemChanged |= bit;
        ++m_Hierarchy->changeEpoch;
    }
    else
    {
        // The combined mask keeps the bit, since another node may still have it set.
        m_Hierarchy->systemChanged[m_Index] &= ~bit;
    }
}

void Transform::QueueChanges()
{
    SyncFence();
    QueueHierarchy(*m_Hierarchy);
}

// --- Navigation -------------------------------------------------------------------------------------

Transform& Transform::GetRoot()
{
    // With a block the answer is one read, as the root always holds slot 0. The climb below serves
    // transforms that have not been built yet.
    if (m_Hierarchy != nullptr)
    {
        SyncFence();
        return *m_Hierarchy->transforms[0];
    }
    Transform* root = this;
    const Transform* slow = this;
    for (bool step = false; root->m_Father != nullptr; step = !step)
    {
        root = root->m_Father;
        if (step)
            slow = slow->m_Father;
        // Loaded links may form a cycle; stop where the walk comes round.
        if (root == slow)
            break;
    }
    return *root;
}

// The message is written only on failure, so the caller must not read it after a child was
// returned.
Transform* Transform::GetChild(int32_t index, const char** outOfRangeMessage) const
{
    if (index >= 0 && static_cast<size_t>(index) < m_Children.size())
        return m_Children[static_cast<size_t>(index)];
    *outOfRangeMessage = "Transform child out of bounds";
    return nullptr;
}

void Transform::RemoveFromSceneRoots()
{
    m_SceneRootNode.RemoveFromList();
    // A stale scene would be reported as the root scene once the transform is a root again.
    m_Scene = nullptr;
}

// A listed root knows its scene directly; other transforms take the value stored on their root.
RuntimeScene* Transform::GetRootScene()
{
    if (m_SceneRootNode.IsInList())
        return m_Scene;
    return GetRoot().m_Scene;
}

Transform::TransformComList::const_iterator Transform::FindChildSlot(const Transform* child) const
{
    return std::find(m_Children.begin(), m_Children.end(), child);
}

// Counts this node too, so a leaf gives 1. The child links must form a tree.
uint32_t Transform::CountSubtreeNodes() const
{
    uint32_t count = 1;
    for (size_t i = 0; i < m_Children.size(); ++i)
        count += m_Children[i]->CountSubtreeNodes();
    return count;
}

// A root has depth 0. In a loop of fathers there is no true depth, and the count reached when the
// two pointers meet is returned so that the walk ends.
uint32_t Transform::GetDepth() const
{
    uint32_t depth = 0;
    const Transform* slow = this;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
    {
        ++depth;
        if ((depth & 1) == 0)
            slow = slow->m_Father;
        if (t == slow)
            break;
    }
    return depth;
}

// A transform counts as a child of itself, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const
{
    const Transform* slow = this;
    bool step = false;
    for (const Transform* t = this; t != nullptr; t = t->m_Father)
    {
        if (t == other)
            return true;
        if (step)
            slow = slow->m_Father;
        // The slow pointer moves on every second round and always trails the walk in a proper
        // chain. When they meet, the loop has been gone round and no ancestor was left uncompared.
        step = !step;
        // A cycle in loaded links would otherwise never end.
        if (t->m_Father == slow)
            return false;
    }
    return false;
}

// Following the last child down ends at the final node of the subtree in depth-first order. With
// slots root 0, A 1, C 2, B 3 and C under A, the root gives 3 and A gives 2; a leaf gives its own
// slot.
int32_t Transform::GetLastDescendantIndex()
{
    const Transform* t = this;
    while (!t->m_Children.empty())
        t = t->m_Children.back();
    return static_cast<int32_t>(t->m_Index);
}

void Transform::BroadcastMessageAny(const EngineMessage& message, const MessageData& data)
{
    // A transform without a game object is passed over, but its children still get the message. A
    // parent receives it before its children.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->BroadcastMessageAny(message, data);
}
