/*
 * Checks how culling groups turn bounding spheres into state bytes and events while one camera is
 * culled. Groups enter a global list through SetRegistered, a cull pass walks that list, and hooks
 * installed by the fixture copy every event call into file-level storage that the tests then
 * inspect. That storage outlives a single pass, so a test that culls repeatedly clears it between
 * the passes it wants to count. Tests that give a group spheres open a job queue first and declare
 * it before the groups, so the queue is destroyed after them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"

namespace
{
// Ties the global job queue to a scope, so a test that returns early through an ASSERT still
// destroys it. Copying is deleted because each copy's destructor would destroy the one global
// queue again.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int32_t workers) { CreateJobQueue("Job", "Worker", workers); }
    ~ScopedJobQueue() { DestroyJobQueue(); }
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;
};

// Passed as plain ids: the planes from MakeParameters are the same for both, so any difference
// between the two in a test comes from the group's target alone.
constexpr int32_t kCamera = 5;
constexpr int32_t kOtherCamera = 9;

// A camera at the origin looking down -z, 60 degrees to a far plane at 100.
CullingParameters MakeParameters()
{
    CullingParameters parameters = {};
    Matrix4x4f clip;
    clip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    ExtractFrustumPlanes(clip, parameters.cullingPlanes);
    // States how many entries of the plane array were filled by the extraction above.
    parameters.cullingPlaneCount = kPlaneFrustumCount;
    return parameters;
}

// One invocation of the event hook. The group pointer is borrowed: the groups are locals of the
// tests and can be gone while the record still exists.
struct Call
{
    CullingGroup* group;
    std::vector<CullingGroupEvent> events;
};
std::vector<Call> s_Calls;

void RecordEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count)
{
    // The events are copied, so a record does not depend on the caller's array after the hook
    // returns. A count of 0 still adds a record with no events, which lets the tests tell an empty
    // call from no call.
    s_Calls.push_back(Call{&group, std::vector<CullingGroupEvent>(events, events + count)});
}

class CullingGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list has to exist before a test body registers a group or dereferences
        // GetCullingGroupList().
        InitCullingGroupList();
        s_Calls.clear();
        // The second hook, which releases managed references, stays null here; tests that count
        // releases install their own pair.
        SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{&RecordEvents, nullptr});
    }
    void TearDown() override
    {
        // Groups declared in a test body are already destroyed by now, since the body ends before
        // TearDown runs, so they unlist themselves while the list still exists.
        SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{});
        CleanupCullingGroupList();
    }

    void Cull(int32_t camera)
    {
        // The empty fence means there is no earlier job to wait for. Callers read states and
        // recorded calls straight after this, so they rely on the update having finished its jobs
        // and delivered its events on return.
        UpdateCullingGroupsForCamera(*GetCullingGroupList(), m_Parameters, camera, CullingGroupContext(), JobFence());
    }

    // googletest builds a new fixture object for each test, so a test may move these planes
    // without affecting the next one.
    CullingParameters m_Parameters = MakeParameters();
};

// In front (visible), behind, and in front again far to the side (outside the frustum).
const BoundingSphere kThreeSpheres[] = {
    {Vector3f(0.0f, 0.0f, -10.0f), 1.0f},
    {Vector3f(0.0f, 0.0f, 10.0f), 1.0f},
    {Vector3f(50.0f, 0.0f, -10.0f), 1.0f},
};

// Spheres are numbered across all groups, cut into equal jobs, and a job that crosses a group
// border gets one sub-range per group. With groups of 600 and 400, job 2 covers spheres 500 to
// 749: the last 100 of group 0 and the first 150 of group 1. An empty group yields no sub-range
// but keeps its index, so in the last case group 0 is followed by group 2.
TEST_F(CullingGroupTest, SpheresSplitIntoJobsOfTheQuotaWithoutSpanningGroups)
{
    ScopedJobQueue queue(4);
    // Identical spheres are enough, because only the division of work is checked and no sphere is
    // culled here.
    std::vector<BoundingSphere> spheres(1000, BoundingSphere{Vector3f(0.0f, 0.0f, -10.0f), 1.0f});
    struct Case
    {
        std::vector<uint32_t> groupSizes;
        int32_t jobs;
        // Per job, its sub-ranges as {group, first sphere, count}.
        std::vector<std::vector<std::vector<uint32_t>>> ranges;
    } cases[] = {
        // ceil(1000 / 256) = 4 jobs of 250.
        {{1000}, 4, {{{0, 0, 250}}, {{0, 250, 250}}, {{0, 500, 250}}, {{0, 750, 250}}}},
        {{600, 400}, 4, {{{0, 0, 250}}, {{0, 250, 250}}, {{0, 500, 100}, {1, 0, 150}}, {{1, 150, 250}}}},
        {{100, 0, 50}, 1, {{{0, 0, 100}, {2, 0, 50}}}},
    };
    for (const Case& c : cases)
    {
        // Sized once and not grown afterwards: the list holds the addresses of registered groups,
        // and a reallocation would move them. The vector dies at the end of each round, which
        // unlists its groups and gives the next case an empty list.
        std::vector<CullingGroup> groups(c.groupSizes.size());
        for (size_t g = 0; g < groups.size(); ++g)
        {
            groups[g].SetBoundingSpheres(spheres.data(), c.groupSizes[g]);
            groups[g].SetRegistered(true);
        }
        // Builds the job data without scheduling it, so the ranges can be read while no job is
        // running.
        CullingGroupJobData* data =
            CreateCullingGroupJobData(m_Parameters, kCamera, CullingGroupContext(), *GetCullingGroupList());
        ASSERT_NE(nullptr, data);
        ASSERT_EQ(c.jobs, data->jobCount);
        for (int32_t j = 0; j < data->jobCount; ++j)
        {
            const CullingGroupJobRange& job = data->jobs[j];
            // Checked with ASSERT because the loop below uses the count to index the expected
            // ranges.
            ASSERT_EQ(c.ranges[j].size(), static_cast<size_t>(job.subRangeCount)) << "job " << j;
            for (int32_t s = 0; s < job.subRangeCount; ++s)
            {
                // Sub-ranges of all jobs lie in flat arrays. The same index selects the group in
                // subRangeGroups and its spheres in subRanges, where firstSphere counts from the
                // start of that group.
                const int32_t index = job.firstSubRange + s;
                EXPECT_EQ(c.ranges[j][s][0], static_cast<uint32_t>(data->subRangeGroups[index]));
                EXPECT_EQ(c.ranges[j][s][1], data->subRanges[index].firstSphere);
                EXPECT_EQ(c.ranges[j][s][2], data->subRanges[index].sphereCount);
            }
        }
        // Nothing was scheduled that could take over the data, so it is freed here for each case.
        FreeCullingGroupJobData(data);
    }
}

// Null is the answer both for an empty list and for a list whose only group has no spheres.
// Scheduling then leaves the fence empty, so there is nothing to wait on, and the test gets by
// without a job queue.
TEST_F(CullingGroupTest, NothingToCullSchedulesNothing)
{
    EXPECT_EQ(nullptr, CreateCullingGroupJobData(m_Parameters, kCamera, CullingGroupContext(), *GetCullingGroupList()));
    CullingGroup empty;
    empty.SetRegistered(true);
    EXPECT_EQ(nullptr, CreateCullingGroupJobData(m_Parameters, kCamera, CullingGroupContext(), *GetCullingGroupList()));
    JobFence fence;
    ScheduleCullingGroupJobs(fence, m_Parameters, kCamera, CullingGroupContext(), *GetCullingGroupList(), JobFence());
    EXPECT_TRUE(fence.IsEmpty());
}

// Bit 0x80 of a state means visible. At depth 10 the 60 degree frustum is about 5.8 units wide to
// each side, so the sphere at x = 50 is out, the one at z = 10 is behind, and only sphere 0 goes
// from 0 to 0x80.
TEST_F(CullingGroupTest, VisibleChangesArriveFirstThenTheRest)
{
    ScopedJobQueue queue(2);
    CullingGroup group;
    group.SetTargetCamera(kCamera);
    group.SetBoundingSpheres(kThreeSpheres, 3);
    group.SetRegistered(true);

    Cull(kCamera);
    ASSERT_EQ(2u, s_Calls.size());
    ASSERT_EQ(1u, s_Calls[0].events.size());
    EXPECT_EQ(0u, s_Calls[0].events[0].index);
    EXPECT_EQ(0, s_Calls[0].events[0].previousState);
    EXPECT_EQ(0x80, s_Calls[0].events[0].currentState);
    EXPECT_TRUE(s_Calls[1].events.empty());
    EXPECT_EQ(0x80, group.GetStates()[0]);
    EXPECT_EQ(0, group.GetStates()[1]);
    EXPECT_EQ(0, group.GetStates()[2]);

    // Unchanged: both calls come, empty.
    s_Calls.clear();
    Cull(kCamera);
    ASSERT_EQ(2u, s_Calls.size());
    EXPECT_TRUE(s_Calls[0].events.empty());
    EXPECT_TRUE(s_Calls[1].events.empty());

    // Turning invisible is reported in the second call.
    s_Calls.clear();
    // Moves the near plane about 1000 units forward. Sphere 0 was about 9.7 in front of it and is
    // now about 990 behind, far more than its radius of 1.
    m_Parameters.cullingPlanes[kPlaneFrustumNear].distance -= 1000.0f;
    Cull(kCamera);
    ASSERT_EQ(2u, s_Calls.size());
    EXPECT_TRUE(s_Calls[0].events.empty());
    ASSERT_EQ(1u, s_Calls[1].events.size());
    EXPECT_EQ(0u, s_Calls[1].events[0].index);
    EXPECT_EQ(0x80, s_Calls[1].events[0].previousState);
    EXPECT_EQ(0, s_Calls[1].events[0].currentState);
    // After a pass the previous states have caught up with the current ones; otherwise the next
    // pass would report the same changes again.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(group.GetStates()[i], group.GetPreviousStates()[i]);
}

// The low bits of a state hold the band, which is the number of thresholds the sphere lies beyond.
// Against 10 and 30, the spheres at 5, 20 and 50 fall into bands 0, 1 and 2, so a visible sphere
// in band 1 reads 0x81.
TEST_F(CullingGroupTest, DistanceBandsAndVisibilityByTargetAndThresholds)
{
    ScopedJobQueue queue(2);
    // All in front of the camera, at squared distances 25 - 1, 400 - 1 and 2500 - 1 from the origin.
    const BoundingSphere spheres[] = {
        {Vector3f(0.0f, 0.0f, -5.0f), 1.0f},
        {Vector3f(0.0f, 0.0f, -20.0f), 1.0f},
        {Vector3f(0.0f, 0.0f, -50.0f), 1.0f},
    };
    // Plain distances, not squared ones: the first sphere has a squared value of 24 and still
    // belongs to band 0.
    const float distances[] = {10.0f, 30.0f};
    struct Case
    {
        int32_t target;
        bool withBands;
        bool keepBeyondLastBand;
        uint8_t states[3];
        size_t calls;
    } cases[] = {
        {kCamera, false, false, {0x80, 0x80, 0x80}, 2},
        {kCamera, true, true, {0x80, 0x81, 0x82}, 2},
        // Band 2 is beyond the last of two thresholds and is reported as not visible.
        {kCamera, true, false, {0x80, 0x81, 0x02}, 2},
        // Another camera's group gets bands but no visible bits and no events.
        {kOtherCamera, true, true, {0x00, 0x01, 0x02}, 0},
        {kOtherCamera, false, true, {0x00, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases)
    {
        // SetUp runs once per test, not once per case, so calls from the previous case have to be
        // dropped here.
        s_Calls.clear();
        CullingGroup group;
        group.SetTargetCamera(c.target);
        group.SetBoundingSpheres(spheres, 3);
        // Stale visible bits that another camera must clear.
        for (int i = 0; i < 3; ++i)
            group.GetStates()[i] = 0x80;
        if (c.withBands)
            group.SetBoundingDistances(distances, 2);
        group.SetKeepBeyondLastBand(c.keepBeyondLastBand);
        group.SetRegistered(true);
        Cull(kCamera);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.states[i], group.GetStates()[i]) << "target " << c.target << " sphere " << i;
        // Both calls come even when no state changed. In the first case the states start at 0x80
        // and stay there, yet two calls are counted.
        EXPECT_EQ(c.calls, s_Calls.size());
    }
}

class CullingGroupReferenceTest : public CameraTest
{
};

// The transform is stored as an instance id and looked up when the point is requested. While it
// resolves, its position hides the stored point without overwriting it.
TEST_F(CullingGroupReferenceTest, ATransformThatResolvesGivesTheReferencePoint)
{
    CullingGroup group;
    group.SetReferencePoint(Vector3f(1.0f, 2.0f, 3.0f));
    Camera& camera = NewCamera("Reference");
    Transform& transform = *camera.GetGameObject().QueryComponent<Transform>();
    transform.SetPosition(Vector3f(7.0f, 8.0f, 9.0f));
    group.SetReferenceTransform(transform.GetInstanceID());
    Vector4f point = group.GetReferencePoint();
    EXPECT_EQ(7.0f, point.x);
    EXPECT_EQ(8.0f, point.y);
    EXPECT_EQ(9.0f, point.z);
    EXPECT_EQ(0.0f, point.w);

    // A reference to something that is not a transform, or to nothing, falls back to the stored point.
    for (int32_t id : {camera.GetInstanceID(), 0, 123456789})
    {
        // The ids fail in different ways: an object of another type, no object, and a number that
        // is not expected to belong to one. The point set at the start must survive all three.
        group.SetReferenceTransform(id);
        point = group.GetReferencePoint();
        EXPECT_EQ(1.0f, point.x);
        EXPECT_EQ(2.0f, point.y);
        EXPECT_EQ(3.0f, point.z);
    }
}

// Removal fills the gap with the last entry instead of shifting the rest. Here c moves from slot 2
// to slot 1, and its own index must follow, or unregistering c later would address the wrong slot.
TEST_F(CullingGroupTest, UnregisteringFromTheMiddleMovesTheLastGroupIntoItsSlot)
{
    CullingGroup a, b, c;
    a.SetRegistered(true);
    b.SetRegistered(true);
    c.SetRegistered(true);
    // A second registration must not list the group twice; the size stays 3.
    c.SetRegistered(true);
    ASSERT_EQ(3u, GetCullingGroupList()->size());
    b.SetRegistered(false);
    EXPECT_EQ(-1, b.GetListIndex());
    ASSERT_EQ(2u, GetCullingGroupList()->size());
    EXPECT_EQ(&a, (*GetCullingGroupList())[0]);
    EXPECT_EQ(&c, (*GetCullingGroupList())[1]);
    EXPECT_EQ(1, c.GetListIndex());
    // With the index at -1 the group counts as unlisted, so unregistering again must leave the
    // others alone.
    b.SetRegistered(false);
    EXPECT_EQ(2u, GetCullingGroupList()->size());
    {
        CullingGroup d;
        d.SetRegistered(true);
        EXPECT_EQ(3u, GetCullingGroupList()->size());
    }
    // Destruction unlists.
    EXPECT_EQ(2u, GetCullingGroupList()->size());
}

int s_Released = 0;
// Expects a nonzero value, so a release call for a reference that was never set fails the test.
void CountRelease(CullingGroupManagedReference& reference)
{
    EXPECT_NE(0u, reference.value);
    ++s_Released;
}

TEST_F(CullingGroupTest, DestructionReleasesBothManagedReferences)
{
    s_Released = 0;
    SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{&RecordEvents, &CountRelease});
    {
        CullingGroup group;
        group.GetManagedObject().value = 1;
        group.GetSecondReference().value = 2;
        group.SetRegistered(true);
    }
    EXPECT_EQ(2, s_Released);
    EXPECT_TRUE(GetCullingGroupList()->empty());
}

// Groups registered from inside an event callback are picked up by the same pass.
CullingGroup* s_Added = nullptr;
// The IsRegistered check adds the extra group only on the first call. The records stay blank
// because the test needs nothing but their number.
void AddOnEvent(CullingGroup&, const CullingGroupEvent*, int32_t)
{
    if (s_Added != nullptr && !s_Added->IsRegistered())
        s_Added->SetRegistered(true);
    s_Calls.push_back(Call{});
}

// Groups without spheres still get their two calls each. The first call for one group registers
// the other, which then gets two of its own, making 4; a pass that took the list size once at the
// start would stop at 2.
TEST_F(CullingGroupTest, TheListIsReadAgainAfterEachGroupsEvents)
{
    SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{&AddOnEvent, nullptr});
    CullingGroup first, added;
    first.SetTargetCamera(kCamera);
    added.SetTargetCamera(kCamera);
    first.SetRegistered(true);
    s_Added = &added;
    Cull(kCamera);
    // The pointer refers to a local of this test and must not outlast it.
    s_Added = nullptr;
    EXPECT_EQ(4u, s_Calls.size());
}
} // namespace

namespace
{
std::vector<std::string> s_Messages;
void CaptureLog(const LogRecord& record, LogType, bool)
{
    s_Messages.push_back(record.message);
}

// Both paths destroy the group and release its one set reference, but only the finalizer logs.
TEST_F(CullingGroupTest, OnlyTheFinalizerPathReportsTheMissingDispose)
{
    s_Released = 0;
    SetCullingGroupScriptingHooks(CullingGroupScriptingHooks{&RecordEvents, &CountRelease});
    s_Messages.clear();
    GetGlobalCallbacks().logCallbacks.Register(&CaptureLog);
    // Allocated on the heap because the functions under test take the group over and destroy it;
    // the pointer must not be used after that.
    CullingGroup* disposed = VZ_NEW(CullingGroup, kMemCulling)();
    disposed->GetManagedObject().value = 1;
    disposed->SetRegistered(true);
    DisposeCullingGroup(disposed);
    EXPECT_TRUE(s_Messages.empty());
    EXPECT_EQ(1, s_Released);

    CullingGroup* finalized = VZ_NEW(CullingGroup, kMemCulling)();
    finalized->GetManagedObject().value = 1;
    finalized->SetRegistered(true);
    DestroyCullingGroupFromFinalizer(finalized);
    // Null is accepted silently: the log below must hold exactly one message, the one for the real
    // group.
    DestroyCullingGroupFromFinalizer(nullptr);
    GetGlobalCallbacks().logCallbacks.Unregister(&CaptureLog);
    EXPECT_EQ(std::vector<std::string>{"Culling group was not disposed. You have to call Dispose explicitly from the "
                                       "main thread. This will likely result in a crash."},
              s_Messages);
    EXPECT_EQ(2, s_Released);
    EXPECT_TRUE(GetCullingGroupList()->empty());
}
} // namespace
