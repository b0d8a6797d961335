/*
 * Works out the application's folders, creates the writable ones and answers where the bundle and
 * the library are. Installing resolves each folder from setting, environment and default, stores
 * the result under a mutex and then tells the file system through its hook. Later questions go to
 * the file system's hook when there is one, else to the stored folders. Hooks are copied under the
 * lock and called after it is released, so they can ask for the installed folders themselves.
 */
#include "Platform/Foundation/ShellFolders.h"
#include <cerrno>
#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
Mutex& FoldersMutex()
{
    // Built on first use, because SetShellFolderHooks may run while the program's statics are
    // still being initialised.
    static Mutex mutex;
    return mutex;
}

ShellFolderSettings s_Installed;
// Constant-initialised, so that the file system may set it while the program's statics start.
ShellFolderHooks s_Hooks = {};

core::string FromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    return core::string(value != nullptr ? value : "");
}

// Relative values of the XDG base-folder variables are invalid and must be ignored.
core::string BaseFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return core::string(value);
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == 0)
        return core::string();
    return AppendPathName(home, underHome);
}

core::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink adds no terminator, so the path is built from the returned length below.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return core::string();
    return DeleteLastPathNameComponent(core::string_ref(path, static_cast<size_t>(length)));
}

core::string Pick(const core::string& setting, const char* variable)
{
    // Empty means not given, for the setting and the variable alike; the caller then falls back to
    // its default.
    return !setting.empty() ? setting : FromEnvironment(variable);
}

// Creates the path and each missing parent, from the outermost inwards, since mkdir makes only one
// level. For "/a/b" the prefixes are "", "/a" and "/a/b", and the empty one is skipped. Results
// are not checked: a folder that already exists makes mkdir fail harmlessly, and callers are not
// told of other failures.
void CreateFolders(const core::string& path)
{
    if (path.empty())
        return;
    core::string partial;
    size_t from = 0;
    while (from <= path.size())
    {
        size_t slash = path.find("/", from, 1);
        // The last component has no slash after it, so the end of the path closes it; from then
        // passes the size and the loop ends.
        if (slash == core::string::npos)
            slash = path.size();
        partial.assign(path.c_str(), slash);
        if (!partial.empty())
            ::mkdir(partial.c_str(), 0755);
        from = slash + 1;
    }
}

// The file system's answer when it is linked in, else the installed folder; the answer is asked
// outside the lock, since it may come back here for the installed folders.
core::string Answer(core::string (*ShellFolderHooks::*hook)(), core::string ShellFolderSettings::*installed)
{
    core::string (*answer)() = nullptr;
    {
        Mutex::AutoLock lock(FoldersMutex());
        answer = s_Hooks.*hook;
        if (answer == nullptr)
            return s_Installed.*installed;
    }
    return answer();
}
} // namespace

// Only reads the environment and touches no shared state, so it needs no lock. With HOME=/home/u,
// the name "Game" and nothing else set, the library is /home/u/.local/share/Game/Library and the
// caches folder /home/u/.cache/Game. Each folder can be overridden alone without moving the
// others.
ShellFolderSettings ResolveShellFolders(const ShellFolderSettings& settings)
{
    ShellFolderSettings resolved;
    resolved.applicationName = settings.applicationName.empty() ? core::string(kDefaultApplicationName)
                                                                : settings.applicationName;
    resolved.bundlePath = Pick(settings.bundlePath, kBundlePathVariable);
    if (resolved.bundlePath.empty())
        resolved.bundlePath = ProgramFolder();

    // The library and documents folders sit side by side in the application's container.
    const core::string dataHome = BaseFolder("XDG_DATA_HOME", ".local/share");
    core::string container;
    if (!dataHome.empty())
        container = AppendPathName(dataHome, resolved.applicationName);
    resolved.libraryPath = Pick(settings.libraryPath, kLibraryPathVariable);
    if (resolved.libraryPath.empty() && !container.empty())
        resolved.libraryPath = AppendPathName(container, "Library");
    resolved.documentsPath = Pick(settings.documentsPath, kDocumentsPathVariable);
    if (resolved.documentsPath.empty() && !container.empty())
        resolved.documentsPath = AppendPathName(container, "Documents");

    resolved.cachesPath = Pick(settings.cachesPath, kCachesPathVariable);
    if (resolved.cachesPath.empty())
    {
        const core::string cacheHome = BaseFolder("XDG_CACHE_HOME", ".cache");
        if (!cacheHome.empty())
            resolved.cachesPath = AppendPathName(cacheHome, resolved.applicationName);
    }
    return resolved;
}

void InstallShellFolders(const ShellFolderSettings& settings)
{
    // Resolving and creating come first, outside the lock, so the folders have been attempted
    // before anyone can be given their paths.
    const ShellFolderSettings resolved = ResolveShellFolders(settings);
    CreateFolders(resolved.libraryPath);
    CreateFolders(resolved.cachesPath);
    CreateFolders(resolved.documentsPath);
    ShellFolderHooks hooks;
    {
        Mutex::AutoLock lock(FoldersMutex());
        // Stored before the hook runs, so a hook that asks for the installed folders gets the new
        // ones.
        s_Installed = resolved;
        hooks = s_Hooks;
    }
    if (hooks.installed != nullptr)
        hooks.installed();
}

void UninstallShellFolders()
{
    ShellFolderHooks hooks;
    {
        Mutex::AutoLock lock(FoldersMutex());
        // Only the record is cleared; the folders on disk stay.
        s_Installed = ShellFolderSettings();
        hooks = s_Hooks;
    }
    if (hooks.uninstalled != nullptr)
        hooks.uninstalled();
}

ShellFolderSettings GetInstalledShellFolders()
{
    Mutex::AutoLock lock(FoldersMutex());
    return s_Installed;
}

void SetShellFolderHooks(const ShellFolderHooks& hooks)
{
    Mutex::AutoLock lock(FoldersMutex());
    s_Hooks = hooks;
}

core::string ShellFolderBundlePath()
{
    return Answer(&ShellFolderHooks::bundlePath, &ShellFolderSettings::bundlePath);
}

core::string ShellFolderLibraryPath()
{
    return Answer(&ShellFolderHooks::libraryPath, &ShellFolderSettings::libraryPath);
}
