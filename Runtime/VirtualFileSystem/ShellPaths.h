#pragma once
#include "Runtime/Utilities/CoreString.h"

// What the local file system needs of the application shell: its folders and the
// exclude-from-backup marker. The shell installs its own functions at start-up; until then the
// folders are empty and the marker is a "user." extended attribute.
struct ShellPathFunctions
{
    core::string (*bundlePath)();
    core::string (*libraryPath)();
    core::string (*cachesPath)();
    core::string (*documentsPath)();
    // on sets the marker to one byte 1, off removes it; true when the call succeeded.
    bool (*setNoBackupFlag)(const char* path, bool on);
};

// Installs the functions (null members keep the defaults) and returns the previous set.
ShellPathFunctions SetShellPathFunctions(const ShellPathFunctions& functions);
ShellPathFunctions GetDefaultShellPathFunctions();

core::string ShellBundlePath();
core::string ShellLibraryPath();
core::string ShellCachesPath();
core::string ShellDocumentsPath();
bool SetNoBackupFlag(const char* path, bool on);
// The default marker: on sets the attribute below to the single byte 1, off removes it (a missing
// one counts as removed); true on success.
bool ShellSetExcludedFromBackup(const char* path, bool on);

// The extended attribute the default marker uses (Linux wants the "user." namespace).
constexpr const char* kNoBackupAttributeName = "user.com.apple.MobileBackup";
