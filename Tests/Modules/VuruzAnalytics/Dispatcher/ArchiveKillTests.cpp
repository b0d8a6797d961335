#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataDispatcher.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducer.h"
#include "Modules/VuruzAnalytics/Dispatcher/EventContainer.h"
#include "Modules/VuruzAnalytics/Public/DispatchConfig.h"
#include "Runtime/Utilities/AtomicFileReplace.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Fixtures/TestRun/SpawnTestChild.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"

namespace
{
const char* const kFolderVariable = "VURUZ_ARCHIVE_KILL_FOLDER";
const char* const kSignalVariable = "VURUZ_ARCHIVE_KILL_SIGNAL_FD";

int s_SignalFd = -1;

// Tells the parent that a replace is half written, then waits there for the kill.
void PauseHalfway(const char*)
{
    const char byte = 1;
    if (::write(s_SignalFd, &byte, 1) == 1)
        std::this_thread::sleep_for(std::chrono::seconds(30));
}

std::string ValuesText(int n)
{
    return "{\"saves\":" + std::to_string(n) + ",\"pad\":\"" + std::string(3000, 'v') + "\"}";
}

// The writer the parent kills: the values record and containers of five lines, saved after every
// line, forever. Only runs as the parent's child.
TEST(ArchiveKillChild, Writer)
{
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr)
        GTEST_SKIP() << "runs only as the child of the kill tests";
    if (const char* fd = std::getenv(kSignalVariable))
    {
        s_SignalFd = std::atoi(fd);
        SetReplaceHalfwayHook(&PauseHalfway);
    }
    const std::string archive = std::string(folder) + "/ArchivedEvents";
    // Carries on from the lines an earlier child left.
    int line = std::atoi(ReadFileText(std::string(folder) + "/next").c_str());
    for (int saves = 0;; ++saves)
    {
        EventContainer container;
        container.SetFolder(archive.c_str());
        container.m_SessionHeader = "{\"appid\":\"kill\"}";
        container.m_WriteHeaderFiles = true;
        for (int i = 0; i < 5; ++i)
        {
            // The next number first: a kill may skip a line, never repeat one.
            const int number = line++;
            ReplaceFileAtomically(core::string(std::to_string(line).c_str()), (std::string(folder) + "/next").c_str());
            container.AddLine(("{\"line\":" + std::to_string(number) + ",\"pad\":\"" + std::string(200, 'e') + "\"}").c_str(), 0);
            if (!container.Save())
                std::abort();
            ReplaceFileAtomically(ValuesText(saves).c_str(), (std::string(folder) + "/values").c_str());
        }
    }
}

pid_t SpawnWriter(const std::string& folder, int signalFd)
{
    std::vector<std::string> variables = {std::string(kFolderVariable) + "=" + folder};
    if (signalFd >= 0)
        variables.push_back(std::string(kSignalVariable) + "=" + std::to_string(signalFd));
    return SpawnTestChild("ArchiveKillChild.Writer", variables);
}

