/*
 * Checks how a bundle object is read, looked up and written back. Most tests describe a bundle,
 * read it through the fixture and compare fields or look-up results; others fill the container and
 * preload table by hand to reach states such as equal keys or broken ranges, and must then rebuild
 * the look-up tables. Described assets get local IDs from 2 upwards in list order, and the
 * fixture's hook makes those the instance IDs that the tests expect.
 */
#include <gtest/gtest.h>
#include "Modules/AssetBundle/AssetBundle.h"
#include "Tests/Modules/AssetBundle/AssetBundleTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// X, Y and Z are the assets at local IDs 2, 3 and 4; Z is only the main asset.
AssetBundleArchiveDescription ContainerOfThree(int32_t version)
{
    AssetBundleArchiveDescription description;
    description.bundleName = "three";
    description.version = version;
    description.assets = {Asset("a/b.png"), Asset("a/c"), Asset("z")};
    // Z is still the third asset, so main asset index 2 reads back as ID 4, but the container
    // holds only the other two.
    description.assets[2].inContainer = false;
    description.mainAsset = 2;
    return description;
}

void ExpectInfo(const AssetInfo& info, int32_t preloadIndex, int32_t preloadSize, int32_t asset)
{
    EXPECT_EQ(preloadIndex, info.preloadIndex);
    EXPECT_EQ(preloadSize, info.preloadSize);
    EXPECT_EQ(asset, info.asset.GetInstanceID());
}
} // namespace

TEST_F(AssetBundleTest, VersionOneReadsContainerAndMainAssetOnly)
{
    AssetBundleArchiveDescription description = ContainerOfThree(1);
    // A stored path flag of 0 would stay 0 in version 3; version 1 stores none and reads as 7.
    description.pathFlags = 0;
    // Without this, reading would add 4 to the path flags, and a stored 0 would not stay 0 in
    // version 3.
    description.explicitDataLayout = true;
    const AssetBundle& bundle = ReadBundle(description);
    ASSERT_EQ(2u, bundle.m_Container.size());
    auto it = bundle.m_Container.begin();
    EXPECT_STREQ("a/b.png", it->first.c_str());
    ExpectInfo(it->second, 0, 0, 2);
    ++it;
    EXPECT_STREQ("a/c", it->first.c_str());
    ExpectInfo(it->second, 0, 0, 3);
    ExpectInfo(bundle.m_MainAsset, 0, 0, 4);
    EXPECT_TRUE(bundle.m_PreloadTable.empty());
    EXPECT_EQ(7, bundle.m_PathFlags);
    EXPECT_EQ(0u, bundle.m_RuntimeCompatibility);
}

// The dependency is there from version 2 on and the stamp only in version 3, while the container
// reads the same in all three.
TEST_F(AssetBundleTest, OnlyVersionThreeCarriesTheCompatibilityStamp)
{
    for (int32_t version : {1, 2, 3})
    {
        SCOPED_TRACE(version);
        AssetBundleArchiveDescription description = ContainerOfThree(version);
        description.dependencies = {"shared"};
        const AssetBundle& bundle = ReadBundle(description);
        EXPECT_EQ(version == 3 ? 1u : 0u, bundle.m_RuntimeCompatibility);
        EXPECT_EQ(version == 1 ? 0u : 1u, bundle.m_Dependencies.size());
        EXPECT_EQ(2u, bundle.m_Container.size());
    }
}

TEST_F(AssetBundleTest, PathFlagsGainLowerCaseLookupsUnlessLayoutIsExplicit)
{
    struct Case
    {
        int32_t stored;
        bool explicitLayout;
        int32_t read;
    };
    // A stored 0 with explicit layout is the one case read back unchanged. Otherwise 4 is added: 0
    // without explicit layout reads as 4, and 1, 2 and 3 read as 5, 6 and 7 even with it.
    const Case cases[] = {{0, true, 0}, {0, false, 4}, {1, true, 5}, {2, true, 6}, {3, true, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stored << (c.explicitLayout ? " explicit" : ""));
        AssetBundleArchiveDescription description = ContainerOfThree(3);
        description.pathFlags = c.stored;
        description.explicitDataLayout = c.explicitLayout;
        const AssetBundle& bundle = ReadBundle(description);
        EXPECT_EQ(c.read, bundle.m_PathFlags);
        EXPECT_EQ(c.explicitLayout, bundle.m_ExplicitDataLayout);
    }
}

TEST_F(AssetBundleTest, NamesFindAFullPathOrAFileNameWithoutDirectory)
{
    AssetBundleArchiveDescription description;
    description.assets = {Asset("assets/art/hero.png")};
    const AssetBundle& bundle = ReadBundle(description);
    // The names below rely on both file name look-ups and lower-casing, so other flags would make
    // the results meaningless.
    ASSERT_EQ(7, bundle.m_PathFlags);
    // Letter case, backslashes and a missing extension all lead to the same entry, whose only
    // asset has ID 2.
    for (const char* name : {"assets/art/hero.png", "Assets/Art/Hero.png", "assets\\art\\hero.png", "HERO", "hero.PNG"})
        EXPECT_EQ(std::vector<int32_t>{2}, AssetsOf(bundle.FindContainerEntries(name))) << name;
    // A path with only some of its directories does not match: a name is either the full path or
    // the bare file name. A wrong extension is not ignored either.
    for (const char* name : {"art/hero.png", "hero.jpg", ""})
        EXPECT_TRUE(AssetsOf(bundle.FindContainerEntries(name)).empty()) << name;
}

