/*
 * Keeps a dense array of sorting groups, refreshes the queued ones and produces per-frame sort
 * data for the render snapshot. A renderer change goes through UpdateRendererSortingGroup, which
 * marks the group dirty and queues it; Update then lets queued groups gather their members and
 * writes position and key for each root group. The snapshot fetches that data through a callback
 * installed with the registry. A group's index is its slot in both arrays, so adding and removing
 * must keep index and slot in step.
 */
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
SortingGroupRegistry* s_Registry = nullptr;
SortingGroupInParentFinder s_Finder = nullptr;

// The render snapshot's copy: one block under its label, which the snapshot frees.
uint32_t CopySortingGroupsToSnapshot(MemLabelId label, SortingGroupSortData*& out)
{
    out = nullptr;
    if (s_Registry == nullptr)
        return 0;
    // Collected in a temporary array first, so that the block can be allocated at its exact size
    // and not at all when there is no data.
    dynamic_array<SortingGroupSortData> data(kMemTempAlloc);
    s_Registry->CopySortData(data);
    if (data.empty())
        return 0;
    out = static_cast<SortingGroupSortData*>(VZ_MALLOC(label, data.size() * sizeof(SortingGroupSortData)));
    std::copy(data.begin(), data.end(), out);
    return static_cast<uint32_t>(data.size());
}

void SetSnapshotSortingGroupSource(bool installed)
{
    // Reads the current sources and changes one member, so the other installed callbacks survive.
    RendererSceneSnapshotSources sources = GetRendererSceneSnapshotSources();
    sources.copySortingGroups = installed ? &CopySortingGroupsToSnapshot : nullptr;
    SetRendererSceneSnapshotSources(sources);
}
} // namespace

SortingGroupNode::SortingGroupNode()
    : index(kNoSortingGroup), parentIndex(kNoSortingGroup), rootIndex(kNoSortingGroup), dirty(0), sortingValue(0),
      refreshNode(this)
{
}

SortingGroupNode::~SortingGroupNode() = default;

void SetSortingGroupInParentFinder(SortingGroupInParentFinder finder)
{
    s_Finder = finder;
}

// Orders by the low half first, then by the high half, with negatives before positives. For high 1
// and low -2 (0x0001FFFE) the low half becomes 0x7FFE and the high half 0x8001, giving 0x7FFE8001;
// a value of 0 gives 0x80008000 and so sorts after it.
uint32_t MakeSortingGroupKey(int32_t sortingValue)
{
    const uint32_t value = static_cast<uint32_t>(sortingValue);
    // The arithmetic shift keeps the high half's sign, so that the bias wraps it like an int16.
    const uint32_t high = static_cast<uint32_t>(sortingValue >> 16) + 0x8000u;
    return ((value << 16) ^ 0x80000000u) | (high & 0xFFFFu);
}

SortingGroupRegistry::SortingGroupRegistry() : m_Groups(kMemDynamicArray), m_SortData(kMemDynamicArray)
{
    m_RefreshQueue.InitializeAsHead();
}

SortingGroupRegistry::~SortingGroupRegistry()
{
    // The nodes belong to the groups, which may outlive the registry, so they are unlinked and not
    // left pointing at a destroyed list head.
    while (!m_RefreshQueue.IsEmptyList())
        m_RefreshQueue.GetNext()->RemoveFromList();
}

void SortingGroupRegistry::AddGroup(SortingGroupNode& group)
{
    // A group that already has an index is listed; adding it twice would give it two slots.
    if (group.index != kNoSortingGroup)
        return;
    group.index = static_cast<uint32_t>(m_Groups.size());
    m_Groups.push_back(&group);
}

void SortingGroupRegistry::RemoveGroup(SortingGroupNode& group)
{
    const uint32_t index = group.index;
    // Covers an unlisted group, whose index is normally far beyond the array, and an index whose
    // slot holds some other group.
    if (index >= m_Groups.size() || m_Groups[index] != &group)
        return;
    group.refreshNode.RemoveFromList();
    const uint32_t last = static_cast<uint32_t>(m_Groups.size()) - 1;
    // The last group fills the gap, which keeps the array dense without shifting: removing A from
    // A, B, C gives C, B, and C's index changes from 2 to 0.
    if (index != last)
    {
        m_Groups[index] = m_Groups[last];
        m_Groups[index]->index = index;
    }
    m_Groups.pop_back();
    group.index = kNoSortingGroup;
}