void Kill(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

struct Archive
{
    bool valuesWhole = true;
    size_t leftovers = 0;
    std::vector<std::string> lines; // oldest container first
};

Archive Inspect(const std::string& folder)
{
    Archive archive;
    const std::string values = ReadFileText(folder + "/values");
    const std::string tail = ",\"pad\":\"" + std::string(3000, 'v') + "\"}";
    archive.valuesWhole = values.rfind("{\"saves\":", 0) == 0 && values.size() > tail.size() + 9 &&
                          values.compare(values.size() - tail.size(), tail.size(), tail) == 0;
    FolderContents contents;
    GetFolderContentsAtPath((folder + "/ArchivedEvents").c_str(), 0, contents, kFolderContentsAsEnumerated, core::string());
    std::vector<std::pair<uint64_t, std::string>> names;
    for (const core::string& entry : contents)
    {
        const std::string name = std::string(entry.c_str()).substr(entry.rfind('/') + 1);
        if (name.find(".tmp") != std::string::npos)
            ++archive.leftovers;
        else
            names.emplace_back(EventContainer::IdOfName(name.c_str()), name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
    {
        FolderContents files;
        GetFolderContentsAtPath((folder + "/ArchivedEvents/" + name.second).c_str(), 0, files, kFolderContentsAsEnumerated,
                                core::string());
        for (const core::string& file : files)
            archive.leftovers += file.find(".tmp") != core::string::npos ? 1 : 0;
        EventContainer container;
        container.SetFolder((folder + "/ArchivedEvents").c_str());
        char scratch[2048];
        if (!container.Load(name.second.c_str(), scratch, sizeof(scratch)))
            continue;
        for (const core::string& line : container.GetLines())
            archive.lines.push_back(line.c_str());
    }
    return archive;
}

bool IsWholeLine(const std::string& line, int& number)
{
    const std::string tail = ",\"pad\":\"" + std::string(200, 'e') + "\"}";
    if (line.rfind("{\"line\":", 0) != 0 || line.size() <= tail.size() + 8 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    number = std::atoi(line.c_str() + 8);
    return true;
}

// Whether the writer got past a line numbered from linesBefore and saved the values after it.
bool WaitForWriter(const std::string& folder, int linesBefore)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (std::atoi(ReadFileText(folder + "/next").c_str()) > linesBefore + 1 &&
            ReadFileText(folder + "/values") != "<missing>")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class ArchiveKillTest : public WebRequestTest
{
};

TEST_F(ArchiveKillTest, AKilledWriterLeavesWholeSavesAndTheNextRunSendsThemAll)
{
    const std::string folder = NewTemporaryFolder("kill");
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(0, mkdir((folder + "/ArchivedEvents").c_str(), 0755));

    // Once stopped in the middle of a replace, then 20 times at random.
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    const pid_t paused = SpawnWriter(folder, pipeFds[1]);
    ASSERT_GT(paused, 0);
    char byte = 0;
    ASSERT_EQ(1, ::read(pipeFds[0], &byte, 1));
    Kill(paused);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    const Archive halfway = Inspect(folder);
    EXPECT_GT(halfway.leftovers + (ReadFileText(folder + "/next.tmp") != "<missing>" ? 1 : 0) +
                  (ReadFileText(folder + "/values.tmp") != "<missing>" ? 1 : 0),
              0u);

    std::mt19937 random(12345);
    for (int run = 0; run < 20; ++run)
    {
        SCOPED_TRACE(run);
        const int linesBefore = std::atoi(ReadFileText(folder + "/next").c_str());
        const pid_t child = SpawnWriter(folder, -1);
        ASSERT_GT(child, 0);
        // Killed somewhere in its loop once it has saved a line and its values: on a loaded machine
        // a start and its first syncs can take seconds.
        ASSERT_TRUE(WaitForWriter(folder, linesBefore)) << "the writer saved nothing in 120 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
        Kill(child);
        const Archive archive = Inspect(folder);
        EXPECT_TRUE(archive.valuesWhole);
        int previous = -1;
        for (const std::string& line : archive.lines)
        {
            int number = 0;
            ASSERT_TRUE(IsWholeLine(line, number)) << line.substr(0, 40);
            EXPECT_LT(previous, number);
            previous = number;
        }
    }
    // What a start does before anything reads the folder.
    DeleteLeftoverReplaceFiles(folder.c_str(), true);
    const Archive saved = Inspect(folder);
    EXPECT_EQ(0u, saved.leftovers);
    ASSERT_FALSE(saved.lines.empty());

    // The next run: every saved line reaches the server, oldest first.
    std::mutex lock;
    std::vector<std::string> received;
    LoopbackWebServer server([&](const LoopbackRequest& request) {
        std::lock_guard<std::mutex> hold(lock);
        size_t start = request.body.find('\n') + 1;
        for (size_t end; (end = request.body.find('\n', start)) != std::string::npos; start = end + 1)
            received.push_back(request.body.substr(start, end - start));
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    });
    DispatchConfig config;
    config.m_Framing = 2;
    config.m_MaxEventsInGroup = 50;
    config.m_MaxKBytesInGroup = 64;
    config.m_MaxContinuousRequests = 0;
    config.m_NewEventUrl = server.URL("/v2/events").c_str();
    CloudJobQueue worker;
    ASSERT_TRUE(worker.Create());
    VuruzEngine::Analytics::DataDispatcher dispatcher;
    char scratch[2048];
    ASSERT_TRUE(dispatcher.Init((folder + "/ArchivedEvents").c_str(), scratch, sizeof(scratch), &worker));
    ASSERT_TRUE(dispatcher.Start(&config, {}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (received.size() >= saved.lines.size() || std::chrono::steady_clock::now() > deadline)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    dispatcher.Stop();
    worker.Destroy();
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(saved.lines, received);
}
} // namespace
