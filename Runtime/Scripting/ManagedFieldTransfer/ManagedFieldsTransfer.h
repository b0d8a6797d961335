#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ManagedTransferer.h"
#include "Runtime/Scripting/SerializationCommand.h"

class MonoScriptCache;
class BinaryStreamReadTransfer;
class BinaryStreamWriteTransfer;

template <class T> struct ManagedTransferKindOf;
template <> struct ManagedTransferKindOf<BinaryStreamReadTransfer>
{
    static constexpr uint16_t value = kManagedTransferBinaryRead;
};
template <> struct ManagedTransferKindOf<BinaryStreamWriteTransfer>
{
    static constexpr uint16_t value = kManagedTransferBinaryWrite;
};

// Runs the commands [begin, end) on the context. A compound command moves the context's next pointer
// past its sub-commands and runs them itself on a nested context.
template <class T>
void RunSerializationSubCommands(const SerializationCommand* begin, const SerializationCommand* end, T& transfer,
                                 TransferCommandContext& context)
{
    context.transfer = &transfer;
    context.end = end;
    for (context.current = begin; context.current < end; context.current = context.next)
    {
        context.next = context.current + 1;
        context.current->function(*context.current, context);
    }
}

template <class T>
void RunSerializationCommands(const SerializationCommandList& list, T& transfer, TransferCommandContext& context)
{
    const SerializationCommand* begin = list.commands.data();
    RunSerializationSubCommands(begin, begin + list.commands.size(), transfer, context);
}

// For a compound command running in context: its sub-command range, and the loop's next pointer
// moved past it.
inline void TakeSubCommands(const SerializationCommand& command, TransferCommandContext& context,
                            const SerializationCommand*& begin, const SerializationCommand*& end)
{
    begin = &command + 1;
    end = begin + command.subCommandCount;
    if (end > context.end)
        end = context.end;
    context.next = end;
}

// Transfers the serialized fields of a managed instance of the class with the class's cached command
// list of T's kind (a list built for this call alone when the class has no script cache).
template <class T>
void TransferManagedFields(T& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                           MonoScriptCache* scriptCache);
