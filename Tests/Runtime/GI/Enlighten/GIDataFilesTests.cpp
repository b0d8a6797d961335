/*
 * Encodes GI data files in memory, writes them to a test folder, loads them back through the GI
 * loaders and checks the result, the log text and the memory still held. A hash names each file,
 * so the path helpers are tested first and then reused to build the expected messages. Tests on
 * GIFilesTest share its folder and hash, write a file before loading it, and free what they loaded
 * before asking Outstanding() for zero. The last test compares encoder output with literal bytes,
 * because a mistake shared by encoder and loader would cancel out in a round trip.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Platform/GIKit/KitRecordReaders.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Tests/Runtime/GI/Enlighten/GITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// The two given bytes lead the hash and 01 to 0e fill the other fourteen. The first byte alone, as
// two hex digits, names the folder, so 3f a0 goes to "3f/3fa0...". The second row shows that a
// zero byte keeps both digits, and that the extension is appended after a dot whether or not it
// has a dot itself.
TEST(GIDataFileNames, HashBytesNameTheFolderAndTheFile)
{
    struct Row
    {
        uint8_t first, second;
        const char* extension;
        const char* expected;
    };
    const Row rows[] = {
        {0x3f, 0xa0, "iws.neo", "3f/3fa00102030405060708090a0b0c0d0e.iws.neo"},
        {0x00, 0x12, "vis", "00/00120102030405060708090a0b0c0d0e.vis"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.expected, GetGIDataFileRelativePath(HashOfBytes(row.first, row.second), row.extension).c_str());
}

TEST(GIDataFileNames, PlatformSuffixes)
{
    // Both -1 and 5 give "neo", which is why the loads below pass -1 and still find files with the
    // "neo" suffix. Numbers on either side of the known ones, such as -2 and 6, fall back to "nil"
    // instead of failing.
    const std::pair<int32_t, const char*> rows[] = {{-1, "neo"}, {0, "ref"}, {1, "sse"}, {2, "nil"}, {3, "nil"},
                                                    {4, "nil"},  {5, "neo"}, {6, "nil"}, {-2, "nil"}};
    for (const auto& row : rows)
        EXPECT_STREQ(row.second, GetGIPlatformSuffix(row.first)) << row.first;
}

TEST(GIDataFileNames, SceneGIFolderIsBesideTheSceneUnderItsName)
{
    // The dot in the folder "a.b" must not be taken for the start of an extension. In the next
    // case just the last extension goes, so "Main.v2.vuruz" keeps its ".v2".
    EXPECT_STREQ("Assets/a.b/GI/Scene", GetSceneGIFolder("Assets/a.b/Scene.vuruz").c_str());
    EXPECT_STREQ("Assets/Levels/GI/Main.v2", GetSceneGIFolder("Assets/Levels/Main.v2.vuruz").c_str());
}

// Stands in for the asset bundle module where a test needs nothing but the archive prefix. The
// other overrides return false or leave their output untouched.
class ArchivePrefixOnly : public IAssetBundle
{
public:
    const char* GetArchivePrefix() const override { return "archive:/"; }
    bool ResolveScenePath(const core::string&, core::string&, core::string&, core::string&) override { return false; }
    void CollectPreloadDependencies(const std::vector<ConstantString>&, dynamic_array<int32_t>&, bool) override {}
    void CollectRequestedIDs(dynamic_array<int32_t>&) override {}
    bool IsAssetBundleClass(const Vuruz::Type*) const override { return false; }
    bool AppendAssetPreloadIDs(Object*, const core::string&, dynamic_array<int32_t>&) override { return false; }
};

// Checks which path the open error reports. With the bundle module present, "archive:/X/GI/Scene"
// is retried as "archive:/X/Lightmaps", and the message must show that second path. A scene on
// disk, or an archive path without the module, reports the path first tried.
TEST_F(GIFilesTest, AMissingFileNamesTheLastPathTried)
{
    const core::string relative = GetGIDataFileRelativePath(m_Hash, "rsc.neo");
    struct Row
    {
        const char* base;
        bool bundles;
        core::string lastTried;
    };
    const Row rows[] = {
        // Only a scene inside an archive gets the second try, under the archive's "Lightmaps".
        {"archive:/X/GI/Scene", true, ResolveGIDataPath("archive:/X/Lightmaps", relative)},
        {m_Folder.c_str(), true, ResolveGIDataPath(m_Folder.c_str(), relative)},
        {"archive:/X/GI/Scene", false, ResolveGIDataPath("archive:/X/GI/Scene", relative)},
    };
    ArchivePrefixOnly bundles;
    for (const Row& row : rows)
    {
        // The registered module is global state, so each row sets it again, to null where the case
        // needs it absent.
        SetIAssetBundle(row.bundles ? &bundles : nullptr);
        // A new recorder for each row keeps the count at exactly one message, not a running total
        // over the rows.
        TestLogRecorder log;
        Enlighten::RadSystemCore* core = nullptr;
        EXPECT_FALSE(LoadRadSystemCoreFile(&core, row.base, m_Hash, -1, false));
        EXPECT_EQ(nullptr, core);
        const std::string expected = std::string("Failed opening GI file at relative path: '") + relative.c_str() +
                                     "'. Absolute path: '" + row.lastTried.c_str() + "'.\n";
        EXPECT_EQ(1u, log.Count(expected)) << row.base;
    }
    // The expected paths come from ResolveGIDataPath, the same helper the loader may use. This
    // checks the first one against a literal, so that the row cannot pass with a wrong folder on
    // both sides.
    EXPECT_EQ(0, std::string(rows[0].lastTried.c_str()).find("archive:/X/Lightmaps/"));
    // The module is a local object, so it has to be unregistered before it goes out of scope, or
    // later tests would call through a dangling pointer.
    SetIAssetBundle(nullptr);
}

// Round trip for all eight file kinds under one hash; the extension tells the files apart. Each
// block loads one kind, checks a few values and frees it at once. Kit types go back through their
// own Free function, while the texture, chart map and probe positions are deleted with the kMemGI
// label.
TEST_F(GIFilesTest, EveryKindLoadsWhatTheDataToolWrote)
{
    GISystemDescription system;
    system.hash = m_Hash;
    system.outputWidth = 8;
    system.outputHeight = 4;
    ASSERT_TRUE(WriteSystem(system));
    GIProbeSetDescription probes;
    probes.hash = m_Hash;
    probes.probeCount = 3;
    ASSERT_TRUE(Write(kGIFileProbeSetCore, MakeGIProbeSetFile(probes, kGIFileProbeSetCore), m_Hash));
    ASSERT_TRUE(Write(kGIFileProbePositions, MakeGIProbeSetFile(probes, kGIFileProbePositions), m_Hash));
    const core::string base(m_Folder.c_str());
    TestLogRecorder log;

    Enlighten::InputWorkspace* workspace = nullptr;
    ASSERT_TRUE(LoadInputWorkspaceFile(&workspace, base, m_Hash, -1, false));
    // The first 16 bytes of the workspace header carry the hash of the system it belongs to.
    EXPECT_EQ(0, std::memcmp(workspace->header, m_Hash.u64, 16));
    for (const Enlighten::DataBlock& block : workspace->blocks)
        EXPECT_NE(nullptr, block.m_DataStart);
    // The address itself is tested, since 16-byte alignment has to hold in memory whatever the
    // block's offset in the file.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(workspace->blocks[3].m_DataStart) % 16);
    Enlighten::FreeInputWorkspace(workspace);

    Enlighten::VisibilityData* visibility = nullptr;
    ASSERT_TRUE(LoadVisibilityDataFile(&visibility, base, m_Hash, -1, false));
    EXPECT_EQ(64u, visibility->length);
    Enlighten::FreeVisibilityData(visibility);

    Enlighten::ClusterAlbedoWorkspaceMaterialData* albedo = nullptr;
    ASSERT_TRUE(LoadClusterAlbedoWorkspaceFile(&albedo, base, m_Hash, -1, false));
    EXPECT_EQ(64, albedo->blocks[1].m_Length);
    Enlighten::FreeClusterAlbedoWorkspaceMaterialData(albedo);

    // The bit-8 and bit-1 blocks are passed over: the core keeps block 0 and the bit-4 block.
    Enlighten::RadSystemCore* core = nullptr;
    ASSERT_TRUE(LoadRadSystemCoreFile(&core, base, m_Hash, -1, false));
    EXPECT_NE(nullptr, core->blocks[0].m_DataStart);
    EXPECT_EQ(nullptr, core->blocks[1].m_DataStart);
    ASSERT_NE(nullptr, core->blocks[2].m_DataStart);
    EXPECT_EQ(nullptr, core->blocks[3].m_DataStart);
    EXPECT_EQ(80, core->blocks[2].m_Length);
    // Checks content as well as length: byte 5 must be 3 * 31 + 5 = 98, so a block with the right
    // size but the wrong bytes is noticed.
    EXPECT_EQ(uint8_t(3 * 31 + 5), static_cast<uint8_t*>(core->blocks[2].m_DataStart)[5]);
    Enlighten::FreeRadSystemCore(core);

    Geo::GeoRGBXTexture* texture = nullptr;
    ASSERT_TRUE(LoadGIFileRGB(&texture, base, m_Hash, -1, false));
    EXPECT_EQ(8, texture->GetWidth());
    EXPECT_EQ(4, texture->GetHeight());
    // 8 x 4 gives 32 texels of four bytes, so offset 31 * 4 = 124 is the first byte of the last
    // texel. Reading the far end shows that the whole image arrived.
    EXPECT_EQ(128, texture->GetTexels()[31 * 4]);
    VZ_DELETE(texture, kMemGI);

    GIChartMap* chartMap = nullptr;
    ASSERT_TRUE(LoadGIFileECM(&chartMap, base, m_Hash, -1, false));
    // The value changes between index 3 and 4, so data shifted by a single byte would fail one of
    // these two checks.
    EXPECT_EQ(0, chartMap->data[3]);
    EXPECT_EQ(1, chartMap->data[4]);
    VZ_DELETE(chartMap, kMemGI);

    Enlighten::RadProbeSetCore* probeCore = nullptr;
    ASSERT_TRUE(LoadRadProbeSetCoreFile(&probeCore, base, m_Hash, -1, false));
    EXPECT_NE(nullptr, probeCore->blocks[4].m_DataStart);
    Enlighten::FreeRadProbeSetCore(probeCore);

    ProbeSetPositions* positions = nullptr;
    ASSERT_TRUE(LoadProbeSetPositionsFile(&positions, base, m_Hash, -1, false));
    ASSERT_EQ(3u, positions->size());
    // The last of the three probes is read, which shows that the list was filled to its end.
    EXPECT_EQ(2.0f, (*positions)[2].value[0]);
    VZ_DELETE(positions, kMemGI);

    // A good load must be silent, and after the frees above nothing may still be held.
    EXPECT_EQ(0u, log.Entries().size());
    EXPECT_EQ(0, Outstanding());
}

// One damaged file and the message expected for it. The loader's own message is left out because
// the test can build it from the kind.
struct BrokenFile
{
    GIFileKind kind;
    GICorruption corruption;
    // The kit's message before the loader's, or empty for none.
    const char* kitMessage;
};

class GIBrokenFileTest : public GIFilesTest, public ::testing::WithParamInterface<BrokenFile>
{
};

// Calls the loader that matches the kind, with platform -1 and errors reported. The loaded object
// is dropped, so this suits files that must fail; a load that succeeded would show up in
// Outstanding().
bool LoadKind(GIFileKind kind, const core::string& base, const Hash128& hash)
{
    switch (kind)
    {
        case kGIFileInputWorkspace: { Enlighten::InputWorkspace* r = nullptr; return LoadInputWorkspaceFile(&r, base, hash, -1, false); }
        case kGIFileVisibility: { Enlighten::VisibilityData* r = nullptr; return LoadVisibilityDataFile(&r, base, hash, -1, false); }
        case kGIFileSystemCore: { Enlighten::RadSystemCore* r = nullptr; return LoadRadSystemCoreFile(&r, base, hash, -1, false); }
        case kGIFileRGBX: { Geo::GeoRGBXTexture* r = nullptr; return LoadGIFileRGB(&r, base, hash, -1, false); }
        case kGIFileChartMap: { GIChartMap* r = nullptr; return LoadGIFileECM(&r, base, hash, -1, false); }
        case kGIFileAlbedoWorkspace: { Enlighten::ClusterAlbedoWorkspaceMaterialData* r = nullptr; return LoadClusterAlbedoWorkspaceFile(&r, base, hash, -1, false); }
        case kGIFileProbeSetCore: { Enlighten::RadProbeSetCore* r = nullptr; return LoadRadProbeSetCoreFile(&r, base, hash, -1, false); }
        case kGIFileProbePositions: { ProbeSetPositions* r = nullptr; return LoadProbeSetPositionsFile(&r, base, hash, -1, false); }
        default: return false;
    }
}

// Builds a valid file, damages it in one way and expects the load to fail. The file does open, so
// the message is "Failed reading from" with the relative path, not the opening error of the
// missing file test.
TEST_P(GIBrokenFileTest, FailsReportsAndGivesBackItsMemory)
{
    const BrokenFile& row = GetParam();
    GISystemDescription system;
    system.hash = m_Hash;
    GIProbeSetDescription probes;
    probes.hash = m_Hash;
    // Probe files are built from a probe set description and the other kinds from a system
    // description, so the kind decides which encoder runs.
    const bool probeKind = row.kind == kGIFileProbeSetCore || row.kind == kGIFileProbePositions;
    const std::vector<uint8_t> good = probeKind ? MakeGIProbeSetFile(probes, row.kind) : MakeGISystemFile(system, row.kind);
    ASSERT_TRUE(Write(row.kind, CorruptGIFile(good, row.kind, row.corruption), m_Hash));
    TestLogRecorder log;
    EXPECT_FALSE(LoadKind(row.kind, core::string(m_Folder.c_str()), m_Hash));
    const std::string loaderMessage =
        std::string("Failed reading from: '") + GetGIDataFileRelativePath(m_Hash, GetGIFileExtension(row.kind)).c_str() + "'.\n";
    std::vector<std::string> expected;
    if (*row.kitMessage != 0)
        expected.push_back(row.kitMessage);
    expected.push_back(loaderMessage);
    // Comparing the whole list fixes the order, kit message before loader message, and also
    // rejects extra messages.
    EXPECT_EQ(expected, log.Messages());
    EXPECT_EQ(0, Outstanding());
}

// A wrong magic gives "invalid data format"; a cut file or an impossible block length gives
// "corrupt data". A wrong version gets no kit message, and neither do visibility, RGBX, chart map
// and probe position files, so there the loader's line stands alone. Truncation is tried on all
// eight kinds.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GIBrokenFileTest,
    ::testing::Values(BrokenFile{kGIFileSystemCore, kGICorruptWrongMagic, "ReadRadSystemCore failed : invalid data format"},
                      BrokenFile{kGIFileInputWorkspace, kGICorruptWrongMagic, "ReadInputWorkspace failed : invalid data format"},
                      BrokenFile{kGIFileProbeSetCore, kGICorruptWrongMagic, "ReadRadProbeSetCore failed : invalid data format"},
                      BrokenFile{kGIFileAlbedoWorkspace, kGICorruptWrongMagic, "ReadClusterAlbedoWorkspaceMaterialData failed : invalid data format"},
                      BrokenFile{kGIFileSystemCore, kGICorruptWrongVersion, ""},
                      BrokenFile{kGIFileSystemCore, kGICorruptTruncated, "ReadRadSystemCore failed : corrupt data"},
                      BrokenFile{kGIFileInputWorkspace, kGICorruptTruncated, "ReadInputWorkspace failed : corrupt data"},
                      BrokenFile{kGIFileProbeSetCore, kGICorruptTruncated, "ReadRadProbeSetCore failed : corrupt data"},
                      // A cut albedo workspace is checked like the others.
                      BrokenFile{kGIFileAlbedoWorkspace, kGICorruptTruncated, "ReadClusterAlbedoWorkspaceMaterialData failed : corrupt data"},
                      BrokenFile{kGIFileSystemCore, kGICorruptOversizedBlock, "ReadRadSystemCore failed : corrupt data"},
                      BrokenFile{kGIFileInputWorkspace, kGICorruptOversizedBlock, "ReadInputWorkspace failed : corrupt data"},
                      BrokenFile{kGIFileAlbedoWorkspace, kGICorruptOversizedBlock, "ReadClusterAlbedoWorkspaceMaterialData failed : corrupt data"},
                      BrokenFile{kGIFileProbeSetCore, kGICorruptNegativeBlock, "ReadRadProbeSetCore failed : corrupt data"},
                      BrokenFile{kGIFileVisibility, kGICorruptTruncated, ""},
                      BrokenFile{kGIFileRGBX, kGICorruptTruncated, ""},
                      BrokenFile{kGIFileChartMap, kGICorruptTruncated, ""},
                      BrokenFile{kGIFileProbePositions, kGICorruptTruncated, ""}));

// Sizes that overflow must fail the load. 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits,
// and the negative pair has the same product; a wrapped 0 would agree with that row's empty data.
// For RGBX, 0x8000 * 0x8000 texels of four bytes is 2^32 bytes again.
TEST_F(GIFilesTest, HugeSizesAreRefusedBeforeAnythingIsAllocated)
{
    struct Row
    {
        GIFileKind kind;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {
        {kGIFileVisibility, EncodeGIVisibility({})},
        {kGIFileChartMap, EncodeGIChartMap(0x10000, 0x10000, {1, 2})},
        {kGIFileChartMap, EncodeGIChartMap(-0x10000, -0x10000, {})},
        {kGIFileProbePositions, EncodeGIProbePositions({1, 2, 3, 4})},
        {kGIFileRGBX, EncodeGIRGBX(0x8000, 0x8000, 0, 0, {1, 2, 3, 4})},
    };
    // Copied by value because the bytes are patched below. Filling the leading count with 0xF0
    // gives 0xF0F0F0F0, about 4.04 billion, in either byte order.
    for (Row row : rows)
    {
        // Counts and lengths claim about four billion; the file holds a few bytes.
        if (row.kind == kGIFileVisibility || row.kind == kGIFileProbePositions)
            std::memset(row.bytes.data(), 0xF0, 4);
        ASSERT_TRUE(Write(row.kind, row.bytes, m_Hash));
        TestLogRecorder log;
        EXPECT_FALSE(LoadKind(row.kind, core::string(m_Folder.c_str()), m_Hash)) << GetGIFileExtension(row.kind);
        EXPECT_EQ(0, Outstanding());
    }
}

// Zero-length parts are legal and must not be mistaken for damage. An empty block or chart map
// loads with a null data pointer, while an empty probe list is still a real object of size 0 that
// has to be deleted.
TEST_F(GIFilesTest, EmptyPartsAreValid)
{
    const std::vector<GIBlockBytes> blocks = {{1, 5, {}}, {2, 5, {7, 7}}};
    ASSERT_TRUE(Write(kGIFileAlbedoWorkspace, EncodeGIKitRecord(12, std::vector<uint8_t>(16, 0), blocks), m_Hash));
    ASSERT_TRUE(Write(kGIFileChartMap, EncodeGIChartMap(0, 9, {}), m_Hash));
    ASSERT_TRUE(Write(kGIFileProbePositions, EncodeGIProbePositions({}), m_Hash));
    const core::string base(m_Folder.c_str());
    TestLogRecorder log;
    Enlighten::ClusterAlbedoWorkspaceMaterialData* albedo = nullptr;
    ASSERT_TRUE(LoadClusterAlbedoWorkspaceFile(&albedo, base, m_Hash, -1, false));
    EXPECT_EQ(nullptr, albedo->blocks[0].m_DataStart);
    // The block after the empty one must still be found, with its second byte intact.
    EXPECT_EQ(7, static_cast<uint8_t*>(albedo->blocks[1].m_DataStart)[1]);
    Enlighten::FreeClusterAlbedoWorkspaceMaterialData(albedo);
    GIChartMap* chartMap = nullptr;
    ASSERT_TRUE(LoadGIFileECM(&chartMap, base, m_Hash, -1, false));
    EXPECT_EQ(nullptr, chartMap->data);
    VZ_DELETE(chartMap, kMemGI);
    ProbeSetPositions* positions = nullptr;
    ASSERT_TRUE(LoadProbeSetPositionsFile(&positions, base, m_Hash, -1, false));
    EXPECT_EQ(0u, positions->size());
    VZ_DELETE(positions, kMemGI);
    EXPECT_EQ(0u, log.Entries().size());
}

TEST_F(GIFilesTest, AnUnknownChunkIsNamedAndPassedOver)
{
    ASSERT_TRUE(Write(kGIFileRGBX, EncodeGIRGBX(1, 1, 0, 0, {1, 2, 3, 4}, {{{'X', 'T', 'R', 'A'}, {9, 9}}}), m_Hash));
    ::testing::internal::CaptureStdout();
    Geo::GeoRGBXTexture* texture = nullptr;
    // The result is kept and asserted later, because a failed ASSERT returns at once and would
    // leave stdout captured for the tests that follow.
    const bool loaded = LoadGIFileRGB(&texture, core::string(m_Folder.c_str()), m_Hash, -1, false);
    // The notice goes to stdout and not to the log, so buffered text is flushed before the capture
    // is read.
    std::fflush(stdout);
    EXPECT_EQ("Unknown block : XTRA\n", ::testing::internal::GetCapturedStdout());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(3, texture->GetTexels()[2]);
    VZ_DELETE(texture, kMemGI);
}

// With the last argument true, a failed read returns true and logs nothing, so a caller must look
// at the pointer to learn whether data arrived. The three bytes are too few for even the four-byte
// count at the start of the file.
TEST_F(GIFilesTest, ASilentFailedReadIsTrueWithNoRecord)
{
    ASSERT_TRUE(Write(kGIFileVisibility, {1, 0, 0}, m_Hash));
    TestLogRecorder log;
    // Starts as a non-null address that is never dereferenced, so the null check below proves that
    // the loader cleared it.
    Enlighten::VisibilityData* data = reinterpret_cast<Enlighten::VisibilityData*>(&log);
    EXPECT_TRUE(LoadVisibilityDataFile(&data, core::string(m_Folder.c_str()), m_Hash, -1, true));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, log.Entries().size());
}

// Pins the byte layout. Numbers are little-endian and unpadded: block id 0x0102 is stored as 02
// 01, then a 16-bit 5, a 32-bit length and the data. In the texture, BODY holds four 32-bit values
// and one texel, 20 bytes. FORM counts what follows its size: 4 + 12 + 28 = 44.
TEST(GIDataTool, KitRecordAndTextureBytes)
{
    const std::vector<uint8_t> record = EncodeGIKitRecord(37, {0xAA}, {{0x0102, 5, {0xEE}}});
    const std::vector<uint8_t> expectedRecord = {0x74, 0x51, 0x10, 0xAD, 37, 0, 0, 0, 0xAA, 0x02, 0x01, 5, 0, 1, 0, 0, 0, 0xEE};
    EXPECT_EQ(expectedRecord, record);
    const std::vector<uint8_t> texture = EncodeGIRGBX(1, 1, 7, 8, {1, 2, 3, 4});
    const std::vector<uint8_t> expectedTexture = {
        'F', 'O', 'R', 'M', 44, 0, 0, 0, 'R', 'T', 'E', 'X', 'V', 'E', 'R', 'S', 4, 0, 0, 0, 1, 0, 0, 0,
        'B', 'O', 'D', 'Y', 20, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_EQ(expectedTexture, texture);
}
} // namespace
