#pragma once
#include "Runtime/Utilities/CoreString.h"

class FileSystemHandler;

// Readers above the file system that keep files open by path (the async read manager's caches)
// install closers, so that a handler about to drop the files behind some paths, or about to be
// unmounted, can have them closed while it can still close them.
typedef void (*CloseCachedFileHook)(const core::string& path);
typedef void (*CloseCachedFilesOfHandlerHook)(const FileSystemHandler* handler);

// Install a closer (null: none) and return the previous one.
CloseCachedFileHook SetCloseCachedFileHook(CloseCachedFileHook hook);
CloseCachedFilesOfHandlerHook SetCloseCachedFilesOfHandlerHook(CloseCachedFilesOfHandlerHook hook);
// Closes the path wherever a reader above keeps it open; nothing when no closer is installed.
void CloseCachedFileAbove(const core::string& path);
// Closes every file a reader above keeps open through the handler.
void CloseCachedFilesOfHandlerAbove(const FileSystemHandler* handler);
