/*
 * Resolves built-in shader names to per-kind indices and indices back to names. The name tables,
 * aliases and arrays are expanded at compile time from one include list; Initialize merges them
 * into sorted tables in a single heap-allocated Registry, published through an atomic pointer.
 * Find calls and array-size queries go through GetRegistry, which builds the registry on demand,
 * while index-to-name queries read the constant tables directly and never need it.
 */
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
const char kNonInitName[] = "<noninit>";

// The list is expanded here in the same order as for the enums in the header, so an entry's
// position in each name table equals its enum value. AddCanonical and NameOfIndex depend on this.
constexpr const char* kInstanceMatrixNames[] = {
#define BUILTIN_INSTANCE_MATRIX(identifier, name) name,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr const char* kVectorNames[] = {
#define BUILTIN_VECTOR(identifier, name) name,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr const char* kMatrixNames[] = {
#define BUILTIN_MATRIX(identifier, name) name,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr const char* kTextureNames[] = {
#define BUILTIN_TEXTURE(identifier, name) name,
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
// Adding or removing a canonical entry in the list means updating the matching count here.
static_assert(sizeof(kInstanceMatrixNames) / sizeof(kInstanceMatrixNames[0]) == 6, "instance matrix table");
static_assert(sizeof(kVectorNames) / sizeof(kVectorNames[0]) == 121, "vector table");
static_assert(sizeof(kMatrixNames) / sizeof(kMatrixNames[0]) == 21, "matrix table");
static_assert(sizeof(kTextureNames) / sizeof(kTextureNames[0]) == 25, "texture table");

struct NameIndex
{
    const char* name;
    int32_t index;
};

// A run of count consecutive indices beginning at first, reachable by one name.
struct NameArray
{
    const char* name;
    int32_t first;
    uint16_t count;
};

constexpr NameIndex kInstanceMatrixAliases[] = {
#define BUILTIN_INSTANCE_MATRIX_ALIAS(name, identifier) {name, kShaderInstanceMat##identifier},
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr NameIndex kVectorAliases[] = {
#define BUILTIN_VECTOR_ALIAS(name, identifier) {name, kShaderVec##identifier},
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr NameArray kVectorArrays[] = {
#define BUILTIN_VECTOR_ARRAY(name, firstIdentifier, count) {name, kShaderVec##firstIdentifier, count},
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr NameIndex kMatrixAliases[] = {
#define BUILTIN_MATRIX_ALIAS(name, identifier) {name, kShaderMat##identifier},
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};
constexpr NameArray kMatrixArrays[] = {
#define BUILTIN_MATRIX_ARRAY(name, firstIdentifier, count) {name, kShaderMat##firstIdentifier, count},
#include "Runtime/GfxDevice/BuiltinShaderNames.inc"
};

template <class T, size_t N> constexpr size_t CountOf(const T (&)[N])
{
    return N;
}

// A sorted (name, index) table of fixed capacity; every look-up bisects it in byte order.
template <size_t Capacity> struct LookupTable
{
    // Add does no bounds check, so Capacity must cover every entry added; Registry sums the sizes
    // of the source tables for this.
    NameIndex entries[Capacity];
    size_t size = 0;

    void Add(const char* name, int32_t index) { entries[size++] = {name, index}; }
    void Sort()
    {
        // The comparison must match the one in Find, or the binary search misses names. The sort
        // is not stable, so a name listed twice with different indices would resolve to either
        // one.
        std::sort(entries, entries + size,
                  [](const NameIndex& a, const NameIndex& b) { return std::strcmp(a.name, b.name) < 0; });
    }
    bool Find(const char* name, int& index) const
    {
        const NameIndex* end = entries + size;
        const NameIndex* it = std::lower_bound(
            entries, end, name, [](const NameIndex& e, const char* n) { return std::strcmp(e.name, n) < 0; });
        // lower_bound gives the first entry not less than name, which may be a different name,
        // hence the equality test.
        if (it == end || std::strcmp(it->name, name) != 0)
            return false;
        index = it->index;
        return true;
    }
};

// One table per kind, so the same name may exist in several kinds without clashing. The count
// arrays are indexed by enum value, not by position in the sorted tables.
struct Registry
{
    LookupTable<CountOf(kInstanceMatrixNames) + CountOf(kInstanceMatrixAliases)> instanceMatrices;
    LookupTable<CountOf(kVectorNames) + CountOf(kVectorAliases) + CountOf(kVectorArrays)> vectors;
    LookupTable<CountOf(kMatrixNames) + CountOf(kMatrixAliases) + CountOf(kMatrixArrays)> matrices;
    LookupTable<CountOf(kTextureNames)> textures;
    uint16_t vectorCounts[kShaderVecCount];
    uint16_t matrixCounts[kShaderMatCount];
};

template <class Table, size_t N> void AddCanonical(Table& table, const char* const (&names)[N])
{
    for (size_t i = 0; i < N; ++i)
        table.Add(names[i], static_cast<int32_t>(i));
}

template <class Table, size_t N> void AddAliases(Table& table, const NameIndex (&aliases)[N])
{
    for (size_t i = 0; i < N; ++i)
        table.Add(aliases[i].name, aliases[i].index);
}

template <class Table, size_t N> void AddArrays(Table& table, uint16_t* counts, const NameArray (&arrays)[N])
{
    for (size_t i = 0; i < N; ++i)
    {
        // For an array starting at index 10 with count 4, the name resolves to 10 and counts[10]
        // becomes 4, while counts[11] to counts[13] keep their value of 1.
        table.Add(arrays[i].name, arrays[i].first);
        counts[arrays[i].first] = arrays[i].count;
    }
}

std::atomic<Registry*> s_Registry{nullptr};
std::mutex s_RegistryMutex;

const Registry& GetRegistry()
{
    // The acquire load pairs with the release store in Initialize, so a non-null pointer implies
    // fully built tables. Once built, look-ups take no lock. The returned reference is valid only
    // until Cleanup, which must therefore not overlap a look-up.
    Registry* registry = s_Registry.load(std::memory_order_acquire);
    if (registry == nullptr)
    {
        BuiltinShaderNames::Initialize();
        registry = s_Registry.load(std::memory_order_acquire);
    }
    return *registry;
}

template <size_t N> const char* NameOfIndex(const char* const (&names)[N], int index)
{
    // The sign is tested first because a negative index would turn into a huge size_t in the cast.
    if (index < 0 || static_cast<size_t>(index) >= N)
        return kNonInitName;
    return names[index];
}

void CleanupRegistry(void*)
{
    BuiltinShaderNames::Cleanup();
}

// There is no start-up function, only the clean-up, because the registry is built when first
// needed.
StaticInitRegistration s_CleanupRegistration(nullptr, &CleanupRegistry);
} // namespace

void BuiltinShaderNames::Initialize()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    // Several threads may have seen null before taking the lock; the later ones find the registry
    // here and leave. The mutex already orders this load, so relaxed is enough.
    if (s_Registry.load(std::memory_order_relaxed) != nullptr)
        return;

    Registry* r = VZ_NEW(Registry, kMemShader)();
    AddCanonical(r->instanceMatrices, kInstanceMatrixNames);
    AddAliases(r->instanceMatrices, kInstanceMatrixAliases);
    r->instanceMatrices.Sort();

    // Every count starts at 1 and AddArrays then raises the array starts, so the fill has to come
    // first.
    std::fill(r->vectorCounts, r->vectorCounts + kShaderVecCount, uint16_t(1));
    AddCanonical(r->vectors, kVectorNames);
    AddAliases(r->vectors, kVectorAliases);
    AddArrays(r->vectors, r->vectorCounts, kVectorArrays);
    r->vectors.Sort();

    std::fill(r->matrixCounts, r->matrixCounts + kShaderMatCount, uint16_t(1));
    AddCanonical(r->matrices, kMatrixNames);
    AddAliases(r->matrices, kMatrixAliases);
    AddArrays(r->matrices, r->matrixCounts, kMatrixArrays);
    r->matrices.Sort();

    AddCanonical(r->textures, kTextureNames);
    r->textures.Sort();

    // Publishing comes last, after all four tables are sorted, since readers do not take the lock.
    s_Registry.store(r, std::memory_order_release);
}

void BuiltinShaderNames::Cleanup()
{
    std::lock_guard<std::mutex> lock(s_RegistryMutex);
    // The exchange makes a repeated call find null, and a look-up after this builds a fresh
    // registry.
    VZ_DELETE(s_Registry.exchange(nullptr, std::memory_order_acq_rel), kMemShader);
}

bool BuiltinShaderNames::FindInstanceMatrix(const char* name, int& index)
{
    return GetRegistry().instanceMatrices.Find(name, index);
}

bool BuiltinShaderNames::FindVector(const char* name, int& index)
{
    return GetRegistry().vectors.Find(name, index);
}

bool BuiltinShaderNames::FindMatrix(const char* name, int& index)
{
    return GetRegistry().matrices.Find(name, index);
}

bool BuiltinShaderNames::FindTexture(const char* name, int& index)
{
    return GetRegistry().textures.Find(name, index);
}

const char* BuiltinShaderNames::GetInstanceMatrixName(int index)
{
    return NameOfIndex(kInstanceMatrixNames, index);
}

const char* BuiltinShaderNames::GetVectorName(int index)
{
    return NameOfIndex(kVectorNames, index);
}

const char* BuiltinShaderNames::GetMatrixName(int index)
{
    return NameOfIndex(kMatrixNames, index);
}

const char* BuiltinShaderNames::GetTextureName(int index)
{
    return NameOfIndex(kTextureNames, index);
}

uint16_t BuiltinShaderNames::GetVectorArraySize(int index)
{
    // Out-of-range indices are answered before GetRegistry, so they neither read past the counts
    // nor trigger a build.
    if (index < 0 || index >= kShaderVecCount)
        return 1;
    return GetRegistry().vectorCounts[index];
}

uint16_t BuiltinShaderNames::GetMatrixArraySize(int index)
{
    if (index < 0 || index >= kShaderMatCount)
        return 1;
    return GetRegistry().matrixCounts[index];
}
