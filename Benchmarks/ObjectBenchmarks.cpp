/*
 * Compares resolving an instance ID to its object through PPtr with finding it in two standard
 * maps. GetPopulation creates the objects, records them in both maps and shuffles their IDs; the
 * benchmarks then walk that shared order in a ring, one look-up per iteration. The population is
 * static and is rebuilt when a different count is asked for, so a reference to it shows new
 * contents after such a call.
 */
#include <benchmark/benchmark.h>
#include <cstdint>
#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/HashTableHashers.h"

// PPtr dereference of live objects (one look-up in the instance-ID map) against a standard
// unordered_map holding the same IDs, with its own hash and with the map's.
namespace
{
struct InstanceIDMapHash
{
    // The cast keeps the bit pattern, so a negative ID is hashed as its unsigned 32-bit
    // equivalent.
    size_t operator()(int id) const { return HashInteger32(static_cast<uint32_t>(id)); }
};

class BenchObject : public Object
{
public:
    BenchObject(MemLabelId label, ObjectCreationMode) : Object(label) {}
    const Vuruz::Type* GetType() const override { return GetStaticType(); }
    static const Vuruz::Type* GetStaticType() { return &s_Type; }
    // Registration fills this record through desc.type. GetType hands out its address, so it needs
    // static storage and one definition for the whole class.
    static Vuruz::Type s_Type;
};
Vuruz::Type BenchObject::s_Type;

struct Population
{
    std::vector<Object*> objects;
    std::vector<int32_t> lookupOrder;
    std::unordered_map<int, Object*> reference;
    std::unordered_map<int, Object*, InstanceIDMapHash> sameHashReference;
};

Population& GetPopulation(size_t count)
{
    static size_t s_Count = 0;
    static Population s_Population;
    // Google Benchmark may call a function several times while it settles the iteration count; a
    // repeat with the same count reuses the objects. The first count must not be zero, as that
    // matches the initial s_Count and returns before the type is registered.
    if (s_Count == count)
        return s_Population;

    static bool registered = false;
    if (!registered)
    {
        registered = true;
        TakeBenchmarkObjectModel(__FILE__);
        InitializeObjectUnit();
        TypeRegistrationDesc desc = {};
        desc.init.base = &TypeRecords::Object;
        desc.init.factory = &NativeObjectFactory<BenchObject>;
        desc.init.className = "BenchObject";
        desc.init.classNamespace = "";
        desc.init.module = "Benchmarks";
        desc.init.persistentTypeID = 990000;
        desc.init.size = sizeof(BenchObject);
        desc.init.runtimeTypeIndex = Vuruz::Type::kUndefinedRuntimeTypeIndex;
        desc.type = &BenchObject::s_Type;
        // The type has to be registered and initialised before Produce is called with it below.
        // The registered flag keeps later rebuilds from registering it again.
        TypeManager::Get().RegisterType(desc);
        TypeManager::Get().InitializeAllTypes();
    }
    // Delete comes before the reset, which throws away the pointers held here; the other way round
    // the old objects could no longer be reached through the population.
    for (Object* o : s_Population.objects)
        DeleteObject(o);
    s_Population = Population();
    for (size_t i = 0; i < count; ++i)
    {
        Object* o = Produce(BenchObject::GetStaticType(), BenchObject::GetStaticType(), 0, kMemBaseObject,
                            kCreateObjectDefault);
        s_Population.objects.push_back(o);
        s_Population.reference[o->GetInstanceID()] = o;
        s_Population.lookupOrder.push_back(o->GetInstanceID());
    }
    // Filled afterwards, so that the first reference's nodes lie together as before.
    for (Object* o : s_Population.objects)
        s_Population.sameHashReference[o->GetInstanceID()] = o;
    // A fixed seed repeats the same shuffle for a given count. Shuffling keeps the look-ups from
    // following creation order, which would favour the processor's caches.
    std::mt19937 random(12345);
    std::shuffle(s_Population.lookupOrder.begin(), s_Population.lookupOrder.end(), random);
    // Set last, once the population is complete for this count.
    s_Count = count;
    return s_Population;
}

void BM_PPtrDereference(benchmark::State& state)
{
    Population& p = GetPopulation(static_cast<size_t>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        PPtr<BenchObject> ref(p.lookupOrder[i]);
        benchmark::DoNotOptimize(ref.Dereference());
        // Wrapping by comparison avoids a division in the timed loop. The order must not be empty,
        // because its first element is read before this check.
        if (++i == p.lookupOrder.size())
            i = 0;
    }
}

// A template so that the two map types, which differ in their hash, run through the same loop. A
// missing ID would yield null instead of reading past the end.
template <typename Map> void FindInMap(benchmark::State& state, const Map& map, const std::vector<int32_t>& order)
{
    size_t i = 0;
    for (auto _ : state)
    {
        auto it = map.find(order[i]);
        benchmark::DoNotOptimize(it != map.end() ? it->second : nullptr);
        if (++i == order.size())
            i = 0;
    }
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    Population& p = GetPopulation(static_cast<size_t>(state.range(0)));
    FindInMap(state, p.reference, p.lookupOrder);
}

// Like for like: the standard map keyed through the instance-ID map's integer hash.
void BM_UnorderedMapFindWithTheMapsHash(benchmark::State& state)
{
    Population& p = GetPopulation(static_cast<size_t>(state.range(0)));
    FindInMap(state, p.sameHashReference, p.lookupOrder);
}
} // namespace

// Objects are made with the allocators routed as in the player.
BENCHMARK(BM_PPtrDereference)->Setup(RouteBenchmarkAllocators)->Arg(1000)->Arg(40000)->Arg(400000);
BENCHMARK(BM_UnorderedMapFind)->Setup(RouteBenchmarkAllocators)->Arg(1000)->Arg(40000)->Arg(400000);
BENCHMARK(BM_UnorderedMapFindWithTheMapsHash)->Setup(RouteBenchmarkAllocators)->Arg(1000)->Arg(40000)->Arg(400000);
