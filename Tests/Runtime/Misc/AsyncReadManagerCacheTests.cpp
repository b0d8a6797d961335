/*
 * Exercises file reading at two levels: the cache of open files by itself, and the manager that
 * serves a read either through its queue and thread or synchronously. Several tests send the same
 * read down both roads, because each road keeps files open in a cache of its own. Results come
 * back through a callback, and commands, buffers and completions are locals of the test, so they
 * have to outlive the read they belong to. The fixture supplies a temporary folder and creates a
 * file system only when the process has none.
 */
#include "Runtime/Misc/AsyncReadManager.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/TestFileSystemHandler.h"

namespace
{
void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Has to equal the logged text exactly, because CountMessages compares whole messages.
std::string MissingMessage(const std::string& path)
{
    return "Could not open file " + path + " for read";
}

size_t CountMessages(const TestLogRecorder& log, const std::string& message)
{
    size_t count = 0;
    for (const TestLogRecorder::Entry& entry : log.Entries())
        count += entry.message == message ? 1 : 0;
    return count;
}

// Completion by callback on the reading thread; the test thread waits for it.
struct Completion
{
    Semaphore done;
    int32_t status = -1;
};

void SignalCompletion(AsyncReadCommand& command, int32_t status)
{
    Completion* completion = static_cast<Completion*>(command.userData);
    // The status has to be stored before the signal: the waiting thread reads it as soon as it
    // wakes and then lets the Completion go out of scope.
    completion->status = status;
    completion->done.Signal();
}

class AsyncReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A file system that already exists is reused and left alone in TearDown; only one created
        // here is destroyed.
        m_OwnsFileSystem = GetFileSystemPointer() == nullptr;
        if (m_OwnsFileSystem)
            CreateFileSystem(kMemFile);
    }
    void TearDown() override
    {
        if (m_OwnsFileSystem)
            DestroyFileSystem();
    }

    // One read of the whole range through either road; the status it ended with.
    int32_t Read(AsyncReadManager& manager, AsyncReadCommand& command, bool queued)
    {
        Completion completion;
        command.callback = &SignalCompletion;
        command.userData = &completion;
        if (queued)
        {
            manager.Request(command);
            completion.done.WaitForSignal();
        }
        else
            manager.SyncRequest(command);
        // The synchronous road has no wait, so it relies on SyncRequest having run the callback
        // before it returns.
        return completion.status;
    }
    std::string ReadAll(AsyncReadManager& manager, const std::string& path, size_t size, bool queued, int32_t& status)
    {
        std::string buffer(size, '\0');
        AsyncReadCommand command;
        // The command holds raw pointers to the path and the buffer. They stay valid because Read
        // comes back only after completion.
        command.path = path.c_str();
        command.buffer = &buffer[0];
        command.size = size;
        status = Read(manager, command, queued);
        return buffer;
    }

    TemporaryFolder m_Folder;
    bool m_OwnsFileSystem = false;
};

// Adds nothing to the fixture; it gives the cache tests a suite name apart from the manager tests.
class AsyncReadFileCacheTest : public AsyncReadTest
{
};
class AsyncReadQueueTest : public AsyncReadTest
{
};
} // namespace

