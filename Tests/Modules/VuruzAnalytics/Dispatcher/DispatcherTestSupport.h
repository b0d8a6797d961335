/*
 * Whole-file read and write helpers in binary mode; a file that cannot be opened reads as a marker
 * text instead of an empty string.
 */
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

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
