// The animcore kernels against what they must at least cost: the local-to-global pass of a 64-node
// pose against a scalar loop of the same composition; retargeting and IK of 1,000 humanoids against
// a 16.7 ms frame (the counter "frame_share" is the share of a frame they take); and the bound
// transform write-back of 1,000 changed transforms against plain stores of the same values.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Animation/animcore/HumanIK.h"
#include "Runtime/Animation/animcore/HumanRetarget.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Fixtures/Animation/HumanoidFixture.h"

using namespace animcore;
using animcore_test::AxisAngleQ;
using animcore_test::PoseStorage;
using animcore_test::TestHumanoid;

namespace
{
// Compares animation kernels with hand-written loops doing equal work. The pose pair composes the
// same PoseTree twice: through the kernel, and through plain float arrays copied from it before
// timing starts. The retarget benchmark runs one humanoid through retargeting, goal setting, IK
// and twists 1,000 times per iteration, in that fixed order. The last two benchmarks share one
// BoundScene, built on the first call to Scene(), and both refill its positions inside the timed
// loop, so they differ only in how the values reach the transforms.
constexpr int kPoseNodes = 64;
constexpr int kHumanoids = 1000;
constexpr int kBoundTransforms = 1000;

// A tree of 64 nodes: each node's parent is (i - 1) / 2, every local a small turn and offset.
struct PoseTree
{
    std::vector<SkeletonNode> nodes;
    std::vector<uint32_t> ids;
    // Refers to the arrays of nodes and ids through bare pointers, so neither vector may be
    // resized once the constructor has run.
    Skeleton skeleton;
    PoseStorage local{kPoseNodes};
    PoseStorage global{kPoseNodes};