// Eleven paths overflow the ten slots by one: slot 0 ends up with file10 while slots 1 to 9 keep
// file1 to file9.
TEST_F(AsyncReadFileCacheTest, ElevenPathsInTurnEvictTheLeastRecentlyUsedSlot)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 11; ++i)
    {
        paths.push_back(m_Folder / ("file" + std::to_string(i) + ".bin"));
        WriteFile(paths.back(), "content " + std::to_string(i));
    }
    AsyncReadFileCache cache;
    // Kept to compare pointers later. An accessor belongs to its slot, so the same pointer comes
    // back when the slot is given to another path.
    std::vector<FileAccessor*> files;
    for (const std::string& path : paths)
    {
        files.push_back(cache.Open(path.c_str()));
        ASSERT_NE(nullptr, files.back()) << path;
    }
    // The eleventh path took the slot of the first, the least recently used.
    EXPECT_EQ(paths[10], cache.GetSlotPath(0).c_str());
    for (int slot = 1; slot < AsyncReadFileCache::kSlotCount; ++slot)
        EXPECT_EQ(paths[slot], cache.GetSlotPath(slot).c_str()) << slot;

    // A cached path comes back without reopening and becomes the most recent.
    EXPECT_EQ(files[1], cache.Open(paths[1].c_str()));
    // The first path is opened again, in the slot of the least recent path, now the third.
    EXPECT_EQ(files[2], cache.Open(paths[0].c_str()));
    EXPECT_EQ(paths[0], cache.GetSlotPath(2).c_str());

    // A cached file is read through its open handle; an evicted one must be opened anew.
    std::remove(paths[3].c_str());
    std::remove(paths[2].c_str());
    TestLogRecorder log;
    FileAccessor* cached = cache.Open(paths[3].c_str());
    ASSERT_NE(nullptr, cached);
    // "content 3" is exactly 9 characters, leaving no terminator, so the string below is built
    // from the count in got.
    char bytes[9] = {};
    uint64_t got = 0;
    EXPECT_TRUE(cached->ReadAt(0, 9, bytes, got));
    EXPECT_EQ("content 3", std::string(bytes, got));
    EXPECT_EQ(nullptr, cache.Open(paths[2].c_str()));
    EXPECT_EQ(1u, CountMessages(log, MissingMessage(paths[2])));

    // Closing gives up the handle, so the next Open has to go by the name, which is gone.
    cache.Close(paths[3].c_str());
    EXPECT_EQ(nullptr, cache.Open(paths[3].c_str()));
    EXPECT_EQ(1u, CountMessages(log, MissingMessage(paths[3])));
}

TEST_F(AsyncReadQueueTest, AMissingFileLogsOncePerAttemptAndFails)
{
    const std::string missing = m_Folder / "missing.bin";
    AsyncReadManager manager;
    manager.Start();
    TestLogRecorder log;
    size_t attempts = 0;
    // Alternating the roads makes the expected count run 1, 2, 3, 4 over both. A failure that was
    // remembered, or logged twice, would break it.
    for (bool queued : {false, true, false, true})
    {
        SCOPED_TRACE(queued ? "queued" : "synchronous");
        int32_t status = -1;
        ReadAll(manager, missing, 4, queued, status);
        EXPECT_EQ(kAsyncReadFailed, status);
        EXPECT_EQ(++attempts, CountMessages(log, MissingMessage(missing)));
    }
}

TEST_F(AsyncReadQueueTest, ClosingACachedFileMakesTheNextReadSeeTheReplacement)
{
    const std::string path = m_Folder / "data.bin";
    const std::string replacement = m_Folder / "data.new";
    AsyncReadManager manager;
    manager.Start();
    for (bool queued : {false, true})
    {
        SCOPED_TRACE(queued ? "queued" : "synchronous");
        WriteFile(path, "old!");
        int32_t status = -1;
        EXPECT_EQ("old!", ReadAll(manager, path, 4, queued, status));
        EXPECT_EQ(kAsyncReadFinished, status);
        // A new file under the same name: the cache still holds the old one open.
        WriteFile(replacement, "new!");
        // The rename puts a different file under the name while the open handle keeps the old one
        // alive. Writing into the existing file would change what the handle sees and prove
        // nothing.
        ASSERT_EQ(0, std::rename(replacement.c_str(), path.c_str()));
        EXPECT_EQ("old!", ReadAll(manager, path, 4, queued, status));
        // The call names no road, so it has to reach the cache of whichever road this round uses.
        manager.CloseCachedFile(path.c_str());
        EXPECT_EQ("new!", ReadAll(manager, path, 4, queued, status));
        EXPECT_EQ(kAsyncReadFinished, status);
        manager.CloseCachedFile(path.c_str());
    }
}

