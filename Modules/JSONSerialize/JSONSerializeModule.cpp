#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include <unordered_map>
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonReadCommands.h"
#include "Modules/JSONSerialize/JsonWriteCommands.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
bool s_Initialized = false;

// Read lists of classes without a script cache, built on their first read: a list depends only on
// the class and the read table, and building it costs as much as reading a small object. Emptied
// whenever the table may change.
struct PlainClassReadLists
{
    Mutex mutex;
    const ManagedTransferer* table = nullptr;
    std::unordered_map<ScriptingClassPtr, SerializationCommandList*> lists;
};

// Never destroyed: a read on another thread may still run while the program exits.
PlainClassReadLists& GetPlainClassReadLists()
{
    static PlainClassReadLists* const s_Lists = new PlainClassReadLists();
    return *s_Lists;
}

void ForgetPlainClassReadLists(PlainClassReadLists& cache)
{
    for (const auto& entry : cache.lists)
        VZ_DELETE(entry.second, kMemMono);
    cache.lists.clear();
    cache.table = nullptr;
}

void ClearPlainClassReadLists()
{
    PlainClassReadLists& cache = GetPlainClassReadLists();
    Mutex::AutoLock lock(cache.mutex);
    ForgetPlainClassReadLists(cache);
}

// Null when the kind has no table. A list whose build logged the depth warning is not kept, so
// every read of such a class reports it as before; the caller then owns it.
const SerializationCommandList* FindOrBuildPlainClassReadList(ScriptingClassPtr klass, bool& owned)
{
    owned = false;
    const ManagedTransferer* table = GetManagedTransferer(kManagedTransferJsonRead);
    if (table == nullptr)
        return nullptr;
    PlainClassReadLists& cache = GetPlainClassReadLists();
    {
        Mutex::AutoLock lock(cache.mutex);
        if (cache.table != table)
        {
            ForgetPlainClassReadLists(cache);
            cache.table = table;
        }
        const auto found = cache.lists.find(klass);
        if (found != cache.lists.end())
            return found->second;
    }
    SerializationCommandList* list = VZ_NEW(SerializationCommandList, kMemMono)();
    if (!BuildSerializationCommandsForKind(kManagedTransferJsonRead, klass, *list))
    {
        VZ_DELETE(list, kMemMono);
        return nullptr;
    }
    Mutex::AutoLock lock(cache.mutex);
    if (list->reported != 0 || cache.table != table)
    {
        owned = true;
        return list;
    }
    const auto inserted = cache.lists.emplace(klass, list);
    if (!inserted.second)
    {
        VZ_DELETE(list, kMemMono);
        return inserted.first->second;
    }
    return list;
}

void CreateAndRegister(uint16_t kind, void (*fill)(ManagedTransferer&))
{
    ManagedTransferer* table = CreateManagedTransferer();
    fill(*table);
    if (ManagedTransferer* previous = RegisterManagedTransferer(kind, table))
        DestroyManagedTransferer(previous);
}

void NoBindings() {}
} // namespace

void JSONSerializeModule::Initialize()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    GetManagedTransferersCreatedCallbacks().Register(&CreateJSONTransferers);
    RegisterScriptSerializationCacheBuilder(&BuildJSONCommandLists);
}

void JSONSerializeModule::Cleanup()
{
    if (!s_Initialized)
        return;
    s_Initialized = false;
    ClearPlainClassReadLists();
    UnregisterScriptSerializationCacheBuilder(&BuildJSONCommandLists);
    GetManagedTransferersCreatedCallbacks().Unregister(&CreateJSONTransferers);
}

void CreateJSONTransferers()
{
    ClearPlainClassReadLists();
    CreateAndRegister(kManagedTransferJsonRead, &FillJSONReadTransferer);
    CreateAndRegister(kManagedTransferJsonWrite, &FillJSONWriteTransferer);
}

void BuildJSONCommandLists(ScriptingClassPtr klass, ScriptSerializationCache& cache, uint8_t& reported)
{
    AddScriptSerializationCommandsForKind(kManagedTransferJsonRead, klass, cache, reported);
    AddScriptSerializationCommandsForKind(kManagedTransferJsonWrite, klass, cache, reported);
}

void RunJSONReadCommands(JSONRead& reader, ScriptingObjectPtr object, ScriptingClassPtr klass,
                         MonoScriptCache* scriptCache)
{
    if (object == nullptr || klass == nullptr)
        return;
    TransferCommandContext context = {1, object, klass, -1, nullptr, nullptr, nullptr, &reader, nullptr};
    if (const SerializationCommandList* list = GetScriptSerializationCommands(scriptCache, kManagedTransferJsonRead))
    {
        RunSerializationCommands(*list, reader, context);
        return;
    }
    bool owned = false;
    const SerializationCommandList* list = FindOrBuildPlainClassReadList(klass, owned);
    if (list == nullptr)
        return;
    RunSerializationCommands(*list, reader, context);
    if (owned)
        VZ_DELETE(const_cast<SerializationCommandList*>(list), kMemMono);
}

void InstallJSONSerializeModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_JsonSerialization,
                             StaticModuleCallbacks{&NoBindings, &JSONSerializeModule::Initialize,
                                                   &JSONSerializeModule::Cleanup});
}
