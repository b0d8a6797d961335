#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// Reads an engine object back from the bytes its own write produced (MakeObjectBody of the data
// tool), in small cache blocks so that values cross block borders.
class StoredBytes
{
public:
    static constexpr uint64_t kBlockSize = 8;

    explicit StoredBytes(const std::vector<uint8_t>& bytes) : m_Length(bytes.size()), m_Bytes(bytes)
    {
        m_Bytes.resize(m_Bytes.size() + kBlockSize);
        for (size_t offset = 0; offset < m_Bytes.size(); offset += kBlockSize)
            m_Blocks.push_back(m_Bytes.data() + offset);
    }

    // Both return where the reader stopped, relative to the start.
    uint64_t ReadBinary(Object& object, TransferInstructionFlags flags = kReadWriteFromSerializedFile)
    {
        MemoryCacherReadBlocks cacher(m_Blocks.data(), static_cast<int32_t>(m_Length), kBlockSize);
        BinaryStreamReadTransfer transfer(flags, nullptr, object.GetMemoryLabel());
        transfer.GetCachedReader().Init(&cacher, 0, m_Length);
        object.Transfer(transfer);
        return transfer.GetCachedReader().End();
    }
    uint64_t ReadConverting(Object& object, const TypeTree& tree,
                            TransferInstructionFlags flags = kReadWriteFromSerializedFile)
    {
        MemoryCacherReadBlocks cacher(m_Blocks.data(), static_cast<int32_t>(m_Length), kBlockSize);
        ConvertingReadTransfer transfer;
        transfer.Init(tree.Root(), 0, m_Length, flags, object.GetMemoryLabel()).Init(&cacher, 0, m_Length);
        object.Transfer(transfer);
        return transfer.GetCachedReader().End();
    }

private:
    uint64_t m_Length;
    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t*> m_Blocks;
};

// While it lives, references are stored as {file 0, path ID = instance ID x 10}, so that any live
// object (runtime IDs included) can be written and found again without a persistent manager.
class InstanceIDReferenceHooks
{
public:
    InstanceIDReferenceHooks()
    {
        PersistentManagerHooks hooks = {};
        hooks.instanceIDToLocalIdentifier = &ToLocal;
        hooks.localIdentifierToInstanceID = &FromLocal;
        SetPersistentManagerHooks(hooks);
    }
    ~InstanceIDReferenceHooks() { SetPersistentManagerHooks(PersistentManagerHooks{}); }
    InstanceIDReferenceHooks(const InstanceIDReferenceHooks&) = delete;
    InstanceIDReferenceHooks& operator=(const InstanceIDReferenceHooks&) = delete;

    static int64_t PathIDOf(const Object& object) { return static_cast<int64_t>(object.GetInstanceID()) * 10; }

private:
    static void ToLocal(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
    {
        identifier.localSerializedFileIndex = 0;
        identifier.localIdentifierInFile = static_cast<int64_t>(instanceID) * 10;
    }
    static void FromLocal(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
    {
        instanceID = static_cast<int32_t>(identifier.localIdentifierInFile / 10);
    }
};
