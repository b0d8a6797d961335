// The 2D physics components over the solver: the tap ray (a 3D ray through the depth lists and the
// world's tree) against shape ray casts in a plain loop; the contact pair records of reporting against
// std::unordered_map with new/delete per pair; and the interpolation pass on one thread and in jobs.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Benchmarks/Support/BenchmarkPhysics2DSettings.h"
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Modules/Physics2D/ContactPairPool2D.h"
#include "Modules/Physics2D/InterpolationPass2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The object model with 2D physics settings and the module loaded, once per program.
void EnsurePhysics2D()
{
    static const bool ready = []
    {
        StartBenchmarkEngine(EngineStart::kMessages);
        InitializeManagerContext();
        MakeBenchmarkPhysics2DSettings(false);
        Physics2DModuleLoad();
        AtBenchmarkObjectModelRelease(&Physics2DModuleUnload);
        Physics2DSettings::InitializeClass();
        return true;
    }();
    (void)ready;
}

// Game objects made for one benchmark, destroyed with it.
struct Scene2D
{
    std::vector<int32_t> gameObjects;
    ~Scene2D()
    {
        for (int32_t id : gameObjects)
            if (Object* object = InstanceIDToObject(id))
                DestroyObjectInternal(object);
    }
    GameObject& Add(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("Piece", "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        gameObjects.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
};

constexpr int kColliders = 1000;

Vector2f GridPoint(int i)
{
    return Vector2f(static_cast<float>(i % 40) * 1.5f, static_cast<float>(i / 40) * 1.5f);
}

// A tap: the 3D ray of a camera through one point, against 1,000 circle colliders.
void BM_TapRayOver1000Colliders(benchmark::State& state)
{
    EnsurePhysics2D();
    Scene2D scene;
    for (int i = 0; i < kColliders; ++i)
    {
        const Vector2f p = GridPoint(i);
        AddComponent(scene.Add(Vector3f(p.x, p.y, 0.0f)), &TypeRecords::CircleCollider2D, nullptr, nullptr);
    }
    const int32_t handle = GetPhysicsManager2D()->GetDefaultPhysicsSceneHandle();
    int tap = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const Vector2f p = GridPoint((tap++ * 37) % kColliders);
        const RaycastHit2D hit = PhysicsQuery2D::GetRayIntersection(
            handle, Vector3f(p.x + 0.1f, p.y, -10.0f), Vector3f(0.0f, 0.0f, 1.0f), 100.0f, -1);
        hits += hit.collider != 0 ? 1 : 0;
        benchmark::DoNotOptimize(hit.collider);
    }
    // Every tap lands on a collider.
    state.counters["hitRate"] = state.iterations() > 0 ? static_cast<double>(hits) / state.iterations() : 0.0;
}
// The player routes every label to its allocator before the first frame; so do these.
BENCHMARK(BM_TapRayOver1000Colliders)->Setup(RouteBenchmarkAllocators);

// The plain loop the tap ray is measured against: one solver ray cast per shape.
void BM_ShapeRayCastsPlainLoop(benchmark::State& state)
{
    std::vector<p2CircleShape> shapes(kColliders);
    for (int i = 0; i < kColliders; ++i)
    {
        const Vector2f p = GridPoint(i);
        shapes[i].m_p = p2Vec2(p.x, p.y);
        shapes[i].m_radius = 0.5f;
    }
    p2Transform identity;
    identity.SetIdentity();
    int tap = 0;
    for (auto _ : state)
    {
        const Vector2f p = GridPoint((tap++ * 37) % kColliders);
        p2RayCastInput input;
        input.p1 = p2Vec2(p.x + 0.1f, p.y - 100.0f);
        input.p2 = p2Vec2(p.x + 0.1f, p.y + 100.0f);
        input.maxFraction = 1.0f;
        int hits = 0;
        for (const p2CircleShape& shape : shapes)
        {
            p2RayCastOutput output;
            hits += shape.RayCast(&output, input, identity, 0) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ShapeRayCastsPlainLoop)->Setup(RouteBenchmarkAllocators);

constexpr int kPairs = 2000;

// One step of pair records: 2,000 pairs begin and are kept, then all end.
void BM_ContactPairsPooled(benchmark::State& state)
{
    ContactPairPool2D pool(kMemDefault);
    std::vector<ContactPair2D*> live;
    live.reserve(kPairs);
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            ContactPair2D* pair = pool.Allocate();
            pair->state = kContactEntered;
            live.push_back(pair);
        }
        for (ContactPair2D* pair : live)
            pool.Free(pair);
        live.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_ContactPairsPooled)->Setup(RouteBenchmarkAllocators);

void BM_ContactPairsUnorderedMapNewDelete(benchmark::State& state)
{
    std::unordered_map<uint64_t, ContactPair2D*> pairs;
    for (auto _ : state)
    {
        for (int i = 0; i < kPairs; ++i)
        {
            ContactPair2D* pair = new ContactPair2D();
            pair->state = kContactEntered;
            pairs.emplace((static_cast<uint64_t>(i) << 32) | static_cast<uint64_t>(i * 7 + 1), pair);
        }
        for (auto& entry : pairs)
            delete entry.second;
        pairs.clear();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_ContactPairsUnorderedMapNewDelete)->Setup(RouteBenchmarkAllocators);

// The interpolation pass over 10,000 interpolating bodies; argument 0 runs it on the main thread,
// otherwise on that many job workers.
// Bodies on a grid, each interpolated and moving, stepped twice: the first step only records where
// each body starts, the second gives every record a valid previous pose, so each pass computes (and
// writes) them all.
void AddInterpolatedBodies(Scene2D& scene, int count)
{
    for (int i = 0; i < count; ++i)
    {
        GameObject& gameObject =
            scene.Add(Vector3f(static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0.0f));
        AddComponent(gameObject, &TypeRecords::Rigidbody2D, nullptr, nullptr);
        Rigidbody2D& body = *gameObject.QueryComponent<Rigidbody2D>();
        body.SetInterpolation(kInterpolate);
        body.SetVelocity(Vector2f(1.0f, 0.5f));
    }
    PhysicsManager2D& manager = *GetPhysicsManager2D();
    manager.Simulate(manager.GetDefaultPhysicsScene(), 0.02f);
    manager.Simulate(manager.GetDefaultPhysicsScene(), 0.02f);
}

void BM_Interpolate10000Bodies(benchmark::State& state)
{
    EnsurePhysics2D();
    const int workers = static_cast<int>(state.range(0));
    if (workers > 0)
        CreateJobQueue("Job", "Worker", workers);
    {
        Scene2D scene;
        AddInterpolatedBodies(scene, 10000);
        PhysicsManager2D& manager = *GetPhysicsManager2D();
        double now = 0.0;
        for (auto _ : state)
        {
            now += 0.0001;
            manager.InterpolatePoses(now);
        }
        state.SetItemsProcessed(state.iterations() * 10000);
    }
    if (workers > 0)
        DestroyJobQueue();
}
BENCHMARK(BM_Interpolate10000Bodies)->Setup(RouteBenchmarkAllocators)->Arg(0)->Arg(7)->UseRealTime();

// The pose computation alone, the part that runs in jobs (the transform writes above stay on the
// main thread).
void BM_InterpolationPass10000Bodies(benchmark::State& state)
{
    EnsurePhysics2D();
    const int workers = static_cast<int>(state.range(0));
    if (workers > 0)
        CreateJobQueue("Job", "Worker", workers);
    {
        Scene2D scene;
        AddInterpolatedBodies(scene, 10000);
        PhysicsManager2D& manager = *GetPhysicsManager2D();
        PhysicsScene2D& physicsScene = *manager.GetDefaultPhysicsScene();
        float t = 0.0f;
        for (auto _ : state)
        {
            t = t >= 1.0f ? 0.0f : t + 0.01f;
            InterpolationPass2D pass(physicsScene.GetInterpolationList(), &physicsScene.GetInterpolatedPoses());
            pass.Interpolate(t, t * 0.02f);
            benchmark::DoNotOptimize(physicsScene.GetInterpolatedPoses().data());
        }
        state.SetItemsProcessed(state.iterations() * 10000);
    }
    if (workers > 0)
        DestroyJobQueue();
}
BENCHMARK(BM_InterpolationPass10000Bodies)->Setup(RouteBenchmarkAllocators)->Arg(0)->Arg(7)->UseRealTime();
} // namespace
