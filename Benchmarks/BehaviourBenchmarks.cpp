#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "PlatformDependent/iPhonePlayer/SendMessageQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingMessages.h"
#include "Runtime/Transform/Transform.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// The per-frame cost of the update pass over script behaviours against the same number of direct
// calls of the function the scripts run; SendMessage by name against a direct call of the method.
#define BENCH_IMAGE "BehaviourBench.dll"

namespace
{
constexpr int kBehaviourCount = 10000;

struct BehaviourBench_Spinner
{
    VuruzEngine_MonoBehaviour base;
};

int64_t s_Updates = 0;
__attribute__((noinline)) void Spinner_Update(ScriptingObject*)
{
    ++s_Updates;
    benchmark::ClobberMemory();
}
struct BehaviourBench_Receiver
{
    VuruzEngine_MonoBehaviour base;
};

int64_t s_Pings = 0;
__attribute__((noinline)) void Receiver_Ping(ScriptingObject*)
{
    ++s_Pings;
    benchmark::ClobberMemory();
}
} // namespace

VO2ROD_DECLARE_CLASS(BehaviourBench_Receiver);
VO2ROD_CLASS_BEGIN(BehaviourBench_Receiver, BENCH_IMAGE, "Bench", "Receiver", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_METHOD("Ping", Receiver_Ping, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_DECLARE_CLASS(BehaviourBench_Spinner);
VO2ROD_CLASS_BEGIN(BehaviourBench_Spinner, BENCH_IMAGE, "Bench", "Spinner", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_METHOD("Update", Spinner_Update, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
bool DropOutput(LogType, const char*, va_list)
{
    return false;
}

// Links the Transform and MonoBehaviour classes in: their units register their factories.
const Vuruz::Type* (*volatile s_TransformType)() = &Transform::GetStaticType;
void (*volatile s_FinishCreatedObject)(Object&, bool) = &FinishCreatedObject;

const char* s_Failure = "scene start-up";
GameObject* s_Receiver = nullptr;
bool Fail(const char* step)
{
    s_Failure = step;
    SetPrintHook(nullptr);
    return false;
}

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{BENCH_IMAGE};

// The runtime, the object model with its class start-ups, a scripting manager, and one active game
// object carrying every behaviour, each already started.
bool StartScene()
{
    static const bool started = []
    {
        SetPrintHook(&DropOutput);
        (void)s_TransformType;
        (void)s_FinishCreatedObject;
        if (const char* step = StartManagedBenchmarkRuntime(BENCH_IMAGE))
            return Fail(step);
        // The shared start-up restores the print hook; the scene's set-up stays quiet too.
        SetPrintHook(&DropOutput);

        GameObject& gameObject = CreateGameObject("Spinners", "Transform", nullptr);
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
            if (component == nullptr)
                return Fail("behaviour creation");
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
            gameObject.AppendComponentPair(behaviour);
            SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(BehaviourBench_Spinner),
                               nullptr);
            behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
        }
        // The receiver of the messages sent by name: one script on a game object of its own.
        GameObject& receiver = CreateGameObject("Receiver", "Transform", nullptr);
        Vuruz::Component* component = CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr);
        if (component == nullptr)
            return Fail("receiver creation");
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
        receiver.AppendComponentPair(behaviour);
        SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(BehaviourBench_Receiver), nullptr);
        behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
        s_Receiver = &receiver;
        // The first pass runs every start step.
        GetBehaviourManager().Update();
        SetPrintHook(nullptr);
        return s_Updates == kBehaviourCount ? true : Fail("first update pass");
    }();
    return started;
}

void BM_BehaviourUpdatePass(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourUpdatePass)->Unit(benchmark::kMicrosecond);

// The fair reference: the same function called once per object, through a pointer as a virtual
// update would be.
void BM_DirectUpdateCalls(benchmark::State& state)
{
    std::vector<BehaviourBench_Spinner> objects(kBehaviourCount);
    void (*volatile update)(ScriptingObject*) = &Spinner_Update;
    for (auto _ : state)
        for (BehaviourBench_Spinner& object : objects)
            update(reinterpret_cast<ScriptingObject*>(&object));
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_DirectUpdateCalls)->Unit(benchmark::kMicrosecond);

// One SendMessage by name to a game object with one receiving script: the method is found in the
// by-name cache and called without an argument.
void BM_SendMessageByName(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    const int64_t before = s_Pings;
    for (auto _ : state)
        benchmark::DoNotOptimize(Scripting::SendScriptingMessage(*s_Receiver, "Ping", nullptr));
    if (s_Pings - before != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the message was not received");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessageByName)->Unit(benchmark::kNanosecond);

// The fair reference: the receiving method called directly through a pointer.
void BM_DirectMethodCall(benchmark::State& state)
{
    BehaviourBench_Receiver object{};
    void (*volatile ping)(ScriptingObject*) = &Receiver_Ping;
    for (auto _ : state)
        ping(reinterpret_cast<ScriptingObject*>(&object));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectMethodCall)->Unit(benchmark::kNanosecond);

constexpr int kQueuedMessageCount = 10000;

// One frame's delivery of 10,000 messages queued by name; the queueing itself is not timed.
void BM_DeliverQueuedMessages(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    const int64_t before = s_Pings;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < kQueuedMessageCount; ++i)
            QueueSendMessage("Receiver", "Ping", "x");
        state.ResumeTiming();
        ProcessQueuedSendMessages();
    }
    if (s_Pings - before != static_cast<int64_t>(state.iterations()) * kQueuedMessageCount)
        state.SkipWithError("the messages were not received");
    state.SetItemsProcessed(state.iterations() * kQueuedMessageCount);
}
BENCHMARK(BM_DeliverQueuedMessages)->Unit(benchmark::kMicrosecond);

// The reference: as many SendMessage calls on the game object, without look-up by name.
void BM_DirectSendMessages(benchmark::State& state)
{
    if (!StartScene())
    {
        state.SkipWithError(s_Failure);
        return;
    }
    for (auto _ : state)
        for (int i = 0; i < kQueuedMessageCount; ++i)
            benchmark::DoNotOptimize(Scripting::SendScriptingMessage(*s_Receiver, "Ping", nullptr));
    state.SetItemsProcessed(state.iterations() * kQueuedMessageCount);
}
BENCHMARK(BM_DirectSendMessages)->Unit(benchmark::kMicrosecond);
} // namespace
