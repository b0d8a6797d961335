/*
 * Tests the build settings object: scene lookups by name, path and index, the exact bytes it is
 * stored as, both ways of reading them back, and the version check that ends the process. The
 * fixture makes each object from its type record and keeps it in m_Made for deletion. Storage
 * tests turn m_Settings into bytes with MakeObjectBody and feed them to fresh objects, either
 * directly or through the converting read, which also takes the type tree. Tests in which the
 * process ends run that part in a child process through EXPECT_EXIT.
 */
#include "Runtime/Misc/BuildSettings.h"
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/ByteSink.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// The threads of this process, from its task list.
size_t ThreadCount()
{
    size_t count = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        // Skipping names that begin with a dot leaves out "." and "..", so one entry per thread
        // remains. If the directory cannot be opened the count is 0.
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}
// A global because std::atexit takes a plain function pointer, so the lambda that reads this value
// cannot capture it.
size_t s_ThreadsBeforeWorkers = 0;

class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The types come first, since Make produces the object from its type record.
        RestartTestEngine(EngineStart::kTypes);
        InitializeManagerContext();
        m_Settings = Make();
    }
    void TearDown() override
    {
        // The slot is emptied before the objects are deleted, because a test may have put
        // m_Settings there and the pointer would be left dangling.
        SetManagerPtrInContext(ManagerContext::kBuildSettings, nullptr);
        for (BuildSettings* settings : m_Made)
            DeleteObject(settings);
        CleanupObjectUnit();
    }

    BuildSettings* Make()
    {
        BuildSettings* settings = static_cast<BuildSettings*>(
            Produce(&TypeRecords::BuildSettings, &TypeRecords::BuildSettings, 0, kMemManager, kCreateObjectDefault));
        EXPECT_NE(nullptr, settings);
        // Recorded so that TearDown deletes it; callers only borrow the pointer.
        m_Made.push_back(settings);
        return settings;
    }

    // A copy of the settings read back from their own bytes.
    BuildSettings* RoundTrip(bool converting)
    {
        const ObjectBody body = MakeObjectBody(*m_Settings);
        BuildSettings* read = Make();
        StoredBytes stored(body.bytes);
        if (converting)
            stored.ReadConverting(*read, *body.tree);
        else
            stored.ReadBinary(*read);
        // Level file names are not part of the stored bytes but derived on awake, so without this
        // call GetLevelFileNameAt would give empty strings on the copy.
        read->AwakeFromLoad(kAwakeFromLoadDidLoad);
        return read;
    }

    std::vector<BuildSettings*> m_Made;
    BuildSettings* m_Settings = nullptr;
};

Hash128 HashOf(uint64_t first, uint64_t second)
{
    return Hash128(first, second);
}

// A stored string is a 32-bit length, the characters without a terminator, and padding to a
// multiple of four: "tok" takes 4 + 3 + 1 = 8 bytes.
void PutString(ByteSink& sink, const std::string& text)
{
    sink.Put<int32_t>(static_cast<int32_t>(text.size()));
    sink.Bytes(text.data(), text.size());
    sink.Align4();
}
} // namespace

TEST_F(BuildSettingsTest, SceneIndexByNamePathAndFullPath)
{
    // Scenes 1 and 2 share the name Menu, so a bare name shows that the lowest index wins, and it
    // takes "Levels/Menu" to reach the other.
    m_Settings->scenes = {"Assets/Scenes/Intro.vuruz", "Assets/Scenes/Menu.vuruz", "Levels/Menu.vuruz",
                          "Assets/Chapter.1/Level.vuruz"};
    const struct
    {
        const char* argument;
        int32_t expected;
    } kCases[] = {
        {"Menu", 1},                     // last component without extension, the first match
        {"menu", 1},                     // without regard to case
        {"MENU", 1},                     //
        {"scenes/menu", 1},              // second pass: the path without "Assets/" and the extension
        {"assets/scenes/menu.vuruz", 1}, // first pass: the full path
        {"Levels/Menu", 2},              // no "Assets/" to drop
        {"Levels/Menu.vuruz", 2},        //
        {"Level", 3},                    // a dot in a folder name is no extension
        {"Chapter.1/Level", 3},          //
        {"Men", -1},                     // only texts of equal length match
        {"Menu.vuruz", -1},              // a name is compared without its extension
        {"Assets/Scenes/Menu", -1},      // neither the full path nor the name
        {"", -1},                        //
        {"/Menu", -1},                   //
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.expected, m_Settings->GetSceneIndex(c.argument)) << c.argument;
}

