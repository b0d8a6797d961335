#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Platform/Foundation/FileDefaultsStore.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

class FileDefaultsStoreTest : public ::testing::Test
{
protected:
    std::string Path() const { return m_Folder / "Library/Preferences/prefs"; }

    TemporaryFolder m_Folder;
};

// What one store saved, a store opened afresh on the same file (as the next run of the game would)
// reads back with its types.
TEST_F(FileDefaultsStoreTest, SavedValuesAreReadByTheNextStoreWithTheirTypes)
{
    {
        FileDefaultsStore store(Path().c_str());
        ASSERT_TRUE(store.SetInt("k", 7));
        ASSERT_TRUE(store.SetFloat("f", -0.125f));
        ASSERT_TRUE(store.SetString("s", core::string("h\xC3\xA9llo\0x", 8)));
        ASSERT_TRUE(store.SetString("", ""));
        ASSERT_TRUE(store.Sync());
    }
    FileDefaultsStore next(Path().c_str());
    int32_t integer = 0;
    float real = 0.0f;
    core::string text;
    ASSERT_TRUE(next.GetInt("k", integer));
    EXPECT_EQ(7, integer);
    ASSERT_TRUE(next.GetFloat("f", real));
    EXPECT_EQ(-0.125f, real);
    ASSERT_TRUE(next.GetString("s", text));
    EXPECT_EQ(8u, text.size());
    EXPECT_EQ(core::string("h\xC3\xA9llo\0x", 8), text);
    EXPECT_TRUE(next.HasKey(""));
    EXPECT_FALSE(next.GetFloat("k", real));
    EXPECT_FALSE(next.GetInt("f", integer));
    EXPECT_FALSE(next.GetInt("s", integer));
}

