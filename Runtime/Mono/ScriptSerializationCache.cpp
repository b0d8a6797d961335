/*
 * Builds and hands out the command lists a script class is transferred with.
 * GetScriptSerializationCommands takes the class's published cache or builds one, adding the
 * standard kinds first and then letting the registered builders append theirs. The reported flag
 * travels through the whole build, so one depth warning silences the lists that follow. A builder
 * must be registered before a class's cache is built, since a published cache is not extended
 * later.
 */
#include "Runtime/Mono/ScriptSerializationCache.h"
#include <algorithm>
#include <functional>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/SerializationCommandBuilder.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
const uint16_t kStandardKeys[] = {kManagedTransferBinaryRead, kManagedTransferBinaryWrite,
                                  kManagedTransferTypeTreeGenerate, kManagedTransferPPtrRemap,
                                  kManagedTransferConvertingRead};

struct BuilderSet
{
    explicit BuilderSet(MemLabelId label) : builders(label) {}
    dynamic_array<ScriptSerializationCacheBuilderFunction> builders; // ordered by address
};

LazyStatic<BuilderSet> s_Builders(kMemScriptManager, "SerializationCommandBuilders", "Scripting");

// Gives the first position not below the builder, which is both where it would be found and where
// it must be inserted; callers compare the element themselves. std::less guarantees a total order
// on pointers, which plain < does not.
ScriptSerializationCacheBuilderFunction* FindBuilder(dynamic_array<ScriptSerializationCacheBuilderFunction>& builders,
                                                     ScriptSerializationCacheBuilderFunction builder)
{
    return std::lower_bound(builders.begin(), builders.end(), builder,
                            std::less<ScriptSerializationCacheBuilderFunction>());
}
} // namespace

const SerializationCommandList* ScriptSerializationCache::FindSerializationCommandsForKind(uint16_t key) const
{
    for (int32_t i = 0; i < m_Count; ++i)
        if (m_Entries[i].key == key)
            return &m_Entries[i].list;
    return nullptr;
}

SerializationCommandList* ScriptSerializationCache::Add(uint16_t key)
{
    // The five standard kinds leave four of the nine entries to the registered builders.
    if (m_Count >= kMaxEntries)
        return nullptr;
    Entry& entry = m_Entries[m_Count++];
    entry.key = key;
    return &entry.list;
}

const SerializationCommandList* GetScriptSerializationCommands(MonoScriptCache* scriptCache, uint16_t key)
{
    if (scriptCache == nullptr || scriptCache->GetClass() == nullptr)
        return nullptr;
    ScriptSerializationCache* cache = scriptCache->GetSerializationCache();
    if (cache == nullptr)
    {
        // Built outside any lock: two threads may both build, and the one that publishes second
        // throws its copy away.
        uint8_t reported = 0;
        ScriptSerializationCache* built = BuildScriptSerializationCache(scriptCache->GetClass(), reported);
        if (built == nullptr)
            return nullptr;
        if (scriptCache->InstallSerializationCache(built))
            cache = built;
        else
        {
            DestroyScriptSerializationCache(built);
            // The loser of the race reads the winner's cache, so all threads share the same lists.
            cache = scriptCache->GetSerializationCache();
        }
    }
    return cache->FindSerializationCommandsForKind(key);
}

ScriptSerializationCache* BuildScriptSerializationCache(ScriptingClassPtr klass, uint8_t& reported)
{
    // A null class gives an empty cache, not null, and the caller still has to destroy it.
    ScriptSerializationCache* cache = VZ_NEW(ScriptSerializationCache, kMemMono)();
    if (klass == nullptr)
        return cache;
    for (uint16_t key : kStandardKeys)
        AddScriptSerializationCommandsForKind(key, klass, *cache, reported);
    // GetIfCreated avoids creating the set when nothing was registered. Builders run in address
    // order, not in order of registration.
    if (BuilderSet* set = s_Builders.GetIfCreated())
        for (ScriptSerializationCacheBuilderFunction builder : set->builders)
            builder(klass, *cache, reported);
    return cache;
}

void DestroyScriptSerializationCache(ScriptSerializationCache* cache)
{
    VZ_DELETE(cache, kMemMono);
}

bool AddScriptSerializationCommandsForKind(uint16_t key, ScriptingClassPtr klass, ScriptSerializationCache& cache,
                                           uint8_t& reported)
{
    // Tested before Add, so a kind without a transfer table uses up none of the entries.
    if (GetManagedTransferer(key) == nullptr || klass == nullptr)
        return false;
    SerializationCommandList* list = cache.Add(key);
    if (list == nullptr)
        return false;
    // If the first list logs the warning, reported becomes 1 and the later lists start at 1, so
    // ShouldSerializeScriptField stays silent for them.
    list->reported = reported;
    BuildSerializationCommandsForKind(key, klass, *list);
    reported |= list->reported;
    return true;
}

bool BuildSerializationCommandsForKind(uint16_t key, ScriptingClassPtr klass, SerializationCommandList& list)
{
    const ManagedTransferer* table = GetManagedTransferer(key);
    if (table == nullptr || klass == nullptr)
        return false;
    const CommandBuilderContext context = {klass, klass, &GetCoreScriptingClasses(), 0, key, table};
    TransferScriptingObjectClassHierarchy(context, list, false, nullptr);
    return true;
}

void RegisterScriptSerializationCacheBuilder(ScriptSerializationCacheBuilderFunction builder)
{
    if (builder == nullptr)
        return;
    dynamic_array<ScriptSerializationCacheBuilderFunction>& builders = s_Builders.Get().builders;
    ScriptSerializationCacheBuilderFunction* at = FindBuilder(builders, builder);
    // An equal element at the found position means the builder is already registered; otherwise
    // inserting there keeps the array sorted for the next binary search.
    if (at == builders.end() || *at != builder)
        builders.insert(at, builder);
}

bool UnregisterScriptSerializationCacheBuilder(ScriptSerializationCacheBuilderFunction builder)
{
    BuilderSet* set = s_Builders.GetIfCreated();
    if (set == nullptr)
        return false;
    ScriptSerializationCacheBuilderFunction* at = FindBuilder(set->builders, builder);
    if (at == set->builders.end() || *at != builder)
        return false;
    set->builders.erase(at);
    return true;
}
