/*
 * Measures what it costs to deliver one message to eight managed callbacks, beyond the cost of the
 * callbacks themselves. Prepare starts the runtime once, then creates the callbacks and registers
 * them with the player connection under one id. One benchmark sends a raw payload through the
 * connection's native entry, and the other invokes the same delegates in a plain loop. Both count
 * callbacks as items, so their rates compare directly.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibGuid.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/PlayerConnection.h"

// A player-connection message of 16 bytes to 8 subscribers of its id, as the engine delivers it,
// against the same 8 callbacks called directly with one prepared argument.
#define BENCH_IMAGE "PlayerConnectionBench.dll"

namespace
{
struct PlayerConnectionBench_Listener
{
    // The object header comes first and alone, so its address is the listener's own and can serve
    // as the delegate's target.
    ScriptingObject header;
};

int64_t s_Heard = 0;
// The sender's player id is 1 in both benchmarks, so each callback adds 1 and a whole message adds
// 8. The clobber keeps that store in every call.
__attribute__((noinline)) void Listener_Hear(PlayerConnectionBench_Listener*,
                                             VuruzEngine_Networking_PlayerConnection_MessageArgs* args)
{
    s_Heard += args->playerId;
    benchmark::ClobberMemory();
}
} // namespace

VO2ROD_DECLARE_CLASS(PlayerConnectionBench_Listener);
VO2ROD_CLASS_BEGIN(PlayerConnectionBench_Listener, BENCH_IMAGE, "Bench", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Hear", Listener_Hear, "System.Void", "System.Object",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
constexpr int kSubscribers = 8;
// Registration parses this text into a Guid, while the message carries it as a string. Both come
// from this one constant, so the message finds its subscribers.
const char kId[] = "00112233-4455-6677-8899-aabbccddeeff";

// Each call creates a separate listener, so the eight delegates have different targets. The method
// is looked up by name and by its one parameter, which has to agree with the definition above.
MessageCallback* NewCallback()
{
    auto* listener =
        vo2rod_collections::NewObject<PlayerConnectionBench_Listener>(VO2ROD_CLASS(PlayerConnectionBench_Listener));
    ScriptingMethodPtr hear = scripting_class_get_method_from_name(VO2ROD_CLASS(PlayerConnectionBench_Listener), "Hear", 1);
    return reinterpret_cast<MessageCallback*>(ManagedDelegate::Create(
        EventCallbackRecords<ScriptingObject*>::Class(), &listener->header, hear));
}

// Kept in a static so the collector sees them as long as the benchmark runs.
MessageCallback* s_Callbacks[kSubscribers];

// The runtime starts once per program, with the extra images every file declares.
const ManagedBenchmarkImages kImages{BENCH_IMAGE};

// The static holds null after success or the name of the failed step, so the set-up is not tried
// again and each benchmark reports the same failure. False tells the caller to return before its
// loop.
bool Prepare(benchmark::State& state)
{
    static const char* failed = [] {
        if (const char* step = StartManagedBenchmarkRuntime(BENCH_IMAGE))
            return step;
        ManagedPlayerConnection* connection = PlayerConnection_get_instance();
        if (connection == nullptr)
            return "player connection";
        const System_Guid id = Guid_Parse(scripting_string_new(kId));
        for (MessageCallback*& callback : s_Callbacks)
        {
            callback = NewCallback();
            PlayerConnection_Register(connection, id, callback);
        }
        // The cast is needed because all returns of the lambda must have the same type, and a bare
        // nullptr would not be a const char pointer.
        return static_cast<const char*>(nullptr);
    }();
    if (failed != nullptr)
        state.SkipWithError(failed);
    return failed == nullptr;
}

void BM_PlayerConnectionMessage(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    const uint8_t payload[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ScriptingString* id = scripting_string_new(kId);
    for (auto _ : state)
        PlayerConnection_MessageCallbackInternal(reinterpret_cast<intptr_t>(payload), sizeof(payload), 1, id);
    state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_PlayerConnectionMessage);

void BM_DirectDelegateCalls(benchmark::State& state)
{
    if (!Prepare(state))
        return;
    // The array and the argument object are built before the loop, so no allocation for them is
    // timed here. Length and player id match the message benchmark.
    ScriptingArray* data = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 16);
    VuruzEngine_Networking_PlayerConnection_MessageArgs* args = MessageArgs_New(1, data);
    for (auto _ : state)
        for (MessageCallback* callback : s_Callbacks)
            EventCallback1_Invoke<ScriptingObject*>(callback, &args->header);
    state.SetItemsProcessed(state.iterations() * kSubscribers);
}
BENCHMARK(BM_DirectDelegateCalls);
} // namespace
