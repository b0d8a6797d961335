#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <unistd.h>
#include <vector>
#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

// A fresh folder under $TMPDIR (or /tmp) for a benchmark's files; aborts when none can be made, as a
// benchmark without its files measures nothing.
inline std::string MakeBenchmarkScratchFolder()
{
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && *root != 0 ? root : "/tmp") + "/vuruz-bench-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        std::abort();
    return pattern;
}

// A fresh folder under /tmp named from the prefix, removed with what it holds when the program exits,
// so that runs don't pile up; empty when none can be made.
inline std::string MakeScratchFolderRemovedAtExit(const char* prefix)
{
    static std::vector<std::string> s_Folders;
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return std::string();
    if (s_Folders.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : s_Folders)
                std::filesystem::remove_all(folder, ignored);
        });
    s_Folders.push_back(pattern);
    return pattern;
}

// A file of the given size whose bytes follow a fixed pattern, so every run reads the same data.
inline void WriteBenchmarkPatternFile(const std::string& path, size_t size)
{
    std::vector<char> data(size);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(data.data(), 1, data.size(), file);
    std::fclose(file);
}

// The file system and a pattern file of the size in a fresh folder, for the benchmarks of a file that
// reads it; the file, its folder and the file system are removed after the program's last benchmark.
// The file's path.
inline std::string MakeBenchmarkPatternFileSystem(const char* name, size_t size)
{
    CreateFileSystem(kMemFile);
    const std::string folder = MakeBenchmarkScratchFolder();
    const std::string path = folder + "/" + name;
    AtBenchmarkProgramEnd(
        [folder, path]
        {
            ::unlink(path.c_str());
            ::rmdir(folder.c_str());
            DestroyFileSystem();
        });
    WriteBenchmarkPatternFile(path, size);
    return path;
}
