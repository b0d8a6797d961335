/*
 * Checks how the bundle, library, caches and documents folders are chosen and then made known to
 * the rest of the runtime. Two tests call ResolveShellFolders under a controlled environment and
 * compare the paths it returns. The third installs explicit settings, asks the Shell functions for
 * the same paths, looks at the disk, and uninstalls again. Environment variables and shell path
 * functions are shared by the whole process: a ScopedEnvironment restores the former, and the
 * installing test puts back the latter itself.
 */
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "Platform/Foundation/ShellFolders.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
// False for a path that does not exist as well as for a plain file; a symbolic link to a folder
// counts as a folder, since stat follows links.
bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The marker is a plain function pointer with no room for context, so its call is recorded in a
// global that the test clears first.
bool s_MarkerCalled = false;
bool RecordingMarker(const char*, bool)
{
    s_MarkerCalled = true;
    return true;
}
} // namespace

TEST(ShellFolders, SettingsWinOverEnvironmentWhichWinsOverDefaults)
{
    TemporaryFolder home;
    ScopedEnvironment environment;
    environment.Set("HOME", home.Path().c_str());
    // With both XDG variables cleared, the defaults can only be built from HOME, which is the
    // temporary folder.
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("XDG_CACHE_HOME", nullptr);
    environment.Set("VURUZ_BUNDLE_PATH", "/env/bundle");
    environment.Set("VURUZ_LIBRARY_PATH", "/env/library");
    // Left unset in both places, so that one resolve shows all three sources at once: the bundle
    // from the settings, library and documents from the environment, caches from the default.
    environment.Set("VURUZ_CACHES_PATH", nullptr);
    environment.Set("VURUZ_DOCUMENTS_PATH", "/env/documents");

    ShellFolderSettings settings;
    settings.bundlePath = "/set/bundle";
    const ShellFolderSettings resolved = ResolveShellFolders(settings);
    EXPECT_STREQ("/set/bundle", resolved.bundlePath.c_str());
    EXPECT_STREQ("/env/library", resolved.libraryPath.c_str());
    EXPECT_EQ(home / ".cache/VuruzPlayer", resolved.cachesPath.c_str());
    EXPECT_STREQ("/env/documents", resolved.documentsPath.c_str());
    // The environment still holds /env/documents, so this shows the setting winning for a second
    // folder.
    settings.documentsPath = "/set/documents";
    EXPECT_STREQ("/set/documents", ResolveShellFolders(settings).documentsPath.c_str());

    environment.Set("VURUZ_LIBRARY_PATH", nullptr);
    environment.Set("VURUZ_DOCUMENTS_PATH", nullptr);
    // An empty setting counts as not given. With the variable cleared too, the documents folder
    // falls through to its default.
    settings.documentsPath = "";
    // The application name takes the place of VuruzPlayer, the name used when none is set, in the
    // default paths.
    settings.applicationName = "Game";
    const ShellFolderSettings defaults = ResolveShellFolders(settings);
    EXPECT_EQ(home / ".local/share/Game/Library", defaults.libraryPath.c_str());
    EXPECT_EQ(home / ".local/share/Game/Documents", defaults.documentsPath.c_str());
}

