// The UI dispatcher's hierarchy walk over a ten-deep chain whose top object alone handles the event,
// against a plain native parent walk that finds the same handler and calls it directly.
#include <benchmark/benchmark.h>
#include <cstdint>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "VuruzEngine/CoreModule/EventDispatch.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Both class definitions and the image list given to the test manager use this name. They have to
// agree for the classes to be found in a loaded image.
#define VUZ_DISPATCH_BENCH_IMAGE "DispatchBench.dll"

namespace
{
// An interface has no fields, so the object header is enough. The struct gives the dispatcher's
// templates a C++ type to stand for the interface.
struct DispatchBench_IHandler
{
    ScriptingObject header;
};
// Adds no fields of its own to the script base class.
struct DispatchBench_Handler
{
    VuruzEngine_MonoBehaviour base;
};

// Counts handler calls for both benchmarks. Each sets it to zero before its loop and compares it
// with the iteration count afterwards.
int64_t s_Calls = 0;

// Shared by both searches, so the work done on arrival is the same and the difference lies in
// finding and calling it.
void Handler_OnEvent(DispatchBench_Handler*, ScriptingObject*)
{
    ++s_Calls;
}
} // namespace

VO2ROD_INTERFACE_BEGIN(DispatchBench_IHandler, VUZ_DISPATCH_BENCH_IMAGE, "DispatchBench", "IHandler", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("OnEvent", "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(DispatchBench_Handler, VUZ_DISPATCH_BENCH_IMAGE, "DispatchBench", "Handler",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("DispatchBench.IHandler");
    // Matches the interface's OnEvent in name, return type and parameter, and is virtual, which is
    // what lets a call through the interface reach it.
    VO2ROD_METHOD("OnEvent", Handler_OnEvent, "System.Void", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_MANAGED_TYPE(DispatchBench_IHandler*, "DispatchBench.IHandler", DispatchBench_IHandler);

namespace
{
// Counts the objects, the top one and the leaf included, so there are nine parent links between
// them.
constexpr int kDepth = 10;

bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

Transform* TransformOf(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.GetTransformPtr());
}

// What the two searches start from: the native leaf for the plain walk, its managed wrapper and
// the delegate for the dispatcher.
struct Chain
{
    GameObject* leaf = nullptr;
    VuruzEngine_GameObject* managedLeaf = nullptr;
    EventDispatch_HandlerFunction<DispatchBench_IHandler*>* function = nullptr;
};

// Builds the chain on the first call and keeps the outcome. If the scripting start-up failed,
// every later call returns null as well and the benchmarks skip themselves.
const Chain* EnsureChain()
{
    static Chain chain;
    static const bool ready = []
    {
        SetPrintHook(&DropOutput);
        InstallInternalCallTable();
        // The && makes the test manager only after the runtime has started.
        bool made = EnsureScriptingTestRuntime() &&
                    CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_DISPATCH_BENCH_IMAGE},
                                          {0, 2, 0}) != nullptr;
        // Scripts get their instances once the classes have started, in play mode.
        SetIsPlaying(true);
        FinalizeEngineMessages();
        TypeManager::Get().CallInitializeClass();
        if (made)
        {
            GameObject* above = nullptr;
            // Builds from the top down. The first object has no parent and gets the handler
            // script; each later one is parented to the object made before it.
            for (int i = 0; i < kDepth; ++i)
            {
                GameObject& gameObject = CreateGameObject("Link", "Transform", nullptr);
                if (above != nullptr)
                    TransformOf(gameObject)->SetParent(TransformOf(*above), false);
                else
                {
                    Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
                    if (component == nullptr)
                        break;
                    auto& behaviour = static_cast<MonoBehaviour&>(*component);
                    // The behaviour joins its object first, then gets its script class, and is
                    // woken last, when both are in place.
                    gameObject.AppendComponentPair(behaviour);
                    SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(DispatchBench_Handler),
                                       nullptr);
                    behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
                }
                above = &gameObject;
            }
            // After the loop this is the object made last, the bottom of the chain, and so the
            // farthest from the handler.
            chain.leaf = above;
            chain.managedLeaf = reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(above));
            // The delegate is made on the interface's one-parameter OnEvent with no target bound,
            // because the handler is not known until the dispatcher has found it.
            chain.function = reinterpret_cast<EventDispatch_HandlerFunction<DispatchBench_IHandler*>*>(
                ManagedDelegate::Create(EventDispatchHandlerFunctionRecords<DispatchBench_IHandler*>::Class(), nullptr,
                                        scripting_class_get_method_from_name(VO2ROD_CLASS(DispatchBench_IHandler),
                                                                             "OnEvent", 1)));
        }
        // The hook covers the start-up alone; it is taken out before any timing.
        SetPrintHook(nullptr);
        return made;
    }();
    return ready ? &chain : nullptr;
}

