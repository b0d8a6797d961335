#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include "Platform/Foundation/DataAssetCatalog.h"
#include "Platform/Foundation/FoundationStandIns.h"
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemHandler.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// The shell's start-up as far as "res:" goes: stand-ins installed, the handler mounted.
class DataAssetCatalogTest : public testing::Test
{
protected:
    DataAssetCatalogTest() : m_Handler("res:")
    {
        ShellFolderSettings settings;
        settings.bundlePath = m_Root.Path().c_str();
        settings.libraryPath = (m_Root / "Library").c_str();
        settings.cachesPath = (m_Root / "Caches").c_str();
        InstallFoundationStandIns(settings);
        ::mkdir((m_Root / DataAssetCatalog::kBundleFolderName).c_str(), 0755);
        GetFileSystem().MountHandler(&m_Handler);
    }
    ~DataAssetCatalogTest() override
    {
        // The handler is a member of this fixture, so the file system must give it up before it is
        // destroyed.
        GetFileSystem().UnmountHandler(&m_Handler);
        GetDataAssetCatalog().Clear();
        // One test switches the catalog off; it has to be on again for the next.
        GetDataAssetCatalog().SetAvailable(true);
        UninstallFoundationStandIns();
    }

    std::string BundleAsset(const std::string& name) const
    {
        return m_Root / (std::string(DataAssetCatalog::kBundleFolderName) + "/" + name);
    }

    static std::string Read(const char* path)
    {
        FileAccessor file;
        if (!file.Open(path, kFileAccessRead))
            return "<unopened>";
        std::string content(static_cast<size_t>(file.GetSize()), '\0');
        uint64_t read = 0;
        // A read that comes up short counts as a failure. An empty file skips the read and gives
        // an empty string, which differs from both markers.
        if (!content.empty() && (!file.Read(content.size(), &content[0], read) || read != content.size()))
            return "<unread>";
        return content;
    }

    TemporaryFolder m_Root;
    AssetCatalogFileSystemHandler m_Handler;
};
} // namespace

TEST_F(DataAssetCatalogTest, ResPathsReadTheRegisteredAsset)
{
    ASSERT_TRUE(GetDataAssetCatalog().Register("foo", "catalog bytes", 13));
    // None, one or two slashes after the colon lead to the same asset name.
    for (const char* path : {"res:/foo", "res:foo", "res://foo"})
        EXPECT_EQ("catalog bytes", Read(path)) << path;
    EXPECT_STREQ("AssetCatalog", GetFileSystem().FindHandler("res:x")->GetName());
    // The prefix counts only at the start of a path; further in, "res:" is part of an ordinary
    // file name.
    EXPECT_STREQ("Local", GetFileSystem().FindHandler("x/res:y")->GetName());
}

TEST_F(DataAssetCatalogTest, BundleFilesAreAssetsAndRegisteredNamesComeFirst)
{
    WriteTestFile(BundleAsset("level.json"), "{\"from\":\"bundle\"}");
    WriteTestFile(BundleAsset("shadowed"), "bundle copy");
    ASSERT_TRUE(GetDataAssetCatalog().Register("shadowed", "registered", 10));

    EXPECT_EQ("{\"from\":\"bundle\"}", Read("res:level.json"));
    EXPECT_EQ("registered", Read("res:shadowed"));
    ASSERT_TRUE(GetDataAssetCatalog().Unregister("shadowed"));
    // The registration merely covered the bundle file, so removing it brings the file's own
    // content back.
    EXPECT_EQ("bundle copy", Read("res:shadowed"));
    EXPECT_FALSE(GetDataAssetCatalog().Unregister("shadowed"));
    EXPECT_EQ("<unopened>", Read("res:missing"));
    ::mkdir(BundleAsset("folder").c_str(), 0755);
    // A folder has an entry in the bundle but is not an asset.
    EXPECT_EQ("<unopened>", Read("res:folder"));
}

TEST_F(DataAssetCatalogTest, NamesThatCouldLeaveTheAssetFolderAreRefused)
{
    // The files outside and in the subfolder really exist, so the refusals below are due to the
    // names and not to missing files.
    WriteTestFile(m_Root / "secret.txt", "outside");
    ::mkdir(BundleAsset("sub").c_str(), 0755);
    WriteTestFile(BundleAsset("sub/inner"), "nested");

    // A slash or two dots in a row rule a name out wherever they stand, so "x..y" is refused
    // although it names no parent folder.
    for (const char* name : {"", "a/b", "..", "../secret.txt", "x..y"})
    {
        EXPECT_FALSE(DataAssetCatalog::IsValidAssetName(name)) << name;
        EXPECT_FALSE(GetDataAssetCatalog().Register(name, "x", 1)) << name;
    }
    for (const char* path : {"res:../secret.txt", "res:/../secret.txt", "res:sub/inner", "res:", "res:sub/../../secret.txt"})
    {
        FileEntry entry(path);
        EXPECT_FALSE(entry.Exists()) << path;
        EXPECT_EQ("<unopened>", Read(path)) << path;
    }
}

TEST_F(DataAssetCatalogTest, AnOpenAssetOutlivesItsRegistration)
{
    ASSERT_TRUE(GetDataAssetCatalog().Register("temp", "12345", 5));
    FileAccessor file;
    ASSERT_TRUE(file.Open("res:temp", kFileAccessRead));
    // Clearing drops the registration while the file is open. New lookups miss the asset, but the
    // open file must still hold its five bytes.
    GetDataAssetCatalog().Clear();
    EXPECT_FALSE(FileEntry("res:temp").Exists());
    char out[5];
    uint64_t read = 0;
    ASSERT_TRUE(file.Read(sizeof(out), out, read));
    EXPECT_EQ("12345", std::string(out, static_cast<size_t>(read)));
}

TEST_F(DataAssetCatalogTest, SwitchedOffTheCatalogIsMissingAndSaysSince)
{
    ASSERT_TRUE(GetDataAssetCatalog().Register("foo", "catalog bytes", 13));
    GetDataAssetCatalog().SetAvailable(false);
    testing::internal::CaptureStdout();
    FileAccessor file;
    const bool opened = file.Open("res:foo", kFileAccessRead);
    // The capture ends before anything is checked, so a failing check prints normally.
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    // The message names the asset without the "res:" prefix and ends without a newline.
    EXPECT_EQ("Asset catalog file system is available since iOS9 (path: \"foo\")", output);

    GetDataAssetCatalog().SetAvailable(true);
    // Switching the catalog off only hides its registrations; they are back without registering
    // again.
    EXPECT_EQ("catalog bytes", Read("res:foo"));
}
