#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

// A fixed "now" for the caches while it lives.
class FakeCacheClock
{
public:
    explicit FakeCacheClock(int64_t now)
    {
        s_Now = now;
        m_Previous = BundleCache::SetTimeFunctionForTesting(&FakeCacheClock::Now);
    }
    ~FakeCacheClock() { BundleCache::SetTimeFunctionForTesting(m_Previous); }
    FakeCacheClock(const FakeCacheClock&) = delete;
    FakeCacheClock& operator=(const FakeCacheClock&) = delete;

    static void Set(int64_t now) { s_Now = now; }

private:
    static int64_t Now() { return s_Now; }
    static inline int64_t s_Now = 0;
    BundleCache::TimeFunction m_Previous;
};

// Points the shell's library folder at a folder of the test while it lives.
class FakeLibraryFolder
{
public:
    explicit FakeLibraryFolder(const std::string& path)
    {
        s_Path = path;
        ShellPathFunctions functions = {};
        functions.libraryPath = &FakeLibraryFolder::Path;
        m_Previous = SetShellPathFunctions(functions);
    }
    ~FakeLibraryFolder() { SetShellPathFunctions(m_Previous); }
    FakeLibraryFolder(const FakeLibraryFolder&) = delete;
    FakeLibraryFolder& operator=(const FakeLibraryFolder&) = delete;

private:
    static core::string Path() { return core::string(s_Path.c_str()); }
    static inline std::string s_Path;
    ShellPathFunctions m_Previous;
};

inline void MakeTestFolders(const std::string& path)
{
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i)
    {
        if (i == path.size() || (path[i] == '/' && i > 0))
            ::mkdir(path.substr(0, i).c_str(), 0755);
    }
}

// An entry folder with a data file of the given size and, when time is not negative, its info file.
inline void MakeTestEntry(const std::string& folder, size_t dataSize, int64_t time)
{
    MakeTestFolders(folder);
    WriteTestFile(folder + "/__data", std::string(dataSize, 'd'));
    if (time >= 0)
        WriteTestFile(folder + "/__info", "-1\n" + std::to_string(time) + "\n1\n__data\n");
}
