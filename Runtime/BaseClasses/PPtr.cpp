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

template <class TreeTransfer>
void TransferStoredFields(LocalSerializedObjectIdentifier& identifier, TreeTransfer& transfer)
{
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID");
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID");
}
} // namespace

void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamWriteTransfer& transfer)
{
    LocalSerializedObjectIdentifier identifier = ToLocalIdentifier(instanceID);
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID");
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID");
}

void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamReadTransfer& transfer)
{
    LocalSerializedObjectIdentifier identifier = {0, 0};
    transfer.Transfer(identifier.localSerializedFileIndex, "m_FileID");
    transfer.Transfer(identifier.localIdentifierInFile, "m_PathID");
    instanceID = ToInstanceID(identifier);
}

void TransferPPtrInstanceID(int32_t& instanceID, PPtrRemapTransfer& transfer)
{
    transfer.TransferPPtr(instanceID, "", kNoTransferMetaFlags);
}

void TransferPPtrInstanceID(int32_t&, TypeTreeGenerateTransfer& transfer)
{
    LocalSerializedObjectIdentifier identifier = {0, 0};
    TransferStoredFields(identifier, transfer);
}

void TransferPPtrInstanceID(int32_t& instanceID, ConvertingReadTransfer& transfer)
{
    LocalSerializedObjectIdentifier identifier = {0, 0};
    TransferStoredFields(identifier, transfer);
    instanceID = ToInstanceID(identifier);
}

const char* PPtrTypeString(const char* className)
{
    thread_local const char* cachedClassName = nullptr;
    thread_local std::string typeString;
    if (className != cachedClassName)
    {
        typeString = std::string("PPtr<") + className + ">";
        cachedClassName = className;
    }
    return typeString.c_str();
}