TEST_F(AssetBundleTest, StoredKeysAreComparedAsStored)
{
    struct Case
    {
        int32_t flags;
        const char* name;
        bool found;
    };
    // Upper-case keys are never found once look-ups lower-case; flags 0 keep exact matches only.
    const Case cases[] = {{7, "Assets/Hero.png", false}, {7, "hero", false}, {3, "Assets/Hero.png", false},
                          {0, "Assets/Hero.png", true},  {0, "assets/hero.png", false}, {0, "Hero", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.name);
        AssetBundleArchiveDescription description;
        description.pathFlags = c.flags;
        // Keeps the flags of each row as given; otherwise the rows with 0 would be read as 4 and
        // fold case.
        description.explicitDataLayout = true;
        description.assets = {Asset("Assets/Hero.png")};
        const AssetBundle& bundle = ReadBundle(description);
        EXPECT_EQ(c.found, !AssetsOf(bundle.FindContainerEntries(c.name)).empty());
    }
}

TEST_F(AssetBundleTest, EqualKeysComeBackInOrderAndTheFirstEntryOwnsTheAsset)
{
    AssetBundle& bundle = NewBundle();
    AssetInfo first;
    first.preloadIndex = 0;
    first.preloadSize = 1;
    first.asset = PPtr<Object>(7);
    // Both entries name asset 7 but point at different slots of the preload table, so the results
    // show which entry was used.
    AssetInfo second = first;
    second.preloadIndex = 1;
    AssetInfo other = first;
    other.asset = PPtr<Object>(8);
    bundle.m_PreloadTable.push_back(PPtr<Object>(100));
    bundle.m_PreloadTable.push_back(PPtr<Object>(101));
    bundle.m_Container.insert(std::make_pair(core::string("dup"), first));
    bundle.m_Container.insert(std::make_pair(core::string("a/dup.txt"), other));
    bundle.m_Container.insert(std::make_pair(core::string("dup"), second));
    // The entries were inserted directly, not read through Transfer, so the look-up tables have to
    // be built by hand before the first query.
    bundle.RebuildLookupTables();

    const AssetBundle::Range range = bundle.FindContainerEntries("dup");
    // Only the two entries stored under exactly this key are expected. The file a/dup.txt, whose
    // name without extension is also dup, must not be mixed in.
    ASSERT_EQ(2, std::distance(range.first, range.second));
    EXPECT_EQ(0, range.first->second.preloadIndex);
    EXPECT_EQ(1, std::next(range.first)->second.preloadIndex);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // The first entry covers slot 0 and the second slot 1. The result holds 100 alone, so the
    // slices of equal assets are neither joined nor replaced by the later one.
    ASSERT_TRUE(bundle.AppendAssetPreloadIDs(7, ids));
    EXPECT_EQ(std::vector<int32_t>{100}, std::vector<int32_t>(ids.begin(), ids.end()));
}

TEST_F(AssetBundleTest, PreloadIDsAreTheAssetsSliceOfTheTable)
{
    AssetBundleArchiveDescription description;
    // Positions 1 and 2 are b.txt and c.txt, which have IDs 3 and 4, so a.txt with ID 2 preloads 3
    // and 4.
    description.assets = {Asset("a.txt", {1, 2}), Asset("b.txt"), Asset("c.txt", {1})};
    const AssetBundle& bundle = ReadBundle(description);
    struct Case
    {
        int32_t asset;
        bool known;
        std::vector<int32_t> ids;
    };
    // Asset 3 is known but preloads nothing, so it returns true with no IDs. Asset 99 is not in
    // the bundle and returns false; callers can tell the two apart only by the return value.
    const Case cases[] = {{2, true, {3, 4}}, {3, true, {}}, {4, true, {3}}, {99, false, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asset);
        dynamic_array<int32_t> ids(kMemTempAlloc);
        // The value already in the array must survive, which shows that IDs are appended and the
        // array is not cleared, even for an unknown asset.
        ids.push_back(-1);
        EXPECT_EQ(c.known, bundle.AppendAssetPreloadIDs(c.asset, ids));
        std::vector<int32_t> expected{-1};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(expected, std::vector<int32_t>(ids.begin(), ids.end()));
    }
}

