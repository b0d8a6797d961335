/*
 * Gives the bundle tests a fixture that builds bundles from archive descriptions and frees them
 * after each test. A description is turned into a serialized body and read into a new object, or
 * written as a whole archive and opened again. References resolve through a process-wide hook that
 * is swapped in before each test and put back afterwards. The free functions make short asset
 * descriptions and flatten look-up ranges into vectors that tests can compare.
 */
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveHeaderReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tools/DataTool/AssetBundle/AssetBundleArchiveWriter.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

// Stored references {0, local ID} read back as instance ID local ID, so tests name assets by ID.
inline void LocalIDAsInstanceID(const LocalSerializedObjectIdentifier& identifier, int32_t& instanceID)
{
    // A reference into any other file becomes 0, so only objects of the bundle's own file get an
    // ID. The cast keeps local IDs as they are only while they fit in 32 bits.
    instanceID = identifier.localSerializedFileIndex == 0 ? static_cast<int32_t>(identifier.localIdentifierInFile) : 0;
}

// The object world with the native classes, and bundles made, read and freed per test.
class AssetBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        // SetUp runs for each test, but a file system that already exists is kept and used again.
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        // The hooks are shared by the whole process, so the old set is kept and only one entry is
        // changed in a copy. Without the restore in TearDown, later tests would still map local
        // IDs this way.
        m_SavedHooks = GetPersistentManagerHooks();
        PersistentManagerHooks hooks = m_SavedHooks;
        hooks.localIdentifierToInstanceID = &LocalIDAsInstanceID;
        SetPersistentManagerHooks(hooks);
    }
    void TearDown() override
    {
        for (AssetBundle* bundle : m_Bundles)
        {
            // Tests may attach a reader to a bundle by hand. It is released here, and the field is
            // cleared before DeleteObject so that the object no longer points at it.
            if (bundle->m_ArchiveReader != nullptr)
                bundle->m_ArchiveReader->Release();
            bundle->m_ArchiveReader = nullptr;
            DeleteObject(bundle);
        }
        SetPersistentManagerHooks(m_SavedHooks);
    }

    AssetBundle& NewBundle()
    {
        const Vuruz::Type* type = AssetBundle::GetStaticType();
        AssetBundle* bundle = static_cast<AssetBundle*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded for TearDown, which deletes every bundle in the list, so a test must not delete
        // one itself.
        m_Bundles.push_back(bundle);
        return *bundle;
    }

    // A bundle read from the tool's stored body at the description's version.
    AssetBundle& ReadBundle(const AssetBundleArchiveDescription& description)
    {
        ObjectBody body;
        std::string error;
        EXPECT_TRUE(MakeAssetBundleBody(description, body, error)) << error;
        AssetBundle& bundle = NewBundle();
        // EXPECT_TRUE does not stop the function. Without a tree the bundle goes back unread,
        // since the read below would dereference null.
        if (body.tree == nullptr)
            return bundle;
        std::vector<uint8_t> bytes = body.bytes;
        // One block of padding lets the loop below cover the tail. A body of 20 bytes grows to 36
        // and gives blocks at 0 and 16; without the padding its last 4 bytes would belong to no
        // block.
        bytes.resize(bytes.size() + kBlockSize);
        std::vector<uint8_t*> blocks;
        // The blocks are pointers into the vector, so it must not be resized from here until the
        // read is over.
        for (size_t offset = 0; offset + kBlockSize <= bytes.size(); offset += kBlockSize)
            blocks.push_back(bytes.data() + offset);
        // Takes the size without the padding, so the added bytes do not count as part of the body.
        MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(body.bytes.size()), kBlockSize);
        ConvertingReadTransfer read;
        read.Init(body.tree->Root(), 0, body.bytes.size(), kReadWriteFromSerializedFile, kMemTempAlloc)
            .Init(&cacher, 0, body.bytes.size());
        bundle.Transfer(read);
        EXPECT_FALSE(read.GetCachedReader().IsOutOfBounds());
        return bundle;
    }

    // The tool's archive at a path of the test's folder, its directory read as a load would.
    ArchiveStorageReader* WriteAndOpenArchive(const AssetBundleArchiveDescription& description, const char* name)
    {
        const std::string path = m_Folder / name;
        uint32_t crc = 0;
        std::string error;
        EXPECT_TRUE(WriteAssetBundleArchive(path, description, crc, error)) << error;
        ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
        // A failed header check is reported but does not stop here, so the caller still gets a
        // reader to release.
        EXPECT_EQ(kArchiveHeaderOk, reader->ReadHeader(FileEntry(path.c_str()), 0, true, false));
        // The mount folder a load gives a "CAB-..." first file.
        reader->SetArchiveFolder(core::string((AssetBundleCabFileName(description) + "/").c_str()));
        return reader;
    }

    TemporaryFolder m_Folder;

private:
    // A body longer than 16 bytes is spread over several blocks, so reads also cross block
    // borders.
    static constexpr uint64_t kBlockSize = 16;
    std::vector<AssetBundle*> m_Bundles;
    PersistentManagerHooks m_SavedHooks = {};
};

// The path doubles as the asset's text. The preload values are positions in the description's
// asset list, not IDs: position 1 is the second asset, which reads back as ID 3.
inline AssetBundleArchiveDescription::Asset Asset(const char* path, std::vector<int32_t> preload = {})
{
    AssetBundleArchiveDescription::Asset asset;
    asset.path = path;
    asset.text = path;
    asset.preload = std::move(preload);
    return asset;
}

// The assets of a look-up's range: index ranges carry the index's keys, not container paths.
inline std::vector<int32_t> AssetsOf(const AssetBundle::Range& range)
{
    std::vector<int32_t> assets;
    for (auto it = range.first; it != range.second; ++it)
        assets.push_back(it->second.asset.GetInstanceID());
    return assets;
}

inline std::vector<std::string> KeysOf(const AssetBundle::Range& range)
{
    std::vector<std::string> keys;
    for (auto it = range.first; it != range.second; ++it)
        keys.push_back(it->first.c_str());
    return keys;
}
