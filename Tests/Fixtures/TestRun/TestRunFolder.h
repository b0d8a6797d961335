#pragma once
#include <fstream>
#include <sstream>
#include <string>

// Every test program's main makes one folder for its run under TMPDIR (the system's temporary folder
// when TMPDIR is unset), points TMPDIR at it, and removes it with all in it when the tests are done,
// failed or not. A folder a test makes there needs no removing of its own.

// TMPDIR, else the system's temporary folder.
std::string TemporaryRoot();
// A fresh folder <prefix>-XXXXXX under TemporaryRoot(), or empty when none could be made.
std::string NewTemporaryFolder(const std::string& prefix);
// Removes the folder and everything in it, without following links; false if anything was left.
bool RemoveFolderTree(const std::string& path);

// The whole file, or "<missing>" when it cannot be opened.
inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFileText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
