#pragma once
#include "Runtime/Allocator/MemoryLabels.h"

class FileSystemHandler;

// How FileSystem makes and destroys its memory handler without depending on its class: the memory
// file system gives these. Until it exists, creation answers null and "mem:" paths fall to the
// default handler.
FileSystemHandler* CreateMemoryFileSystemHandler(MemLabelId label, const char* prefix);
void DestroyMemoryFileSystemHandler(FileSystemHandler* handler, MemLabelId label);
