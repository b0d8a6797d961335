#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// World queries walk the parent chain, so their cost grows with depth; a local setter marks the
// whole subtree, so its cost grows with the subtree's size.
namespace
{
void EnsureClasses()
{
    if (IsObjectUnitInitialized())
        return;
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
}

Transform* NewTransform()
{
    return static_cast<Transform*>(
        Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault));
}

// A chain of depth nodes; returns them root first, hierarchy built.
std::vector<Transform*> BuildChain(int depth)
{
    std::vector<Transform*> chain = {NewTransform()};
    for (int i = 1; i < depth; ++i)
    {
        Transform* child = NewTransform();
        child->m_LocalPosition = Vector3f(1.0f, 0.5f, 0.25f);
        child->m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0998f, 0.995f);
        child->m_LocalScale = Vector3f(1.01f, 1.0f, 0.99f);
        child->SetParentInternal(chain.back());
        chain.back()->GetChildrenInternal().push_back(child);
        chain.push_back(child);
    }
    chain[0]->RebuildTransformHierarchy();
    return chain;
}

void DeleteTree(std::vector<Transform*>& nodes)
{
    for (Transform* t : nodes)
        DeleteObject(t);
    nodes.clear();
}

void BM_GetPosition(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    Transform* leaf = chain.back();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetPosition());
    DeleteTree(chain);
}
BENCHMARK(BM_GetPosition)->Arg(4)->Arg(16)->Arg(64);

void BM_GetLocalToWorldMatrix(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    Transform* leaf = chain.back();
    Matrix4x4f m;
    for (auto _ : state)
    {
        leaf->GetLocalToWorldMatrix(m);
        benchmark::DoNotOptimize(m);
    }
    DeleteTree(chain);
}
BENCHMARK(BM_GetLocalToWorldMatrix)->Arg(4)->Arg(16)->Arg(64);

void BM_SetLocalPositionOfRoot(benchmark::State& state)
{
    EnsureClasses();
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    int32_t system = dispatch.RegisterSystem("Bench", kTransformChangeWorldT);
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    TransformHierarchy& h = *chain[0]->GetTransformHierarchyNoSync();
    dispatch.CacheKindMasks(h);
    for (uint32_t i = 0; i < h.capacity; ++i)
        dispatch.SetSystemInterested(h, i, system, true);
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        chain[0]->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
    DeleteTree(chain);
    dispatch.UnregisterSystem(system);
}
BENCHMARK(BM_SetLocalPositionOfRoot)->Arg(16)->Arg(256)->Arg(4096);

void BM_RebuildHierarchy(benchmark::State& state)
{
    EnsureClasses();
    std::vector<Transform*> chain = BuildChain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        chain[0]->RebuildTransformHierarchy();
    DeleteTree(chain);
}
BENCHMARK(BM_RebuildHierarchy)->Arg(16)->Arg(256);
} // namespace

BENCHMARK_MAIN();
