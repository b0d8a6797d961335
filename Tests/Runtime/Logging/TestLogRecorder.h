#pragma once
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

// Records, while it lives, every log entry posted from any thread, and what the log prints, which
// stays off the console. Entries reach every live recorder; the printed text goes to the newest,
// and back to the one before when it ends. An optional hook runs on the posting thread for each
// entry, outside the recorder's lock.
class TestLogRecorder
{
public:
    struct Entry
    {
        std::string message;
        std::string extraText;
        int32_t mode;
        int32_t line;
        int32_t instanceID;
    };

    TestLogRecorder() : m_Previous(s_Newest), m_Stream(open_memstream(&m_Buffer, &m_Size))
    {
        s_Newest = this;
        SetLogOutputStream(m_Stream);
        GetGlobalCallbacks().logCallbacks.Register(&TestLogRecorder::Record, this);
    }
    ~TestLogRecorder()
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&TestLogRecorder::Record, this);
        s_Newest = m_Previous;
        SetLogOutputStream(m_Previous != nullptr ? m_Previous->m_Stream : nullptr);
        std::fclose(m_Stream);
        std::free(m_Buffer);
    }
    TestLogRecorder(const TestLogRecorder&) = delete;
    TestLogRecorder& operator=(const TestLogRecorder&) = delete;

    std::vector<Entry> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const Entry& entry : Entries())
            messages.push_back(entry.message);
        return messages;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.clear();
    }
    void SetHook(std::function<void(const std::string& message)> hook) { m_Hook = std::move(hook); }

    // What the log printed while this was the newest recorder.
    std::string Text() const
    {
        std::fflush(m_Stream);
        return std::string(m_Buffer, m_Size);
    }
    size_t Count(const std::string& needle) const
    {
        const std::string text = Text();
        size_t count = 0;
        for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1))
            ++count;
        return count;
    }

private:
    static void Record(void* userData, const LogRecord& record, LogType, bool)
    {
        TestLogRecorder* self = static_cast<TestLogRecorder*>(userData);
        const std::string message = OrEmpty(record.message);
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            self->m_Entries.push_back({message, OrEmpty(record.extraText), record.mode, record.line, record.instanceID});
        }
        if (self->m_Hook)
            self->m_Hook(message);
    }

    // Every recorder takes every record, so a text the poster left null must not end the test.
    static std::string OrEmpty(const char* text) { return text != nullptr ? text : ""; }

    static inline TestLogRecorder* s_Newest = nullptr;
    TestLogRecorder* m_Previous;
    char* m_Buffer = nullptr;
    size_t m_Size = 0;
    FILE* m_Stream;
    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    std::function<void(const std::string&)> m_Hook;
};