void SortingGroupRegistry::QueueRefresh(SortingGroupNode& group)
{
    // The list is circular, so the node before the head is the last one, and inserting before the
    // head appends.
    if (m_RefreshQueue.GetPrev() == &group.refreshNode)
        return;
    ListNode<SortingGroupNode>::InsertBefore(m_RefreshQueue, group.refreshNode);
}

void SortingGroupRegistry::Update()
{
    if (m_Groups.empty())
        return;
    // The next node is read after RefreshMembers returns, so the current node must still be linked
    // at that point.
    for (ListNode<SortingGroupNode>* node = m_RefreshQueue.GetNext(); node != &m_RefreshQueue; node = node->GetNext())
        node->GetData()->RefreshMembers();
    // Nested groups get a slot too, so that a group's index also addresses its sort data.
    m_SortData.resize_with_value(m_Groups.size(), SortingGroupSortData{{0, 0, 0}, {1, 1, 1}, 0});
    for (size_t i = 0; i < m_Groups.size(); ++i)
    {
        const SortingGroupNode& group = *m_Groups[i];
        // A nested group is not sorted on its own against the scene, so its slot gets no position
        // or key here.
        if (group.parentIndex != kNoSortingGroup)
            continue;
        const Vector3f position = group.GetWorldPosition();
        m_SortData[i] = SortingGroupSortData{{position.x, position.y, position.z}, {1, 1, 1},
                                             MakeSortingGroupKey(group.sortingValue)};
    }
}

void SortingGroupRegistry::CopySortData(dynamic_array<SortingGroupSortData>& destination) const
{
    destination.assign(m_SortData.begin(), m_SortData.end());
}

SortingGroupRegistry* GetSortingGroupRegistry()
{
    return s_Registry;
}

void CreateSortingGroupRegistry()
{
    if (s_Registry == nullptr)
        s_Registry = VZ_NEW(SortingGroupRegistry, kMemManager)();
    SetSnapshotSortingGroupSource(true);
}

void DestroySortingGroupRegistry()
{
    // The snapshot callback goes first, so no snapshot can ask for groups while the registry is
    // being destroyed.
    SetSnapshotSortingGroupSource(false);
    VZ_DELETE(s_Registry, kMemManager);
    s_Registry = nullptr;
}

SortingGroupNode* FindEnclosingSortingGroup(const Renderer& renderer)
{
    GameObject* gameObject = renderer.GetGameObjectPtr();
    if (s_Finder == nullptr || s_Registry == nullptr)
        return nullptr;
    while (gameObject != nullptr)
    {
        GameObject* owner = nullptr;
        SortingGroupNode* group = s_Finder(*gameObject, owner);
        if (group == nullptr || owner == nullptr)
            return nullptr;
        // A group may be found but be disabled, inactive or not listed; the search then goes on
        // further up.
        if (group->IsEnabledAndActive() && group->index != kNoSortingGroup)
            return group;
        // Continue above the object the unusable group sits on.
        Transform* transform = owner->QueryComponent<Transform>();
        // Starting again from the same object would find the same group and never end, so the
        // search resumes at the owner's parent. A root object has none and ends the loop.
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

namespace
{
void MarkGroupDirty(SortingGroupNode& group)
{
    group.dirty = 1;
    // Without a root index the group only gets its dirty flag and is not queued.
    if (group.rootIndex != kNoSortingGroup && s_Registry != nullptr)
        s_Registry->QueueRefresh(group);
}
} // namespace

void UpdateRendererSortingGroup(Renderer& renderer)
{
    // Entry 0 stands for the whole renderer here, while clearing writes every entry.
    const uint32_t current = renderer.GetSortingGroupID(0);
    if (current == kNoSortingGroup)
    {
        if (SortingGroupNode* group = FindEnclosingSortingGroup(renderer))
            MarkGroupDirty(*group);
        else
            ClearRendererSortingGroups(renderer);
        return;
    }
    // The stored ID is an index, so it is checked against the current count before it is used.
    if (s_Registry != nullptr && current < s_Registry->GetGroupCount())
        MarkGroupDirty(*s_Registry->GetGroup(current));
}

void ClearRendererSortingGroups(Renderer& renderer)
{
    const int32_t count = renderer.GetSortingEntryCount();
    for (int32_t i = 0; i < count; ++i)
        renderer.SetSortingGroupID(i, kNoSortingGroup);
}