TEST_F(BuildSettingsTest, SceneNamesAndAssetPaths)
{
    // The folder prefix is dropped in any letter case, but only as a whole component: "AssetsMore"
    // stays.
    const struct
    {
        const char* path;
        const char* name;
    } kToName[] = {
        {"Assets/Scenes/Menu.vuruz", "Scenes/Menu"},
        {"assets/Scenes/Menu.vuruz", "Scenes/Menu"},
        {"Levels/Menu.vuruz", "Levels/Menu"},
        {"AssetsMore/Menu.vuruz", "AssetsMore/Menu"},
        {"Assets/Menu", "Menu"},
    };
    for (const auto& c : kToName)
        EXPECT_EQ(core::string(c.name), SceneAssetPathToName(c.path)) << c.path;

    // A prefix or extension already present is recognised in any letter case and kept as typed, so
    // "Menu.Vuruz" gains only the "Assets/".
    const struct
    {
        const char* name;
        const char* path;
    } kToPath[] = {
        {"Scenes/Menu", "Assets/Scenes/Menu.vuruz"},
        {"ASSETS/Scenes/Menu.VURUZ", "ASSETS/Scenes/Menu.VURUZ"},
        {"assets/Menu", "assets/Menu.vuruz"},
        {"Menu.Vuruz", "Assets/Menu.Vuruz"},
    };
    for (const auto& c : kToPath)
        EXPECT_EQ(core::string(c.path), SceneNameToAssetPath(c.name)) << c.name;
}

TEST_F(BuildSettingsTest, LevelFileNamesAreRebuiltOnAwake)
{
    m_Settings->scenes = {"Assets/A.vuruz", "Assets/B.vuruz", "Assets/C.vuruz"};
    // Filling the scene list does not make the names; until the awake call there are none, and an
    // index without a name gives an empty string.
    EXPECT_EQ(core::string(), m_Settings->GetLevelFileNameAt(0));
    m_Settings->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(core::string("level0"), m_Settings->GetLevelFileNameAt(0));
    EXPECT_EQ(core::string("level2"), m_Settings->GetLevelFileNameAt(2));
    EXPECT_EQ(core::string(), m_Settings->GetLevelFileNameAt(3));
    EXPECT_EQ(core::string(), m_Settings->GetLevelFileNameAt(-1));
    // The second awake has to drop "level2" along with its scene and not leave the older, longer
    // list in place.
    m_Settings->scenes.pop_back();
    m_Settings->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(core::string(), m_Settings->GetLevelFileNameAt(2));
}

TEST_F(BuildSettingsTest, ScenePathsByIndexAreEmptyOutsideTheList)
{
    m_Settings->scenes = {"Assets/A.vuruz", "Assets/B.vuruz"};
    EXPECT_EQ(core::string("Assets/A.vuruz"), m_Settings->GetScenePathAt(0));
    EXPECT_EQ(core::string("Assets/B.vuruz"), m_Settings->GetScenePathAt(1));
    EXPECT_EQ(core::string(), m_Settings->GetScenePathAt(2));
    EXPECT_EQ(core::string(), m_Settings->GetScenePathAt(-1));
}

