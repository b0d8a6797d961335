#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class GameObject;
class Renderer;

// Index value meaning "no sorting group" in every 20-bit group field.
constexpr uint32_t kNoSortingGroup = 0xFFFFFu;

// What culling and sorting read of one root sorting group per frame.
struct SortingGroupSortData
{
    float position[3];
    float scale[3];
    uint32_t key;
};

// A sorting group as the registry sees it. The component that makes renderers sort as one unit sits
// above this layer; it derives from this and lists itself with the registry.
class SortingGroupNode
{
public:
    SortingGroupNode();
    virtual ~SortingGroupNode();
    SortingGroupNode(const SortingGroupNode&) = delete;
    SortingGroupNode& operator=(const SortingGroupNode&) = delete;

    virtual bool IsEnabledAndActive() const = 0;
    virtual Vector3f GetWorldPosition() const = 0;
    // Re-gathers the group's members; must leave the refresh queue as it is.
    virtual void RefreshMembers() = 0;

    uint32_t index;
    uint32_t parentIndex;
    uint32_t rootIndex;
    uint8_t dirty;
    // Sorting layer value in the high half, order in the low half, both signed.
    int32_t sortingValue;
    ListNode<SortingGroupNode> refreshNode;
};

// The group on a game object or its nearest ancestor, and the game object it sits on; filled in by
// the sorting-group component's class. Without one no group is ever found.
typedef SortingGroupNode* (*SortingGroupInParentFinder)(GameObject& start, GameObject*& owner);
void SetSortingGroupInParentFinder(SortingGroupInParentFinder finder);

// The key of a packed sorting value: both halves biased into unsigned halves, the order placed high.
uint32_t MakeSortingGroupKey(int32_t sortingValue);

// Every listed sorting group, the per-frame sort data of the root groups and the groups waiting for a
// refresh. Main thread only.
class SortingGroupRegistry
{
public:
    SortingGroupRegistry();
    ~SortingGroupRegistry();
    SortingGroupRegistry(const SortingGroupRegistry&) = delete;
    SortingGroupRegistry& operator=(const SortingGroupRegistry&) = delete;

    void AddGroup(SortingGroupNode& group);
    void RemoveGroup(SortingGroupNode& group);
    uint32_t GetGroupCount() const { return static_cast<uint32_t>(m_Groups.size()); }
    SortingGroupNode* GetGroup(uint32_t index) const { return m_Groups[index]; }
    // Moves the group to the end of the refresh queue (nothing when it is already last).
    void QueueRefresh(SortingGroupNode& group);
    bool IsQueued(const SortingGroupNode& group) const { return group.refreshNode.IsInList(); }

    // "PostLateUpdate/SortingGroupsUpdate".
    void Update();
    void CopySortData(dynamic_array<SortingGroupSortData>& destination) const;

private:
    dynamic_array<SortingGroupNode*> m_Groups;
    dynamic_array<SortingGroupSortData> m_SortData;
    ListNode<SortingGroupNode> m_RefreshQueue;
};

// Created with the renderer classes; null outside them.
SortingGroupRegistry* GetSortingGroupRegistry();
void CreateSortingGroupRegistry();
void DestroySortingGroupRegistry();

// The nearest usable (enabled, active, listed) sorting group of the renderer's game object.
SortingGroupNode* FindEnclosingSortingGroup(const Renderer& renderer);
// After the renderer's sorting changed: marks its group (or the one it now falls under) for refresh.
void UpdateRendererSortingGroup(Renderer& renderer);
void ClearRendererSortingGroups(Renderer& renderer);
