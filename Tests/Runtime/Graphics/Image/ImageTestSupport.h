#pragma once
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The process-level tables (half-float exponents among them) are filled by the static initialisers.
class ImageTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { RunStaticInitializers(); }
};

inline ::testing::Environment* const g_ImageTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new ImageTestEnvironment);

// Collects the log records posted while it lives; a nested recorder takes them until it ends.
class ImageLogRecorder
{
public:
    struct Entry
    {
        std::string message;
        int32_t mode;
    };

    ImageLogRecorder() : m_Previous(s_Current)
    {
        if (s_Current == nullptr)
            GetGlobalCallbacks().logCallbacks.Register(&ImageLogRecorder::OnLog);
        s_Current = this;
    }
    ~ImageLogRecorder()
    {
        s_Current = m_Previous;
        if (s_Current == nullptr)
            GetGlobalCallbacks().logCallbacks.Unregister(&ImageLogRecorder::OnLog);
    }
    ImageLogRecorder(const ImageLogRecorder&) = delete;
    ImageLogRecorder& operator=(const ImageLogRecorder&) = delete;

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const Entry& e : entries)
            out.push_back(e.message);
        return out;
    }

    std::vector<Entry> entries;

private:
    static void OnLog(const LogRecord& record, LogType, bool)
    {
        if (s_Current != nullptr)
            s_Current->entries.push_back(Entry{record.message, record.mode});
    }
    ImageLogRecorder* m_Previous;
    static inline ImageLogRecorder* s_Current = nullptr;
};

// Captures what goes to the console (not the log) while it lives.
class ImageConsoleRecorder
{
public:
    ImageConsoleRecorder()
    {
        s_Current = this;
        SetPrintHook(&ImageConsoleRecorder::OnPrint);
    }
    ~ImageConsoleRecorder()
    {
        SetPrintHook(nullptr);
        s_Current = nullptr;
    }
    ImageConsoleRecorder(const ImageConsoleRecorder&) = delete;
    ImageConsoleRecorder& operator=(const ImageConsoleRecorder&) = delete;

    std::string text;

private:
    static bool OnPrint(LogType, const char* format, va_list args)
    {
        char buffer[4096];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        if (s_Current != nullptr)
            s_Current->text += buffer;
        return false;
    }
    static inline ImageConsoleRecorder* s_Current = nullptr;
};

// A small deterministic generator for test pixels.
class TestRandom
{
public:
    explicit TestRandom(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Next() >> 24); }

private:
    uint32_t m_State;
};

inline uint32_t LoadWord32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint16_t LoadWord16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline float LoadFloat32(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