TEST_F(AssetBundleTest, APreloadRangePastTheTableIsCutAndReportedOnce)
{
    AssetBundle& bundle = NewBundle();
    bundle.SetName("broken");
    bundle.m_PreloadTable.push_back(PPtr<Object>(100));
    bundle.m_PreloadTable.push_back(PPtr<Object>(101));
    // The table has only slots 0 and 1. The range {1, 5} starts inside and is cut to slot 1, {-3,
    // 4} covers -3 to 0 and is cut to slot 0, and {9, 1} lies wholly outside and becomes empty.
    const int32_t ranges[][2] = {{1, 5}, {-3, 4}, {9, 1}};
    for (int32_t i = 0; i < 3; ++i)
    {
        AssetInfo info;
        info.preloadIndex = ranges[i][0];
        info.preloadSize = ranges[i][1];
        info.asset = PPtr<Object>(10 + i);
        bundle.m_Container.insert(std::make_pair(core::string(Format("asset%d", i).c_str()), info));
    }
    // Has to exist before the rebuild, since that is where the message is logged.
    TestLogRecorder log;
    bundle.RebuildLookupTables();
    // Three broken entries give one message for the bundle, not one for each entry.
    EXPECT_EQ(1u, log.Count("lists preload ranges past its preload table"));

    const std::vector<int32_t> expected[] = {{101}, {100}, {}};
    for (int32_t i = 0; i < 3; ++i)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        // An entry whose range was cut to nothing still counts as known, so asset 12 returns true
        // with an empty list.
        EXPECT_TRUE(bundle.AppendAssetPreloadIDs(10 + i, ids));
        EXPECT_EQ(expected[i], std::vector<int32_t>(ids.begin(), ids.end())) << i;
    }
    // Counted again because look-ups must use the ranges already cut and not report them a second
    // time.
    EXPECT_EQ(1u, log.Count("lists preload ranges past its preload table"));
}

// The source is read from a description first, then changed in fields that the description leaves
// alone, written to a memory stream and read into a fresh bundle.
TEST_F(AssetBundleTest, StreamWriteThenReadKeepsEveryField)
{
    AssetBundleArchiveDescription description;
    description.bundleName = "round";
    description.dependencies = {"base", "shared"};
    description.assets = {Asset("a.txt", {1}), Asset("b.txt")};
    description.mainAsset = 1;
    AssetBundle& source = ReadBundle(description);
    source.m_SceneHashes.insert(core::string("Assets/S.vuruz"), core::string("abc123"));
    source.m_ExplicitDataLayout = true;
    // Stored as 2 and read back as 6, since reading adds 4 to flags that are not 0.
    source.m_PathFlags = 2;

    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    source.Transfer(write);
    // Writing has to be completed before the blocks and the length are taken from the stream
    // below.
    ASSERT_TRUE(write.GetCachedWriter().CompleteWriting());
    MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(stream.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReadTransfer read;
    read.GetCachedReader().Init(&blocks, 0, stream.GetFileLength());
    AssetBundle& copy = NewBundle();
    copy.Transfer(read);
    // The reader must stop exactly at the end of the stream. A field that is written but not read,
    // or read with another size, would show up here even if no later check covers it.
    EXPECT_EQ(stream.GetFileLength(), read.GetCachedReader().End());

    EXPECT_STREQ("round", copy.m_AssetBundleName.c_str());
    ASSERT_EQ(2u, copy.m_Dependencies.size());
    EXPECT_STREQ("shared", copy.m_Dependencies[1].c_str());
    EXPECT_EQ(std::vector<std::string>({"a.txt", "b.txt"}), KeysOf({copy.m_Container.begin(), copy.m_Container.end()}));
    // Main asset index 1 is b.txt, which has ID 3 and preloads nothing, so its range is empty.
    ExpectInfo(copy.m_MainAsset, 0, 0, 3);
    EXPECT_EQ(1u, copy.m_PreloadTable.size());
    EXPECT_TRUE(copy.m_ExplicitDataLayout);
    EXPECT_EQ(6, copy.m_PathFlags);
    core::string file;
    EXPECT_TRUE(copy.GetSceneHash("Assets/S.vuruz", file));
    EXPECT_STREQ("abc123", file.c_str());
    EXPECT_FALSE(copy.GetSceneHash("Assets/T.vuruz", file));
    // Bit 1 indexes file names with their extension only.
    EXPECT_EQ(std::vector<int32_t>{3}, AssetsOf(copy.FindContainerEntries("b.txt")));
    EXPECT_TRUE(AssetsOf(copy.FindContainerEntries("b")).empty());
}

TEST_F(AssetBundleTest, UnloadingABundleWithoutArchiveLogsAndKeepsIt)
{
    AssetBundle& bundle = NewBundle();
    // Taken before the call, so the look-up afterwards does not have to touch an object that might
    // be gone.
    const int32_t id = bundle.GetInstanceID();
    TestLogRecorder log;
    // No archive reader was ever attached, so the call only logs and leaves the object registered.
    // TearDown then deletes it as usual.
    UnloadAssetBundle(bundle, true, true);
    EXPECT_EQ(1u, log.Count("Resource file has already been unloaded."));
    EXPECT_EQ(&bundle, InstanceIDToObjectMap::find(id));
}

TEST_F(AssetBundleTest, ToLowerFoldsAsciiLettersOnly)
{
    // The last two bytes are the UTF-8 form of a capital letter outside ASCII. They must come out
    // unchanged, as must digits, the slash and the underscore.
    EXPECT_STREQ("abc/xyz_09\xc3\x84", ToLower("ABC/xYz_09\xc3\x84").c_str());
}
