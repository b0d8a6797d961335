#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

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
