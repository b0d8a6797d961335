/*
 * Makes a MemoryFileSystem and hands it out as its FileSystemHandler base; destruction casts back
 * unchecked, so only a MemoryFileSystem made under the same label may be passed.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystemFactory.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem.h"

FileSystemHandler* CreateMemoryFileSystemHandler(MemLabelId label, const char* prefix)
{
    return VZ_NEW(MemoryFileSystem, label)(prefix);
}

void DestroyMemoryFileSystemHandler(FileSystemHandler* handler, MemLabelId label)
{
    VZ_DELETE(static_cast<MemoryFileSystem*>(handler), label);
}
