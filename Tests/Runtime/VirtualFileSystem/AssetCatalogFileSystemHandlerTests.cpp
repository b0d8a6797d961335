#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <string>
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemDataAsset.h"
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemHandler.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// A data-asset class over a map of names, counting look-ups and live references.
class TestDataAssetClass : public DataAssetClass
{
public:
    class Asset : public DataAsset
    {
    public:
        Asset(TestDataAssetClass& owner, const std::string& bytes) : m_Owner(owner), m_Bytes(bytes)
        {
            ++m_Owner.liveReferences;
        }
        void Retain() override { ++m_Owner.liveReferences, ++m_Count; }
        void Release() override
        {
            --m_Owner.liveReferences;
            if (--m_Count == 0)
                delete this;
        }
        bool HasData() const override { return m_Bytes != "<no data>"; }
        uint64_t GetLength() const override { return m_Bytes.size(); }
        void GetBytes(void* buffer, uint64_t position, uint64_t length) const override
        {
            std::memcpy(buffer, m_Bytes.data() + position, static_cast<size_t>(length));
        }

    private:
        TestDataAssetClass& m_Owner;
        std::string m_Bytes;
        int m_Count = 1;
    };

    DataAsset* CreateWithName(const char* name) override
    {
        ++lookups;
        lastName = name;
        const std::map<std::string, std::string>::const_iterator found = assets.find(name);
        return found != assets.end() ? new Asset(*this, found->second) : nullptr;
    }

    std::map<std::string, std::string> assets;
    int lookups = 0;
    int liveReferences = 0;
    std::string lastName;
};

TestDataAssetClass* s_Class = nullptr;

DataAssetClass* LookUpTestClass()
{
    return s_Class;
}

class AssetCatalogTest : public testing::Test
{
protected:
    AssetCatalogTest() : m_Handler("res:")
    {
        m_Class.assets["foo"] = "data asset foo";
        m_Class.assets["empty"] = "";
        m_Class.assets["nodata"] = "<no data>";
        s_Class = &m_Class;
        m_PreviousLookup = SetDataAssetClassLookup(&LookUpTestClass);
        GetFileSystem().MountHandler(&m_Handler);
    }
    ~AssetCatalogTest() override
    {
        GetFileSystem().UnmountHandler(&m_Handler);
        SetDataAssetClassLookup(m_PreviousLookup);
        s_Class = nullptr;
    }

    TestDataAssetClass m_Class;
    AssetCatalogFileSystemHandler m_Handler;
    DataAssetClassLookup m_PreviousLookup;
};
} // namespace