// A save that fails part-way leaves the last saved file whole, and the unsaved values are kept so
// that the next save can still write them. Either block holds even for root.
TEST_F(FileDefaultsStoreTest, FailedSaveKeepsTheLastSavedFile)
{
    const std::string lock = Path() + FileDefaultsStore::kLockSuffix;
    struct rlimit unlimited;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &unlimited));
    struct Block
    {
        const char* what;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    const Block blocks[] = {
        {"a folder where the lock goes",
         [&]
         {
             ::unlink(lock.c_str());
             ASSERT_EQ(0, ::mkdir(lock.c_str(), 0755));
         },
         [&] { ASSERT_EQ(0, ::rmdir(lock.c_str())); }},
        // The new file is written part-way, then refused: the write step itself fails.
        {"a file size limit below the new file",
         [&]
         {
             std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = unlimited;
             small.rlim_cur = 8;
             ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
         },
         [&]
         {
             ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &unlimited));
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    int32_t next = 7;
    for (const Block& b : blocks)
    {
        SCOPED_TRACE(b.what);
        FileDefaultsStore store(Path().c_str());
        ASSERT_TRUE(store.SetInt("k", next));
        ASSERT_TRUE(store.Sync());
        const std::vector<char> saved = ReadBytes(Path());

        ASSERT_TRUE(store.SetInt("k", next + 1));
        b.block();
        bool synced = true;
        {
            TestLogRecorder log;
            synced = store.Sync();
            b.unblock();
            EXPECT_EQ(1u, log.Count("Could not save the preferences"));
        }
        EXPECT_FALSE(synced);
        EXPECT_EQ(saved, ReadBytes(Path()));
        int32_t value = 0;
        ASSERT_TRUE(FileDefaultsStore(Path().c_str()).GetInt("k", value));
        EXPECT_EQ(next, value);
        ASSERT_TRUE(store.GetInt("k", value));
        EXPECT_EQ(next + 1, value);
        EXPECT_TRUE(NamesEndingWith(m_Folder / "Library/Preferences", FileDefaultsStore::kTemporarySuffix).empty());

        ASSERT_TRUE(store.Sync());
        ASSERT_TRUE(FileDefaultsStore(Path().c_str()).GetInt("k", value));
        EXPECT_EQ(next + 1, value);
        EXPECT_TRUE(NamesEndingWith(m_Folder / "Library/Preferences", FileDefaultsStore::kTemporarySuffix).empty());
        next += 2;
    }
}

// A file damaged under an open store is set aside by the store's next save, as it was found, and
// never becomes the last good copy: that stays the last whole file.
TEST_F(FileDefaultsStoreTest, ASaveOverADamagedFileSetsItAsideAndKeepsTheGoodCopy)
{
    FileDefaultsStore store(Path().c_str());
    for (int32_t value : {1, 2})
    {
        ASSERT_TRUE(store.SetInt("k", value));
        ASSERT_TRUE(store.Sync());
    }
    std::vector<char> damaged = ReadBytes(Path());
    damaged.erase(damaged.begin() + 13);
    WriteBytes(Path(), damaged);

    ASSERT_TRUE(store.SetInt("k", 3));
    {
        TestLogRecorder log;
        ASSERT_TRUE(store.Sync());
        EXPECT_EQ(1u, log.Count("is damaged"));
    }
    EXPECT_EQ(damaged, ReadBytes(Path() + FileDefaultsStore::kDamagedSuffix));
    int32_t value = 0;
    ASSERT_TRUE(FileDefaultsStore((Path() + FileDefaultsStore::kBackupSuffix).c_str()).GetInt("k", value));
    EXPECT_EQ(1, value);
    ASSERT_TRUE(FileDefaultsStore(Path().c_str()).GetInt("k", value));
    EXPECT_EQ(3, value);
}

// Nothing set in a store whose folder cannot exist could ever be saved: the sets say so and change nothing.
TEST_F(FileDefaultsStoreTest, SetsFailWhenTheFolderCannotBeMade)
{
    TestLogRecorder log;
    WriteBytes(m_Folder / "blocker", {'x'});
    FileDefaultsStore store((m_Folder / "blocker/Preferences/prefs").c_str());
    EXPECT_FALSE(store.SetInt("k", 1));
    EXPECT_FALSE(store.SetFloat("k", 1.0f));
    EXPECT_FALSE(store.SetString("k", "v"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.Sync()) << "nothing to save";
}

// Every cut of a saved file, and files with a wrong header or type, read as empty with an error;
// no read goes past the end.
TEST_F(FileDefaultsStoreTest, DamagedFilesReadAsEmpty)
{
    {
        FileDefaultsStore store(Path().c_str());
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetString("b", "text"));
        ASSERT_TRUE(store.Sync());
    }
    const std::vector<char> whole = ReadBytes(Path());
    ASSERT_GT(whole.size(), 12u);
    std::vector<std::vector<char>> damaged;
    for (size_t length = 1; length < whole.size(); ++length)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    std::vector<char> badMagic = whole;
    badMagic[0] = 'X';
    damaged.push_back(badMagic);
    std::vector<char> badVersion = whole;
    badVersion[4] = 9;
    damaged.push_back(badVersion);
    std::vector<char> badType = whole;
    badType[12] = 7;
    damaged.push_back(badType);
    std::vector<char> hugeKey = whole;
    hugeKey[13] = hugeKey[14] = hugeKey[15] = hugeKey[16] = '\xFF';
    damaged.push_back(hugeKey);
    std::vector<char> trailing = whole;
    trailing.push_back(0);
    damaged.push_back(trailing);

    for (size_t i = 0; i < damaged.size(); ++i)
    {
        WriteBytes(Path(), damaged[i]);
        TestLogRecorder log;
        FileDefaultsStore store(Path().c_str());
        EXPECT_FALSE(store.HasKey("a")) << i;
        EXPECT_FALSE(store.HasKey("b")) << i;
        EXPECT_EQ(1u, log.Count("is damaged")) << i;
    }
}
} // namespace