// The caches keep files open through their handler; an unmounted handler may be destroyed at once.
TEST_F(AsyncReadQueueTest, UnmountingAFileSystemClosesTheFilesBothCachesKeepOpenThroughIt)
{
    // The process-wide manager is used because UnmountHandler is given no manager and has to find
    // the caches by itself. One that was already running is left running at the end.
    const bool startsManager = GetAsyncReadManager() == nullptr;
    if (startsManager)
        StartAsyncReadManager();
    TestFileSystemHandler handler("test:/", "test");
    handler.files["test:/a.bin"] = "abcd";
    handler.files["test:/b.bin"] = "efgh";
    ASSERT_TRUE(GetFileSystem().MountHandler(&handler));
    const std::string local = m_Folder / "local.bin";
    WriteFile(local, "ijkl");
    for (bool queued : {false, true})
    {
        int32_t status = -1;
        EXPECT_EQ("abcd", ReadAll(*GetAsyncReadManager(), "test:/a.bin", 4, queued, status));
        EXPECT_EQ("efgh", ReadAll(*GetAsyncReadManager(), "test:/b.bin", 4, queued, status));
        EXPECT_EQ("ijkl", ReadAll(*GetAsyncReadManager(), local, 4, queued, status));
    }
    // Two files, each held open by both roads: 2 x 2 = 4. The local file goes through another
    // handler and is not counted.
    EXPECT_EQ(4, handler.openFiles);
    ASSERT_TRUE(GetFileSystem().UnmountHandler(&handler));
    EXPECT_EQ(0, handler.openFiles);
    // Files of the other handlers stay cached: the local one still reads after it is unlinked.
    ASSERT_EQ(0, std::remove(local.c_str()));
    for (bool queued : {false, true})
    {
        int32_t status = -1;
        EXPECT_EQ("ijkl", ReadAll(*GetAsyncReadManager(), local, 4, queued, status));
        EXPECT_EQ(kAsyncReadFinished, status);
    }
    if (startsManager)
        DestroyAsyncReadManager();
}

TEST_F(AsyncReadQueueTest, ScatteredReadsStopAtTheFirstShortPiece)
{
    const std::string path = m_Folder / "ten.bin";
    WriteFile(path, "0123456789");
    struct Case
    {
        const char* name;
        uint64_t offsets[3];
        uint64_t sizes[3];
        // A non-zero skip ends the command as failed without reading anything, yet the callback
        // still runs.
        int32_t skip;
        int32_t status;
        const char* expected[3]; // the buffers afterwards; '.' never written
    };
    // The file has ten bytes, and the pieces need not be in file order. In the second case piece 0
    // gets "01", piece 1 asks for 4 bytes at offset 8 and gets only "89", and that ends the
    // command, so piece 2 stays untouched although its range exists.
    const Case cases[] = {
        {"every piece whole", {6, 0, 3}, {2, 3, 4}, 0, kAsyncReadFinished, {"67..", "012.", "3456"}},
        {"second piece past the end", {0, 8, 1}, {2, 4, 2}, 0, kAsyncReadFailed, {"01..", "89..", "...."}},
        {"skipped", {0, 1, 2}, {1, 1, 1}, 1, kAsyncReadFailed, {"....", "....", "...."}},
    };
    AsyncReadManager manager;
    manager.Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string buffers[3] = {"....", "....", "...."};
        AsyncReadSubRead pieces[3];
        for (int i = 0; i < 3; ++i)
            pieces[i] = {&buffers[i][0], c.offsets[i], c.sizes[i]};
        AsyncReadCommand command;
        command.path = path.c_str();
        command.subReads = pieces;
        command.subReadCount = 3;
        command.skip = c.skip;
        EXPECT_EQ(c.status, Read(manager, command, true));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected[i], buffers[i]) << i;
    }

    // A single range that runs past the end of the file is a short read too.
    AsyncReadCommand command;
    // Two bytes more than the file holds.
    char buffer[12];
    command.path = path.c_str();
    command.buffer = buffer;
    command.size = sizeof(buffer);
    // One command can serve both roads because Read waits for its completion before it is used
    // again.
    for (bool queued : {false, true})
        EXPECT_EQ(kAsyncReadFailed, Read(manager, command, queued));
}

