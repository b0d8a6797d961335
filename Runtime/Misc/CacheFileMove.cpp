#include "Runtime/Misc/CacheFileMove.h"
#include <cerrno>
#include <cstdio>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"

bool MoveCacheFile(core::string_ref source, core::string_ref destination)
{
    const core::string from(source);
    const core::string to(destination);
    // The folder the file goes into, not the one it comes from: the source's folder exists already.
    const core::string folder = DeleteLastPathNameComponent(to);
    if (!folder.empty() && !IsDirectoryCreated(folder))
        CreateDirectoryRecursive(folder);
    if (IsFileCreated(to))
    {
        ErrorString(FormatString("Unable to move cache file '%s' to '%s': destination exists", from.c_str(), to.c_str())
                        .c_str());
        return false;
    }
    if (std::rename(ToAbsolutePath(from).c_str(), ToAbsolutePath(to).c_str()) != 0)
    {
        const int code = errno;
        ErrorString(
            FormatString("Unable to move cache file '%s' to '%s': error code - %d", from.c_str(), to.c_str(), code)
                .c_str());
        return false;
    }
    return true;
}
