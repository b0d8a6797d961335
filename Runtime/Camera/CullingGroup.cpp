/*
 * Works out which bounding spheres a camera sees and in which distance band each lies, then
 * reports the changes to scripting. UpdateCullingGroupsForCamera drives a pass: the listed groups
 * are recorded and split into jobs, the jobs write one state byte per sphere, the caller waits,
 * and the groups aimed at that camera compare the bytes with the last reported ones and send
 * events. A state byte holds the band and, beside it, the visible bit. Registered groups share one
 * global list and remember their slot in it. Scripting and occlusion are reached through hooks
 * that may be null.
 */
#include "Runtime/Camera/CullingGroup.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
constexpr int32_t kMinSpheresPerJob = 256;

// Both hook tables start with null entries, so each use checks its entry first.
CullingGroupScriptingHooks s_ScriptingHooks = {};
CullingGroupOcclusionHooks s_OcclusionHooks = {};
// Null until InitCullingGroupList has run. The list holds plain pointers and does not own the
// groups.
CullingGroupList* s_List = nullptr;

const StaticInitRegistration s_ListLifetime([](void*) { InitCullingGroupList(); },
                                            [](void*) { CleanupCullingGroupList(); });

void ReleaseReference(CullingGroupManagedReference& reference)
{
    if (reference.value != 0 && s_ScriptingHooks.releaseReference != nullptr)
        s_ScriptingHooks.releaseReference(reference);
    // Cleared even without a hook, so a second release finds 0 and does nothing.
    reference = CullingGroupManagedReference();
}

// Asks for at least one element, so a count of 0 still yields a block that can be written and
// freed. The memory is raw: no constructor runs, and callers must fill every field they later
// read.
template <typename T> T* AllocateArray(MemLabelId label, size_t count, size_t align)
{
    return static_cast<T*>(VZ_MALLOC_ALIGNED(label, std::max<size_t>(count, 1) * sizeof(T), align));
}

// The scheduler passes untyped pointers; this and the next function turn them back into job data.
void CullingGroupJobEntry(void* userData, unsigned index)
{
    CullingGroupJob(static_cast<CullingGroupJobData*>(userData), index);
}

void FreeCullingGroupJobEntry(void* userData)
{
    FreeCullingGroupJobData(static_cast<CullingGroupJobData*>(userData));
}

void DisposeFinalizedCullingGroup(void* group)
{
    DisposeCullingGroup(static_cast<CullingGroup*>(group));
}
} // namespace

void SetCullingGroupScriptingHooks(const CullingGroupScriptingHooks& hooks)
{
    s_ScriptingHooks = hooks;
}

void SetCullingGroupOcclusionHooks(const CullingGroupOcclusionHooks& hooks)
{
    s_OcclusionHooks = hooks;
}

void InitCullingGroupList()
{
    if (s_List == nullptr)
        s_List = VZ_NEW(CullingGroupList, kMemCulling)(kMemDynamicArray);
}

void CleanupCullingGroupList()
{
    if (s_List == nullptr)
        return;
    // Groups still listed belong to managed objects; they only lose their slot.
    for (CullingGroup* group : *s_List)
        group->SetRegistered(false);
    VZ_DELETE(s_List, kMemCulling);
    s_List = nullptr;
}

CullingGroupList* GetCullingGroupList()
{
    return s_List;
}

// List index -1 means the group holds no slot, so a new group takes part in no pass until
// SetRegistered(true).
CullingGroup::CullingGroup()
    : m_ListIndex(-1), m_TargetCamera(0), m_Spheres(nullptr), m_SphereCount(0), m_States(nullptr),
      m_PreviousStates(nullptr), m_ReferencePoint(0.0f, 0.0f, 0.0f), m_ReferenceTransform(0), m_Thresholds(nullptr),
      m_ThresholdCount(0), m_KeepBeyondLastBand(0), m_AwaitingFree(false)
{
}