// Bytes written out by hand from the stored layout: four empty lists, the GUID, the fifteen flags
// with their construction defaults and a padding byte, the version before the token, the two hash
// tables and the graphics list.
TEST_F(BuildSettingsTest, StoredLayout)
{
    // Four different bytes in one word, with the other words zero, so a wrong word order or byte
    // order would show.
    m_Settings->buildGUID[1] = 0x01020304u;
    m_Settings->m_Version = "10.42.113f1";
    m_Settings->m_AuthToken = "tok";
    m_Settings->SetRuntimeClassHashes({{nullptr, HashOf(0x1111, 0x2222)}});
    m_Settings->SetScriptHashes({{HashOf(7, 8), HashOf(9, 10)}});
    m_Settings->m_GraphicsAPIs.push_back(16);
    m_Settings->m_GraphicsAPIs.push_back(11);

    std::vector<uint8_t> expected;
    ByteSink sink(expected, false);
    for (int i = 0; i < 4; ++i)
        sink.Put<int32_t>(0);
    const uint32_t guid[4] = {0, 0x01020304u, 0, 0};
    for (uint32_t word : guid)
        sink.Put<uint32_t>(word);
    const uint8_t flags[15] = {1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    sink.Bytes(flags, sizeof(flags));
    sink.Align4();
    PutString(sink, "10.42.113f1");
    PutString(sink, "tok");
    sink.Put<int32_t>(1);
    // The null class record is stored as id -1, followed by its 128-bit hash as two 64-bit halves.
    sink.Put<int32_t>(-1);
    sink.Put<uint64_t>(0x1111);
    sink.Put<uint64_t>(0x2222);
    // A script entry has no class id: it is two 128-bit hashes, the one looked up by and then its
    // result.
    sink.Put<int32_t>(1);
    for (uint64_t half : {7, 8, 9, 10})
        sink.Put<uint64_t>(half);
    // The graphics list keeps the order of insertion, 16 before 11, unlike the hash tables, which
    // are sorted.
    sink.Put<int32_t>(2);
    sink.Put<int32_t>(16);
    sink.Put<int32_t>(11);

    const ObjectBody body = MakeObjectBody(*m_Settings);
    EXPECT_EQ(expected, body.bytes);
    EXPECT_EQ(2, body.tree->Nodes()[0].m_Version);
    // Swapping to big-endian walks the bytes by the tree: it fails when the tree does not describe them.
    SerializedFileWriter writer(SerializedFileWriter::kNewestFormatVersion, true);
    std::string error;
    EXPECT_TRUE(writer.AddObject(11, TypeRecords::BuildSettings.GetPersistentTypeID(), body, &error)) << error;
}

TEST_F(BuildSettingsTest, ReadBackThroughBothReadsWithSortedHashTables)
{
    m_Settings->scenes = {"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level1.vuruz"};
    m_Settings->preloadedPlugins = {"libA"};
    m_Settings->buildTags = {"t1", "t2"};
    m_Settings->buildGUID[3] = 99;
    m_Settings->hasSoftShadows = false;
    m_Settings->hasClusterRendering = true;
    m_Settings->m_Version = "5.0.0a1";
    m_Settings->m_AuthToken = "token";
    const Vuruz::Type* camera = &TypeRecords::Camera;
    const Vuruz::Type* mesh = &TypeRecords::Mesh;
    // Given out of order and with Camera twice. After sorting, a lookup returns the first entry of
    // a class, so Camera's hash is 1 and not 2.
    m_Settings->SetRuntimeClassHashes(
        {{mesh, HashOf(5, 0)}, {nullptr, HashOf(3, 3)}, {camera, HashOf(2, 0)}, {camera, HashOf(1, 0)}});
    m_Settings->SetScriptHashes({{HashOf(20, 0), HashOf(21, 0)}, {HashOf(10, 0), HashOf(11, 0)}});
    m_Settings->m_GraphicsAPIs.push_back(8);

    for (bool converting : {false, true})
    {
        SCOPED_TRACE(converting ? "converting read" : "binary read");
        const BuildSettings* read = RoundTrip(converting);
        EXPECT_EQ(m_Settings->scenes, read->scenes);
        EXPECT_EQ(m_Settings->preloadedPlugins, read->preloadedPlugins);
        EXPECT_EQ(m_Settings->buildTags, read->buildTags);
        EXPECT_EQ(99u, read->buildGUID[3]);
        EXPECT_FALSE(read->hasSoftShadows);
        EXPECT_TRUE(read->hasClusterRendering);
        EXPECT_EQ(core::string("5.0.0a1"), read->m_Version);
        EXPECT_EQ(core::string("token"), read->m_AuthToken);
        EXPECT_EQ(1, read->GetSceneIndex("Level1"));
        EXPECT_EQ(core::string("level1"), read->GetLevelFileNameAt(1));
        ASSERT_EQ(4u, read->GetRuntimeClassHashes().size());
        // The null record sorts first; a class's entries are ordered by hash.
        EXPECT_EQ(nullptr, read->GetRuntimeClassHashes()[0].first);
        EXPECT_EQ(HashOf(1, 0), read->GetRuntimeClassHash(camera));
        EXPECT_EQ(HashOf(5, 0), read->GetRuntimeClassHash(mesh));
        EXPECT_EQ(HashOf(3, 3), read->GetRuntimeClassHash(nullptr));
        // A class or script absent from its table gives a default hash.
        EXPECT_EQ(Hash128(), read->GetRuntimeClassHash(&TypeRecords::Light));
        EXPECT_EQ(HashOf(11, 0), read->GetScriptHash(HashOf(10, 0)));
        EXPECT_EQ(HashOf(21, 0), read->GetScriptHash(HashOf(20, 0)));
        EXPECT_EQ(Hash128(), read->GetScriptHash(HashOf(15, 0)));
        // Storing the copy again must give the same bytes, which covers the fields that the checks
        // above do not name.
        EXPECT_EQ(MakeObjectBody(*m_Settings).bytes, MakeObjectBody(*const_cast<BuildSettings*>(read)).bytes);
    }
}

TEST_F(BuildSettingsTest, UnregisteredClassIDsReadAsPlaceholderRecords)
{
    m_Settings->m_Version = "10.42.113f1";
    std::vector<uint8_t> bytes = MakeObjectBody(*m_Settings).bytes;
    // The empty class table's count sits 8 bytes (two empty tables) before the graphics list count.
    const size_t classCount = bytes.size() - 12;
    // An entry is 20 bytes: a 4-byte class id and a 16-byte hash. Byte 4 is the lowest byte of the
    // first hash half, so 0x42 there makes u64[0] equal to 0x42.
    std::vector<uint8_t> entry(20, 0);
    const int32_t unknownID = 987654;
    std::memcpy(entry.data(), &unknownID, 4);
    entry[4] = 0x42;
    const int32_t one = 1;
    std::memcpy(bytes.data() + classCount, &one, 4);
    // The count was overwritten in place and the entry goes right behind it, moving the script and
    // graphics counts 20 bytes towards the end.
    bytes.insert(bytes.begin() + classCount + 4, entry.begin(), entry.end());

    BuildSettings* read = Make();
    StoredBytes(bytes).ReadBinary(*read);
    ASSERT_EQ(1u, read->GetRuntimeClassHashes().size());
    // An id that no class is registered for still gets a record carrying that id, so the entry is
    // kept and can be looked up.
    const Vuruz::Type* placeholder = read->GetRuntimeClassHashes()[0].first;
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(unknownID, placeholder->GetPersistentTypeID());
    EXPECT_EQ(0x42u, read->GetRuntimeClassHash(placeholder).u64[0]);
}

// Data made for a player older than "5.0.0a1" ends the process.
TEST_F(BuildSettingsTest, OlderDataVersionEndsTheProcess)
{
    // "5.0.0a0" sits directly below the limit and shows that the last number of a version takes
    // part in the comparison.
    for (const char* version : {"4.7.2", "4.0.0f1", "1.6.0", "5.0.0a0"})
    {
        m_Settings->m_Version = version;
        const ObjectBody body = MakeObjectBody(*m_Settings);
        for (bool converting : {false, true})
        {
            SCOPED_TRACE(std::string(version) + (converting ? " converting" : " binary"));
            // The statement runs in a child process. Its exit(0) is reached only when the read
            // returns, and then fails the expected code 1. Logging is sent to stderr because that
            // is where the message is matched.
            EXPECT_EXIT(
                {
                    SetLogOutputStream(stderr);
                    BuildSettings* read = Make();
                    StoredBytes stored(body.bytes);
                    if (converting)
                        stored.ReadConverting(*read, *body.tree);
                    else
                        stored.ReadBinary(*read);
                    std::exit(0);
                },
                ::testing::ExitedWithCode(1), "Incompatible build settings\\.");
        }
    }
}

// The process ends with the job workers stopped: its static clean-up never runs beside them.
TEST_F(BuildSettingsTest, AnOlderDataVersionStopsTheJobWorkersBeforeTheProcessEnds)
{
    m_Settings->m_Version = "4.7.2";
    const ObjectBody body = MakeObjectBody(*m_Settings);
    // The baseline is counted before the job queue exists, so the handler sees equal counts only
    // when the threads started since then are gone. It waits up to 200 times 10 ms, about 2
    // seconds, before it reports.
    EXPECT_EXIT(
        {
            SetLogOutputStream(stderr);
            s_ThreadsBeforeWorkers = ThreadCount();
            CreateJobQueue("Job", "Worker", 2);
            std::atexit([] {
                // A joined thread stays listed for a moment while the kernel ends it; a worker never
                // stopped stays listed for good.
                for (int wait = 0; wait < 200 && ThreadCount() != s_ThreadsBeforeWorkers; ++wait)
                    usleep(10000);
                // The pattern below wants this text after the incompatibility message, with any
                // lines in between.
                std::fprintf(stderr, "%s at exit\n",
                             ThreadCount() == s_ThreadsBeforeWorkers ? "no workers" : "workers still running");
            });
            BuildSettings* read = Make();
            StoredBytes stored(body.bytes);
            stored.ReadBinary(*read);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "Incompatible build settings\\.(.|\n)*no workers at exit");
}

TEST_F(BuildSettingsTest, SupportedDataVersionsRead)
{
    // The first entry is the oldest version accepted. "10.42.113f1" shows that the parts are
    // compared as numbers, since as text "10" would sort before "5".
    for (const char* version : {"5.0.0a1", "5.0.0f1", "10.42.113f1", "2018.4.2f1"})
    {
        m_Settings->m_Version = version;
        const BuildSettings* read = RoundTrip(false);
        EXPECT_EQ(core::string(version), read->m_Version);
    }
}

// Data cut short reads without running past it and without the version check ending the process.
TEST_F(BuildSettingsTest, TruncatedDataFailsCleanly)
{
    m_Settings->scenes = {"Assets/Scenes/Menu.vuruz"};
    m_Settings->m_Version = "10.42.113f1";
    m_Settings->SetRuntimeClassHashes({{&TypeRecords::Camera, HashOf(1, 2)}});
    const ObjectBody body = MakeObjectBody(*m_Settings);
    TestLogRecorder log;
    // Steps of 3 over data made largely of 4-byte units cut inside fields as well as between them.
    // The length stays below the full size, so each cut really lacks something.
    for (size_t length = 0; length < body.bytes.size(); length += 3)
    {
        SCOPED_TRACE(length);
        // The cut gets a vector of its own, so reading past it leaves the allocation and does not
        // quietly find the remaining bytes.
        const std::vector<uint8_t> cut(body.bytes.begin(), body.bytes.begin() + length);
        StoredBytes(cut).ReadBinary(*Make());
        StoredBytes(cut).ReadConverting(*Make(), *body.tree);
    }
    // Cuts ahead of or inside the version leave no complete version to judge, and even those must
    // not be reported as incompatible.
    EXPECT_EQ(0u, log.Count("Incompatible build settings."));
}

TEST_F(BuildSettingsTest, GettersReadSlot10)
{
    // With the slot empty the pointer getter gives null, so the reference getter is called only
    // after the slot is filled. TearDown empties it again.
    EXPECT_EQ(nullptr, GetBuildSettingsPtr());
    SetManagerPtrInContext(ManagerContext::kBuildSettings, m_Settings);
    EXPECT_EQ(m_Settings, &GetBuildSettings());
    EXPECT_STREQ("BuildSettings", m_Settings->GetName());
}
