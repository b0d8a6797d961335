/*
 * Supplies the fallback for readers that do not override it with a base address.
 */
#include "Runtime/File/CacheReaderBase.h"
#include "Runtime/Logging/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    DebugStringToFile("GetAddressOfMemory called on CacheReaderBase which does not support it", "", 0, kLogModeError);
    return nullptr;
}