// The sphere array is not freed, because the group merely points at memory the caller provided.
CullingGroup::~CullingGroup()
{
    VZ_FREE(kMemCulling, m_Thresholds);
    VZ_FREE(kMemCulling, m_PreviousStates);
    VZ_FREE(kMemCulling, m_States);
    SetRegistered(false);
    ReleaseReference(m_SecondReference);
    ReleaseReference(m_ManagedObject);
}

void DisposeCullingGroup(CullingGroup* group)
{
    if (group != nullptr)
        VZ_DELETE(group, kMemCulling);
}

void DestroyCullingGroupFromFinalizer(CullingGroup* group)
{
    if (group == nullptr)
        return;
    ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will "
                "likely result in a crash.");
    // The finaliser thread may run while the main thread culls this very group: the list, the states
    // and the managed references are the main thread's to tear down.
    const GfxEndOfFrameQueueFunction queue = GetGfxEndOfFrameQueue();
    if (queue == nullptr)
    {
        DisposeCullingGroup(group);
        return;
    }
    // The mark comes before queueing: once queued, the group may be freed at any time, and a later
    // write would touch dead memory. From here on InvokeSendEvents sends nothing for it.
    group->MarkAwaitingFree();
    queue(&DisposeFinalizedCullingGroup, group, false);
}

void CullingGroup::SetRegistered(bool on)
{
    if (on == IsRegistered())
        return;
    CullingGroupList* list = s_List;
    if (list == nullptr)
    {
        m_ListIndex = -1;
        return;
    }
    if (on)
    {
        // The slot is the size before the push, which is where push_back puts the group.
        m_ListIndex = static_cast<int32_t>(list->size());
        list->push_back(this);
        return;
    }
    // The last group moves into the freed slot, so removal takes constant time but does not keep
    // the order. Removing A from A, B, C leaves C, B, and C's index becomes 0. For the last group
    // itself this is a self-assignment, which is why its index is reset to -1 only at the end.
    CullingGroup* last = list->back();
    (*list)[m_ListIndex] = last;
    last->m_ListIndex = m_ListIndex;
    list->pop_back();
    m_ListIndex = -1;
}

// Keeps the pointer and copies nothing, so the caller's array must stay alive and in place until
// it is replaced or the group is gone. Both state arrays are rebuilt, which discards changes not
// yet sent.
void CullingGroup::SetBoundingSpheres(const BoundingSphere* spheres, uint32_t count)
{
    VZ_FREE(kMemCulling, m_PreviousStates);
    VZ_FREE(kMemCulling, m_States);
    m_States = AllocateArray<uint8_t>(kMemCulling, count, 16);
    m_PreviousStates = AllocateArray<uint8_t>(kMemCulling, count, 16);
    // Equal zeros in both arrays mean hidden and in band 0, so the next pass reports just the
    // spheres that differ from that.
    std::memset(m_States, 0, std::max<uint32_t>(count, 1));
    std::memset(m_PreviousStates, 0, std::max<uint32_t>(count, 1));
    m_Spheres = spheres;
    // A null array counts as empty whatever count says, so the loops over the spheres never follow
    // the null pointer.
    m_SphereCount = spheres != nullptr ? count : 0;
}

// Copies the distances in squared form, so the caller's array may go afterwards. They should
// ascend, as a band is the number of thresholds a sphere exceeds.
void CullingGroup::SetBoundingDistances(const float* distances, int32_t count)
{
    // The old bands go first, so a null or empty input switches distance bands off.
    VZ_FREE(kMemCulling, m_Thresholds);
    m_Thresholds = nullptr;
    m_ThresholdCount = 0;
    // A state byte keeps the band in 7 bits.
    count = std::min<int32_t>(count, kCullingGroupBandMask);
    if (distances == nullptr || count <= 0)
        return;
    m_Thresholds = AllocateArray<Vector4f>(kMemCulling, static_cast<size_t>(count), 16);
    for (int32_t i = 0; i < count; ++i)
    {
        // Squared once here, which spares the jobs a square root per sphere. Distances 10 and 20
        // become 100 and 400, each repeated in four lanes.
        const float squared = distances[i] * distances[i];
        m_Thresholds[i] = Vector4f(squared, squared, squared, squared);
    }
    m_ThresholdCount = count;
}

