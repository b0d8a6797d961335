/*
 * Extends the path operations of the base handler with pure virtual queries about the
 * application's folders and the disk, so a platform class has to implement all of them before it
 * can be instantiated.
 */
#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

// The device's own file system: the path operations plus the application's folders.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual core::string GetApplicationPath() = 0;
    virtual core::string GetApplicationContentsPath() = 0;
    virtual core::string GetManagedFolder() = 0;
    virtual core::string GetDataFolder() = 0;
    virtual core::string GetExecutablePath() = 0;
    virtual core::string GetCachesFolder() = 0;
    virtual core::string GetLibraryFolder() = 0;
    virtual core::string GetUserConfigFolder() = 0;
    virtual core::string GetReservedText() = 0;
    virtual core::string GetLastErrorText() = 0;
    virtual uint64_t GetReservedValue() = 0;
    // Returns false on failure; bytes is meaningful only when the result is true.
    virtual bool GetFreeSpace(const char* path, uint64_t& bytes) = 0;
};
