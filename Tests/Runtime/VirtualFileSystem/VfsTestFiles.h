#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// Plain standard-library file access, so that tests check the disk independently of the handlers.
inline void WriteTestFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool TestPathExists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}