Vector4f CullingGroup::GetReferencePoint() const
{
    // The transform is held by instance ID and looked up on each call. If the ID is 0, finds no
    // object or finds something other than a Transform, the fixed point is used.
    Object* object = m_ReferenceTransform != 0 ? InstanceIDToObject(m_ReferenceTransform) : nullptr;
    if (object != nullptr && object->Is<Transform>())
    {
        const Vector3f position = static_cast<Transform*>(object)->GetPosition();
        return Vector4f(position.x, position.y, position.z, 0.0f);
    }
    return Vector4f(m_ReferencePoint.x, m_ReferencePoint.y, m_ReferencePoint.z, 0.0f);
}

void CullingGroup::InvokeSendEvents(const CullingGroupEvent* events, int32_t count)
{
    if (s_ScriptingHooks.sendEvents != nullptr && !IsAwaitingFree())
        s_ScriptingHooks.sendEvents(*this, events, count);
}

void CullingGroup::SendChanges(bool visibleOnly)
{
    // Sized for the worst case in which every sphere changed.
    CullingGroupEvent* events = AllocateArray<CullingGroupEvent>(kMemTempAlloc, m_SphereCount, 8);
    int32_t count = 0;
    for (uint32_t i = 0; i < m_SphereCount; ++i)
    {
        const uint8_t state = m_States[i];
        // A change skipped because the sphere is hidden keeps its old previous state, so it stays
        // pending for a later call without the filter.
        if (state == m_PreviousStates[i] || (visibleOnly && (state & kCullingGroupVisibleBit) == 0))
            continue;
        CullingGroupEvent& event = events[count++];
        event.index = i;
        event.previousState = m_PreviousStates[i];
        event.currentState = state;
        event.padding[0] = event.padding[1] = 0;
        // Marks the change as reported, so a following SendChanges does not send it again. All
        // these writes finish before the events go out.
        m_PreviousStates[i] = state;
    }
    // Called with no events too: the managed side expects one call per pass.
    InvokeSendEvents(events, count);
    VZ_FREE(kMemTempAlloc, events);
}

void CullingGroup::SendVisibleStateChanges()
{
    SendChanges(true);
}

void CullingGroup::SendAllStateChanges()
{
    SendChanges(false);
}

// Sets bit for each sphere not wholly behind a plane. With clear false, rejected spheres keep
// whatever they had, so results of several calls add up. Without planes every sphere in the range
// passes.
void CullSpheresByPlanes(const CullingParameters& parameters, const BoundingSphere* spheres, uint32_t first,
                         uint32_t end, uint8_t* states, uint8_t bit, bool clear)
{
    // A stack buffer, so cullingPlaneCount must not exceed kMaxCullingPlanes.
    PlaneGroup groups[(kMaxCullingPlanes + 3) / 4];
    const int32_t planeCount = TransposePlanes(parameters.cullingPlanes, parameters.cullingPlaneCount, groups);
    for (uint32_t i = first; i < end; ++i)
    {
        if (IntersectSpherePlaneGroups(spheres[i].position, spheres[i].radius, groups, planeCount))
            states[i] |= bit;
        else if (clear)
            states[i] &= static_cast<uint8_t>(~bit);
    }
}

