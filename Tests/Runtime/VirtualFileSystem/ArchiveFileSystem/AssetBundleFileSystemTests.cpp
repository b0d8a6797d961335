/*
 * Checks that asset bundles on disk can be read under archive paths while they are loaded and no
 * longer once they are removed. Tests write bundle files into a temporary folder, pass them
 * through TestBundleLoader and read paths made of root, mount prefix and node path, such as
 * archive:/ + one/ + n. AssetBundleFileSystem is a shared singleton that stays mounted as long as
 * it has a reader or a redirect, so the fixture destroys it after each test. A loaded reader
 * belongs to the test until Unload takes it out of the file system and releases it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageCreator.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReaderTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
// Stands in for the asset-bundle module's interface object.
class TestAssetBundleInterface : public IAssetBundle
{
public:
    // Keeps the pointer, not a copy, so the string must outlive this object; the test passes a
    // literal.
    explicit TestAssetBundleInterface(const char* root) : m_Root(root) {}
    // The one override with a real answer: the file system takes its root from it. The others
    // report that nothing was found.
    const char* GetArchivePrefix() const override { return m_Root; }
    bool ResolveScenePath(const core::string&, core::string&, core::string&, core::string&) override { return false; }
    void CollectPreloadDependencies(const std::vector<ConstantString>&, dynamic_array<int32_t>&, bool) override {}
    void CollectRequestedIDs(dynamic_array<int32_t>&) override {}
    bool IsAssetBundleClass(const Vuruz::Type*) const override { return false; }
    bool AppendAssetPreloadIDs(Object*, const core::string&, dynamic_array<int32_t>&) override { return false; }

private:
    const char* m_Root;
};

// Does with an archive file what the module's bundle loaders do: read the header, refuse what
// cannot be read in place, set the mount prefix and hand the reader to the redirect handler.
class TestBundleLoader
{
public:
    // Returns null on failure, with the reader already released. On success the caller must hand
    // the reader to Unload. The prefix goes in front of the node paths, so "one/" with a node "n"
    // answers to archive:/one/n, and an empty prefix puts the nodes directly below the root.
    static ArchiveStorageReader* Load(const std::string& path, const char* mountPrefix)
    {
        ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        if (reader->ReadHeader(FileEntry(path.c_str()), 0, true, true) != kArchiveHeaderOk)
        {
            reader->Release();
            return nullptr;
        }
        // A good header is not enough: the directory must be loaded too, and streamed compressed
        // blocks rule the archive out. Nothing has been added to the file system yet, so a refusal
        // has nothing to undo there.
        if (!reader->IsDirectoryLoaded() || reader->HasStreamedCompressedBlocks())
        {
            reader->ReleaseFile();
            reader->Release();
            return nullptr;
        }
        // Set before AddReader, so the nodes already have their final paths when the file system
        // receives the reader.
        reader->SetMountPrefix(mountPrefix);
        const bool added = AssetBundleFileSystem::Get().AddReader(reader);
        // Runs whether or not the reader was added. Reads through a mounted reader still work
        // after it, as the tests below rely on.
        reader->ReleaseFile();
        if (!added)
        {
            reader->Release();
            return nullptr;
        }
        return reader;
    }
    static void Unload(ArchiveStorageReader* reader)
    {
        // Removal comes before Release, so the file system no longer refers to the reader when
        // this reference is given up.
        EXPECT_TRUE(AssetBundleFileSystem::Get().RemoveReader(reader));
        reader->Release();
    }
};

class AssetBundleFileSystemTest : public ::testing::Test
{
protected:
    // Runs before m_Folder is destroyed, so the file system goes before the bundle files it may
    // have open. Destroy must also accept that a test has already called it.
    void TearDown() override { AssetBundleFileSystem::Destroy(); }

    std::string WriteBundle(const char* name, const std::string& bytes)
    {
        const std::string path = m_Folder / name;
        WriteTestFile(path, bytes);
        return path;
    }

    TemporaryFolder m_Folder;
};

// Returns false and leaves out untouched when the file does not open. Otherwise out ends up as
// long as the bytes really read, so a short read shows up as a mismatch in the caller's
// comparison.
bool ReadWholeFile(const std::string& path, std::string& out)
{
    FileAccessor file;
    if (!file.Open(path.c_str(), kFileAccessRead))
        return false;
    out.assign(size_t(file.GetSize()), '\0');
    uint64_t got = 0;
    // An empty file counts as success without a Read call, since there is no first byte to point
    // at; got then stays 0.
    const bool ok = out.empty() || file.Read(out.size(), &out[0], got);
    out.resize(size_t(got));
    return ok;
}

TEST_F(AssetBundleFileSystemTest, EveryNodeOfEveryKindReadsBackThroughArchivePaths)
{
    const std::string data = MakeCompressibleData(400000);
    const std::vector<TestArchiveNode> nodes = ThreeNodesOver(data.size());
    std::vector<std::pair<std::string, std::string>> bundles;
    {
        // LZ4 from the engine's writer; LZ4HC and LZMA from the reference encoders.
        const std::string path = m_Folder / "lz4.bundle";
        // The enclosing scope destroys the creator before the bundle is loaded for reading.
        ArchiveStorageCreator creator;
        ASSERT_TRUE(creator.Begin(path.c_str(), kArchiveCreatorBlockInfoAtEnd));
        ASSERT_TRUE(creator.BeginBlock(false, kCompressionLz4, 5, 131072));
        ASSERT_TRUE(creator.AddData(data.data(), data.size()));
        for (const TestArchiveNode& node : nodes)
            ASSERT_TRUE(creator.AddNode(node.path.c_str(), node.flags, node.offset, node.size));
        uint32_t checksum = 0;
        ASSERT_TRUE(creator.Finalize(checksum));
        bundles.push_back({"LZ4/", path});
    }
    bundles.push_back(
        {"LZ4HC/", WriteBundle("lz4hc.bundle", BuildTestArchive(data, {kCompressionLz4HC, false, 131072}, nodes))});
    bundles.push_back(
        {"LZMA/", WriteBundle("lzma.bundle", BuildTestArchive(data, {kCompressionLzma, false, 131072}, nodes))});
    bundles.push_back(
        {"stored/", WriteBundle("stored.bundle", BuildTestArchive(data, {kCompressionNone, false, 131072}, nodes))});
    // All four bundles are loaded together and hold the same node paths, so only the mount prefix
    // can lead a read to the right reader.
    std::vector<ArchiveStorageReader*> readers;
    for (const auto& bundle : bundles)
    {
        ArchiveStorageReader* reader = TestBundleLoader::Load(bundle.second, bundle.first.c_str());
        ASSERT_NE(nullptr, reader) << bundle.first;
        readers.push_back(reader);
    }
    for (const auto& bundle : bundles)
    {
        for (const TestArchiveNode& node : nodes)
        {
            const std::string path = "archive:/" + bundle.first + node.path;
            SCOPED_TRACE(path);
            // The lookup finds the redirecting handler, although a FileEntry for an archive path
            // binds to the inner file system, as a later test shows.
            EXPECT_EQ(&AssetBundleFileSystem::Get(), GetFileSystem().FindHandler(path.c_str()));
            std::string read;
            ASSERT_TRUE(ReadWholeFile(path, read));
            // Compared with == inside EXPECT_TRUE, so a failure does not print the node's whole
            // content.
            EXPECT_TRUE(read == data.substr(node.offset, node.size));
        }
    }
    // One more "/" after the root: the inner file system strips only one.
    std::string read;
    EXPECT_FALSE(ReadWholeFile("archive://LZ4/CAB-small", read));
    for (ArchiveStorageReader* reader : readers)
        TestBundleLoader::Unload(reader);
}

TEST_F(AssetBundleFileSystemTest, MountedOnlyWhileBundlesAreLoaded)
{
    const std::string data = MakeCompressibleData(1000);
    // The handler that answers archive paths while nothing is mounted. It is kept to check at the
    // end that the same one takes over again.
    FileSystemHandler* fallback = GetFileSystem().FindHandler("archive:/one/n");
    // Get creates the file system but does not mount it; that takes a first reader.
    EXPECT_FALSE(AssetBundleFileSystem::Get().IsMounted());
    EXPECT_NE(&AssetBundleFileSystem::Get(), fallback);
    std::string read;
    EXPECT_FALSE(ReadWholeFile("archive:/one/n", read));

    // Both bundles hold a node "n" with the same bytes and differ only in prefix, so removing one
    // must make exactly its own path fail.
    ArchiveStorageReader* one = TestBundleLoader::Load(
        WriteBundle("one.bundle", BuildTestArchive(data, {kCompressionLz4, false, 0}, {{"n", 0, 1000, 0}})), "one/");
    ArchiveStorageReader* two = TestBundleLoader::Load(
        WriteBundle("two.bundle", BuildTestArchive(data, {kCompressionLz4, false, 0}, {{"n", 0, 1000, 0}})), "two/");
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    EXPECT_TRUE(AssetBundleFileSystem::Get().IsMounted());
    EXPECT_TRUE(ReadWholeFile("archive:/one/n", read));
    TestBundleLoader::Unload(one);
    // One of two readers is gone and the mount stays; it ends with the second Unload below, while
    // the inner file system lives on.
    EXPECT_TRUE(AssetBundleFileSystem::Get().IsMounted());
    EXPECT_FALSE(ReadWholeFile("archive:/one/n", read));
    EXPECT_TRUE(ReadWholeFile("archive:/two/n", read));
    EXPECT_TRUE(read == data);
    TestBundleLoader::Unload(two);
    EXPECT_FALSE(AssetBundleFileSystem::Get().IsMounted());
    EXPECT_EQ(fallback, GetFileSystem().FindHandler("archive:/two/n"));
    EXPECT_NE(nullptr, AssetBundleFileSystem::Get().GetInnerFileSystem());
}

TEST_F(AssetBundleFileSystemTest, RemovingAReaderClosesTheReadManagersCachedFilesBelowIt)
{
    const std::string data = MakeRandomData(3000);
    ArchiveStorageReader* reader = TestBundleLoader::Load(
        WriteBundle("b.bundle", BuildTestArchive(data, {kCompressionLz4, false, 0}, {{"CAB-a", 0, 3000, 0}})), "one/");
    ASSERT_NE(nullptr, reader);
    StartAsyncReadManager();
    AsyncReadManager& manager = *GetAsyncReadManager();
    // Both caches, the thread's and the synchronous one, keep the node open.
    std::vector<char> bytes(data.size());
    // Reads the whole node by one of the two routes and returns the final status. The command is a
    // local, so the threaded route polls until the status leaves kAsyncReadInProgress before the
    // lambda returns.
    auto read = [&](bool onThread) {
        AsyncReadCommand command;
        command.path = "archive:/one/CAB-a";
        command.buffer = bytes.data();
        command.size = bytes.size();
        if (!onThread)
        {
            manager.SyncRequest(command);
            return int32_t(command.status);
        }
        manager.Request(command);
        while (command.status == kAsyncReadInProgress)
            Thread::Sleep(0.001);
        return int32_t(command.status);
    };
    for (bool onThread : {true, false})
    {
        ASSERT_EQ(kAsyncReadFinished, read(onThread));
        EXPECT_TRUE(std::string(bytes.data(), bytes.size()) == data);
    }
    // Unload expects RemoveReader to succeed even though both caches still have the node open.
    TestBundleLoader::Unload(reader);
    // No cached file serves the removed bundle, and none outlives the file system that opened it.
    EXPECT_EQ(kAsyncReadFailed, read(true));
    EXPECT_EQ(kAsyncReadFailed, read(false));
    // Destroyed while the read manager is still running, so a file left in its caches would be
    // found out here. TearDown then calls Destroy once more.
    AssetBundleFileSystem::Destroy();
    DestroyAsyncReadManager();
}

TEST_F(AssetBundleFileSystemTest, LoaderRefusesStreamedCompressedArchives)
{
    const std::string data = MakeCompressibleData(5000);
    // The streamed flag decides: the first test loads an LZMA bundle built with false in that
    // field, while this one has true and yields null before AddReader is reached, so nothing is
    // mounted.
    EXPECT_EQ(
        nullptr,
        TestBundleLoader::Load(
            WriteBundle("s.bundle", BuildTestArchive(data, {kCompressionLzma, true, 0}, {{"n", 0, 5000, 0}})), ""));
    EXPECT_FALSE(AssetBundleFileSystem::Get().IsMounted());
}

TEST_F(AssetBundleFileSystemTest, AnswersItsRootAndLeavesPathOperationsToTheInnerFileSystem)
{
    AssetBundleFileSystem& fs = AssetBundleFileSystem::Get();
    EXPECT_EQ("ArchiveRedirect", std::string(fs.GetName()));
    EXPECT_TRUE(fs.ClaimsPath("archive:/x"));
    // The slash is part of the root, so the scheme alone is not claimed.
    EXPECT_FALSE(fs.ClaimsPath("archive:x"));
    // A relative path gets the root in front; one that already starts with the root comes back
    // unchanged.
    EXPECT_EQ("archive:/x", std::string(fs.ToAbsolutePath("x").c_str()));
    EXPECT_EQ("archive:/y", std::string(fs.ToAbsolutePath("archive:/y").c_str()));
    const std::string data = MakeRandomData(2000);
    ArchiveStorageReader* reader = TestBundleLoader::Load(
        WriteBundle("b.bundle", BuildTestArchive(data, {kCompressionNone, false, 0}, {{"n", 100, 1000, 0}})), "");
    ASSERT_NE(nullptr, reader);
    // The entry binds to the inner file system, so its own Exists finds the node, while the outer
    // handler answers false for the same entry and leaves a not-supported error on it.
    FileEntry entry("archive:/n");
    EXPECT_EQ(fs.GetInnerFileSystem(), entry.GetHandler());
    EXPECT_TRUE(entry.Exists());
    EXPECT_FALSE(fs.Exists(entry));
    EXPECT_FALSE(fs.IsPlainLocalFile(entry, 0));
    EXPECT_EQ(kFileSystemErrorNotSupported, entry.GetError());
    core::string where;
    uint64_t offset = 0;
    uint64_t size = 0;
    // Unlike the queries above, this one is answered by the outer handler. The node covers 1000 of
    // the 2000 data bytes, so the size must come from the node and not from the archive.
    ASSERT_TRUE(fs.GetFileLocation(entry, where, offset, size));
    EXPECT_EQ(m_Folder / "b.bundle", where.c_str());
    EXPECT_EQ(1000u, size);
    TestBundleLoader::Unload(reader);
}

TEST_F(AssetBundleFileSystemTest, RedirectedPathsBindToTheRealFile)
{
    const std::string real = m_Folder / "real.txt";
    WriteTestFile(real, "on disk");
    AssetBundleFileSystem& fs = AssetBundleFileSystem::Get();
    fs.AddRedirect("redirected", real.c_str());
    const std::string data = MakeCompressibleData(100);
    ArchiveStorageReader* reader = TestBundleLoader::Load(
        WriteBundle("b.bundle", BuildTestArchive(data, {kCompressionLz4, false, 0}, {{"n", 0, 100, 0}})), "");
    ASSERT_NE(nullptr, reader);
    std::string read;
    // The double slash that makes a bundle path fail in the first test is accepted for a redirect.
    ASSERT_TRUE(ReadWholeFile("archive://redirected", read));
    EXPECT_EQ("on disk", read);
    TestBundleLoader::Unload(reader);
    // A redirect keeps the handler mounted.
    EXPECT_TRUE(fs.IsMounted());
}

TEST_F(AssetBundleFileSystemTest, TakesItsRootFromTheRegisteredModule)
{
    // The root is taken when the file system is created, so it is destroyed before each change of
    // module and made anew by the next Get.
    AssetBundleFileSystem::Destroy();
    TestAssetBundleInterface module("bundles:/");
    SetIAssetBundle(&module);
    EXPECT_EQ(&module, GetIAssetBundle());
    EXPECT_EQ("bundles:/", std::string(AssetBundleFileSystem::Get().GetRoot().c_str()));
    AssetBundleFileSystem::Destroy();
    // Unregistered before module leaves the stack, since the registry holds a pointer to it.
    // Without a module the root falls back to archive:/.
    SetIAssetBundle(nullptr);
    EXPECT_EQ("archive:/", std::string(AssetBundleFileSystem::Get().GetRoot().c_str()));
}
} // namespace
