#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One input as a container directory: the files "e", "s", "g" and "p" in that order, separated by a
// 0 byte; a file the input stops before is missing.
inline void WriteEventContainerFuzzFiles(const uint8_t* data, size_t size, const std::string& directory,
                                         void (*write)(const std::string& path, const std::string& text))
{
    static const char* const kFiles[] = {"e", "s", "g", "p"};
    size_t start = 0;
    for (const char* file : kFiles)
    {
        if (start > size)
            break;
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        write(directory + "/" + file, std::string(reinterpret_cast<const char*>(data) + start, end - start));
        start = end + 1;
    }
}
