#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include <cerrno>
#include <sys/xattr.h>

namespace
{
core::string NoPath()
{
    return core::string();
}

ShellPathFunctions s_Functions = GetDefaultShellPathFunctions();
} // namespace

bool ShellSetExcludedFromBackup(const char* path, bool on)
{
    if (on)
    {
        const unsigned char one = 1;
        return ::setxattr(path, kNoBackupAttributeName, &one, sizeof(one), 0) == 0;
    }
    // Removing a marker that is not there leaves the file as asked.
    return ::removexattr(path, kNoBackupAttributeName) == 0 || errno == ENODATA;
}

ShellPathFunctions GetDefaultShellPathFunctions()
{
    ShellPathFunctions functions;
    functions.bundlePath = &NoPath;
    functions.libraryPath = &NoPath;
    functions.cachesPath = &NoPath;
    functions.documentsPath = &NoPath;
    functions.setNoBackupFlag = &ShellSetExcludedFromBackup;
    return functions;
}

ShellPathFunctions SetShellPathFunctions(const ShellPathFunctions& functions)
{
    const ShellPathFunctions previous = s_Functions;
    const ShellPathFunctions defaults = GetDefaultShellPathFunctions();
    s_Functions.bundlePath = functions.bundlePath != nullptr ? functions.bundlePath : defaults.bundlePath;
    s_Functions.libraryPath = functions.libraryPath != nullptr ? functions.libraryPath : defaults.libraryPath;
    s_Functions.cachesPath = functions.cachesPath != nullptr ? functions.cachesPath : defaults.cachesPath;
    s_Functions.documentsPath = functions.documentsPath != nullptr ? functions.documentsPath : defaults.documentsPath;
    s_Functions.setNoBackupFlag =
        functions.setNoBackupFlag != nullptr ? functions.setNoBackupFlag : defaults.setNoBackupFlag;
    return previous;
}

core::string ShellBundlePath()
{
    return s_Functions.bundlePath();
}

core::string ShellLibraryPath()
{
    return s_Functions.libraryPath();
}

core::string ShellCachesPath()
{
    return s_Functions.cachesPath();
}

core::string ShellDocumentsPath()
{
    return s_Functions.documentsPath();
}

bool SetNoBackupFlag(const char* path, bool on)
{
    return s_Functions.setNoBackupFlag(path, on);
}
