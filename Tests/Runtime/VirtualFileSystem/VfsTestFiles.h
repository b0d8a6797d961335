#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/Utilities/TestFiles.h"

// Plain standard-library file access, so that tests check the disk independently of the handlers.
// WriteTestFile is the one of TestFiles.h: a second inline definition with another return type
// broke the one-definition rule, and a program could call the one that returns nothing.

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