TEST_F(AssetCatalogTest, PrefixFormsAllOpenTheNamedAsset)
{
    for (const char* path : {"res:/foo", "res:foo", "res://foo"})
    {
        SCOPED_TRACE(path);
        EXPECT_STREQ("AssetCatalog", GetFileSystem().FindHandler(path)->GetName());
        FileAccessor file;
        ASSERT_TRUE(file.Open(path, kFileAccessRead));
        EXPECT_EQ("foo", m_Class.lastName);
        char out[32] = {};
        uint64_t read = 0;
        ASSERT_TRUE(file.Read(sizeof(out), out, read));
        EXPECT_EQ("data asset foo", std::string(out, static_cast<size_t>(read)));
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(0, m_Class.liveReferences);
}

TEST_F(AssetCatalogTest, MissingAssetsAndWriteModesFail)
{
    for (const char* path : {"res:missing", "res:nodata"})
    {
        FileAccessor file;
        EXPECT_FALSE(file.Open(path, kFileAccessRead)) << path;
        EXPECT_EQ(0, file.GetEntry().GetError()) << path;
    }
    const int lookups = m_Class.lookups;
    for (int32_t mode : {kFileAccessWriteTruncate, kFileAccessReadWrite, kFileAccessAppend})
    {
        FileAccessor file;
        EXPECT_FALSE(file.Open("res:foo", mode)) << mode;
    }
    EXPECT_EQ(lookups, m_Class.lookups);
    EXPECT_EQ(0, m_Class.liveReferences);
}

TEST_F(AssetCatalogTest, ReadsAtAndPastTheEnd)
{
    FileAccessor file;
    ASSERT_TRUE(file.Open("res:foo", kFileAccessRead));
    char out[8] = {};
    uint64_t read = 99;
    ASSERT_TRUE(file.ReadAt(11, sizeof(out), out, read));
    EXPECT_EQ("foo", std::string(out, static_cast<size_t>(read)));
    EXPECT_EQ(14u, file.Position());
    ASSERT_TRUE(file.ReadAt(14, 1, out, read));
    EXPECT_EQ(0u, read);
    ASSERT_TRUE(file.ReadAt(20, 1, out, read));
    EXPECT_EQ(0u, read);
    EXPECT_EQ(20u, file.Position());
    uint64_t written = 0;
    EXPECT_FALSE(file.Write(1, "x", written));
    EXPECT_FALSE(file.Truncate(0));

    FileAccessor empty;
    ASSERT_TRUE(empty.Open("res:empty", kFileAccessRead));
    EXPECT_TRUE(empty.Read(4, out, read));
    EXPECT_EQ(0u, read);
}

TEST_F(AssetCatalogTest, SeekTargetsAndUnknownOrigins)
{
    struct Case
    {
        int64_t offset;
        int32_t origin;
        bool succeeds;
        uint64_t position;
    };
    // The asset holds 14 bytes and the position starts at 5.
    const Case cases[] = {
        {0, kFileSeekEnd, true, 14},   {4, kFileSeekEnd, true, 10},     {-1, kFileSeekEnd, false, 5},
        {14, kFileSeekBegin, true, 14}, {15, kFileSeekBegin, false, 5}, {-5, kFileSeekCurrent, true, 0},
        {10, kFileSeekCurrent, false, 5}, {7, 0, true, 0},              {7, 4, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        FileAccessor file;
        ASSERT_TRUE(file.Open("res:foo", kFileAccessRead));
        ASSERT_TRUE(file.Seek(5, kFileSeekBegin));
        EXPECT_EQ(c.succeeds, file.Seek(c.offset, c.origin));
        EXPECT_EQ(c.position, file.Position());
    }
}

TEST_F(AssetCatalogTest, PathQueriesWorkWithoutOpening)
{
    FileEntry foo("res:/foo");
    EXPECT_TRUE(foo.Exists());
    EXPECT_EQ(14u, foo.GetSize());
    EXPECT_FALSE(foo.IsDirectory());
    EXPECT_FALSE(foo.CreateAsDirectory());
    EXPECT_FALSE(foo.Delete(true));
    EXPECT_TRUE(foo.Lock(kFileLockExclusive, nullptr));

    FileEntry missing("res:missing");
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(0u, missing.GetSize());

    DirectoryListing listing;
    EXPECT_FALSE(GetFileSystem().Enumerate("res:", listing, true, 0));
    EXPECT_TRUE(listing.empty());

    core::string location;
    uint64_t offset = 0, size = 0;
    EXPECT_FALSE(foo.GetFileLocation(location, offset, size));
    EXPECT_EQ(kFileSystemErrorNotSupported, foo.GetError());
    EXPECT_EQ(0, m_Class.liveReferences);

    EXPECT_STREQ("res:/x", m_Handler.ToAbsolutePath("x").c_str());
    EXPECT_TRUE(m_Handler.IsAbsolutePath("res:x"));
    EXPECT_FALSE(m_Handler.ClaimsPath("/data/res:x"));
    EXPECT_STREQ("a/b", m_Handler.GetAssetName("res:///a/b"));
}

TEST_F(AssetCatalogTest, WithoutTheDataAssetClassEveryLookUpExplainsAndFails)
{
    s_Class = nullptr;
    testing::internal::CaptureStdout();
    FileAccessor file;
    const bool opened = file.Open("res:/foo", kFileAccessRead);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(opened);
    EXPECT_EQ("Asset catalog file system is available since iOS9 (path: \"foo\")", output);
    // Other paths keep working.
    EXPECT_STRNE("AssetCatalog", GetFileSystem().FindHandler("/tmp/x")->GetName());
}
