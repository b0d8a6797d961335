#pragma once
#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include <gtest/gtest.h>
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The once-only message set is made by the static initialisers.
class CommandBufferTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { RunStaticInitializers(); }
};

inline ::testing::Environment* const g_CommandBufferTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CommandBufferTestEnvironment);

// Collects the messages posted while it lives; the once-only texts start fresh for each recorder.
class CommandBufferLogRecorder
{
public:
    CommandBufferLogRecorder()
    {
        ClearPostedOnceMessages();
        s_Current = this;
        GetGlobalCallbacks().logCallbacks.Register(&CommandBufferLogRecorder::OnLog);
    }
    ~CommandBufferLogRecorder()
    {
        GetGlobalCallbacks().logCallbacks.Unregister(&CommandBufferLogRecorder::OnLog);
        s_Current = nullptr;
        ClearPostedOnceMessages();
    }
    CommandBufferLogRecorder(const CommandBufferLogRecorder&) = delete;
    CommandBufferLogRecorder& operator=(const CommandBufferLogRecorder&) = delete;

    std::vector<std::string> messages;

private:
    static void OnLog(const LogRecord& record, LogType, bool)
    {
        if (s_Current != nullptr)
            s_Current->messages.push_back(record.message);
    }
    static inline CommandBufferLogRecorder* s_Current = nullptr;
};