void ComputeCullingGroupVisibility(const CullingGroupJobRecord& group, const CullingGroupSubRange& range,
                                   const CullingGroupJobData& data)
{
    const uint32_t first = range.firstSphere;
    // The flag is read through its pointer when the job runs, whereas the query was made when the
    // job data was built; both must be there. Otherwise the culling planes decide.
    if (data.hasOcclusionData != nullptr && *data.hasOcclusionData && data.occlusionQuery != nullptr &&
        s_OcclusionHooks.querySpheres != nullptr)
    {
        // The hook gets pointers moved to the first sphere of the range, while CullSpheresByPlanes
        // takes the whole arrays with indices. The planes are not tested here on this path.
        s_OcclusionHooks.querySpheres(data.occlusionQuery, group.spheres + first,
                                      static_cast<int32_t>(range.sphereCount), group.states + first,
                                      kCullingGroupVisibleBit);
        return;
    }
    CullSpheresByPlanes(data.parameters, group.spheres, first, first + range.sphereCount, group.states,
                        kCullingGroupVisibleBit, true);
}

// Compares the squared distance less the squared radius with the squared thresholds. A sphere 12
// away with radius 2 gives 144 - 4 = 140; against 100 and 400 it exceeds one threshold and lands
// in band 1.
void ComputeCullingGroupDistanceBands(const CullingGroupJobRecord& group, const CullingGroupSubRange& range)
{
    const Vector4f& reference = group.referencePoint;
    const uint32_t end = range.firstSphere + range.sphereCount;
    // Four spheres at a time, each threshold held in all four lanes.
    for (uint32_t base = range.firstSphere; base < end; base += 4)
    {
        const uint32_t lanes = std::min<uint32_t>(4, end - base);
        // At the end of a range the unused lanes stay 0; they are compared too, but never written
        // back.
        float v[4] = {};
        int32_t band[4] = {};
        for (uint32_t k = 0; k < lanes; ++k)
        {
            const BoundingSphere& s = group.spheres[base + k];
            const float dx = s.position.x - reference.x;
            const float dy = s.position.y - reference.y;
            const float dz = s.position.z - reference.z;
            v[k] = dx * dx + dy * dy + dz * dz - s.radius * s.radius;
        }
        for (int32_t t = 0; t < group.bandCount; ++t)
        {
            const float* threshold = &group.thresholds[t].x;
            for (int k = 0; k < 4; ++k)
                band[k] += v[k] > threshold[k] ? 1 : 0;
        }
        // Replaces the whole byte, the visible bit included, so visibility has to be worked out
        // afterwards.
        for (uint32_t k = 0; k < lanes; ++k)
            group.states[base + k] = static_cast<uint8_t>(band[k]);
    }
}

