#pragma once
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/GIHashValue.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tools/DataTool/Lighting/GIDataFileWriter.h"

// A hash whose bytes are first, second, then 01 02 ... 0e.
inline Hash128 HashOfBytes(uint8_t first, uint8_t second)
{
    uint8_t bytes[16] = {first, second};
    for (int i = 2; i < 16; ++i)
        bytes[i] = uint8_t(i - 1);
    Hash128 hash;
    std::memcpy(hash.u64, bytes, 16);
    return hash;
}

// Places a system at (x, y) of the mapping's one atlas of atlasSize texels, made with the first
// system; the system's input and radiosity hashes are both its hash.
inline void AddMappedSystem(EnlightenSceneMapping& mapping, const Hash128& hash, int32_t x, int32_t y, int32_t atlasSize)
{
    if (mapping.m_SystemAtlases.empty())
        mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{atlasSize, ToHash128Value(Hash128(7, 7)), 0});
    mapping.m_Systems.push_back(EnlightenSystemInformation{0, 0, 0, x, y, ToHash128Value(hash), ToHash128Value(hash)});
}

// The kit's hooks as the runtime installs them, with its memory counted so a failed read can be
// shown to give back everything it took; a GI folder of the run's own for each test.
class GIFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem(kMemFile);
        InstallGIKitHooks();
        Geo::SetAllocatorHooks({&Allocate, &Release});
        Outstanding() = 0;
        m_Folder = NewTemporaryFolder("gi") + "/Assets/GI/Scene";
    }
    void TearDown() override
    {
        InstallGIKitHooks();
        DestroyFileSystem();
    }

    bool Write(GIFileKind kind, const std::vector<uint8_t>& bytes, const Hash128& hash)
    {
        return WriteGIFile(m_Folder, hash, kind, bytes);
    }
    bool WriteSystem(const GISystemDescription& system)
    {
        for (GIFileKind kind : {kGIFileInputWorkspace, kGIFileVisibility, kGIFileSystemCore, kGIFileRGBX,
                                kGIFileChartMap, kGIFileAlbedoWorkspace})
            if (!Write(kind, MakeGISystemFile(system, kind), system.hash))
                return false;
        return true;
    }

    static std::atomic<int64_t>& Outstanding()
    {
        static std::atomic<int64_t> count{0};
        return count;
    }

    std::string m_Folder;
    const Hash128 m_Hash = HashOfBytes(0x3f, 0xa0);

private:
    static void* Allocate(size_t size, size_t alignment, const char*)
    {
        ++Outstanding();
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment + alignment);
    }
    static void Release(void* pointer, const char*)
    {
        --Outstanding();
        std::free(pointer);
    }
};
