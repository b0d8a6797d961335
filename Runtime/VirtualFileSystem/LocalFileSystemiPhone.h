#pragma once
#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"

// The local disk on the device: the application's folders come from the shell, and the temporary
// and no-backup attributes map to the exclude-from-backup marker.
class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    bool SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override;
    core::string GetCachesFolder() override;
    core::string GetLibraryFolder() override;
};