    PoseTree() : nodes(kPoseNodes), ids(kPoseNodes)
    {
        for (int i = 0; i < kPoseNodes; ++i)
        {
            // The root needs its own case: integer division makes (0 - 1) / 2 equal 0, which would
            // make node 0 its own parent. Other parents come before their children, for example
            // node 5 under node 2 and node 63 under node 31.
            nodes[i] = SkeletonNode{i == 0 ? -1 : (i - 1) / 2, -1};
            ids[i] = static_cast<uint32_t>(i);
            local.entries[i].t = float3(0.1f * (i % 3), 0.2f, 0.05f * (i % 5));
            // The axis has unit length (0.36 + 0.64 = 1), as a rotation axis must. The angle
            // argument grows from 0 at the root to 0.63 at node 63.
            local.entries[i].q = AxisAngleQ(float3(0.6f, 0.8f, 0.0f), 0.01f * i);
            local.entries[i].s = float3(1.0f, 1.0f + 0.001f * i, 1.0f);
        }
        skeleton.m_Count = kPoseNodes;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
    }
};

void BM_SkeletonPoseLocalToGlobal(benchmark::State& state)
{
    PoseTree tree;
    for (auto _ : state)
    {
        SkeletonPoseLocalToGlobal(tree.skeleton, tree.local.pose, tree.global.pose);
        // Exposing the pointer and then clobbering memory makes the compiler treat the pose as
        // read, so it can't drop the writes of an iteration.
        benchmark::DoNotOptimize(tree.global.entries.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoseNodes);
}
BENCHMARK(BM_SkeletonPoseLocalToGlobal);

// The same composition written out on plain floats.
struct PlainX
{
    // q is stored as x, y, z, w, so the scalar part is at index 3.
    float t[3], q[4], s[3];
};

void BM_ScalarLocalToGlobal(benchmark::State& state)
{
    PoseTree tree;
    std::vector<PlainX> local(kPoseNodes), global(kPoseNodes);
    for (int i = 0; i < kPoseNodes; ++i)
    {
        const xform& x = tree.local.entries[i];
        local[i] = PlainX{{x.t.x, x.t.y, x.t.z}, {x.q.x, x.q.y, x.q.z, x.q.w}, {x.s.x, x.s.y, x.s.z}};
    }
    for (auto _ : state)
    {
        // The root has no parent, so its global transform is its local one. The loop can then go
        // in index order, since (i - 1) / 2 is below i and the parent is already composed.
        global[0] = local[0];
        for (int i = 1; i < kPoseNodes; ++i)
        {
            const PlainX& p = global[(i - 1) / 2];
            const PlainX& l = local[i];
            PlainX& g = global[i];
            // The parent's scale is applied to the child's offset before the parent's rotation;
            // swapping the two changes the result whenever the scale is uneven.
            const float v[3] = {l.t[0] * p.s[0], l.t[1] * p.s[1], l.t[2] * p.s[2]};
            const float* u = p.q;
            const float w = p.q[3];
            // Rotates v without building a matrix: c1 is 2(u x v), c2 is u x c1, and the result is
            // v + w * c1 + c2. For a quarter turn about z, u = (0, 0, 0.707) and w = 0.707, so v =
            // (1, 0, 0) gives w * c1 = (0, 1, 0) and c2 = (-1, 0, 0), which sum to (0, 1, 0).
            const float c1[3] = {2 * (u[1] * v[2] - u[2] * v[1]), 2 * (u[2] * v[0] - u[0] * v[2]),
                                 2 * (u[0] * v[1] - u[1] * v[0])};
            const float c2[3] = {u[1] * c1[2] - u[2] * c1[1], u[2] * c1[0] - u[0] * c1[2], u[0] * c1[1] - u[1] * c1[0]};
            for (int k = 0; k < 3; ++k)
                g.t[k] = p.t[k] + v[k] + w * c1[k] + c2[k];
            const float* a = p.q;
            const float* b = l.q;
            // Quaternion product with the parent on the left, so the child's own turn is applied
            // first. The order matters, as the product does not commute.
            g.q[0] = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
            g.q[1] = a[3] * b[1] + a[1] * b[3] + a[2] * b[0] - a[0] * b[2];
            g.q[2] = a[3] * b[2] + a[2] * b[3] + a[0] * b[1] - a[1] * b[0];
            g.q[3] = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
            // Scales multiply axis by axis and ignore rotation: node 3, under nodes 1 and 0, gets
            // y = 1.003 * 1.001 * 1.0 = 1.004003.
            for (int k = 0; k < 3; ++k)
                g.s[k] = p.s[k] * l.s[k];
        }
        benchmark::DoNotOptimize(global.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPoseNodes);
}
BENCHMARK(BM_ScalarLocalToGlobal);

// Retargeting a walking pose and solving both foot goals and a look-at, for 1,000 humanoids.
void BM_RetargetAndIK1000Humanoids(benchmark::State& state)
{
    // One rig and one set of pose buffers serve all the passes, so the time is mostly computation
    // and holds few of the cache misses that separate characters would add.
    TestHumanoid humanoid;
    HumanPose pose;
    HumanPoseReset(pose);
    pose.m_RootX.t = float3(0, 1, 0);
    for (int m = 0; m < kHumanMuscleCount; ++m)
        pose.m_DoFArray[m] = 0.2f * std::sin(0.7f * m);
    // Must follow the loop, which would overwrite these two entries. 0.4 lies outside the wave's
    // range of -0.2 to 0.2.
    pose.m_DoFArray[24] = 0.4f;
    pose.m_DoFArray[32] = 0.4f;
    HumanPose work;
    HumanPoseReset(work);
    for (auto _ : state)
    {
        for (int i = 0; i < kHumanoids; ++i)
        {
            HumanPoseToSkeletonPose(humanoid.human, pose, nullptr, XformIdentity(), work, humanoid.local.pose,
                                    humanoid.global.pose);
            // Goals and look-at are set again in each pass, after the retarget call, because that
            // call is handed the same work pose.
            work.m_GoalArray[0].m_X.t = float3(-0.1f, 0.15f, 0.1f);
            work.m_GoalArray[0].m_WeightT = 1.0f;
            work.m_GoalArray[1].m_X.t = float3(0.1f, 0.1f, -0.05f);
            work.m_GoalArray[1].m_WeightT = 0.5f;
            work.m_LookAtPosition = float3(0.5f, 1.7f, 2.0f);
            work.m_LookAtWeight = float4(0.5f, 0.3f, 1.0f, 1.0f);
            // Rebuilds the global pose from the local one, so that the two poses given to the
            // solver agree.
            SkeletonPoseLocalToGlobal(humanoid.skeleton, humanoid.local.pose, humanoid.global.pose);
            HumanSolveIK(humanoid.human, work, humanoid.local.pose, humanoid.global.pose, humanoid.scratch.pose);
            // The global pose is not rebuilt after this step, so the local pose is the result of a
            // pass and the one kept alive below.
            HumanApplyTwists(humanoid.human, humanoid.local.pose, humanoid.scratch.pose);
        }
        benchmark::DoNotOptimize(humanoid.local.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * kHumanoids);
    // Seconds per iteration over 16.7 ms.
    state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.0167,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RetargetAndIK1000Humanoids)->Unit(benchmark::kMillisecond);

struct BoundScene
{
    std::vector<Transform*> transforms;
    std::vector<AnimationSetTransformBinding> list;
    AnimationSetBindings set{};
    std::vector<float3> positions;
    ValueArray values;
    memory::HeapAllocator allocator{kMemAnimation};
    AnimatorGenericBindings* bindings = nullptr;
    Transform* root = nullptr;

    BoundScene()
    {
        StartBenchmarkEngine(EngineStart::kMessages);
        root = CreateGameObject("Root", "Transform", nullptr).QueryComponent<Transform>();
        for (int i = 0; i < kBoundTransforms; ++i)
        {
            const std::string name = "bone" + std::to_string(i);
            Transform* t = CreateGameObject(name.c_str(), "Transform", nullptr).QueryComponent<Transform>();
            t->SetParent(root, false);
            transforms.push_back(t);
            // The binding identifies its transform by a CRC over the child's name alone, such as
            // "bone7"; the root's name is not part of it.
            uint32_t crc = Crc32Begin();
            Crc32Update(crc, name.data(), name.data() + name.size());
            list.push_back(AnimationSetTransformBinding{Crc32End(crc), 1});
        }
        set.transformBindingCount = kBoundTransforms;
        // Taken only once the list is full, since a push_back after this could move its storage
        // and leave the pointer dangling.
        set.transformBindings = list.data();
        set.varyingTransformCount = kBoundTransforms;
        bindings = BindGenericAnimation(set, *root, nullptr, false, allocator);
        positions.resize(kBoundTransforms);
        values.m_PositionCount = kBoundTransforms;
        values.m_PositionValues.Set(positions.data());
    }
};

BoundScene& Scene()
{
    // Built on the first call, which both users make before their timed loop, so neither figure
    // includes the set-up.
    static BoundScene scene;
    return scene;
}

void BM_WriteBoundTransforms1000(benchmark::State& state)
{
    BoundScene& scene = Scene();
    float step = 0.0f;
    for (auto _ : state)
    {
        // A new x on each pass makes every position differ from the one written before.
        step += 1.0f;
        for (int i = 0; i < kBoundTransforms; ++i)
            scene.positions[i] = float3(step, 0.5f * i, 0.0f);
        WriteBoundTransforms(*scene.bindings, scene.values, nullptr, 0);
    }
    state.SetItemsProcessed(state.iterations() * kBoundTransforms);
}
BENCHMARK(BM_WriteBoundTransforms1000);

// The same values stored straight into the hierarchy, nothing compared or marked.
void BM_PlainStores1000(benchmark::State& state)
{
    BoundScene& scene = Scene();
    // Looked up before timing. The loop relies on each hierarchy and index staying valid, so
    // nothing may reparent these transforms during the run.
    std::vector<TransformAccess> access;
    for (Transform* t : scene.transforms)
        access.push_back(t->GetTransformAccess());
    float step = 0.0f;
    for (auto _ : state)
    {
        step += 1.0f;
        for (int i = 0; i < kBoundTransforms; ++i)
            scene.positions[i] = float3(step, 0.5f * i, 0.0f);
        for (int i = 0; i < kBoundTransforms; ++i)
        {
            float* stored = access[i].hierarchy->localTransforms[access[i].index].translation;
            stored[0] = scene.positions[i].x;
            stored[1] = scene.positions[i].y;
            stored[2] = scene.positions[i].z;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBoundTransforms);
}
BENCHMARK(BM_PlainStores1000);
} // namespace
