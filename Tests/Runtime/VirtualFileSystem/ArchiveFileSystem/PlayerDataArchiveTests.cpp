#include <gtest/gtest.h>
#include <string>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/PlayerDataArchive.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Each test gets a fresh global file system: the player-data mount cannot be undone.
class PlayerDataArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPlayerDataArchiveSupport();
        ResetFileSystem();
        WriteTestFile(m_Folder / "level0", "level0 on disk");
        WriteTestFile(m_Folder / "extra.txt", "only on disk");
        m_Archive = m_Folder / "data.zorov3i";
    }
    void TearDown() override
    {
        FileSystem::SetCurrentDirectory("");
        ResetFileSystem();
    }
    static void ResetFileSystem()
    {
        DestroyFileSystem();
        CreateFileSystem(kMemFile);
    }

    void WriteArchive()
    {
        ArchiveStorageCreator creator;
        ASSERT_TRUE(creator.Begin(m_Archive.c_str(), kArchiveCreatorBlockInfoFirst));
        ASSERT_TRUE(creator.BeginBlock(false, kCompressionLz4, 5, 65536));
        ASSERT_TRUE(creator.AddData(m_Data.data(), m_Data.size()));
        ASSERT_TRUE(creator.AddNode("globalgamemanagers", kArchiveNodeSerializedFile, 0, 100000));
        ASSERT_TRUE(creator.AddNode("level0", kArchiveNodeSerializedFile, 100000, m_Data.size() - 100000));
        uint32_t checksum = 0;
        ASSERT_TRUE(creator.Finalize(checksum));
    }

    static std::string ReadWhole(const std::string& path)
    {
        FileAccessor file;
        if (!file.Open(path.c_str(), kFileAccessRead))
            return "<cannot open>";
        std::string out(size_t(file.GetSize()), '\0');
        uint64_t got = 0;
        if (!out.empty() && !file.Read(out.size(), &out[0], got))
            return "<cannot read>";
        out.resize(size_t(got));
        return out;
    }

    TemporaryFolder m_Folder;
    std::string m_Archive;
    const std::string m_Data = MakeCompressibleData(250000);
};

TEST_F(PlayerDataArchiveTest, ArchiveNodesAnswerBeforeTheFilesOfTheDataFolder)
{
    WriteArchive();
    ConsoleRecorder console;
    ASSERT_TRUE(GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), m_Archive.c_str()));
    EXPECT_EQ("Loading player data from " + m_Archive + "\n", console.text);
    EXPECT_EQ("Chain", std::string(GetFileSystem().GetDefaultHandler()->GetName()));

    EXPECT_TRUE(ReadWhole(m_Folder / "globalgamemanagers") == m_Data.substr(0, 100000));
    EXPECT_TRUE(ReadWhole(m_Folder / "level0") == m_Data.substr(100000));
    EXPECT_EQ("only on disk", ReadWhole(m_Folder / "extra.txt"));
    FileEntry diskOnly((m_Folder / "extra.txt").c_str());
    EXPECT_EQ(12u, diskOnly.GetHandler()->Size(diskOnly));
    FileEntry node((m_Folder / "level0").c_str());
    EXPECT_EQ(m_Data.size() - 100000, node.GetHandler()->Size(node));
    // Relative to the data folder, as the player start-up names them.
    FileSystem::SetCurrentDirectory(m_Folder.Path().c_str());
    EXPECT_TRUE(ReadWhole("globalgamemanagers") == m_Data.substr(0, 100000));
}

TEST_F(PlayerDataArchiveTest, WithoutAnArchiveNothingChangesAndNothingIsPrinted)
{
    ConsoleRecorder console;
    EXPECT_FALSE(GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), m_Archive.c_str()));
    EXPECT_EQ("", console.text);
    EXPECT_EQ("Local", std::string(GetFileSystem().GetDefaultHandler()->GetName()));
    EXPECT_EQ("level0 on disk", ReadWhole(m_Folder / "level0"));
}

TEST_F(PlayerDataArchiveTest, ATruncatedArchiveIsReportedAndTheDiskStillAnswers)
{
    WriteArchive();
    const std::string whole = ReadTestFile(m_Archive);
    for (size_t length : {size_t(20), size_t(80)})
    {
        SCOPED_TRACE(length);
        ResetFileSystem();
        WriteTestFile(m_Archive, whole.substr(0, length));
        ConsoleRecorder console;
        EXPECT_FALSE(GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), m_Archive.c_str()));
        EXPECT_EQ("Loading player data from " + m_Archive + "\nFailed to install Player data archive: " + m_Archive +
                      "!\n",
                  console.text);
        EXPECT_EQ("Chain", std::string(GetFileSystem().GetDefaultHandler()->GetName()));
        EXPECT_EQ("level0 on disk", ReadWhole(m_Folder / "level0"));
    }
}

TEST_F(PlayerDataArchiveTest, NeedsTheArchiveSupportInstalled)
{
    WriteArchive();
    SetPlayerDataArchiveFunctions(nullptr);
    EXPECT_FALSE(GetFileSystem().MountPlayerDataArchive(m_Folder.Path().c_str(), m_Archive.c_str()));
    EXPECT_EQ("level0 on disk", ReadWhole(m_Folder / "level0"));
    InstallPlayerDataArchiveSupport();
}
} // namespace
