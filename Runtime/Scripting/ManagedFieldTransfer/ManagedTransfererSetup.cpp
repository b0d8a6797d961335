/*
 * Connects managed field transfer to the engine: it builds a table of command functions per
 * transfer kind and installs the functions through which managed references and clones move their
 * fields. InstallManagedFieldTransfer only registers hooks; the tables are created later, when
 * InitializeManagedTransferers runs from the afterScriptingManagerLoaded callback. Registering a
 * table hands back the one it replaces, which the registering code here then destroys.
 * RemoveManagedFieldTransfer withdraws the hooks and frees the tables.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/TypetreeManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/RemapManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ConvertManagedTransferer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Serialize/SerializableManagedRef.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
template <class T> void CreateAndRegister(uint16_t kind)
{
    ManagedTransferer* table = CreateManagedTransferer();
    // Filled before it is registered, so a lookup by kind does not find a half-built table.
    FillManagedTransferer<T>(*table);
    // Destroying the old table only after the new one is registered keeps the kind from pointing
    // at freed memory, and lets initialization run again without leaving old tables behind.
    if (ManagedTransferer* previous = RegisterManagedTransferer(kind, table))
        DestroyManagedTransferer(previous);
}

template <class T> void TransferInstanceFields(T& transfer, ScriptingObjectPtr instance, MonoScriptCache* cache)
{
    // The cached class wins over the object's own. With neither, klass is null and
    // TransferManagedFields returns without doing anything.
    ScriptingClassPtr klass = cache != nullptr && cache->GetClass() != nullptr ? cache->GetClass()
                              : instance != nullptr                            ? scripting_object_get_class(instance)
                                                                               : nullptr;
    TransferManagedFields(transfer, instance, klass, cache);
}

// A copy takes the source's script and so gets its own managed instance before the source's fields
// are copied into it.
void SetCloneScriptFromSource(Object& clone, Object& source)
{
    // If either object offers no managed host, the clone's script is left as it is.
    IManagedObjectHost* cloneHost = QueryObjectInterface(clone);
    IManagedObjectHost* sourceHost = QueryObjectInterface(source);
    if (cloneHost != nullptr && sourceHost != nullptr)
        SetScriptFromReference(cloneHost->GetManagedReference(), clone, sourceHost->GetManagedReference());
}

// The stored tree's position of the fields is named after the script class before they are read.
void ReadInstanceFieldsByTypeTree(ConvertingReadTransfer& transfer, ScriptingObjectPtr instance,
                                  MonoScriptCache* cache)
{
    if (cache != nullptr && cache->GetClass() != nullptr)
        transfer.SetCurrentTypeName(scripting_class_get_name(cache->GetClass()));
    TransferInstanceFields(transfer, instance, cache);
}

// Entries are matched by position: binary read, binary write, PPtr remap, converting read, type
// tree generation. The table is handed over by pointer, so it needs static storage.
const SerializableManagedRef::ManagedFieldsTransferFunctions kFieldsTransfer = {
    &TransferInstanceFields<BinaryStreamReadTransfer>, &TransferInstanceFields<BinaryStreamWriteTransfer>,
    &TransferInstanceFields<PPtrRemapTransfer>, &ReadInstanceFieldsByTypeTree,
    &TransferInstanceFields<TypeTreeGenerateTransfer>};
} // namespace

void CreateManagedTransfererKind1()
{
    CreateAndRegister<BinaryStreamReadTransfer>(kManagedTransferBinaryRead);
}

void CreateManagedTransfererKind3()
{
    CreateAndRegister<BinaryStreamWriteTransfer>(kManagedTransferBinaryWrite);
}

CallbackArray<>& GetManagedTransferersCreatedCallbacks()
{
    // Constructed on the first call, so a registration made during another file's static
    // initialization finds it ready.
    static CallbackArray<> s_Created;
    return s_Created;
}

// Class rows hold classes looked up in the loaded modules, so this has to wait until the scripting
// manager is loaded.
void InitializeManagedTransferers()
{
    CreateManagedTransfererKind1();
    CreateManagedTransfererKind3();
    CreateAndRegister<ConvertingReadTransfer>(kManagedTransferConvertingRead);
    CreateAndRegister<TypeTreeGenerateTransfer>(kManagedTransferTypeTreeGenerate);
    CreateManagedTransfererKind7();
    // Comes last so that listeners find the tables created above already registered.
    GetManagedTransferersCreatedCallbacks().Invoke();
}

void InstallManagedFieldTransfer()
{
    GetGlobalCallbacks().afterScriptingManagerLoaded.Register(&InitializeManagedTransferers);
    SerializableManagedRef::SetManagedFieldsTransferFunctions(&kFieldsTransfer);
    SetCloneScriptFromReferenceFunction(&SetCloneScriptFromSource);
}

void RemoveManagedFieldTransfer()
{
    // Hooks are withdrawn in the reverse order of their installation and before the tables go, so
    // that none of them starts a transfer on destroyed tables or builds the tables anew.
    SetCloneScriptFromReferenceFunction(nullptr);
    SerializableManagedRef::SetManagedFieldsTransferFunctions(nullptr);
    GetGlobalCallbacks().afterScriptingManagerLoaded.Unregister(&InitializeManagedTransferers);
    // Registering null empties the kind and returns its former table; a null result leaves nothing
    // to destroy.
    for (uint16_t kind : {kManagedTransferBinaryRead, kManagedTransferBinaryWrite, kManagedTransferPPtrRemap,
                           kManagedTransferTypeTreeGenerate, kManagedTransferConvertingRead})
        if (ManagedTransferer* previous = RegisterManagedTransferer(kind, nullptr))
            DestroyManagedTransferer(previous);
}
