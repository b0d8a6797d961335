#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/HashTable.h"

class Transform;
struct TransformAccess;

// The cube probe on an anchor's game object, as the probe manager registered it: false when the
// object holds none (or none registered). It looks objects up, so it is asked on the main thread only.
typedef bool (*AnchorCubeProbeQuery)(int32_t anchorInstanceID, int16_t& managerIndex, int16_t& importance);

// The transforms renderers use as probe anchors, with their world positions and cube probes cached on
// the main thread so that render-node jobs can read them without looking objects up. An anchor named
// before its transform exists stays pending until an update finds it.
class ReflectionProbeAnchorManager
{
public:
    struct Entry
    {
        int32_t unresolved;
        int32_t refCount;
        Vector3f position;
        // The anchor's own cube probe as of the last update (-1 when none).
        int16_t cubeProbeIndex;
        int16_t cubeProbeImportance;
    };

    ReflectionProbeAnchorManager();
    ~ReflectionProbeAnchorManager();
    ReflectionProbeAnchorManager(const ReflectionProbeAnchorManager&) = delete;
    ReflectionProbeAnchorManager& operator=(const ReflectionProbeAnchorManager&) = delete;

    // Instance ID 0 is ignored by both.
    void AddAnchorReference(int32_t instanceID);
    void RemoveAnchorReference(int32_t instanceID);
    // Before culling: resolves pending anchors, asks every anchor's object for its cube probe, then
    // refreshes the positions of moved ones.
    void UpdateAnchors();

    bool IsAnchor(int32_t instanceID) const;
    bool IsPending(int32_t instanceID) const;
    // False when the ID has no entry or its transform is not found (a destroyed anchor is no anchor).
    bool GetAnchorPosition(int32_t instanceID, Vector3f& position) const;
    // The renderer's bounds for probe culling and its anchor probe (-1, -1 without one), from the
    // cached answers only: safe on job threads while the main thread leaves the manager alone.
    void GetProbeBounds(int32_t anchorInstanceID, const AABB& rendererBounds, AABB& outBounds, int16_t& outProbeIndex,
                        int16_t& outSecondaryIndex) const;

    void OnAnchorHierarchyChanged(const TransformAccess* accesses, uint32_t count);
    static void SetCubeProbeQuery(AnchorCubeProbeQuery query);
    static AnchorCubeProbeQuery GetCubeProbeQuery();

private:
    void SetInterest(Transform& transform, bool interested) const;
    bool Resolve(int32_t instanceID, Entry& entry) const;
    static Entry Unresolved();

    core::hash_set<int32_t> m_Pending;
    core::hash_map<int32_t, Entry> m_Anchors;
    int32_t m_ChangeSystem;
    int32_t m_HierarchySystem;
};

// Made with the reflection-probe manager; null before and after.
void CreateReflectionProbeAnchorManager();
void DestroyReflectionProbeAnchorManager();
ReflectionProbeAnchorManager* GetReflectionProbeAnchorManagerPtr();
// The camera culling step: UpdateAnchors when the manager exists.
void UpdateReflectionProbeAnchors();
