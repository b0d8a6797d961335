#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// An output stream cut into blocks of one fixed size.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}

    // The stream is finished and is size bytes long.
    virtual bool CompleteWriting(uint64_t size) = 0;
    virtual void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    virtual core::string GetPathName() const = 0;
    // The base reports an error and answers null.
    virtual void* GetAddressOfMemory();
    // Bytes written, as last set by CompleteWriting.
    virtual uint64_t GetFileLength() const = 0;
};
