/*
 * Times the core containers against their standard counterparts: hash map inserts and lookups with
 * integer, pointer and text keys, string appends and copies, and array push_back with and without
 * reserved storage. The key builders run before the timed loops and give both sides of a pair the
 * same key values in the same order. Templates hold the map loops, and thin wrappers choose the
 * key type. The map and array benchmarks also report items processed, so their figures can be read
 * per element.
 */
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
const int kKeyCount = 10000;

// The keys are 13, 7932, 15851 and so on, spread out but strictly rising, so none repeats. The
// largest is 9999 * 7919 + 13 = 79,182,094, well inside an int32_t.
std::vector<int32_t> IntKeys()
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < kKeyCount; ++i)
        keys.push_back(i * 7919 + 13);
    return keys;
}

// Addresses 16 bytes apart, as every second int64_t is used, so the low four bits are the same in
// every key and carry nothing a hash could use. The vector is static and never resized, which
// keeps the addresses valid after the return and equal on each call.
std::vector<void*> PointerKeys()
{
    static std::vector<int64_t> objects(kKeyCount * 2);
    std::vector<void*> keys;
    for (int i = 0; i < kKeyCount; ++i)
        keys.push_back(&objects[i * 2]);
    return keys;
}

// Keys of 23 to 26 characters that share a 13-character prefix, so two of them differ only from
// the number on. The longest, with 9999, fits the 64-byte buffer easily.
std::vector<std::string> TextKeys()
{
    std::vector<std::string> keys;
    char buffer[64];
    for (int i = 0; i < kKeyCount; ++i)
    {
        std::snprintf(buffer, sizeof(buffer), "Object/Child_%d/Renderer", i);
        keys.push_back(buffer);
    }
    return keys;
}

// Converts the output of TextKeys instead of formatting again, so both string types hold identical
// text.
std::vector<core::string> CoreTextKeys()
{
    std::vector<core::string> keys;
    for (const std::string& s : TextKeys())
        keys.push_back(core::string(s.c_str(), s.size(), kMemString));
    return keys;
}

