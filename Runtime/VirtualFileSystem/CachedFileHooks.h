#pragma once
#include "Runtime/Utilities/CoreString.h"

// Readers above the file system that keep files open by path (the async read manager's caches)
// install a closer, so that a handler about to drop the files behind some paths can have them
// closed while it can still close them.
typedef void (*CloseCachedFileHook)(const core::string& path);

// Installs the closer (null: none) and returns the previous one.
CloseCachedFileHook SetCloseCachedFileHook(CloseCachedFileHook hook);
// Closes the path wherever a reader above keeps it open; nothing when no closer is installed.
void CloseCachedFileAbove(const core::string& path);