void BM_ExecuteHierarchyTenDeep(benchmark::State& state)
{
    const Chain* chain = EnsureChain();
    if (chain == nullptr)
        return state.SkipWithError("scripting start-up");
    // The function may be called several times while the iteration count is being found, and
    // iterations() covers just the current call, so the count has to start over.
    s_Calls = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            EventDispatch_ExecuteHierarchy<DispatchBench_IHandler*>(chain->managedLeaf, nullptr, chain->function));
    // Guards against a fast but empty result: a dispatch that found no handler would still return
    // and be timed.
    if (s_Calls != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the handler was not called once per dispatch");
}
BENCHMARK(BM_ExecuteHierarchyTenDeep);

// The same search in native code: parents up from the leaf, the first script of the handler's class.
void BM_PlainParentWalkTenDeep(benchmark::State& state)
{
    const Chain* chain = EnsureChain();
    if (chain == nullptr)
        return state.SkipWithError("scripting start-up");
    // Looked up before the loop, so the timing holds the search alone and not the class lookup.
    ScriptingClass* handlerClass = VO2ROD_CLASS(DispatchBench_IHandler);
    s_Calls = 0;
    for (auto _ : state)
    {
        GameObject* found = nullptr;
        // Climbs until a handler is found or the root has been passed. Here the handler sits on
        // the top object, so each walk visits all ten. The test for found comes after an object's
        // component list is finished, so a second handler on that object would be called too.
        for (Transform* transform = TransformOf(*chain->leaf); transform != nullptr && found == nullptr;
             transform = transform->GetParent())
        {
            GameObject& gameObject = transform->GetGameObject();
            for (const ComponentPair& pair : gameObject.GetComponentContainer())
            {
                // Has to come before the cast below, which is unchecked. It drops the transforms,
                // so on the nine lower objects nothing gets past this line.
                if (!Vuruz::Type::IsDerivedFrom(pair.typeIndex, &TypeRecords::MonoBehaviour))
                    continue;
                auto* behaviour = static_cast<MonoBehaviour*>(pair.component);
                // The instance is tested first, so a behaviour without one is passed over before
                // its class is asked for. The class test must accept an interface as the base,
                // since the handler implements it and does not derive from it.
                if (behaviour->GetInstance() == nullptr || !scripting_class_is_subclass_of(behaviour->GetClass(), handlerClass))
                    continue;
                // A direct native call with null event data, the same argument the dispatcher is
                // given, but with no delegate in between.
                Handler_OnEvent(reinterpret_cast<DispatchBench_Handler*>(behaviour->GetInstance()), nullptr);
                found = &gameObject;
            }
        }
        benchmark::DoNotOptimize(found);
    }
    // The same check as for the dispatcher, so both timings stand for searches that reached the
    // handler exactly once per iteration.
    if (s_Calls != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the handler was not called once per walk");
}
BENCHMARK(BM_PlainParentWalkTenDeep);
} // namespace