// Returns null when there are no groups or no spheres. Otherwise the result must end in
// FreeCullingGroupJobData, and the groups' spheres, states and thresholds must stay put until the
// jobs are done, as the records only point at them.
CullingGroupJobData* CreateCullingGroupJobData(const CullingParameters& parameters, int32_t cameraInstanceID,
                                               const CullingGroupContext& context, const CullingGroupList& list)
{
    const int32_t groupCount = static_cast<int32_t>(list.size());
    if (groupCount == 0)
        return nullptr;
    // Summed in 64 bits, since several 32-bit counts together could wrap.
    uint64_t total = 0;
    for (const CullingGroup* group : list)
        total += group->GetSphereCount();
    if (total == 0)
        return nullptr;

    CullingGroupJobData* data = VZ_NEW(CullingGroupJobData, kMemTempJobAlloc)();
    data->parameters = parameters;
    // Points into the caller's context, which must therefore outlive the jobs. The culling
    // parameters above are copied.
    data->hasOcclusionData = &context.hasOcclusionData;
    data->occlusionQuery = context.hasOcclusionData && s_OcclusionHooks.createQuery != nullptr
                               ? s_OcclusionHooks.createQuery(context.occlusionData)
                               : nullptr;
    data->groups = AllocateArray<CullingGroupJobRecord>(kMemTempJobAlloc, groupCount, 16);
    data->groupCount = groupCount;
    for (int32_t i = 0; i < groupCount; ++i)
    {
        CullingGroup& group = *list[i];
        CullingGroupJobRecord& record = data->groups[i];
        const bool targeted = group.GetTargetCamera() == cameraInstanceID;
        const bool bands = group.GetBandThresholdCount() > 0;
        // Bit 0 asks for visibility and bit 1 for bands: a group aimed at this camera with
        // thresholds gets 3, one aimed elsewhere without thresholds gets 0.
        record.mode = targeted ? (bands ? 3 : 1) : (bands ? 2 : 0);
        // Looked up here, on the scheduling thread, so the jobs need not touch Transform objects.
        record.referencePoint = bands ? group.GetReferencePoint() : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        record.thresholds = bands ? group.GetBandThresholds() : nullptr;
        record.bandCount = bands ? group.GetBandThresholdCount() : 0;
        // When set, spheres beyond the last threshold lose their visible bit.
        record.clamp = bands && !group.GetKeepBeyondLastBand() ? 1 : 0;
        record.spheres = group.GetSpheres();
        record.states = group.GetStates();
        record.firstSubRange = 0;
        record.subRangeCount = 0;
    }

    // Spheres go to jobs in order, quota by quota; a sub-range never spans two groups or two jobs.
    const int32_t totalCount = static_cast<int32_t>(std::min<uint64_t>(total, INT32_MAX));
    const int32_t jobCount = CalculateJobCountWithMinIndicesPerJob(totalCount, kMinSpheresPerJob);
    // Rounded up so that jobCount quotas cover every sphere: 1000 spheres over 3 jobs give 334,
    // and the jobs take 334, 334 and 332.
    const uint64_t quota = (total + jobCount - 1) / jobCount;
    // A sub-range starts either with a group or with a new job, so this sum is enough.
    const size_t maxSubRanges = static_cast<size_t>(groupCount) + static_cast<size_t>(jobCount);
    data->subRanges = AllocateArray<CullingGroupSubRange>(kMemTempJobAlloc, maxSubRanges, 8);
    data->subRangeGroups = AllocateArray<int32_t>(kMemTempJobAlloc, maxSubRanges, 4);
    data->jobs = AllocateArray<CullingGroupJobRange>(kMemTempJobAlloc, jobCount, 8);
    int32_t subRanges = 0;
    int32_t job = 0;
    uint64_t jobFill = 0;
    data->jobs[0] = CullingGroupJobRange{0, 0};
    for (int32_t g = 0; g < groupCount; ++g)
    {
        CullingGroupJobRecord& record = data->groups[g];
        record.firstSubRange = subRanges;
        uint32_t next = 0;
        const uint32_t count = list[g]->GetSphereCount();
        while (next < count)
        {
            // A job is opened only when a sphere is waiting for it, so an exactly filled last job
            // leaves no empty one behind and the index stays below jobCount.
            if (jobFill == quota)
            {
                ++job;
                jobFill = 0;
                data->jobs[job] = CullingGroupJobRange{subRanges, 0};
            }
            // With quota 334 and two groups of 500, job 0 takes 334 of the first, job 1 its last
            // 166 and 168 of the second, and job 2 the remaining 332.
            const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(count - next, quota - jobFill));
            data->subRanges[subRanges] = CullingGroupSubRange{next, take};
            data->subRangeGroups[subRanges] = g;
            ++subRanges;
            ++data->jobs[job].subRangeCount;
            ++record.subRangeCount;
            next += take;
            jobFill += take;
        }
    }
    data->subRangeCount = subRanges;
    // Counts the jobs that received spheres.
    data->jobCount = job + 1;
    return data;
}

// Frees what CreateCullingGroupJobData allocated and ends the occlusion query. Spheres, states and
// thresholds belong to the groups and stay.
void FreeCullingGroupJobData(CullingGroupJobData* data)
{
    if (data == nullptr)
        return;
    if (data->occlusionQuery != nullptr && s_OcclusionHooks.destroyQuery != nullptr)
        s_OcclusionHooks.destroyQuery(data->occlusionQuery);
    VZ_FREE(kMemTempJobAlloc, data->jobs);
    VZ_FREE(kMemTempJobAlloc, data->subRangeGroups);
    VZ_FREE(kMemTempJobAlloc, data->subRanges);
    VZ_FREE(kMemTempJobAlloc, data->groups);
    VZ_DELETE(data, kMemTempJobAlloc);
}

