/*
 * Moves the serialized fields of one managed object through a transfer, driven by a flat command
 * list for the transfer's kind. The list comes from the script cache or is built for the call, and
 * RunSerializationCommands then works through it on a context that starts at the object itself.
 * Compound commands make the outer loop skip their sub-commands and run those on nested contexts.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/ManagedFieldTransfer/TypetreeManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/RemapManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ConvertManagedTransferer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"

template <class T>
void TransferManagedFields(T& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                           MonoScriptCache* scriptCache)
{
    // Chosen at compile time from T; a transfer type without a ManagedTransferKindOf
    // specialization does not compile here.
    constexpr uint16_t kind = ManagedTransferKindOf<T>::value;
    if (instance == nullptr || klass == nullptr)
        return;
    // The root is a reference owner, so its valueBase of -1 is not used.
    // RunSerializationSubCommands sets the command pointers before the first command runs.
    TransferCommandContext context = {1, instance, klass, -1, nullptr, nullptr, nullptr, &transfer, nullptr};
    const SerializationCommandList* list = GetScriptSerializationCommands(scriptCache, kind);
    if (list != nullptr)
    {
        RunSerializationCommands(*list, transfer, context);
        return;
    }
    // Starts unreported, so every such run may log the depth warning again.
    SerializationCommandList temporary;
    // During the run the context points into this list, so the list has to outlive it. A failed
    // build transfers nothing.
    if (BuildSerializationCommandsForKind(kind, klass, temporary))
        RunSerializationCommands(temporary, transfer, context);
}

// The template's body is in this file, so a transfer type used elsewhere needs an explicit
// instantiation here to link.
template void TransferManagedFields<BinaryStreamReadTransfer>(BinaryStreamReadTransfer&, ScriptingObjectPtr,
                                                              ScriptingClassPtr, MonoScriptCache*);
template void TransferManagedFields<BinaryStreamWriteTransfer>(BinaryStreamWriteTransfer&, ScriptingObjectPtr,
                                                               ScriptingClassPtr, MonoScriptCache*);
template void TransferManagedFields<PPtrRemapTransfer>(PPtrRemapTransfer&, ScriptingObjectPtr, ScriptingClassPtr,
                                                       MonoScriptCache*);
template void TransferManagedFields<TypeTreeGenerateTransfer>(TypeTreeGenerateTransfer&, ScriptingObjectPtr,
                                                              ScriptingClassPtr, MonoScriptCache*);
template void TransferManagedFields<ConvertingReadTransfer>(ConvertingReadTransfer&, ScriptingObjectPtr,
                                                            ScriptingClassPtr, MonoScriptCache*);
