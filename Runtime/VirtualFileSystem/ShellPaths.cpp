#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include <cerrno>
#include <sys/xattr.h>
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
core::string NoPath()
{
    return core::string();
}

ShellPathFunctions s_Functions = GetDefaultShellPathFunctions();

// The folder stand-in's installations: the answers in place before the first one come back when
// it is uninstalled.
Mutex& InstalledFoldersMutex()
{
    // Built on first use, so it is ready even when a hook runs during another file's static
    // initialisation.
    static Mutex mutex;
    return mutex;
}

bool s_HasPrevious = false;
ShellPathFunctions s_Previous;

core::string InstalledBundlePath()
{
    return GetInstalledShellFolders().bundlePath;
}

core::string InstalledLibraryPath()
{
    return GetInstalledShellFolders().libraryPath;
}

core::string InstalledCachesPath()
{
    return GetInstalledShellFolders().cachesPath;
}

core::string InstalledDocumentsPath()
{
    return GetInstalledShellFolders().documentsPath;
}

void AnswerWithInstalledFolders()
{
    ShellPathFunctions functions = {};
    functions.bundlePath = &InstalledBundlePath;
    functions.libraryPath = &InstalledLibraryPath;
    functions.cachesPath = &InstalledCachesPath;
    functions.documentsPath = &InstalledDocumentsPath;
    functions.setNoBackupFlag = nullptr;
    // The marker in place is learned only from the returned set, hence two calls: this one fetches
    // it and briefly leaves the default marker active, the second puts it back.
    const ShellPathFunctions previous = SetShellPathFunctions(functions);
    // Null members fall back to the defaults; the marker installed before must stay.
    functions.setNoBackupFlag = previous.setNoBackupFlag;
    SetShellPathFunctions(functions);
    Mutex::AutoLock lock(InstalledFoldersMutex());
    if (!s_HasPrevious)
    {
        s_Previous = previous;
        s_HasPrevious = true;
    }
}

void AnswerAsBeforeInstallation()
{
    Mutex::AutoLock lock(InstalledFoldersMutex());
    if (!s_HasPrevious)
        return;
    SetShellPathFunctions(s_Previous);
    // Lets the next installation record the answers anew.
    s_HasPrevious = false;
}

// The stand-in sits below the file system and cannot call it: it reads and reports its folders
// through these, set whenever this file is part of the program.
struct ShellFolderHooksInstaller
{
    // s_Functions is defined earlier in this file and so is initialised before this object hands
    // out functions that read it.
    ShellFolderHooksInstaller()
    {
        ShellFolderHooks hooks;
        hooks.bundlePath = &ShellBundlePath;
        hooks.libraryPath = &ShellLibraryPath;
        hooks.installed = &AnswerWithInstalledFolders;
        hooks.uninstalled = &AnswerAsBeforeInstallation;
        SetShellFolderHooks(hooks);
    }
} s_ShellFolderHooksInstaller;
} // namespace

bool ShellSetExcludedFromBackup(const char* path, bool on)
{
    if (on)
    {
        const unsigned char one = 1;
        // Flags of 0 create the attribute or replace it, so marking a file twice succeeds.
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
    // Copied before the table changes. An initialised table holds no null member, so passing this
    // set back later restores it exactly.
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