TEST(ShellFolders, DefaultsFollowTheBaseFolderVariablesAndIgnoreRelativeOnes)
{
    struct Case
    {
        // Null clears the variable, while "" sets it to an empty text; both must lead to the
        // default under the home folder when there is one.
        const char* dataHome;
        const char* cacheHome;
        bool hasHome;
        const char* library;
        const char* caches;
        const char* documents;
    };
    // "~" stands for the home folder.
    const Case cases[] = {
        {"/xdg/data", "/xdg/cache", true, "/xdg/data/VuruzPlayer/Library", "/xdg/cache/VuruzPlayer",
         "/xdg/data/VuruzPlayer/Documents"},
        {"relative/data", "", true, "~/.local/share/VuruzPlayer/Library", "~/.cache/VuruzPlayer",
         "~/.local/share/VuruzPlayer/Documents"},
        {nullptr, nullptr, false, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        TemporaryFolder home;
        ScopedEnvironment environment;
        // Without HOME and the XDG variables there is no base to build on, and the three paths
        // stay empty.
        environment.Set("HOME", c.hasHome ? home.Path().c_str() : nullptr);
        environment.Set("XDG_DATA_HOME", c.dataHome);
        environment.Set("XDG_CACHE_HOME", c.cacheHome);
        environment.Set("VURUZ_LIBRARY_PATH", nullptr);
        environment.Set("VURUZ_CACHES_PATH", nullptr);
        environment.Set("VURUZ_BUNDLE_PATH", nullptr);
        environment.Set("VURUZ_DOCUMENTS_PATH", nullptr);

        const ShellFolderSettings resolved = ResolveShellFolders(ShellFolderSettings());
        // Turns "~/.cache/VuruzPlayer" into the home path followed by "/.cache/VuruzPlayer".
        // Absolute and empty expectations pass through unchanged; the empty check keeps path[0]
        // off an empty string.
        const auto expand = [&home](std::string path)
        { return !path.empty() && path[0] == '~' ? home.Path() + path.substr(1) : path; };
        EXPECT_EQ(expand(c.library), resolved.libraryPath.c_str());
        EXPECT_EQ(expand(c.caches), resolved.cachesPath.c_str());
        EXPECT_EQ(expand(c.documents), resolved.documentsPath.c_str());
        // The bundle defaults to the program's own folder.
        EXPECT_FALSE(resolved.bundlePath.empty());
        // Holds for the case without HOME too, as the bundle does not depend on it.
        EXPECT_TRUE(IsFolder(resolved.bundlePath.c_str()));
    }
}

TEST(ShellFolders, InstallingMakesTheShellAnswerAndCreatesTheFolders)
{
    TemporaryFolder root;
    ShellFolderSettings settings;
    settings.bundlePath = (root / "App.app").c_str();
    // Container does not exist yet, so installing has to create the parents as well. Caches lies
    // inside Library, so finding it later proves both were made.
    settings.libraryPath = (root / "Container/Library").c_str();
    settings.cachesPath = (root / "Container/Library/Caches").c_str();
    settings.documentsPath = (root / "Container/Documents").c_str();

    // Only the marker is filled in. Installing has to supply the path functions and yet carry this
    // entry over.
    const ShellPathFunctions custom = {nullptr, nullptr, nullptr, nullptr, &RecordingMarker};
    const ShellPathFunctions before = SetShellPathFunctions(custom);
    InstallShellFolders(settings);
    EXPECT_STREQ(settings.bundlePath.c_str(), ShellBundlePath().c_str());
    EXPECT_STREQ(settings.libraryPath.c_str(), ShellLibraryPath().c_str());
    EXPECT_STREQ(settings.cachesPath.c_str(), ShellCachesPath().c_str());
    EXPECT_STREQ(settings.documentsPath.c_str(), ShellDocumentsPath().c_str());
    EXPECT_TRUE(IsFolder(root / "Container/Library/Caches"));
    EXPECT_TRUE(IsFolder(root / "Container/Documents"));
    // The bundle is the package's, never made up.
    EXPECT_FALSE(IsFolder(root / "App.app"));

    // The exclude-from-backup marker installed before stays in place.
    s_MarkerCalled = false;
    // Nothing exists at this path and none is needed: the recording marker ignores its arguments
    // and returns true.
    EXPECT_TRUE(SetNoBackupFlag((root / "x").c_str(), true));
    EXPECT_TRUE(s_MarkerCalled);

    UninstallShellFolders();
    // After uninstalling, the shell answers with empty paths rather than the last installed ones,
    // and the stored settings are emptied too.
    EXPECT_TRUE(ShellLibraryPath().empty());
    EXPECT_TRUE(ShellDocumentsPath().empty());
    EXPECT_TRUE(GetInstalledShellFolders().libraryPath.empty());
    SetShellPathFunctions(before);
}
