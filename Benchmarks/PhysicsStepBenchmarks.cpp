// The 3D physics step through the manager: 1,000 spheres resting on a box (kept awake, so every
// step solves every contact; and asleep) per body-step, and the step of a scene without bodies
// against a call of an empty function.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Modules/Physics/BoxCollider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/Rigidbody.h"
#include "Modules/Physics/SphereCollider.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int kBodies = 1000;
constexpr float kStep = 0.02f;

void EnsurePhysics()
{
    static const bool ready = [] {
        StartBenchmarkEngine(EngineStart::kMessages);
        InitializeManagerContext();
        InitializePhysicsKit();
        return IsPhysicsKitLoaded();
    }();
    (void)ready;
}

GameObject& NewObject(const Vector3f& position)
{
    GameObject& gameObject = CreateGameObject("Body", "Transform", nullptr);
    gameObject.QueryComponent<Transform>()->SetPosition(position);
    return gameObject;
}

// A floor and a grid of spheres settled on it; everything goes when it ends.
class RestingSpheres
{
public:
    explicit RestingSpheres(bool keepAwake)
    {
        PhysicsManager& manager = GetPhysicsManager();
        manager.GetSettings().m_SleepThreshold = keepAwake ? 0.0f : 0.005f;
        GameObject& floor = NewObject(Vector3f(0.0f, -0.5f, 0.0f));
        m_Objects.push_back(&floor);
        auto box = std::make_unique<BoxCollider>(floor);
        box->SetSize(Vector3f(100.0f, 1.0f, 100.0f));
        m_Colliders.push_back(std::move(box));
        for (int i = 0; i < kBodies; ++i)
        {
            GameObject& ball = NewObject(Vector3f(float(i % 32) * 1.5f - 24.0f, 0.5f, float(i / 32) * 1.5f - 24.0f));
            AddComponent(ball, &TypeRecords::Rigidbody, nullptr, nullptr);
            auto sphere = std::make_unique<SphereCollider>(ball);
            sphere->Create();
            m_Colliders.push_back(std::move(sphere));
            m_Objects.push_back(&ball);
        }
        for (int i = 0; i < 100; ++i)
            manager.Simulate(manager.GetDefaultPhysicsSceneHandle(), kStep);
    }
    ~RestingSpheres()
    {
        m_Colliders.clear();
        for (GameObject* gameObject : m_Objects)
            DestroyObjectInternal(gameObject);
        GetPhysicsManager().GetSettings().m_SleepThreshold = 0.005f;
    }

private:
    std::vector<std::unique_ptr<Collider>> m_Colliders;
    std::vector<GameObject*> m_Objects;
};

void RestingSpheresStep(benchmark::State& state)
{
    EnsurePhysics();
    RestingSpheres spheres(state.range(0) != 0);
    PhysicsManager& manager = GetPhysicsManager();
    const int32_t handle = manager.GetDefaultPhysicsSceneHandle();
    for (auto _ : state)
        manager.Simulate(handle, kStep);
    // Items are body-steps: the time per item is the cost of one body in one step.
    state.SetItemsProcessed(state.iterations() * kBodies);
}
BENCHMARK(RestingSpheresStep)->ArgName("awake")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void EmptySceneStep(benchmark::State& state)
{
    EnsurePhysics();
    PhysicsManager& manager = GetPhysicsManager();
    const int32_t handle = manager.GetDefaultPhysicsSceneHandle();
    for (auto _ : state)
        manager.Simulate(handle, kStep);
}
BENCHMARK(EmptySceneStep);

__attribute__((noinline)) void EmptyFunction(int32_t handle, float step)
{
    benchmark::DoNotOptimize(handle);
    benchmark::DoNotOptimize(step);
}

void EmptyFunctionCall(benchmark::State& state)
{
    for (auto _ : state)
        EmptyFunction(0, kStep);
}
BENCHMARK(EmptyFunctionCall);

// The shape the player loop calls its steps in: through a slot pointer, here to the default scene's
// step and to an empty step.
void StepDefaultScene()
{
    PhysicsManager& manager = GetPhysicsManager();
    manager.Simulate(manager.GetDefaultPhysicsSceneHandle(), kStep);
}

void EmptyStep() {}

void SlotCall(benchmark::State& state)
{
    EnsurePhysics();
    void (*volatile slot)() = state.range(0) != 0 ? &StepDefaultScene : &EmptyStep;
    for (auto _ : state)
        slot();
}
BENCHMARK(SlotCall)->ArgName("physics")->Arg(1)->Arg(0);
} // namespace
