#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/JSONSerialize/JsonRead.h"
#include "Modules/JSONSerialize/JsonReadCommands.h"
#include "Modules/JSONSerialize/JsonWriteCommands.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedTransferer.h"

namespace
{
bool s_Initialized = false;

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
    UnregisterScriptSerializationCacheBuilder(&BuildJSONCommandLists);
    GetManagedTransferersCreatedCallbacks().Unregister(&CreateJSONTransferers);
}

void CreateJSONTransferers()
{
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
    SerializationCommandList temporary;
    if (BuildSerializationCommandsForKind(kManagedTransferJsonRead, klass, temporary))
        RunSerializationCommands(temporary, reader, context);
}

void InstallJSONSerializeModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_JsonSerialization,
                             StaticModuleCallbacks{&NoBindings, &JSONSerializeModule::Initialize,
                                                   &JSONSerializeModule::Cleanup});
}
