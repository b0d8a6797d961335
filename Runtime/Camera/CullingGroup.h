#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

class CullingGroup;

// A sphere supplied by game code: centre and radius, 16 bytes.
struct BoundingSphere
{
    Vector3f position;
    float radius;
};

// What the managed "SendEvents" receives per changed sphere.
struct CullingGroupEvent
{
    uint32_t index;
    uint8_t previousState;
    uint8_t currentState;
    uint8_t padding[2];
};
static_assert(sizeof(CullingGroupEvent) == 8, "the managed side reads 8-byte records");

// A reference into the managed heap, kept opaque here: the scripting layer made it and releases it.
struct CullingGroupManagedReference
{
    uintptr_t value = 0;
    int32_t kind = 0; // 2: a plain object pointer, else a handle of that kind
};

// What the scripting layer provides: the managed event call and the release of managed references.
struct CullingGroupScriptingHooks
{
    void (*sendEvents)(CullingGroup& group, const CullingGroupEvent* events, int32_t count);
    void (*releaseReference)(CullingGroupManagedReference& reference);
};
void SetCullingGroupScriptingHooks(const CullingGroupScriptingHooks& hooks);

// The occlusion kit's sphere query; null entries mean no occlusion data can be queried.
struct CullingGroupOcclusionHooks
{
    void* (*createQuery)(void* occlusionData);
    void (*destroyQuery)(void* query);
    // Sets `bit` in states[i] for each visible sphere, clears it for the others.
    void (*querySpheres)(void* query, const BoundingSphere* spheres, int32_t count, uint8_t* states, uint8_t bit);
};
void SetCullingGroupOcclusionHooks(const CullingGroupOcclusionHooks& hooks);

// What the camera's culling knows of occlusion.
struct CullingGroupContext
{
    bool hasOcclusionData = false;
    void* occlusionData = nullptr;
};

enum : uint8_t
{
    kCullingGroupVisibleBit = 0x80,
    kCullingGroupBandMask = 0x7F,
};

// The engine side of "VuruzEngine.CullingGroup": bounding spheres culled for one target camera and
// sorted into distance bands from a reference point; the states change only inside a camera's
// culling jobs and are reported to managed code after them. Main thread, except the state bytes,
// which the jobs write.
class CullingGroup
{
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Listing in the global culling-group list; a call that changes nothing does nothing.
    void SetRegistered(bool on);
    bool IsRegistered() const { return m_ListIndex >= 0; }
    int32_t GetListIndex() const { return m_ListIndex; }

    // The spheres stay the caller's and must outlive the group or the next call; states restart at 0.
    void SetBoundingSpheres(const BoundingSphere* spheres, uint32_t count);
    // Distance thresholds in ascending order; stored squared, since the bands compare squared distances.
    void SetBoundingDistances(const float* distances, int32_t count);
    void SetReferencePoint(const Vector3f& point) { m_ReferencePoint = point; }
    // 0 for none; a transform that resolves supplies the reference point instead of the stored one.
    void SetReferenceTransform(int32_t transformInstanceID) { m_ReferenceTransform = transformInstanceID; }
    void SetTargetCamera(int32_t cameraInstanceID) { m_TargetCamera = cameraInstanceID; }
    int32_t GetTargetCamera() const { return m_TargetCamera; }
    void SetKeepBeyondLastBand(bool keep) { m_KeepBeyondLastBand = keep ? 1 : 0; }

    // Set by the finaliser path: the managed object is gone, so no events go out until the group is freed.
    void MarkAwaitingFree() { m_AwaitingFree.store(true, std::memory_order_release); }
    bool IsAwaitingFree() const { return m_AwaitingFree.load(std::memory_order_acquire); }

    CullingGroupManagedReference& GetManagedObject() { return m_ManagedObject; }
    CullingGroupManagedReference& GetSecondReference() { return m_SecondReference; }

    // The fourth element is 0.
    Vector4f GetReferencePoint() const;
    void InvokeSendEvents(const CullingGroupEvent* events, int32_t count);
    // First the changes of spheres visible now, then every remaining change.
    void SendVisibleStateChanges();
    void SendAllStateChanges();

