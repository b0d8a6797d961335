// Rays among 1,000 static boxes: the engine's closest-hit raycast through the scene query against a
// brute-force slab test of every box, over the same rays. The setup checks that both find the same
// distances.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Casts a fixed set of 256 rays in turn, through the physics scene in one benchmark and through
// SlabRaycast in the other. TheWorld starts the engine on first use, makes each box twice, as a
// collider and as plain corners, and compares both methods on every ray. The result is kept in the
// World that both benchmarks share. EngineRaycast refuses to run if the distances differed.
constexpr int kBoxes = 1000;
constexpr int kRays = 256;
constexpr float kRayLength = 200.0f;

struct Box
{
    Vector3f min, max;
};

// boxes[i] holds the world-space corners of colliders[i], and the two must stay in step for the
// comparison to mean anything.
struct World
{
    std::vector<Box> boxes;
    std::vector<Ray> rays;
    std::vector<std::unique_ptr<BoxCollider>> colliders;
    bool agrees = true;
};

// The reference: every box, every time.
float SlabRaycast(const std::vector<Box>& boxes, const Ray& ray, float maxDistance)
{
    // Holds the nearest hit so far and shrinks as hits are found.
    float best = maxDistance;
    bool hit = false;
    const float inv[3] = {1.0f / ray.m_Direction.x, 1.0f / ray.m_Direction.y, 1.0f / ray.m_Direction.z};
    const float origin[3] = {ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z};
    for (const Box& box : boxes)
    {
        const float lo[3] = {box.min.x, box.min.y, box.min.z};
        const float hi[3] = {box.max.x, box.max.y, box.max.z};
        // Starting the exit at best rejects boxes that lie wholly beyond the nearest hit.
        float enter = 0.0f, leave = best;
        for (int a = 0; a < 3; ++a)
        {
            float t0 = (lo[a] - origin[a]) * inv[a];
            float t1 = (hi[a] - origin[a]) * inv[a];
            // A negative direction meets the high side first: slab 2..4 from origin 10 with
            // direction -1 gives 8 and 6, swapped to 6 and 8.
            if (t0 > t1)
                std::swap(t0, t1);
            // The ray is inside the box only while it is inside all three slabs, from the latest
            // entry to the earliest exit.
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
        }
        // Rays that start inside a box do not hit it, as in the engine's query.
        if (enter <= leave && enter > 0.0f)
            best = enter, hit = true;
    }
    // Hits are greater than zero, so -1 cannot be mistaken for one.
    return hit ? best : -1.0f;
}

World& TheWorld()
{
    // The world is never deleted, so no collider destructor runs at program exit.
    static World* world = [] {
        StartBenchmarkEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        TypeManager::Get().CallInitializeClass();
        handler.Initialize();
        InitializeManagerContext();
        InitializePhysicsKit();
        World* made = new World();
        // The fixed seed repeats the same boxes and rays in every run of the program.
        std::mt19937 random(113);
        std::uniform_real_distribution<float> place(-30.0f, 30.0f);
        std::uniform_real_distribution<float> extent(0.25f, 1.0f);
        for (int i = 0; i < kBoxes; ++i)
        {
            const Vector3f center(place(random), place(random), place(random));
            const Vector3f half(extent(random), extent(random), extent(random));
            GameObject& gameObject = CreateGameObject("Box", "Transform", nullptr);
            gameObject.QueryComponent<Transform>()->SetPosition(center);
            auto box = std::make_unique<BoxCollider>(gameObject);
            // SetSize gets the full edge length while half is half of it, which matches the
            // corners center - half and center + half stored below.
            box->SetSize(half * 2.0f);
            box->Create();
            made->colliders.push_back(std::move(box));
            made->boxes.push_back(Box{center - half, center + half});
        }
        // Three normal values scaled to length 1 give directions spread evenly over the sphere,
        // and with unit length the slab parameters are distances.
        std::normal_distribution<float> gauss;
        for (int i = 0; i < kRays; ++i)
        {
            Vector3f direction(gauss(random), gauss(random), gauss(random));
            direction = direction / Magnitude(direction);
            made->rays.emplace_back(Vector3f(place(random), place(random), place(random)), direction);
        }
        const PhysicsSceneHandle scene = GetPhysicsManager().GetDefaultPhysicsScene();
        for (const Ray& ray : made->rays)
        {
            RaycastHit hit{};
            // A miss becomes -1 on both sides, so a hit found by only one method differs by at
            // least 1 and fails the tolerance.
            const float engine = scene.Raycast(ray, kRayLength, hit, -1, kQueryTriggerIgnore) ? hit.m_Distance : -1.0f;
            made->agrees = made->agrees && std::fabs(engine - SlabRaycast(made->boxes, ray, kRayLength)) < 1e-3f;
        }
        return made;
    }();
    return *world;
}

void EngineRaycast(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.agrees)
        return state.SkipWithError("the engine and the reference disagree");
    const PhysicsSceneHandle scene = GetPhysicsManager().GetDefaultPhysicsScene();
    size_t i = 0;
    for (auto _ : state)
    {
        RaycastHit hit;
        benchmark::DoNotOptimize(scene.Raycast(world.rays[i], kRayLength, hit, -1, kQueryTriggerIgnore));
        // Wraps after 256 rays, so both benchmarks go through the same rays in the same order.
        i = (i + 1) % world.rays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EngineRaycast);

void BruteForceSlabRaycast(benchmark::State& state)
{
    World& world = TheWorld();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(SlabRaycast(world.boxes, world.rays[i], kRayLength));
        i = (i + 1) % world.rays.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BruteForceSlabRaycast);
} // namespace
