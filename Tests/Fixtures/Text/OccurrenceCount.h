#pragma once
#include <string>

// How often the needle stands in the text, the places not overlapping: lines of a run's output.
inline int CountOf(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}
