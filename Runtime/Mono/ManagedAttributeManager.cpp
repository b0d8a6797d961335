/*
 * Answers three questions about a managed class by invoking managed helper methods, and remembers
 * each answer per class. A lookup searches its map first, asks through AskManaged on a miss,
 * converts the reply and stores it, even when the reply is empty or failed. The maps live outside
 * the manager object, so creating or destroying the manager leaves them as they are; ClearCaches
 * empties them, and it is registered with the callbacks that release managed caches. Nothing here
 * takes a lock, so calls must not overlap between threads.
 */
#include "Runtime/Mono/ManagedAttributeManager.h"
#include <map>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The maps are keyed by class pointer, so an entry means something only while that class stays
// loaded. ClearCaches has to run before such pointers can be reused.
typedef std::map<ScriptingClassPtr, dynamic_array<ScriptingClassPtr>> RequiredComponentsCache;
typedef std::map<ScriptingClassPtr, ScriptingClassPtr> DisallowMultipleCache;
typedef std::map<ScriptingClassPtr, int32_t> ExecutionOrderCache;

// Never destroyed: a late clean-up may still clear them.
RequiredComponentsCache& GetRequiredComponentsCache()
{
    static RequiredComponentsCache& cache = *new RequiredComponentsCache();
    return cache;
}
DisallowMultipleCache& GetDisallowMultipleCache()
{
    static DisallowMultipleCache& cache = *new DisallowMultipleCache();
    return cache;
}
ExecutionOrderCache& GetExecutionOrderCache()
{
    static ExecutionOrderCache& cache = *new ExecutionOrderCache();
    return cache;
}

ManagedAttributeManager* s_Manager = nullptr;

// The class's System.Type as the one argument; an exception is logged by the invocation.
ScriptingObjectPtr AskManaged(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingExceptionPtr* exception)
{
    *exception = nullptr;
    // A helper that was not found gives null, which the lookups treat like a class without the
    // attribute.
    if (method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.AddObject(scripting_class_get_type_object(klass));
    return invocation.Invoke(exception);
}
} // namespace

// Replaces whatever the caller's array held. A class without an answer gives an empty array, and
// that is cached too.
void ManagedAttributeManager::GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result)
{
    result.clear();
    RequiredComponentsCache& cache = GetRequiredComponentsCache();
    auto found = cache.find(klass);
    if (found != cache.end())
    {
        result.assign(found->second.begin(), found->second.end());
        return;
    }
    ScriptingExceptionPtr exception = nullptr;
    ScriptingArrayPtr types = reinterpret_cast<ScriptingArrayPtr>(
        AskManaged(GetCoreScriptingClasses().attributeHelperEngine_GetRequiredComponents, klass, &exception));
    if (types != nullptr)
    {
        const uint32_t length = scripting_array_length_u32(types);
        result.reserve(length);
        for (uint32_t i = 0; i < length; ++i)
        {
            // Null elements are skipped, so an array of 3 types with one null gives 2 classes; the
            // reserved length is just an upper bound.
            ScriptingObjectPtr type = *GetScriptingArrayObjectElementPtr(types, i);
            if (type != nullptr)
                result.push_back(scripting_class_from_reflection_type(type));
        }
    }
    // The cache keeps its own copy under its own memory label, so the caller may change or free
    // the result.
    dynamic_array<ScriptingClassPtr> stored(kMemScriptManager);
    stored.assign(result.begin(), result.end());
    cache.emplace(klass, std::move(stored));
}

ScriptingClassPtr ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    DisallowMultipleCache& cache = GetDisallowMultipleCache();
    auto found = cache.find(klass);
    // A stored null is a valid answer, meaning no such parent. Testing the iterator and not the
    // value avoids asking managed code again.
    if (found != cache.end())
        return found->second;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr type = AskManaged(
        GetCoreScriptingClasses().attributeHelperEngine_GetParentTypeDisallowingMultipleInclusion, klass, &exception);
    ScriptingClassPtr parent = type != nullptr ? scripting_class_from_reflection_type(type) : nullptr;
    cache.emplace(klass, parent);
    return parent;
}

int32_t ManagedAttributeManager::GetDefaultExecutionOrderFor(ScriptingClassPtr klass)
{
    ExecutionOrderCache& cache = GetExecutionOrderCache();
    auto found = cache.find(klass);
    if (found != cache.end())
        return found->second;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr boxed =
        AskManaged(GetCoreScriptingClasses().attributeHelperEngine_GetDefaultExecutionOrderFor, klass, &exception);
    // The reply is a boxed 32-bit integer: a boxed 50 gives 50, while an exception or a null reply
    // gives 0. That 0 is cached as well, so a failing class is not asked again until the caches
    // are cleared.
    const int32_t order =
        exception == nullptr && boxed != nullptr ? *static_cast<int32_t*>(scripting_object_unbox(boxed)) : 0;
    cache.emplace(klass, order);
    return order;
}

void ManagedAttributeManager::ClearCaches()
{
    GetRequiredComponentsCache().clear();
    GetDisallowMultipleCache().clear();
    GetExecutionOrderCache().clear();
}

void CreateManagedAttributeManager()
{
    if (s_Manager != nullptr)
        return;
    void* memory = VZ_MALLOC_ALIGNED(kMemManagedAttributeManager, sizeof(ManagedAttributeManager), 16);
    s_Manager = new (memory) ManagedAttributeManager();
    // Destroying the manager leaves the callback registered, so a later create must check first to
    // avoid registering it twice.
    if (!GetGlobalCallbacks().releaseManagedCaches.IsRegistered(&ManagedAttributeManager::ClearCaches))
        GetGlobalCallbacks().releaseManagedCaches.Register(&ManagedAttributeManager::ClearCaches);
}

void DestroyManagedAttributeManager()
{
    if (s_Manager == nullptr)
        return;
    // The object was built with placement new, so its destructor is called by hand and the memory
    // goes back under the label it was allocated with.
    s_Manager->~ManagedAttributeManager();
    VZ_FREE(kMemManagedAttributeManager, s_Manager);
    s_Manager = nullptr;
}

ManagedAttributeManager* GetManagedAttributeManager()
{
    // Null before the first create and again after a destroy.
    return s_Manager;
}