    const BoundingSphere* GetSpheres() const { return m_Spheres; }
    uint32_t GetSphereCount() const { return m_SphereCount; }
    uint8_t* GetStates() { return m_States; }
    const uint8_t* GetPreviousStates() const { return m_PreviousStates; }
    const Vector4f* GetBandThresholds() const { return m_Thresholds; }
    int32_t GetBandThresholdCount() const { return m_ThresholdCount; }
    bool GetKeepBeyondLastBand() const { return m_KeepBeyondLastBand != 0; }

private:
    void SendChanges(bool visibleOnly);

    CullingGroupManagedReference m_ManagedObject;
    int32_t m_ListIndex;
    int32_t m_TargetCamera;
    const BoundingSphere* m_Spheres;
    uint32_t m_SphereCount;
    uint8_t* m_States;
    uint8_t* m_PreviousStates;
    Vector3f m_ReferencePoint;
    int32_t m_ReferenceTransform;
    Vector4f* m_Thresholds; // each threshold in all four elements
    int32_t m_ThresholdCount;
    uint8_t m_KeepBeyondLastBand;
    CullingGroupManagedReference m_SecondReference;
    std::atomic<bool> m_AwaitingFree;
};

// The managed disposal and finaliser paths: destroy the group and free it under "Culling". The
// finaliser path reports the missing Dispose at once and leaves the destruction to the main thread,
// at the player loop's next end-of-frame step (at once when no player loop runs).
void DisposeCullingGroup(CullingGroup* group);
void DestroyCullingGroupFromFinalizer(CullingGroup* group);

typedef dynamic_array<CullingGroup*> CullingGroupList;

void InitCullingGroupList();
void CleanupCullingGroupList();
// Null before start-up and after shutdown.
CullingGroupList* GetCullingGroupList();

// One group's share of a camera's culling jobs.
struct CullingGroupJobRecord
{
    const BoundingSphere* spheres;
    int32_t firstSubRange;
    int32_t subRangeCount;
    Vector4f referencePoint;
    const Vector4f* thresholds;
    int32_t mode; // 0 nothing, 1 visibility, 2 distance bands, 3 both
    int32_t bandCount;
    uint8_t clamp; // spheres beyond the last band lose their visible bit
    uint8_t* states;
};

struct CullingGroupSubRange
{
    uint32_t firstSphere;
    uint32_t sphereCount;
};

struct CullingGroupJobRange
{
    int32_t firstSubRange;
    int32_t subRangeCount;
};

// Temporary job memory, freed by the jobs' completion step.
struct CullingGroupJobData
{
    CullingParameters parameters;
    void* occlusionQuery;
    const bool* hasOcclusionData;
    CullingGroupJobRecord* groups;
    int32_t groupCount;
    CullingGroupSubRange* subRanges;
    int32_t* subRangeGroups;
    int32_t subRangeCount;
    CullingGroupJobRange* jobs;
    int32_t jobCount;
};

// The job data of one camera, or null when there is nothing to cull (no groups or no spheres).
CullingGroupJobData* CreateCullingGroupJobData(const CullingParameters& parameters, int32_t cameraInstanceID,
                                               const CullingGroupContext& context, const CullingGroupList& list);
void FreeCullingGroupJobData(CullingGroupJobData* data);
void CullingGroupJob(CullingGroupJobData* data, uint32_t jobIndex);
// Leaves the fence empty when nothing was scheduled.
void ScheduleCullingGroupJobs(JobFence& fence, const CullingParameters& parameters, int32_t cameraInstanceID,
                              const CullingGroupContext& context, const CullingGroupList& list,
                              const JobFence& dependency);
// Once per culled camera: cull every listed group, then send the events of those targeting it.
void UpdateCullingGroupsForCamera(CullingGroupList& list, const CullingParameters& parameters, int32_t cameraInstanceID,
                                  const CullingGroupContext& context, const JobFence& dependency);

void CullSpheresByPlanes(const CullingParameters& parameters, const BoundingSphere* spheres, uint32_t first,
                         uint32_t end, uint8_t* states, uint8_t bit, bool clear);
void ComputeCullingGroupVisibility(const CullingGroupJobRecord& group, const CullingGroupSubRange& range,
                                   const CullingGroupJobData& data);
void ComputeCullingGroupDistanceBands(const CullingGroupJobRecord& group, const CullingGroupSubRange& range);