// The map is created and destroyed inside the timed loop, so growth from empty and the final
// freeing are part of the figure.
template <typename Key>
void HashTableInsert(benchmark::State& state, const std::vector<Key>& keys)
{
    for (auto _ : state)
    {
        core::hash_map<Key, int> map;
        for (size_t i = 0; i < keys.size(); ++i)
            map.Insert(keys[i], static_cast<int>(i));
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// emplace leaves an existing entry alone when a key repeats; as the keys are distinct, each call
// really inserts.
template <typename Key>
void UnorderedMapInsert(benchmark::State& state, const std::vector<Key>& keys)
{
    for (auto _ : state)
    {
        std::unordered_map<Key, int> map;
        for (size_t i = 0; i < keys.size(); ++i)
            map.emplace(keys[i], static_cast<int>(i));
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// Measures hits only. The result of Find is dereferenced unchecked, which holds because the map
// was filled from the same keys. The values add up to 0 + 1 + ... + 9999 = 49,995,000, which fits
// an int, and using the sum keeps the lookups from being optimised away.
template <typename Key>
void HashTableFind(benchmark::State& state, const std::vector<Key>& keys)
{
    core::hash_map<Key, int> map;
    for (size_t i = 0; i < keys.size(); ++i)
        map.Insert(keys[i], static_cast<int>(i));
    for (auto _ : state)
    {
        int sum = 0;
        for (const Key& k : keys)
            sum += map.Find(k)->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// As with Find above, a key that was not inserted would make find return end(), which must not be
// dereferenced.
template <typename Key>
void UnorderedMapFind(benchmark::State& state, const std::vector<Key>& keys)
{
    std::unordered_map<Key, int> map;
    for (size_t i = 0; i < keys.size(); ++i)
        map.emplace(keys[i], static_cast<int>(i));
    for (auto _ : state)
    {
        int sum = 0;
        for (const Key& k : keys)
            sum += map.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

// The key vector is a temporary argument: it is complete before the timed loop starts and lives
// until the call returns.
void BM_HashTableInsertInt(benchmark::State& s) { HashTableInsert(s, IntKeys()); }
void BM_UnorderedMapInsertInt(benchmark::State& s) { UnorderedMapInsert(s, IntKeys()); }
void BM_HashTableFindInt(benchmark::State& s) { HashTableFind(s, IntKeys()); }
void BM_UnorderedMapFindInt(benchmark::State& s) { UnorderedMapFind(s, IntKeys()); }
void BM_HashTableInsertPointer(benchmark::State& s) { HashTableInsert(s, PointerKeys()); }
void BM_UnorderedMapInsertPointer(benchmark::State& s) { UnorderedMapInsert(s, PointerKeys()); }
void BM_HashTableFindPointer(benchmark::State& s) { HashTableFind(s, PointerKeys()); }
void BM_UnorderedMapFindPointer(benchmark::State& s) { UnorderedMapFind(s, PointerKeys()); }
// Each map gets its own library's string as key, so copying, hashing and comparing that string
// type count towards the result too.
void BM_HashTableInsertString(benchmark::State& s) { HashTableInsert(s, CoreTextKeys()); }
void BM_UnorderedMapInsertString(benchmark::State& s) { UnorderedMapInsert(s, TextKeys()); }
void BM_HashTableFindString(benchmark::State& s) { HashTableFind(s, CoreTextKeys()); }
void BM_UnorderedMapFindString(benchmark::State& s) { UnorderedMapFind(s, TextKeys()); }

BENCHMARK(BM_HashTableInsertInt);
BENCHMARK(BM_UnorderedMapInsertInt);
BENCHMARK(BM_HashTableFindInt);
BENCHMARK(BM_UnorderedMapFindInt);
BENCHMARK(BM_HashTableInsertPointer);
BENCHMARK(BM_UnorderedMapInsertPointer);
BENCHMARK(BM_HashTableFindPointer);
BENCHMARK(BM_UnorderedMapFindPointer);
BENCHMARK(BM_HashTableInsertString);
BENCHMARK(BM_UnorderedMapInsertString);
BENCHMARK(BM_HashTableFindString);
BENCHMARK(BM_UnorderedMapFindString);

const char kChunk[] = "segment/";

void BM_CoreStringAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        core::string s;
        // sizeof counts the terminator, so 1 is taken off: 8 characters a time, 8,000 in the end.
        // Nothing is reserved, so regrowth is timed.
        for (int i = 0; i < 1000; ++i)
            s.append(kChunk, sizeof(kChunk) - 1);
        benchmark::DoNotOptimize(s.c_str());
    }
}
void BM_StdStringAppend(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::string s;
        for (int i = 0; i < 1000; ++i)
            s.append(kChunk, sizeof(kChunk) - 1);
        benchmark::DoNotOptimize(s.c_str());
    }
}

// Argument: text length (inline vs heap for both types).
void BM_CoreStringCopy(benchmark::State& state)
{
    // Goes through c_str(), which finds the length by the terminator; the text is all 'x', so none
    // of it is cut off.
    const core::string source(std::string(state.range(0), 'x').c_str());
    for (auto _ : state)
    {
        core::string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}
void BM_StdStringCopy(benchmark::State& state)
{
    const std::string source(state.range(0), 'x');
    for (auto _ : state)
    {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.c_str());
    }
}

BENCHMARK(BM_CoreStringAppend);
BENCHMARK(BM_StdStringAppend);
BENCHMARK(BM_CoreStringCopy)->Arg(12)->Arg(64);
BENCHMARK(BM_StdStringCopy)->Arg(12)->Arg(64);

// Starts empty in every iteration, so the figure includes each reallocation on the way to 10,000
// elements and the freeing at the end.
void BM_DynamicArrayPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        dynamic_array<int> a;
        for (int i = 0; i < kKeyCount; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
void BM_VectorPushBack(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<int> a;
        for (int i = 0; i < kKeyCount; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}

// Reserved first: the element loop alone, without the allocator.
void BM_DynamicArrayPushBackReserved(benchmark::State& state)
{
    dynamic_array<int> a;
    a.reserve(kKeyCount);
    for (auto _ : state)
    {
        a.clear();
        for (int i = 0; i < kKeyCount; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}
void BM_VectorPushBackReserved(benchmark::State& state)
{
    std::vector<int> a;
    a.reserve(kKeyCount);
    for (auto _ : state)
    {
        // clear() keeps the capacity reserved above, so no push_back in the loop has to allocate.
        a.clear();
        for (int i = 0; i < kKeyCount; ++i)
            a.push_back(i);
        benchmark::DoNotOptimize(a.data());
    }
    state.SetItemsProcessed(state.iterations() * kKeyCount);
}

BENCHMARK(BM_DynamicArrayPushBack);
BENCHMARK(BM_VectorPushBack);
BENCHMARK(BM_DynamicArrayPushBackReserved);
BENCHMARK(BM_VectorPushBackReserved);
} // namespace