namespace
{
// The first command's completion holds the reading thread until the test has queued the rest.
struct OrderRecorder
{
    Semaphore firstStarted;
    Semaphore releaseFirst;
    Semaphore allDone;
    // Written only in the callbacks. The test reads it after allDone, so it needs no lock.
    std::vector<int> order;
    int expected = 0;
};

// The command's userData points back at this wrapper, so it must not move or go away before its
// callback has run.
struct OrderedCommand
{
    AsyncReadCommand command;
    OrderRecorder* recorder = nullptr;
    int id = 0;
    char byte = 0;
};

void RecordOrder(AsyncReadCommand& command, int32_t status)
{
    OrderedCommand& ordered = *static_cast<OrderedCommand*>(command.userData);
    OrderRecorder& recorder = *ordered.recorder;
    EXPECT_EQ(kAsyncReadFinished, status);
    recorder.order.push_back(ordered.id);
    if (ordered.id == 1)
    {
        recorder.firstStarted.Signal();
        recorder.releaseFirst.WaitForSignal();
    }
    if (static_cast<int>(recorder.order.size()) == recorder.expected)
        recorder.allDone.Signal();
}
} // namespace

TEST_F(AsyncReadQueueTest, APriorityCommandOvertakesTheWaitingOnes)
{
    const std::string path = m_Folder / "order.bin";
    WriteFile(path, "abcdef");
    // id, priority, in queue order.
    const int plan[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 1}};
    OrderRecorder recorder;
    recorder.expected = 6;
    OrderedCommand commands[6];
    AsyncReadManager manager;
    manager.Start();
    for (int i = 0; i < 6; ++i)
    {
        OrderedCommand& ordered = commands[i];
        ordered.recorder = &recorder;
        ordered.id = plan[i][0];
        ordered.command.path = path.c_str();
        ordered.command.buffer = &ordered.byte;
        ordered.command.size = 1;
        // Command number i reads the byte at offset i, so data delivered to the wrong command
        // shows: the one with id 4 must receive 'd'.
        ordered.command.offset = static_cast<uint64_t>(i);
        ordered.command.priority = plan[i][1];
        ordered.command.callback = &RecordOrder;
        ordered.command.userData = &ordered;
        manager.Request(ordered.command);
        // Without this wait the thread might not have taken command 1 yet when the priority
        // commands arrive, and they could run ahead of it.
        if (i == 0)
            recorder.firstStarted.WaitForSignal();
    }
    recorder.releaseFirst.Signal();
    recorder.allDone.WaitForSignal();
    // Priority 1 goes ahead of priority 0 and equal priorities keep their queue order, so 4 and 6
    // pass 2, 3 and 5.
    EXPECT_EQ((std::vector<int>{1, 4, 6, 2, 3, 5}), recorder.order);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ("abcdef"[i], commands[i].byte) << i;
}

TEST_F(AsyncReadQueueTest, ShutdownRightAfterQueueingJoinsTheThread)
{
    const std::string path = m_Folder / "one.bin";
    WriteFile(path, "x");
    // Each round wakes the thread and destroys the manager at once: the join must return every time
    // and every command must have ended.
    for (int round = 0; round < 200; ++round)
    {
        char byte = 0;
        AsyncReadCommand command;
        command.path = path.c_str();
        command.buffer = &byte;
        command.size = 1;
        {
            // The inner scope ends the manager, and with it the thread, before the command and the
            // byte that the thread may still write go out of scope.
            AsyncReadManager manager;
            manager.Start();
            manager.Request(command);
        }
        // Whether the read was carried out or abandoned is left open; only a command still in
        // progress is an error.
        ASSERT_NE(kAsyncReadInProgress, command.status.load()) << round;
    }
}
