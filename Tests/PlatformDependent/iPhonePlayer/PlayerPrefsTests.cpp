#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "Tests/PlatformDependent/iPhonePlayer/PlayerPrefsPayload.h"
#include "Tests/Platform/Foundation/FoundationTestEnvironment.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

extern char** environ;

namespace
{
// The generations a "save-acked" helper reported saved, read from its output pipe, which it owns.
class SavedGenerations
{
public:
    explicit SavedGenerations(int fd) : m_Fd(fd) {}
    ~SavedGenerations() { ::close(m_Fd); }

    // False when the helper's output ended first.
    bool ReadAtLeast(size_t count)
    {
        while (m_Generations.size() < count)
            if (!ReadSome())
                return false;
        return true;
    }
    // Once the helper is gone: everything it printed.
    void ReadToEnd()
    {
        while (ReadSome())
        {
        }
    }
    size_t Count() const { return m_Generations.size(); }
    int32_t First() const { return m_Generations.empty() ? 0 : m_Generations.front(); }
    int32_t Last() const { return m_Generations.empty() ? 0 : m_Generations.back(); }

private:
    bool ReadSome()
    {
        char buffer[256];
        ssize_t got;
        while ((got = ::read(m_Fd, buffer, sizeof(buffer))) < 0 && errno == EINTR)
        {
        }
        if (got <= 0)
            return false;
        for (ssize_t i = 0; i < got; ++i)
        {
            if (buffer[i] != '\n')
            {
                m_Line += buffer[i];
                continue;
            }
            m_Generations.push_back(std::atoi(m_Line.c_str()));
            m_Line.clear();
        }
        return true;
    }

    int m_Fd;
    std::string m_Line;
    std::vector<int32_t> m_Generations;
};

// One file of the store as the next run reads it: whole when it loads without a word of damage and
// its payload is the one of its generation.
struct SavedFile
{
    bool whole = false;
    int32_t generation = 0;
};

SavedFile ReadSavedFile(const std::string& path)
{
    SavedFile saved;
    TestLogRecorder log;
    FileDefaultsStore store(path.c_str());
    core::string payload;
    saved.whole = log.Messages().empty() && store.GetInt("generation", saved.generation) &&
                  store.GetString("payload", payload) && payload == PlayerPrefsPayload(saved.generation);
    return saved;
}

// The names in the folder that end so.
std::vector<std::string> NamesEndingWith(const std::string& folder, const std::string& ending)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

// The preferences of a temporary library folder; the helper process finds the same file through
// the same environment.
class PlayerPrefsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Environment.Set("VURUZ_LIBRARY_PATH", (m_Folder / "Library").c_str());
        m_Environment.Set("HOME", m_Folder.Path().c_str());
        m_Previous = PlayerPrefs::SetStore(nullptr);
    }
    void TearDown() override { PlayerPrefs::SetStore(m_Previous); }

    // Drops the open store, so the next call reads the file as a new run of the game would.
    void Reopen() { PlayerPrefs::SetStore(nullptr); }

    // Starts the helper with its standard output on a pipe; returns its process id.
    pid_t Spawn(const std::vector<const char*>& arguments, int* output)
    {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VURUZ_PLAYERPREFS_HELPER));
        for (const char* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        int pipeEnds[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (output != nullptr && ::pipe(pipeEnds) == 0)
        {
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        }
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (output != nullptr)
        {
            ::close(pipeEnds[1]);
            *output = pipeEnds[0];
        }
        return pid;
    }

    static int Wait(pid_t pid)
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        return status;
    }

    TemporaryFolder m_Folder;
    ScopedEnvironment m_Environment;
    PreferencesStore* m_Previous = nullptr;
};

