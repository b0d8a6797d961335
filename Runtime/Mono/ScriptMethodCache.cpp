/*
 * Keeps one map from class and name hash to the method a reflection search found. The first lookup
 * creates the map and hooks its clearing to the release of managed caches;
 * DestroyScriptMethodCache undoes both. A lookup after that simply creates the map again.
 */
#include "Runtime/Mono/ScriptMethodCache.h"
#include <cstring>
#include <xxhash.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/HashTable.h"

namespace
{
constexpr uint32_t kMethodNameHashSeed = 0x8f37154b;

// The name's hash stands in for the name: the key holds no text.
struct MethodKey
{
    ScriptingClassPtr klass;
    // At 64 bits no padding follows an 8-byte pointer. The hash reads the raw bytes of the key,
    // and padding could differ between equal keys.
    uint64_t nameHash;
};
static_assert(sizeof(MethodKey) == 16, "the bucket hash covers exactly the 16 key bytes");

struct MethodKeyHash
{
    uint32_t operator()(const MethodKey& key) const { return XXH32(&key, sizeof(key), kMethodNameHashSeed); }
};

struct MethodKeyEqual
{
    bool operator()(const MethodKey& a, const MethodKey& b) const
    {
        return a.klass == b.klass && a.nameHash == b.nameHash;
    }
};

typedef core::hash_map<MethodKey, ScriptingMethodPtr, MethodKeyHash, MethodKeyEqual> MethodMap;

MethodMap* s_Methods = nullptr;
} // namespace

void CreateScriptMethodCache()
{
    if (s_Methods != nullptr)
        return;
    s_Methods = VZ_NEW(MethodMap, kMemLazyScriptCache)(kMemLazyScriptCache);
    if (!GetGlobalCallbacks().releaseManagedCaches.IsRegistered(&ClearScriptMethodCache))
        GetGlobalCallbacks().releaseManagedCaches.Register(&ClearScriptMethodCache);
}

void DestroyScriptMethodCache()
{
    if (GetGlobalCallbacks().releaseManagedCaches.IsRegistered(&ClearScriptMethodCache))
        GetGlobalCallbacks().releaseManagedCaches.Unregister(&ClearScriptMethodCache);
    if (s_Methods == nullptr)
        return;
    VZ_DELETE(s_Methods, kMemLazyScriptCache);
    s_Methods = nullptr;
}

void ClearScriptMethodCache()
{
    // Entries hold raw class and method pointers, which must not outlive the managed classes. The
    // map itself stays allocated for refilling.
    if (s_Methods != nullptr)
        s_Methods->clear();
}

ScriptingMethodPtr GetScriptMethodByName(ScriptingClassPtr klass, const char* name)
{
    if (klass == nullptr || name == nullptr)
        return nullptr;
    if (s_Methods == nullptr)
        CreateScriptMethodCache();
    const MethodKey key{klass, XXH32(name, std::strlen(name), kMethodNameHashSeed)};
    // Tests for the bucket, not its value: a stored null is a known miss and returns without a new
    // search.
    if (HashMapBucket<MethodKey, ScriptingMethodPtr>* bucket = s_Methods->FindBucket(key))
        return bucket->value;
    ScriptingMethodPtr method = scripting_class_get_method_from_name_inherited(klass, name, 0);
    s_Methods->Insert(key, method);
    return method;
}
