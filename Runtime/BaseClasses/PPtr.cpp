/*
 * Converts object references between their in-memory form, an instance ID or a pointer, and the
 * stored pair of file index and local identifier. Writes build the pair from the ID and pass it
 * through TransferStoredFields; both read kinds go the other way through ReadInstanceID. The
 * serialized-file option decides at each end whether the hooks map the pair, so writer and reader
 * must agree on it. The pointer overloads add a type-checked look-up on top of the ID handling,
 * and the remap kind skips the pair and works on the instance ID itself.
 */
#include "Runtime/BaseClasses/PPtr.h"
#include <string>
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Without the persistent manager no serialized file is loaded: every reference is stored as null.
LocalSerializedObjectIdentifier ToLocalIdentifier(int32_t instanceID)
{
    // Preset to the null pair because the hook returns no status: a missing hook, or one that
    // leaves the pair alone, gives a null reference.
    LocalSerializedObjectIdentifier identifier = {0, 0};
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (hooks.instanceIDToLocalIdentifier != nullptr)
        hooks.instanceIDToLocalIdentifier(instanceID, identifier);
    return identifier;
}

int32_t ToInstanceID(const LocalSerializedObjectIdentifier& identifier)
{
    int32_t instanceID = 0;
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (hooks.localIdentifierToInstanceID != nullptr)
        hooks.localIdentifierToInstanceID(identifier, instanceID);
    return instanceID;
}

// Bit 23 of the options: the read runs on a loading thread.
constexpr TransferInstructionFlags kLoadingThreadFlag = 0x800000;

bool StoresFileLocalIdentifiers(TransferInstructionFlags flags)
{
    return (flags & kReadWriteFromSerializedFile) != 0;
}

// Without the serialized-file flag, ID -12 becomes {-12, 0}: the file index field then carries an
// instance ID, not a file number.
LocalSerializedObjectIdentifier ToStoredIdentifier(int32_t instanceID, TransferInstructionFlags flags)
{
    if (StoresFileLocalIdentifiers(flags))
        return ToLocalIdentifier(instanceID);
    // In-memory copies keep the instance ID, runtime (negative) IDs included.
    LocalSerializedObjectIdentifier identifier = {instanceID, 0};
    return identifier;
}

int32_t FromStoredIdentifier(const LocalSerializedObjectIdentifier& identifier, TransferInstructionFlags flags)
{
    // Inverse of ToStoredIdentifier. Read with the wrong flag, a {5, 0} written in memory for
    // instance ID 5 would be taken as file 5 with the null local identifier.
    return StoresFileLocalIdentifiers(flags) ? ToInstanceID(identifier) : identifier.localSerializedFileIndex;
}

template <class TransferFunction>
void TransferStoredFields(LocalSerializedObjectIdentifier& identifier, TransferFunction& transfer,
                          TransferMetaFlags fieldMetaFlags)
{
    // Write, read and type-tree generation share these two calls, so the field order and widths
    // (32-bit, then 64-bit) cannot differ between them.
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID", fieldMetaFlags);
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID", fieldMetaFlags);
}

template <class ReadTransfer> int32_t ReadInstanceID(ReadTransfer& transfer)
{
    // Fields the data lacks stay 0: a null reference.
    LocalSerializedObjectIdentifier identifier = {0, 0};
    TransferStoredFields(identifier, transfer, kNoTransferMetaFlags);
    return FromStoredIdentifier(identifier, transfer.GetFlags());
}

Object* ResolveTyped(int32_t instanceID, const Vuruz::Type* type, bool threaded)
{
    Object* object = GetObjectFromInstanceID(instanceID, threaded);
    return object != nullptr && object->IsDerivedFrom(type) ? object : nullptr;
}

