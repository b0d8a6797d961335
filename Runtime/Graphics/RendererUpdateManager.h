#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Renderer;
class RendererRegistry;
struct TransformAccess;
struct TransformHierarchy;
namespace Vuruz
{
class Type;
}

// The record every renderer type's bounds job starts with; types with more data put these first.
struct RendererUpdateJobData
{
    // Null when the one renderer being refreshed is not in the scene.
    AABB* sceneBounds;
    int32_t frame;
    uint64_t systemBit;
};

typedef RendererUpdateJobData* (*RendererPrepareAllFunction)(RendererRegistry* scene);
typedef RendererUpdateJobData* (*RendererPrepareOneFunction)(RendererRegistry* scene, Renderer& renderer);
typedef void (*RendererFinishFunction)(RendererUpdateJobData* job);
// Runs on job workers over a batch of changed transforms with the change bits each had.
typedef void (*RendererUpdateFunction)(RendererUpdateJobData* job, const TransformAccess* entries,
                                       const uint64_t* masks, uint32_t count);

enum
{
    kRendererTypeCount = 14,
};

// Per renderer type, a transform-change system whose changed transforms get their renderer's world
// matrix and bounds refreshed, in batched jobs before culling or one renderer at a time on a query.
// Registration and processing run on the main thread.
class RendererUpdateManager
{
public:
    RendererUpdateManager();
    ~RendererUpdateManager();
    RendererUpdateManager(const RendererUpdateManager&) = delete;
    RendererUpdateManager& operator=(const RendererUpdateManager&) = delete;

    void RegisterRendererType(uint32_t type, uint64_t extraMask, RendererUpdateFunction update,
                              RendererPrepareAllFunction prepareAll, RendererPrepareOneFunction prepareOne,
                              RendererFinishFunction finish);
    void UnregisterRendererType(uint32_t type);
    bool IsRegistered(uint32_t type) const { return type < kRendererTypeCount && m_Slots[type].registered != 0; }

    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void MarkRendererChanged(Renderer& renderer);
    bool IsRendererUpToDate(Renderer& renderer) const;
    void UpdateRendererIfTransformChanged(Renderer& renderer, RendererRegistry* scene);
    void ProcessAllTransformChanges(RendererRegistry* scene);
    void ProcessTransformChangesOfType(RendererRegistry* scene, uint32_t type);

    int32_t GetFrameCounter() const { return m_FrameCounter; }
    // Once before each render of all cameras.
    void IncrementFrameCounter() { ++m_FrameCounter; }

    static void InitJobData(RendererUpdateJobData& record, RendererRegistry* scene);
    static RendererUpdateJobData* PrepareAllJob(RendererRegistry* scene);
    static RendererUpdateJobData* PrepareOneJob(RendererRegistry* scene, Renderer& renderer);
    static void FinishJob(RendererUpdateJobData* job);

private:
    struct Slot
    {
        uint8_t registered;
        int32_t systemIndex;
        uint64_t interestMask;
        RendererPrepareAllFunction prepareAll;
        RendererPrepareOneFunction prepareOne;
        RendererFinishFunction finish;
        RendererUpdateFunction update;
    };

    // The renderer's interest in its type's transform-change system; false, changing nothing, when the
    // type has no system, there is no dispatch or the renderer has no transform.
    bool SetTransformInterest(Renderer& renderer, bool interested);
    void Stamp(RendererUpdateJobData* job, const Slot& slot) const;
    void Collect(Slot& slot, RendererUpdateJobData* job);

    Slot m_Slots[kRendererTypeCount];
    uint64_t m_SharedMask;
    int32_t m_FrameCounter;
};

// Exists while the renderer classes are initialised; null outside.
RendererUpdateManager* GetRendererUpdateManagerPtr();
RendererUpdateManager& GetRendererUpdateManager();
void CreateRendererUpdateManager();
void DestroyRendererUpdateManager();

// The standard bounds refresh of a batch: for each entry, the component of the given type on its
// game object gets its world matrix (the TRS walk up the parents), transform type (ANDed with
// transformTypeMask), frame stamps and world bounds.
void UpdateRendererTransformsOfType(RendererUpdateJobData* job, const TransformAccess* entries, uint32_t count,
                                    const Vuruz::Type* rendererClass, uint32_t transformTypeMask);
// The same with a type's own bounds: given the renderer, its new world matrix and the entry's change
// bits, the function sets what the type keeps (its local bounds among them) and answers the world box.
class Matrix4x4f;
typedef AABB (*RendererBoundsFunction)(Renderer& renderer, const Matrix4x4f& world, uint64_t changeMask,
                                       const RendererUpdateJobData& job);
void UpdateRendererTransformsOfType(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                    uint32_t count, const Vuruz::Type* rendererClass, uint32_t transformTypeMask,
                                    RendererBoundsFunction bounds);
// The world matrix of a hierarchy node: the TRS walk up its parents.
Matrix4x4f CalculateHierarchyNodeMatrix(const TransformHierarchy& hierarchy, int32_t node);
// The standard refresh of one renderer from its world matrix: transform type, frame stamps, previous
// matrix once per frame, world bounds (the given box, else the local bounds moved) and the scene bounds
// slot.
void UpdateRendererWorldMatrix(Renderer& renderer, const Matrix4x4f& world, uint32_t transformType,
                               const RendererUpdateJobData& job, const AABB* worldBounds = nullptr);
// World bounds of a local box under an affine matrix.
AABB TransformRendererBounds(const AABB& local, const float* matrix);
