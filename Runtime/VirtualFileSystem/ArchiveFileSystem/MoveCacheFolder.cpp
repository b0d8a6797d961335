/*
 * Moves a folder to a path that must not exist yet, then clears the backup exclusion there.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/MoveCacheFolder.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

bool MoveCacheFolder(core::string_ref from, core::string_ref to)
{
    // The copies supply the null-terminated strings that FileEntry and the format call take.
    const core::string source(from);
    const core::string destination(to);
    FileEntry target(destination.c_str());
    if (target.Exists())
    {
        const core::string message = FormatString("Cannot move '%s' to '%s': the destination already exists.",
                                                  source.c_str(), destination.c_str());
        DebugStringToFile(message.c_str(), __FILE__, __LINE__, kLogModeError);
        return false;
    }
    FileEntry entry(source.c_str());
    if (!entry.MoveTo(target, 0))
        return false;
    // Done last because the mark is set on the destination path, which exists only after the move.
    ShellSetExcludedFromBackup(ToAbsolutePath(destination).c_str(), false);
    return true;
}
