/*
 * Collects printed log text in a heap buffer that open_memstream grows, so a test can read it back
 * or count matches in it.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Runtime/Logging/LogAssert.h"

// Redirects the default log printer into memory for the lifetime of the object.
class LogOutputCapture
{
public:
    LogOutputCapture() : m_Buffer(nullptr), m_Size(0), m_Stream(open_memstream(&m_Buffer, &m_Size))
    {
        SetLogOutputStream(m_Stream);
    }
    ~LogOutputCapture()
    {
        // Detach the stream before closing it, and free the buffer last, because fclose can still
        // write to it.
        SetLogOutputStream(nullptr);
        std::fclose(m_Stream);
        std::free(m_Buffer);
    }
    LogOutputCapture(const LogOutputCapture&) = delete;
    LogOutputCapture& operator=(const LogOutputCapture&) = delete;

    std::string Text()
    {
        // m_Buffer and m_Size are valid only after a flush.
        std::fflush(m_Stream);
        return std::string(m_Buffer, m_Size);
    }
    size_t Count(const std::string& needle)
    {
        std::string text = Text();
        size_t count = 0;
        for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1))
            ++count;
        return count;
    }

private:
    char* m_Buffer;
    size_t m_Size;
    FILE* m_Stream;
};
