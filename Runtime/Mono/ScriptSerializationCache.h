#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"

class MonoScriptCache;

// The command lists of one script class, one per key (transfer kind in the low byte, option in the
// high byte). Built whole on the first transfer of an instance of the class, never changed afterwards,
// and shared by every thread through the class's script cache.
class ScriptSerializationCache
{
public:
    static constexpr int32_t kMaxEntries = 9;

    struct Entry
    {
        uint16_t key;
        SerializationCommandList list;
    };

    ScriptSerializationCache() : m_Count(0) {}

    int32_t GetCount() const { return m_Count; }
    const Entry& GetEntry(int32_t index) const { return m_Entries[index]; }
    // The list whose key matches in both bytes; null for none.
    const SerializationCommandList* FindSerializationCommandsForKind(uint16_t key) const;
    // A fresh list under the key; null once all entries are used.
    SerializationCommandList* Add(uint16_t key);

private:
    int32_t m_Count;
    Entry m_Entries[kMaxEntries];
};

// Further kinds that modules add to every cache (the JSON serializer's two): called with the class,
// the cache being built and the reported flag, which they pass on to the lists they add.
typedef void (*ScriptSerializationCacheBuilderFunction)(ScriptingClassPtr klass, ScriptSerializationCache& cache,
                                                        uint8_t& reported);

// The list of the script class for the key, building the class's cache on first use. Null without a
// script cache or class, and for a key that has no list.
const SerializationCommandList* GetScriptSerializationCommands(MonoScriptCache* scriptCache, uint16_t key);

// A new cache with the lists of kinds 1, 3, 6, 7 with option 1, and 5 (those whose transfer table is
// registered), then those of every registered builder. The flag stays set when it was, and is set when
// any list logged the depth warning; a list starts out as reported as the flag.
ScriptSerializationCache* BuildScriptSerializationCache(ScriptingClassPtr klass, uint8_t& reported);
void DestroyScriptSerializationCache(ScriptSerializationCache* cache);

// Builds the class's list of the key into the given list, which starts out as reported as the list
// says; false when the kind has no transfer table.
bool BuildSerializationCommandsForKind(uint16_t key, ScriptingClassPtr klass, SerializationCommandList& list);
// Builds the key's list into the cache; false when the kind has no transfer table or the cache is full.
bool AddScriptSerializationCommandsForKind(uint16_t key, ScriptingClassPtr klass, ScriptSerializationCache& cache,
                                           uint8_t& reported);

// Start-up and shutdown only; caches are built without a lock. No duplicates; removing tells whether
// the builder was there.
void RegisterScriptSerializationCacheBuilder(ScriptSerializationCacheBuilderFunction builder);
bool UnregisterScriptSerializationCacheBuilder(ScriptSerializationCacheBuilderFunction builder);