// Jobs can run side by side without locks, because their sub-ranges do not overlap and each writes
// state bytes of its own spheres only.
void CullingGroupJob(CullingGroupJobData* data, uint32_t jobIndex)
{
    const CullingGroupJobRange& job = data->jobs[jobIndex];
    for (int32_t s = job.firstSubRange; s < job.firstSubRange + job.subRangeCount; ++s)
    {
        const CullingGroupSubRange& range = data->subRanges[s];
        const CullingGroupJobRecord& group = data->groups[data->subRangeGroups[s]];
        uint8_t* states = group.states + range.firstSphere;
        switch (group.mode)
        {
        case 0:
            // The group is aimed at another camera and has no bands. The previous states stay as
            // they are, so clearing the bit here sends no event by itself.
            for (uint32_t i = 0; i < range.sphereCount; ++i)
                states[i] &= static_cast<uint8_t>(~kCullingGroupVisibleBit);
            break;
        case 1:
            ComputeCullingGroupVisibility(group, range, *data);
            break;
        case 2:
            ComputeCullingGroupDistanceBands(group, range);
            break;
        case 3:
            // Bands first: they overwrite the byte and would wipe the visible bit if the order
            // were reversed.
            ComputeCullingGroupDistanceBands(group, range);
            ComputeCullingGroupVisibility(group, range, *data);
            break;
        default:
            break;
        }
        if (group.clamp == 0)
            continue;
        // With two thresholds the bands run from 0 to 2, and band 2 lies beyond the last one. The
        // sphere becomes hidden but keeps its band number.
        for (uint32_t i = 0; i < range.sphereCount; ++i)
            if ((states[i] & kCullingGroupBandMask) >= group.bandCount)
                states[i] &= static_cast<uint8_t>(~kCullingGroupVisibleBit);
    }
}

void ScheduleCullingGroupJobs(JobFence& fence, const CullingParameters& parameters, int32_t cameraInstanceID,
                              const CullingGroupContext& context, const CullingGroupList& list,
                              const JobFence& dependency)
{
    CullingGroupJobData* data = CreateCullingGroupJobData(parameters, cameraInstanceID, context, list);
    // The fence is left as it was, which is how the caller sees that no work was scheduled.
    if (data == nullptr)
        return;
    // The data goes to the scheduler together with the function that frees it, so it must not be
    // used here after this call.
    ScheduleJobForEachDepends(fence, &CullingGroupJobEntry, data, data->jobCount, dependency,
                              &FreeCullingGroupJobEntry);
}

void UpdateCullingGroupsForCamera(CullingGroupList& list, const CullingParameters& parameters, int32_t cameraInstanceID,
                                  const CullingGroupContext& context, const JobFence& dependency)
{
    JobFence fence;
    ScheduleCullingGroupJobs(fence, parameters, cameraInstanceID, context, list, dependency);
    // The states must be complete before they are compared below, and the context must outlast the
    // jobs that point into it.
    if (!fence.IsEmpty())
        SyncFence(fence);
    // Managed code may add or remove groups while it handles the events.
    for (size_t i = 0; i < list.size(); ++i)
    {
        CullingGroup* group = list[i];
        // Groups of other cameras may have had their bytes rewritten in this pass, but report only
        // in the pass of their own camera.
        if (group->GetTargetCamera() != cameraInstanceID)
            continue;
        // Changes of visible spheres go first; the second call then carries what is left, such as
        // spheres that have just become hidden.
        group->SendVisibleStateChanges();
        group->SendAllStateChanges();
    }
}
