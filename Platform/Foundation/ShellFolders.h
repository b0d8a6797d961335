#pragma once
#include "Runtime/Utilities/CoreString.h"

// The application's folders as the shell reports them: the bundle (the program and its "Data"
// folder), the library, caches and documents folders. Each comes from the settings, else from its
// environment variable, else from a default: the program's own folder for the bundle, and folders
// under the user's data and cache homes for the others.
struct ShellFolderSettings
{
    core::string bundlePath;
    core::string libraryPath;
    core::string cachesPath;
    core::string documentsPath;
    // Names the default library, caches and documents folders; empty means kDefaultApplicationName.
    core::string applicationName;
};

constexpr const char* kBundlePathVariable = "VURUZ_BUNDLE_PATH";
constexpr const char* kLibraryPathVariable = "VURUZ_LIBRARY_PATH";
constexpr const char* kCachesPathVariable = "VURUZ_CACHES_PATH";
constexpr const char* kDocumentsPathVariable = "VURUZ_DOCUMENTS_PATH";
constexpr const char* kDefaultApplicationName = "VuruzPlayer";

// Settings, then environment, then defaults. A default that cannot be formed (no home folder)
// stays empty: the library folder is then reported as absent, as on a platform without one.
ShellFolderSettings ResolveShellFolders(const ShellFolderSettings& settings);

// What the folders ask of the engine's file system, which sits above them and reports the folders
// to the rest of the engine (where a shell or a test may point them elsewhere). The file system sets
// these as soon as it is linked in; without it the entries are null, the installed folders are the
// answers and an installation tells no one.
struct ShellFolderHooks
{
    // The bundle and library folders as the file system answers them now.
    core::string (*bundlePath)();
    core::string (*libraryPath)();
    // After an installation: from now on the file system answers with the installed folders.
    void (*installed)();
    // After an uninstallation: the file system answers as before the first installation.
    void (*uninstalled)();
};

void SetShellFolderHooks(const ShellFolderHooks& hooks);

// Resolves the folders, creates the library, caches and documents folders (a device always has
// them) and makes them the file system's answers (ShellFolderHooks::installed).
// The exclude-from-backup marker keeps the file system's own default.
void InstallShellFolders(const ShellFolderSettings& settings);
// Restores the answers that were in place before the first installation.
void UninstallShellFolders();
// What is installed now (empty fields when nothing is).
ShellFolderSettings GetInstalledShellFolders();

// The bundle and library folders the stand-ins read their files from: the file system's answers,
// else the installed ones.
core::string ShellFolderBundlePath();
core::string ShellFolderLibraryPath();
