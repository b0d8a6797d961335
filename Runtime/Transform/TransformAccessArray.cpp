/*
 * Keeps arrays of transform accesses pointing at the right hierarchy nodes while nodes move or are
 * destroyed. Each array keeps its accesses in slots and maps dense positions to them, while a
 * registry shared by all arrays maps an instance ID to the owner and position of each entry.
 * Adding and removing entries keep both sides in step. The two event handlers go from a node to
 * its transform's instance ID, and through the registry to the entries to rewrite.
 */
#include "Runtime/Transform/TransformAccessArray.h"
#include <map>
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
struct RegistryEntry
{
    TransformAccessArray* owner;
    int32_t index;
};

// A multimap, because one transform may sit in several arrays, or more than once in the same one.
typedef std::multimap<int32_t, RegistryEntry> Registry;

LazyStatic<Registry> s_Registry(kMemTransform, "TransformAccessArrayRegistry", "Transform");

int32_t s_ChangeHandle = -1;
int32_t s_DestroyHandle = -1;

uint32_t HandleBit(int32_t handle)
{
    // Handle 3 gives 8; the initial -1 gives 0, so an unset handle adds no bit to a mask and is
    // never used as a shift count.
    return handle >= 0 ? uint32_t(1) << handle : 0u;
}

Registry::iterator FindEntry(Registry& registry, int32_t instanceID, const TransformAccessArray* owner, int32_t index)
{
    std::pair<Registry::iterator, Registry::iterator> range = registry.equal_range(instanceID);
    for (Registry::iterator it = range.first; it != range.second; ++it)
    {
        if (it->second.owner == owner && it->second.index == index)
            return it;
    }
    return registry.end();
}
} // namespace

TransformAccessArray::TransformAccessArray()
    : m_Accesses(kMemTransform), m_IndexMap(kMemTransform), m_InstanceIDs(kMemTransform), m_FreeSlots(kMemTransform),
      m_NeedsUpdate(0)
{
}

TransformAccessArray::~TransformAccessArray()
{
    // No registry entry may outlive its owner.
    Registry* registry = s_Registry.GetIfCreated();
    if (registry == nullptr)
        return;
    for (int32_t position = 0; position < GetLength(); ++position)
    {
        Registry::iterator it = FindEntry(*registry, m_InstanceIDs[position], this, position);
        // An entry whose transform was destroyed has already left the registry, so finding nothing
        // here is normal.
        if (it != registry->end())
            registry->erase(it);
    }
}

uint32_t TransformAccessArray::GetSystemMask() const
{
    return HandleBit(s_ChangeHandle) | HandleBit(s_DestroyHandle);
}

int32_t TransformAccessArray::Add(Transform& transform)
{
    const TransformAccess access = transform.GetTransformAccess();
    int32_t slot;
    if (!m_FreeSlots.empty())
    {
        // A reused slot need not equal the position: with positions 0 to 2 in slots 0 to 2,
        // removing position 0 leaves the map as 2, 1, and the next add takes slot 0 at position 2.
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
        m_Accesses[slot] = access;
    }
    else
    {
        slot = static_cast<int32_t>(m_Accesses.size());
        m_Accesses.push_back(access);
    }
    const int32_t position = GetLength();
    m_IndexMap.push_back(slot);
    m_InstanceIDs.push_back(transform.GetInstanceID());
    s_Registry->insert(Registry::value_type(transform.GetInstanceID(), RegistryEntry{this, position}));
    // The bits come from the handles set at this moment; with both still -1 the node is left
    // unmarked.
    if (access.hierarchy != nullptr)
        access.hierarchy->hierarchySystemInterested[access.index] |= GetSystemMask();
    return position;
}

// Fills the gap with the last entry, so positions stay dense but order is not kept, and a position
// held for the last entry becomes stale.
void TransformAccessArray::RemoveAtSwapBack(int32_t position)
{
    Registry& registry = *s_Registry;
    Registry::iterator removed = FindEntry(registry, m_InstanceIDs[position], this, position);
    if (removed != registry.end())
        registry.erase(removed);
    m_FreeSlots.push_back(m_IndexMap[position]);

    const int32_t last = GetLength() - 1;
    if (position != last)
    {
        Registry::iterator moved = FindEntry(registry, m_InstanceIDs[last], this, last);
        // The registry must follow the move, or later updates for that transform would write to
        // its old position.
        if (moved != registry.end())
            moved->second.index = position;
        m_IndexMap[position] = m_IndexMap[last];
        m_InstanceIDs[position] = m_InstanceIDs[last];
    }
    m_IndexMap.pop_back();
    m_InstanceIDs.pop_back();
}

void TransformAccessArray::OnStorageMoved(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransformAccess& access = accesses[i];
        // The transform is looked up at the given access, so the node must already be in its new
        // place when this runs.
        Transform* transform = access.hierarchy->transforms[access.index];
        UpdateEntries(transform->GetInstanceID(), access, false);
    }
}

void TransformAccessArray::OnDestroyed(const TransformAccess* accesses, uint32_t count)
{
    const TransformAccess cleared = {nullptr, 0};
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = accesses[i].hierarchy->transforms[accesses[i].index];
        UpdateEntries(transform->GetInstanceID(), cleared, true);
    }
}

void TransformAccessArray::UpdateEntries(int32_t instanceID, const TransformAccess& access, bool destroyed)
{
    Registry* registry = s_Registry.GetIfCreated();
    if (registry == nullptr)
        return;
    std::pair<Registry::iterator, Registry::iterator> range = registry->equal_range(instanceID);
    if (range.first == range.second)
        return;

    // Must come before the loop below, which overwrites the accesses through which the node is
    // found.
    if (destroyed)
    {
        // Every entry of the id names the same node, so the first one is enough to find it.
        const RegistryEntry& first = range.first->second;
        const TransformAccess& node = first.owner->GetAccess(first.index);
        if (node.hierarchy != nullptr)
            node.hierarchy->hierarchySystemInterested[node.index] &= ~first.owner->GetSystemMask();
    }
    for (Registry::iterator it = range.first; it != range.second; ++it)
    {
        TransformAccessArray& owner = *it->second.owner;
        owner.GetAccess(it->second.index) = access;
        owner.m_NeedsUpdate = 1;
    }
    // The arrays keep their length: destroyed entries stay in position with a null hierarchy until
    // removed.
    if (destroyed)
        registry->erase(range.first, range.second);
}

int32_t TransformAccessArray::GetChangeHandle()
{
    return s_ChangeHandle;
}

int32_t TransformAccessArray::GetDestroyHandle()
{
    return s_DestroyHandle;
}

void TransformAccessArray::SetSystemHandles(int32_t changeHandle, int32_t destroyHandle)
{
    s_ChangeHandle = changeHandle;
    s_DestroyHandle = destroyHandle;
}

size_t TransformAccessArray::GetRegisteredEntryCount()
{
    Registry* registry = s_Registry.GetIfCreated();
    return registry != nullptr ? registry->size() : 0;
}

size_t TransformAccessArray::GetRegisteredEntryCount(int32_t instanceID)
{
    Registry* registry = s_Registry.GetIfCreated();
    return registry != nullptr ? registry->count(instanceID) : 0;
}
