#include <gtest/gtest.h>
#include "Runtime/Misc/AsyncReadManager.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/File/FileTestSupport.h"

namespace
{
struct Completion
{
    Semaphore done;
    int32_t status = -1;
    bool onCallerThread = true;
    std::thread::id caller = std::this_thread::get_id();
};

void RecordCompletion(AsyncReadCommand& command, int32_t status)
{
    Completion* completion = static_cast<Completion*>(command.userData);
    completion->status = status;
    completion->onCallerThread = std::this_thread::get_id() == completion->caller;
    completion->done.Signal();
}

TEST(AsyncReadManager, ReadsARangeOnTheCallersThreadOrOnItsOwn)
{
    TemporaryFolder folder;
    const std::string bytes = PatternBytes(3000);
    WriteTestFile(folder / "a.bin", bytes);
    struct Case
    {
        const char* name;
        const char* file;
        uint64_t offset, size;
        int32_t status;
        const char* message;
    };
    const std::string missingMessage = "Could not open file " + (folder / "missing.bin") + " for read";
    const Case cases[] = {
        {"whole range", "a.bin", 1000, 2000, kAsyncReadFinished, nullptr},
        {"range past the file end", "a.bin", 2990, 20, kAsyncReadFailed, nullptr},
        {"missing file", "missing.bin", 0, 10, kAsyncReadFailed, missingMessage.c_str()},
    };
    for (const Case& c : cases)
    {
        for (bool threaded : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (threaded ? ", queued" : ", synchronous"));
            LogRecorder log;
            std::string buffer(static_cast<size_t>(c.size), '\0');
            Completion completion;
            AsyncReadCommand command;
            command.path = (folder / c.file).c_str();
            command.buffer = &buffer[0];
            command.size = c.size;
            command.offset = c.offset;
            command.callback = &RecordCompletion;
            command.userData = &completion;
            if (threaded)
            {
                GetAsyncReadManager()->Request(command);
                completion.done.WaitForSignal();
            }
            else
                GetAsyncReadManager()->SyncRequest(command);
            EXPECT_EQ(c.status, completion.status);
            EXPECT_EQ(!threaded, completion.onCallerThread);
            if (c.status == kAsyncReadFinished)
            {
                EXPECT_EQ(bytes.substr(c.offset, c.size), buffer);
            }
            if (c.message != nullptr)
            {
                ASSERT_EQ(1u, log.entries.size());
                EXPECT_EQ(c.message, log.entries[0].message);
            }
        }
    }
}

TEST(AsyncReadManager, WithoutACallbackTheStatusIsStoredInTheCommand)
{
    TemporaryFolder folder;
    WriteTestFile(folder / "a.bin", "0123456789");
    char buffer[4] = {};
    AsyncReadCommand command;
    command.path = (folder / "a.bin").c_str();
    command.buffer = buffer;
    command.size = 4;
    command.offset = 6;
    GetAsyncReadManager()->SyncRequest(command);
    EXPECT_EQ(kAsyncReadFinished, command.status.load());
    EXPECT_EQ(0, std::memcmp(buffer, "6789", 4));
}

TEST(AsyncReadManager, CommandsStillQueuedAtDestructionEndAsFailed)
{
    Completion completion;
    char buffer[4];
    AsyncReadCommand command;
    command.path = "never-read.bin";
    command.buffer = buffer;
    command.size = 4;
    command.callback = &RecordCompletion;
    command.userData = &completion;
    {
        // Never started: nothing serves the queue before the manager goes away.
        AsyncReadManager manager;
        manager.Request(command);
        EXPECT_EQ(kAsyncReadInProgress, command.status.load());
    }
    completion.done.WaitForSignal();
    EXPECT_EQ(kAsyncReadFailed, completion.status);
}
} // namespace