template <class ReadTransfer> void ReadResolved(Object*& target, const Vuruz::Type* type, ReadTransfer& transfer)
{
    const int32_t instanceID = ReadInstanceID(transfer);
    // A null reference asks nothing of the persistent manager: inside a file read it would be refused.
    if (instanceID == 0)
    {
        // Assigned explicitly so that a pointer held before the read does not survive a stored
        // null.
        target = nullptr;
        return;
    }
    const TransferInstructionFlags flags = transfer.GetFlags();
    // Inside a file read a dereference would be refused as recursive (a component read before its
    // game object would lose the link): the target is produced now and read later in this load.
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (StoresFileLocalIdentifiers(flags) && hooks.preallocateObject != nullptr)
    {
        Object* object = hooks.preallocateObject(instanceID);
        // The object may be allocated but not yet read, so only its type is examined here, not its
        // fields.
        target = object != nullptr && object->IsDerivedFrom(type) ? object : nullptr;
        return;
    }
    // A file read gets here only when the preallocate hook is missing. The loading-thread bit
    // counts only together with the serialized-file flag; flags of 0x800000 alone still use the
    // unthreaded look-up.
    const bool threaded = StoresFileLocalIdentifiers(flags) && (flags & kLoadingThreadFlag) != 0;
    target = ResolveTyped(instanceID, type, threaded);
}
} // namespace

void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamWriteTransfer& transfer)
{
    LocalSerializedObjectIdentifier identifier = ToStoredIdentifier(instanceID, transfer.GetFlags());
    TransferStoredFields(identifier, transfer, kNoTransferMetaFlags);
}

void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamReadTransfer& transfer)
{
    instanceID = ReadInstanceID(transfer);
}

void TransferPPtrInstanceID(int32_t& instanceID, PPtrRemapTransfer& transfer)
{
    // The caller's ID is passed by reference, so the transfer can replace it in place.
    transfer.TransferPPtr(instanceID, "", kNoTransferMetaFlags);
}

// Only the shape of the two fields matters here, so a dummy pair is described. The meta flags go
// on both fields and tell a reference held as an ID from one held as a pointer.
void TransferPPtrInstanceID(int32_t&, TypeTreeGenerateTransfer& transfer, uint32_t fieldMetaFlags)
{
    LocalSerializedObjectIdentifier identifier = {0, 0};
    TransferStoredFields(identifier, transfer, fieldMetaFlags);
}

void TransferPPtrInstanceID(int32_t& instanceID, ConvertingReadTransfer& transfer)
{
    instanceID = ReadInstanceID(transfer);
}

void TransferResolvedPPtr(Object*& target, const Vuruz::Type*, BinaryStreamWriteTransfer& transfer)
{
    int32_t instanceID = target != nullptr ? target->GetInstanceID() : 0;
    TransferPPtrInstanceID(instanceID, transfer);
}

void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, BinaryStreamReadTransfer& transfer)
{
    ReadResolved(target, type, transfer);
}

void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, PPtrRemapTransfer& transfer)
{
    int32_t instanceID = target != nullptr ? target->GetInstanceID() : 0;
    transfer.TransferPPtr(instanceID, "", kNoTransferMetaFlags);
    // Without write-back the pointer is left alone and no look-up is made. With it, an ID that
    // finds no object, or one of another type, sets the pointer to null.
    if (transfer.IsWriteBack())
        target = ResolveTyped(instanceID, type, false);
}

void TransferResolvedPPtr(Object*&, const Vuruz::Type*, TypeTreeGenerateTransfer& transfer)
{
    int32_t instanceID = 0;
    TransferPPtrInstanceID(instanceID, transfer, kResolvedPPtrFieldMetaFlags);
}

void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, ConvertingReadTransfer& transfer)
{
    ReadResolved(target, type, transfer);
}

const char* PPtrTypeString(const char* className)
{
    // The cache is keyed on the address of the name, not its text: an equal name at another
    // address only rebuilds the string, but text changed in place would go unnoticed.
    thread_local const char* cachedClassName = nullptr;
    thread_local std::string typeString;
    if (className != cachedClassName)
    {
        typeString = std::string("PPtr<") + className + ">";
        // Recorded after the string is built, so an exception while building cannot leave the new
        // name paired with the old string.
        cachedClassName = className;
    }
    return typeString.c_str();
}