TEST_F(PlayerPrefsStoreTest, AtSignAndUnderscoreNameOneKeyAcrossProcesses)
{
    const pid_t pid = Spawn({"set-int", "a@b", "5"}, nullptr);
    ASSERT_GT(pid, 0);
    const int status = Wait(pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(0, WEXITSTATUS(status));

    Reopen();
    EXPECT_EQ(5, PlayerPrefs::GetInt("a_b", 0));
    EXPECT_EQ(5, PlayerPrefs::GetInt("a@b", 0));
    EXPECT_TRUE(PlayerPrefs::HasKey("a_b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("a@b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("ab"));
}

// Every save replaces the file whole: a process killed in the middle of saving leaves the last
// complete save, never a mix of two or a damaged file.
TEST_F(PlayerPrefsStoreTest, StoreFileSurvivesAKillDuringASave)
{
    int32_t lastSeen = 0;
    const int delaysMicroseconds[] = {0, 700, 3000};
    for (int delay : delaysMicroseconds)
    {
        int output = -1;
        const pid_t pid = Spawn({"save-loop"}, &output);
        ASSERT_GT(pid, 0);
        ASSERT_GE(output, 0);
        char line[16] = {};
        ssize_t got;
        while ((got = ::read(output, line, 6)) < 0 && errno == EINTR)
        {
        }
        ::close(output);
        ASSERT_EQ(6, got) << "the helper did not finish its first save";
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        const int status = Wait(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended before it was killed";

        FileDefaultsStore store((m_Folder / "Library/Preferences/PlayerPrefs.prefs").c_str());
        int32_t generation = 0;
        core::string payload;
        ASSERT_TRUE(store.GetInt("generation", generation)) << "after a kill " << delay << " us into saving";
        ASSERT_TRUE(store.GetString("payload", payload));
        EXPECT_GT(generation, lastSeen);
        EXPECT_TRUE(payload == PlayerPrefsPayload(generation)) << "generation " << generation;
        lastSeen = generation;
    }
}

// A player killed at any moment of its saves, over and over: the file always holds every save the
// player finished, whole, and its last good copy is whole and at most one save behind; each next run
// goes on from the file.
TEST_F(PlayerPrefsStoreTest, KillsAtAnyMomentOfSavingLoseNoFinishedSave)
{
    const std::string folder = m_Folder / "Library/Preferences";
    const std::string file = folder + "/PlayerPrefs.prefs";
    int32_t finished = 0;
    {
        int output = -1;
        const pid_t pid = Spawn({"save-acked", "2"}, &output);
        ASSERT_GT(pid, 0);
        SavedGenerations saved(output);
        saved.ReadToEnd();
        const int status = Wait(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        finished = saved.Last();
    }
    for (int round = 0; round < 60; ++round)
    {
        int output = -1;
        const pid_t pid = Spawn({"save-acked", "0"}, &output);
        ASSERT_GT(pid, 0);
        ASSERT_GE(output, 0);
        SavedGenerations saved(output);
        // One to three saves finished, then a moment somewhere in the ones after.
        ASSERT_TRUE(saved.ReadAtLeast(1 + round % 3)) << "the helper stopped saving in round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(round * 131 % 1500));
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(Wait(pid))) << "the helper ended before it was killed";
        saved.ReadToEnd();

        SCOPED_TRACE("round " + std::to_string(round) + ", last finished save " + std::to_string(saved.Last()));
        const SavedFile current = ReadSavedFile(file);
        ASSERT_TRUE(current.whole);
        EXPECT_TRUE(current.generation == saved.Last() || current.generation == saved.Last() + 1) << current.generation;
        // The run carried on from what the kill before it left.
        EXPECT_EQ(finished + 1, saved.First());
        const SavedFile copy = ReadSavedFile(file + FileDefaultsStore::kBackupSuffix);
        ASSERT_TRUE(copy.whole);
        EXPECT_TRUE(copy.generation == current.generation || copy.generation == current.generation - 1)
            << copy.generation << " beside " << current.generation;
        EXPECT_TRUE(NamesEndingWith(folder, FileDefaultsStore::kDamagedSuffix).empty());
        finished = current.generation;
    }
}

// Two players saving into the same folder at once: neither save fails, and the file left is one
// whole save of one of them.
TEST_F(PlayerPrefsStoreTest, TwoPlayersSavingAtOnceLeaveAWholeFile)
{
    const int kRounds = 40;
    const std::string rounds = std::to_string(kRounds);
    pid_t pids[2] = {-1, -1};
    int outputs[2] = {-1, -1};
    int32_t lasts[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        pids[i] = Spawn({"save-acked", rounds.c_str()}, &outputs[i]);
        ASSERT_GT(pids[i], 0);
    }
    for (int i = 0; i < 2; ++i)
    {
        SavedGenerations saved(outputs[i]);
        saved.ReadToEnd();
        const int status = Wait(pids[i]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "player " << i << " failed a save";
        EXPECT_EQ(static_cast<size_t>(kRounds), saved.Count()) << "player " << i;
        lasts[i] = saved.Last();
    }
    const std::string folder = m_Folder / "Library/Preferences";
    const SavedFile current = ReadSavedFile(folder + "/PlayerPrefs.prefs");
    EXPECT_TRUE(current.whole);
    // A player that starts after the other's first save goes on from it: the last save of either.
    EXPECT_TRUE(current.generation == lasts[0] || current.generation == lasts[1])
        << current.generation << " after " << lasts[0] << " and " << lasts[1];
    EXPECT_TRUE(ReadSavedFile(folder + "/PlayerPrefs.prefs" + FileDefaultsStore::kBackupSuffix).whole);
    EXPECT_TRUE(NamesEndingWith(folder, FileDefaultsStore::kTemporarySuffix).empty()) << "a save left its file";
    EXPECT_TRUE(NamesEndingWith(folder, FileDefaultsStore::kDamagedSuffix).empty());
}

class PlayerPrefsValuesTest : public PlayerPrefsStoreTest
{
protected:
    void SetUp() override
    {
        PlayerPrefsStoreTest::SetUp();
        m_Store.reset(new FileDefaultsStore((m_Folder / "prefs").c_str()));
        PlayerPrefs::SetStore(m_Store.get());
    }
    void TearDown() override
    {
        PlayerPrefsStoreTest::TearDown();
        m_Store.reset();
    }

    std::unique_ptr<FileDefaultsStore> m_Store;
};

TEST_F(PlayerPrefsValuesTest, ValueOfAnotherTypeGivesTheDefault)
{
    ASSERT_TRUE(PlayerPrefs::SetFloat("f", 1.5f));
    ASSERT_TRUE(PlayerPrefs::SetInt("i", -7));
    ASSERT_TRUE(PlayerPrefs::SetString("s", "12"));
    EXPECT_EQ(3, PlayerPrefs::GetInt("f", 3));
    EXPECT_EQ(1.5f, PlayerPrefs::GetFloat("f", 0.0f));
    EXPECT_EQ(0.25f, PlayerPrefs::GetFloat("i", 0.25f));
    EXPECT_EQ(-7, PlayerPrefs::GetInt("i", 0));
    EXPECT_EQ(9, PlayerPrefs::GetInt("s", 9));
    EXPECT_EQ(core::string("12"), PlayerPrefs::GetString("s", "d"));
    EXPECT_EQ(core::string("d"), PlayerPrefs::GetString("i", "d"));

    // A negative integer survives the file.
    ASSERT_TRUE(PlayerPrefs::Sync());
    FileDefaultsStore next((m_Folder / "prefs").c_str());
    PlayerPrefs::SetStore(&next);
    EXPECT_EQ(-7, PlayerPrefs::GetInt("i", 0));
    PlayerPrefs::SetStore(m_Store.get());
}

TEST_F(PlayerPrefsValuesTest, TextThatIsNotUTF8KeepsTheStoredValueAndFails)
{
    const char* const invalid[] = {
        "\xFF", "\xC3\x28", "\xC0\xAF", "\xED\xA0\x80", "abc\xE2\x82", "\xF4\x90\x80\x80", "\x80",
    };
    ASSERT_TRUE(PlayerPrefs::SetString("k@1", "old"));
    for (const char* text : invalid)
    {
        EXPECT_FALSE(PlayerPrefs::SetString("k@1", text)) << testing::PrintToString(text);
        EXPECT_EQ(core::string("old"), PlayerPrefs::GetString("k_1", "default"));
    }
    EXPECT_FALSE(PlayerPrefs::SetString("fresh", "\xFF"));
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));

    const char* const valid[] = {"", "h\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"};
    for (const char* text : valid)
    {
        EXPECT_TRUE(PlayerPrefs::SetString("k_1", text)) << testing::PrintToString(text);
        EXPECT_EQ(core::string(text), PlayerPrefs::GetString("k@1", "default"));
    }
}
} // namespace
