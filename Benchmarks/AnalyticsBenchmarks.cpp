/*
 * Times adding one event's parameters from a dictionary of boxed values against making the
 * matching typed calls directly. Setup fills the internal-call slots before a run and Teardown
 * empties them again, so neither loop depends on real event storage. The keys, boxed values and
 * dictionary are managed objects, so each benchmark checks that the runtime has started before it
 * builds them.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "Benchmarks/Support/ManagedBenchmarkRuntime.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/VuruzAnalyticsModule/CustomEventData.h"

// An event's 20 parameters added through AddDictionary's dispatch on the values' classes, against the
// 20 typed Add calls a script would write for the same values. Both reach the same do-nothing engine
// calls, so the difference is the dispatch and unboxing.

namespace
{
ScriptingBool AddString(ScriptingObjectPtr, ScriptingStringPtr key, ScriptingStringPtr value)
{
    // Marks both arguments as used, so the compiler can't drop the work of producing them.
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(value);
    return true;
}

// One body serves the six slots that don't take a string; AddFakes picks T so that the signature
// fits the slot.
template <typename T> ScriptingBool AddValue(ScriptingObjectPtr, ScriptingStringPtr key, T value)
{
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(value);
    return true;
}

bool Start()
{
    // The static keeps the outcome of the first start, so later calls don't start the runtime
    // again. After a failure each call prints the reason and returns false, and the benchmark
    // skips.
    static const char* failure = StartManagedBenchmarkRuntime();
    if (failure != nullptr)
    {
        std::fprintf(stderr, "managed runtime: %s\n", failure);
        return false;
    }
    return true;
}

// The adds' native ends in their slots for each run; the files after this one get the engine's back.
struct AddFakes
{
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddString> addString{&AddString};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddInt32> addInt32{&AddValue<int32_t>};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddUInt32> addUInt32{&AddValue<uint32_t>};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddInt64> addInt64{&AddValue<int64_t>};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddUInt64> addUInt64{&AddValue<uint64_t>};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddBool> addBool{&AddValue<ScriptingBool>};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddDouble> addDouble{&AddValue<double>};
};
// Held by pointer so that Setup and Teardown decide how long the slots are taken: from make_unique
// to reset.
std::unique_ptr<AddFakes> s_Fakes;

void InstallFakes(const benchmark::State&)
{
    // Installs must alternate with removals. A second install in a row would build the new set
    // while the old one still held the slots, and destroy the old one only afterwards.
    s_Fakes = std::make_unique<AddFakes>();
}

void RemoveFakes(const benchmark::State&)
{
    s_Fakes.reset();
}

// The value is handed over by address with no size, so T must be as wide as the values of klass:
// int8_t goes with System_SByte, int64_t with System_Int64.
template <typename T> ScriptingObject* Box(ScriptingClass* klass, T value)
{
    return scripting_value_box(klass, &value);
}

// Keys k0..k19 and a mix of the value classes a game sends.
struct Parameters
{
    // In the same order as the values, so keys[i] belongs to values[i]. BM_TypedAdds picks keys by
    // number and relies on this.
    std::vector<ScriptingString*> keys;
    AnalyticsParameters* dictionary;
    ScriptingString* text;

    Parameters()
    {
        for (int i = 0; i < 20; ++i)
            keys.push_back(scripting_string_new(("k" + std::to_string(i)).c_str()));
        text = scripting_string_new("level-3");
        // Several classes share one typed call in BM_TypedAdds: the SByte -5 and the Int16 6 go
        // through AddInt32, the UInt16 7 through AddUInt32, and both Single values through
        // AddDouble. A change to this list has to be made there too.
        ScriptingObject* values[20] = {
            Box<int32_t>(VO2ROD_CLASS(System_Int32), 1),    Box<int32_t>(VO2ROD_CLASS(System_Int32), 2),
            Box<int32_t>(VO2ROD_CLASS(System_Int32), 3),    Box<int32_t>(VO2ROD_CLASS(System_Int32), 4),
            Box<int8_t>(VO2ROD_CLASS(System_SByte), -5),    Box<int16_t>(VO2ROD_CLASS(System_Int16), 6),
            Box<uint16_t>(VO2ROD_CLASS(System_UInt16), 7),  Box<uint32_t>(VO2ROD_CLASS(System_UInt32), 8),
            Box<int64_t>(VO2ROD_CLASS(System_Int64), 9),    Box<int64_t>(VO2ROD_CLASS(System_Int64), 10),
            Box<uint64_t>(VO2ROD_CLASS(System_UInt64), 11), Box<uint64_t>(VO2ROD_CLASS(System_UInt64), 12),
            Box<bool>(VO2ROD_CLASS(System_Boolean), true),  Box<bool>(VO2ROD_CLASS(System_Boolean), false),
            Box<float>(VO2ROD_CLASS(System_Single), 0.1f),  Box<float>(VO2ROD_CLASS(System_Single), 2.5f),
            Box<double>(VO2ROD_CLASS(System_Double), 0.25), Box<double>(VO2ROD_CLASS(System_Double), 1e10),
            reinterpret_cast<ScriptingObject*>(text),       reinterpret_cast<ScriptingObject*>(text),
        };
        dictionary = Dictionary_New<ScriptingString*, ScriptingObject*>();
        for (int i = 0; i < 20; ++i)
            Dictionary_Add(dictionary, keys[i], values[i]);
    }
};

// Only allocates the object and calls no constructor here. That is enough for these runs, since
// the installed functions ignore the object they are given.
VuruzEngine_Analytics_CustomEventData* NewEvent()
{
    return reinterpret_cast<VuruzEngine_Analytics_CustomEventData*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Analytics_CustomEventData)));
}

void BM_AddDictionary(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("managed runtime failed to start");
        return;
    }
    // Built on the first run, after Start has succeeded, and kept when the library calls the
    // function again with another iteration count. BM_TypedAdds has a separate static of its own.
    static Parameters parameters;
    VuruzEngine_Analytics_CustomEventData* event = NewEvent();
    for (auto _ : state)
        benchmark::DoNotOptimize(CustomEventData_AddDictionary(event, parameters.dictionary));
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_AddDictionary)->Setup(InstallFakes)->Teardown(RemoveFakes);

void BM_TypedAdds(benchmark::State& state)
{
    if (!Start())
    {
        state.SkipWithError("managed runtime failed to start");
        return;
    }
    static Parameters parameters;
    // The typed calls take the general object pointer, so the header's address is fetched once
    // before the loop.
    ScriptingObjectPtr event = &NewEvent()->header;
    const std::vector<ScriptingString*>& k = parameters.keys;
    using namespace Binding;
    for (auto _ : state)
    {
        Analytics_CustomEventData_AddInt32::Call(event, k[0], 1);
        Analytics_CustomEventData_AddInt32::Call(event, k[1], 2);
        Analytics_CustomEventData_AddInt32::Call(event, k[2], 3);
        Analytics_CustomEventData_AddInt32::Call(event, k[3], 4);
        Analytics_CustomEventData_AddInt32::Call(event, k[4], -5);
        Analytics_CustomEventData_AddInt32::Call(event, k[5], 6);
        Analytics_CustomEventData_AddUInt32::Call(event, k[6], 7);
        Analytics_CustomEventData_AddUInt32::Call(event, k[7], 8);
        Analytics_CustomEventData_AddInt64::Call(event, k[8], 9);
        Analytics_CustomEventData_AddInt64::Call(event, k[9], 10);
        Analytics_CustomEventData_AddUInt64::Call(event, k[10], 11);
        Analytics_CustomEventData_AddUInt64::Call(event, k[11], 12);
        Analytics_CustomEventData_AddBool::Call(event, k[12], true);
        Analytics_CustomEventData_AddBool::Call(event, k[13], false);
        // The dictionary holds 0.1f, which widens to about 0.1000000015, so this value differs
        // slightly. The installed functions only mark it as used, so the timing isn't affected.
        Analytics_CustomEventData_AddDouble::Call(event, k[14], 0.1);
        Analytics_CustomEventData_AddDouble::Call(event, k[15], 2.5);
        Analytics_CustomEventData_AddDouble::Call(event, k[16], 0.25);
        Analytics_CustomEventData_AddDouble::Call(event, k[17], 1e10);
        Analytics_CustomEventData_AddString::Call(event, k[18], parameters.text);
        Analytics_CustomEventData_AddString::Call(event, k[19], parameters.text);
    }
    // The 20 is the number of calls above and of entries in the dictionary; it has to change along
    // with them, here and in BM_AddDictionary.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TypedAdds)->Setup(InstallFakes)->Teardown(RemoveFakes);
} // namespace
