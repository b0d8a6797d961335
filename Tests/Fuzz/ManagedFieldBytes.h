#pragma once
// The stored fields of a managed instance as bytes and back, through the binary field transfer that
// the data tool's scripts use; shared by the harnesses that feed script fields.
#include <cstdint>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tools/DataTool/SerializedFileWriter.h"

inline std::vector<uint8_t> WriteManagedFieldBytes(ScriptingObjectPtr instance)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    TransferManagedFields(write, instance, scripting_object_get_class(instance), nullptr);
    write.GetCachedWriter().CompleteWriting();
    return CollectWrittenBytes(stream);
}

// The read sees exactly the bytes given: a copy one byte longer stands behind them.
inline void ReadManagedFieldBytes(ScriptingObjectPtr instance, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize(size + 1);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), static_cast<int64_t>(bytes.size()));
    BinaryStreamReadTransfer read;
    read.GetCachedReader().Init(&cacher, 0, size);
    TransferManagedFields(read, instance, scripting_object_get_class(instance), nullptr);
    read.GetCachedReader().End();
}
