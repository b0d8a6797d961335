/*
 * Supplies the fallback for writers without a base address, such as BlockMemoryCacheWriter.
 */
#include "Runtime/File/CacheWriterBase.h"
#include "Runtime/Logging/LogAssert.h"

void* CacheWriterBase::GetAddressOfMemory()
{
    DebugStringToFile("GetAddressOfMemory called on CacheWriterBase which does not support it", "", 0, kLogModeError);
    return nullptr;
}
