#pragma once
#include <cstdint>
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/DynamicArray.h"

class Transform;

// A list of transform accesses for jobs. A global registry maps each transform's instance id to the
// array entries that refer to it, so that moving or destroying the node patches every entry. The
// registry is created by the static initialisation list and destroyed with its entries at clean-up.
class TransformAccessArray
{
public:
    TransformAccessArray();
    ~TransformAccessArray();
    TransformAccessArray(const TransformAccessArray&) = delete;
    TransformAccessArray& operator=(const TransformAccessArray&) = delete;

    // Appends an entry for the transform (which must have a hierarchy), files it in the registry and
    // sets both systems' interest bits on its node. Returns the entry's position.
    int32_t Add(Transform& transform);
    // Removes the entry at position; the last entry takes its place and its slot is reused later.
    void RemoveAtSwapBack(int32_t position);

    int32_t GetLength() const { return static_cast<int32_t>(m_IndexMap.size()); }
    const TransformAccess& GetAccess(int32_t position) const { return m_Accesses[m_IndexMap[position]]; }
    TransformAccess& GetAccess(int32_t position) { return m_Accesses[m_IndexMap[position]]; }
    bool GetNeedsUpdate() const { return m_NeedsUpdate != 0; }
    void ClearNeedsUpdate() { m_NeedsUpdate = 0; }

    // Hierarchy change callbacks: "kTransformAccessArrayChangeHandle" (storage moved) and
    // "kTransformAccessArrayDestroyHandle" (destroyed).
    static void OnStorageMoved(const TransformAccess* accesses, uint32_t count);
    static void OnDestroyed(const TransformAccess* accesses, uint32_t count);
    static void UpdateEntries(int32_t instanceID, const TransformAccess& access, bool destroyed);

    // The indices the hierarchy change dispatcher gave the two systems (-1 until registered); the
    // registering start-up code stores them here.
    static int32_t GetChangeHandle();
    static int32_t GetDestroyHandle();
    static void SetSystemHandles(int32_t changeHandle, int32_t destroyHandle);

    // Registry size, for checks.
    static size_t GetRegisteredEntryCount();
    static size_t GetRegisteredEntryCount(int32_t instanceID);

private:
    uint32_t GetSystemMask() const;

    dynamic_array<TransformAccess> m_Accesses;
    dynamic_array<int32_t> m_IndexMap;
    dynamic_array<int32_t> m_InstanceIDs;
    dynamic_array<int32_t> m_FreeSlots;
    uint8_t m_NeedsUpdate;
};
