/*
 * Walks the object references a managed script instance holds, lets a PPtrRemapTransfer see their
 * instance ids and, on a writing pass, puts the resulting objects back.
 * CreateManagedTransfererKind7 builds and registers the table, and serialization commands then run
 * its handlers with a TransferCommandContext as their shared state. Array fields go through
 * RemapArrayWrapper, which hangs a slot on the context before it calls the element function.
 * Nested classes and arrays of classes run their own range of sub-commands, so the walk recurses.
 * Handlers test IsWriteBack before they store anything.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/RemapManagedTransferer.h"
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

namespace
{
// The cast is unchecked: context.transfer has to be a PPtrRemapTransfer, the transfer of the kind
// this table is registered under.
PPtrRemapTransfer& Remapper(TransferCommandContext& context)
{
    return *static_cast<PPtrRemapTransfer*>(context.transfer);
}

// A command's meta flags hold for all of its work, pushed once (not per element).
class CommandMetaFlags
{
public:
    // Zero flags push nothing; m_Pushed remembers that, so the destructor pops just what was
    // pushed here.
    CommandMetaFlags(PPtrRemapTransfer& transfer, uint32_t flags) : m_Transfer(transfer), m_Pushed(flags != 0)
    {
        if (m_Pushed)
            m_Transfer.PushMetaFlag(flags);
    }
    ~CommandMetaFlags()
    {
        if (m_Pushed)
            m_Transfer.PopMetaFlag();
    }
    // A copy would pop the same flags a second time.
    CommandMetaFlags(const CommandMetaFlags&) = delete;
    CommandMetaFlags& operator=(const CommandMetaFlags&) = delete;

private:
    PPtrRemapTransfer& m_Transfer;
    bool m_Pushed;
};

// Fits arrays of references, whose elements are one pointer wide: with 8-byte pointers, index 3
// lies 24 bytes after the first element. Value-type elements can have another stride, so
// RemapArrayOfClass calls this for class elements alone.
char* ArrayElementAddress(ScriptingArrayPtr array, int32_t index)
{
    return ScriptingArrayElements(array) + static_cast<size_t>(index) * sizeof(ScriptingObjectPtr);
}

// The functor sees the id; the answer is kept only by a writing pass.
int32_t RemapInstanceID(PPtrRemapTransfer& transfer, int32_t instanceID)
{
    // The parameter is this function's own copy, so callers must take the id from the return
    // value.
    transfer.TransferPPtr(instanceID, "");
    return instanceID;
}

void RemapReferenceSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    if (at == nullptr)
        return;
    PPtrRemapTransfer& transfer = Remapper(context);
    int32_t instanceID = GetInstanceIDFromScriptingWrapper(LoadScriptingObjectAt(at));
    {
        // The inner scope pops the flags before the wrapper is looked up and stored.
        CommandMetaFlags flags(transfer, command.desc.metaFlags);
        instanceID = RemapInstanceID(transfer, instanceID);
    }
    // Resolving the id may load the object: only a writing pass does it.
    if (transfer.IsWriteBack())
        StoreScriptingObjectAt(
            at, GetScriptingWrapperForInstanceIDShim(instanceID, command.desc.typeClass, nullptr, transfer.GetFlags()));
}

void RemapReferenceArray(const SerializationCommand& command, TransferCommandContext& context)
{
    ManagedArraySlot* slot = context.arraySlot;
    if (slot == nullptr || slot->array == nullptr || slot->count <= 0)
        return;
    PPtrRemapTransfer& transfer = Remapper(context);
    // The ids are copied out and remapped in the copy, so a pass that does not write back leaves
    // the array as it was.
    std::vector<int32_t> ids;
    ScriptingObjectArrayToInstanceIDs(*slot, ids);
    {
        CommandMetaFlags flags(transfer, command.desc.metaFlags);
        for (int32_t& id : ids)
            id = RemapInstanceID(transfer, id);
    }
    // Same count: the slot's own array receives the wrappers.
    if (transfer.IsWriteBack())
        InstanceIDsToScriptingObjectArray(ids, *slot, command.desc.valueClass, transfer.GetFlags());
}

// Values of the other rows hold no references.
void LeaveValue(const SerializationCommand&, TransferCommandContext&) {}

// A writing pass gives a missing array or list an empty one; a pass that does not write back visits
// only what is there.
void RemapArrayWrapper(const SerializationCommand& command, TransferCommandContext& context)
{
    const bool writeBack = Remapper(context).IsWriteBack();
    if (!writeBack)
    {
        // Also keeps the accessor from making a list that is never stored.
        const char* at = GetManagedFieldAddress(context, command.desc.offset);
        if (at == nullptr || LoadScriptingObjectAt(at) == nullptr)
        {
            // The range itself goes unused. The call is made for the context, which must still
            // move past the sub-commands the skipped element function would have taken.
            const SerializationCommand* begin = nullptr;
            const SerializationCommand* end = nullptr;
            TakeSubCommands(command, context, begin, end);
            return;
        }
    }
    ScriptingFieldAccessor accessor(context, command.desc.field);
    ManagedArraySlot slot = {nullptr, -1};
    if (context.ownerAddress != nullptr)
        slot = accessor.GetArray();
    // A count of -1 is how GetArray reports a missing array; a present but empty one has count 0
    // and is left alone here.
    if (writeBack && (context.ownerAddress == nullptr || slot.count == -1))
        ResizeClassArraySlot(slot, command.desc.valueClass, 0);
    // The slot is a local, so the context may point at it just for the length of the call. The
    // element function can change the slot, which is why the store comes after it.
    context.arraySlot = &slot;
    command.elementArrayFunction(command, context);
    context.arraySlot = nullptr;
    if (writeBack && slot.count != -1 && context.ownerAddress != nullptr)
        accessor.SetValue(slot);
}

void RemapNestedClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    // Taken before the early return below, so the commands that follow this class run next whether
    // or not its fields are visited.
    TakeSubCommands(command, context, begin, end);
    PPtrRemapTransfer& transfer = Remapper(context);
    if (!transfer.IsWriteBack())
    {
        // A missing instance holds no references; none is made.
        const char* at = GetManagedFieldAddress(context, command.desc.offset);
        // A value type lies inline in its owner: its first bytes are field data, not a reference,
        // and must not be tested for null.
        if (at == nullptr || (!command.isValueType && LoadScriptingObjectAt(at) == nullptr))
            return;
    }
    // Comes after the null test because building the context can create the missing instance,
    // which a reporting pass must not do.
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    CommandMetaFlags flags(transfer, command.desc.metaFlags);
    RunSerializationSubCommands(begin, end, transfer, nested);
}

void RemapArrayOfClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    const ManagedArraySlot* slot = context.arraySlot;
    if (slot == nullptr || slot->array == nullptr || slot->count <= 0)
        return;
    PPtrRemapTransfer& transfer = Remapper(context);
    ScriptingClassPtr elementClass = command.desc.valueClass;
    // Class elements are references and may be null; value-type elements sit in the array itself
    // and cannot be missing.
    const bool classElements = !scripting_class_is_valuetype(elementClass);
    CommandMetaFlags flags(transfer, command.desc.metaFlags);
    // The same sub-command range runs again for each visited element: 3 elements with 2 reference
    // fields each show the functor 6 ids.
    for (int32_t i = 0; i < slot->count; ++i)
    {
        if (classElements && !transfer.IsWriteBack() && LoadScriptingObjectAt(ArrayElementAddress(slot->array, i)) == nullptr)
            continue;
        TransferCommandContext element =
            MakeClassElementContext(context, slot->array, elementClass, static_cast<uint32_t>(i));
        RunSerializationSubCommands(begin, end, transfer, element);
    }
}

void RemapSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    PPtrRemapTransfer& transfer = Remapper(context);
    // Before-serialize runs on reporting and writing passes alike unless the cloning flag is set.
    // After-deserialize runs on a writing pass alone, since otherwise no field has changed.
    const bool run = command.beforeSerialize ? (transfer.GetFlags() & kManagedTransferCloningFlag) == 0
                                             : command.afterDeserialize && transfer.IsWriteBack();
    if (run)
        InvokeSerializationCallback(command, context);
}
} // namespace

// The value rows differ in class, meta flags and whether they accept fixed-size buffers. The
// handlers that do the work are the table-wide ones set after the rows.
template <> void FillManagedTransferer<PPtrRemapTransfer>(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
    // The rows of every kind, in their order; only the primitives take fixed-size buffers.
    auto row = [&rows](ScriptingClassPtr klass, bool fixedBuffer, uint32_t metaFlags)
    {
        rows.Add(klass, &LeaveValue, &LeaveValue, fixedBuffer ? &LeaveValue : nullptr, metaFlags);
    };
    row(rows.System("Int32"), true, 0);
    row(rows.System("Boolean"), true, kManagedTransferMetaBoolean);
    row(rows.System("Single"), true, 0);
    row(rows.System("String"), false, 0);
    row(core.vector3, false, 0);
    row(core.vector3Int, false, 0);
    row(core.vector2, false, 0);
    row(core.vector2Int, false, 0);
    row(core.quaternion, false, 0);
    row(core.color, false, 0);
    row(core.bounds, false, 0);
    row(core.boundsInt, false, 0);
    row(rows.System("Byte"), true, 0);
    row(rows.System("Int16"), true, 0);
    row(rows.System("Int64"), true, 0);
    row(rows.System("Char"), true, kManagedTransferMetaChar16);
    row(core.vector4, false, 0);
    row(core.rect, false, 0);
    row(core.rectInt, false, 0);
    row(core.matrix4x4, false, 0);
    row(core.color32, false, 0);
    row(core.layerMask, false, 0);
    row(core.propertyName, false, 0);
    row(core.animationCurve, false, 0);
    row(core.gradient, false, 0);
    row(core.rectOffset, false, 0);
    row(rows.System("SByte"), true, 0);
    row(rows.System("UInt16"), true, 0);
    row(rows.System("UInt32"), true, 0);
    row(rows.System("UInt64"), true, 0);
    row(rows.System("Double"), true, 0);

    table.serializationCallback = &RemapSerializationCallback;
    table.arrayWrapper = &RemapArrayWrapper;
    table.objectReference = {core.object, &RemapReferenceSingle, &RemapReferenceArray, nullptr, 0, 1};
    table.nestedClass = &RemapNestedClass;
    table.arrayOfClass = &RemapArrayOfClass;
}

void CreateManagedTransfererKind7()
{
    // The table is filled before it is registered, so a look-up cannot find it half done.
    // Registering hands back the table it displaced, which is then destroyed here.
    ManagedTransferer* table = CreateManagedTransferer();
    FillManagedTransferer<PPtrRemapTransfer>(*table);
    if (ManagedTransferer* previous = RegisterManagedTransferer(GetPPtrRemapTransferKind(), table))
        DestroyManagedTransferer(previous);
}
