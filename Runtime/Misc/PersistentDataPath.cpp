#include "Runtime/Misc/PersistentDataPath.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
core::string MadeFolder(const core::string& folder)
{
    if (folder.empty() || IsDirectoryCreated(folder))
        return folder;
    // A path blocked by a file, or a parent that cannot be written, leaves no folder to give.
    return CreateDirectoryRecursive(folder) ? folder : core::string();
}
} // namespace

core::string ComputePersistentDataPath()
{
    return MadeFolder(ShellDocumentsPath());
}

core::string ComputeTemporaryCachePath()
{
    return MadeFolder(ShellCachesPath());
}

const char* GetSharedFolderName()
{
    return "Shared";
}
