/*
 * Writes serialized files with the data tool's code, reads them back through the persistent
 * manager and checks what becomes of preload lists and instance IDs. The tests cover the stored
 * bytes and type tree, the command-line program, the copying of a list's IDs and the sorting of
 * IDs by storage. Each test has its own temporary folder and a newly created persistent manager,
 * and the fixture cleans up both the objects made in memory and those loaded from files.
 */
#include "Runtime/PreloadManager/PreloadData.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/PreloadManager/SortInstanceIDsByStorage.h"
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/PreloadData/PreloadDataWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// Serialized files written for the test and read back through the process's persistent manager.
class StoredAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        CreatePersistentManager();
    }
    void TearDown() override
    {
        // Objects go first, while the persistent manager still exists. Those made in memory are
        // deleted by pointer, those read from a file are destroyed by instance ID.
        for (Object* object : m_Objects)
            DeleteObject(object);
        for (int32_t instanceID : m_Loaded)
            DestroyObjectFromInstanceID(instanceID, false);
        // The loader is installed with a reference to the persistent manager, so it has to go
        // before the manager does. This also runs after tests that installed none.
        UninstallPersistentGlobalManagerLoader();
        DestroyPersistentManager();
    }

    template <class T> T& NewObject()
    {
        const Vuruz::Type* record = T::GetStaticType();
        Object* object = Produce(record, record, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }
    std::string Path(const char* name) const { return m_Folder / name; }
    // The file need not exist: the layout test asks for local ID 7 in other.assets, which it never
    // writes.
    int32_t InstanceID(const char* name, int64_t localID)
    {
        return GetPersistentManager().GetInstanceIDFromPathAndLocalID(core::string(Path(name).c_str()), localID);
    }
    Object* Load(const char* name, int64_t localID)
    {
        const int32_t instanceID = InstanceID(name, localID);
        Object* object = InstanceIDToObject(instanceID);
        // Only objects that were really loaded are noted for TearDown; a failed load returns null
        // to the caller.
        if (object != nullptr)
            m_Loaded.push_back(instanceID);
        return object;
    }

    TemporaryFolder m_Folder;
    std::vector<Object*> m_Objects;
    std::vector<int32_t> m_Loaded;
};

// Little-endian words of the stored body.
void PutInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    // The lowest byte goes first: 258 becomes 2, 1, 0, 0. The value is made unsigned before the
    // shift so that negative numbers give their plain bit pattern.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

void PutInt64(std::vector<uint8_t>& bytes, int64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// Turns a type tree into one line that a test can compare, as type, name and byte size followed by
// the children in braces. A leaf such as the path ID gives "SInt64 m_PathID 8" without braces.
std::string Describe(const TypeTreeIterator& node)
{
    std::string text = std::string(node.Type()) + " " + node.Name() + " " + std::to_string(node.GetNode().m_ByteSize);
    std::string children;
    for (TypeTreeIterator child = node.Children(); !child.IsNull(); child = child.Next())
        children += (children.empty() ? "" : ", ") + Describe(child);
    return children.empty() ? text : text + " {" + children + "}";
}

TEST_F(StoredAssetsTest, PreloadDataIsWrittenInItsStoredLayoutAndReadBackWithItsReferencesResolved)
{
    SerializedFileWriter writer;
    ExternalEntry external;
    external.path = Path("other.assets");
    writer.externals.push_back(external);
    TextAsset& text = NewObject<TextAsset>();
    text.SetName("Intro");
    ASSERT_TRUE(writer.AddLiveObject(2, text));
    PreloadDataDescription description;
    // File index 0 means the file itself and 1 its first external. The references therefore name
    // the text asset added above, local ID 7 in other.assets, and nothing at all.
    description.assets = {{0, 2}, {1, 7}, {0, 0}};
    description.dependencies = {"ab", "bundle"};
    std::string error;
    ASSERT_TRUE(AddPreloadData(writer, description, &error)) << error;

    // AddPreloadData has just appended its object, so it is the last entry even though its local
    // ID is 1 and the text asset's is 2.
    const SerializedObjectEntry& stored = writer.objects.back();
    ASSERT_EQ(1, stored.localID);
    ASSERT_EQ(150, writer.types[stored.typeIndex].classID);
    std::vector<uint8_t> expected;
    PutInt32(expected, 0); // m_Name ""
    PutInt32(expected, 3);
    // Each reference takes 12 bytes, 4 for the file index and 8 for the local ID, with no padding
    // between them.
    for (const LocalSerializedObjectIdentifier& reference : description.assets)
    {
        PutInt32(expected, reference.localSerializedFileIndex);
        PutInt64(expected, reference.localIdentifierInFile);
    }
    PutInt32(expected, 2);
    PutInt32(expected, 2);
    // Characters are padded with zeros to a multiple of four: "ab" takes 2 + 2 bytes and "bundle"
    // 6 + 2. The stored length counts only the characters.
    expected.insert(expected.end(), {'a', 'b', 0, 0});
    PutInt32(expected, 6);
    expected.insert(expected.end(), {'b', 'u', 'n', 'd', 'l', 'e', 0, 0});
    expected.push_back(0); // m_ExplicitDataLayout
    EXPECT_EQ(expected, stored.bytes);
    EXPECT_EQ("PreloadData Base -1 {string m_Name -1 {Array Array -1 {int size 4, char data 1}}, "
              "vector m_Assets -1 {Array Array -1 {int size 4, PPtr<Object> data 12 {int m_FileID 4, SInt64 m_PathID 8}}}, "
              "vector m_Dependencies -1 {Array Array -1 {int size 4, string data -1 {Array Array -1 {int size 4, char "
              "data 1}}}}, bool m_ExplicitDataLayout 1}",
              Describe(writer.types[stored.typeIndex].tree->Root()));

    ASSERT_TRUE(writer.WriteFile(Path("sharedassets1.assets"), &error)) << error;
    Object* object = Load("sharedassets1.assets", 1);
    ASSERT_NE(nullptr, object);
    ASSERT_TRUE(object->IsDerivedFrom(&TypeRecords::PreloadData));
    const PreloadData& preload = *static_cast<PreloadData*>(object);
    EXPECT_TRUE(preload.GetFlagSlotB());
    ASSERT_EQ(3u, preload.m_Assets.size());
    EXPECT_EQ(InstanceID("sharedassets1.assets", 2), preload.m_Assets[0].GetInstanceID());
    EXPECT_EQ(InstanceID("other.assets", 7), preload.m_Assets[1].GetInstanceID());
    // The empty reference keeps its place in the list and reads back as instance ID 0.
    EXPECT_EQ(0, preload.m_Assets[2].GetInstanceID());
    ASSERT_EQ(2u, preload.m_Dependencies.size());
    EXPECT_EQ(core::string("ab"), preload.m_Dependencies[0]);
    EXPECT_EQ(core::string("bundle"), preload.m_Dependencies[1]);
    EXPECT_FALSE(preload.m_ExplicitDataLayout);
}

// What the scene fixtures of other tests are made with.
TEST_F(StoredAssetsTest, TheDataToolProgramWritesASharedAssetsFileWithItsPreloadList)
{
    const std::string file = Path("sharedassets1.assets");
    // The path is quoted for the shell that std::system starts.
    const std::string program = std::string(VURUZ_DATATOOL_PROGRAM) + " sharedassets '" + file + "' ";
    ASSERT_EQ(0, std::system((program + "0:2 0:5 --dependency extra --explicit-layout > /dev/null 2>&1").c_str()));
    Object* object = Load("sharedassets1.assets", 1);
    ASSERT_NE(nullptr, object);
    ASSERT_TRUE(object->IsDerivedFrom(&TypeRecords::PreloadData));
    const PreloadData& preload = *static_cast<PreloadData*>(object);
    ASSERT_EQ(2u, preload.m_Assets.size());
    EXPECT_EQ(InstanceID("sharedassets1.assets", 2), preload.m_Assets[0].GetInstanceID());
    EXPECT_EQ(InstanceID("sharedassets1.assets", 5), preload.m_Assets[1].GetInstanceID());
    ASSERT_EQ(1u, preload.m_Dependencies.size());
    EXPECT_EQ(core::string("extra"), preload.m_Dependencies[0]);
    EXPECT_TRUE(preload.m_ExplicitDataLayout);

    // In turn: no local ID, a file index that is not a number, trailing characters after the local
    // ID, and an option without its value. Each must make the program exit with a failure status.
    for (const char* bad : {"0:", "x:1", "0:1z", "--dependency"})
        EXPECT_NE(0, std::system((program + bad + " > /dev/null 2>&1").c_str())) << bad;
}

// The manager loader reads the preload list through the object's own references, in order.
TEST_F(StoredAssetsTest, TheManagerLoaderCopiesTheInstanceIDsAPreloadDataLists)
{
    InstallPersistentGlobalManagerLoader(GetPersistentManager());
    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    ASSERT_NE(nullptr, loader);
    PreloadData& preload = NewObject<PreloadData>();
    // The zero, the negative ID and the repeated 12 must all come through unchanged, so the copy
    // may neither filter nor merge entries.
    for (int32_t instanceID : {12, 0, -4, 12})
        preload.m_Assets.push_back(PPtr<Object>(instanceID));
    preload.m_Dependencies.push_back(core::string("bundle"));
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    EXPECT_TRUE(loader->CopyPreloadDataInstanceIDs(preload, instanceIDs));
    EXPECT_EQ((std::vector<int32_t>{12, 0, -4, 12}), std::vector<int32_t>(instanceIDs.begin(), instanceIDs.end()));

    dynamic_array<int32_t> none(kMemTempAlloc);
    // An object of another type is refused, and the output stays empty.
    EXPECT_FALSE(loader->CopyPreloadDataInstanceIDs(NewObject<TextAsset>(), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(StoredAssetsTest, SortingPutsScriptsFirstThenFollowsFileAndLocalOrder)
{
    const struct
    {
        const char* file;
        std::vector<std::pair<int64_t, bool>> objects; // local ID, is a script
    } files[] = {
        {"first.assets", {{3, false}, {7, true}, {1, false}}},
        {"second.assets", {{2, true}, {4, false}}},
    };
    for (const auto& file : files)
    {
        SerializedFileWriter writer;
        for (const auto& object : file.objects)
        {
            // The sort receives bare instance IDs, so the files need real script and text objects
            // for it to tell apart. The cast gives both arms of the conditional the type Object,
            // so the result refers to the live object.
            Object& live = object.second ? static_cast<Object&>(NewObject<MonoScript>()) : NewObject<TextAsset>();
            ASSERT_TRUE(writer.AddLiveObject(object.first, live));
        }
        std::string error;
        ASSERT_TRUE(writer.WriteFile(Path(file.file), &error)) << error;
    }
    // Streams are numbered in the order they are first named.
    const int32_t first3 = InstanceID("first.assets", 3);
    const int32_t first7 = InstanceID("first.assets", 7);
    const int32_t first1 = InstanceID("first.assets", 1);
    const int32_t second2 = InstanceID("second.assets", 2);
    const int32_t second4 = InstanceID("second.assets", 4);

    // In the first row the two scripts lead, first7 ahead of second2 because the file counts
    // before the local ID, although 7 is greater than 2. The others follow as first1, first3,
    // second4. With onlyScripts set, everything else is removed, so a list without scripts ends up
    // empty.
    const struct
    {
        std::vector<int32_t> ids;
        bool onlyScripts;
        std::vector<int32_t> sorted;
    } cases[] = {
        {{second4, first3, second2, first1, first7}, false, {first7, second2, first1, first3, second4}},
        {{second4, first3, second2, first1, first7}, true, {first7, second2}},
        {{second4, first3, first1}, true, {}},
        {{second4, first3, first1}, false, {first1, first3, second4}},
        {{}, true, {}},
    };
    for (const auto& c : cases)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        for (int32_t id : c.ids)
            ids.push_back(id);
        // Works in place: it reorders the array and, when only scripts are wanted, shortens it.
        SortInstanceIDsByStorage(ids, c.onlyScripts);
        EXPECT_EQ(c.sorted, std::vector<int32_t>(ids.begin(), ids.end()))
            << "onlyScripts " << c.onlyScripts << ", " << c.ids.size() << " ids";
    }
}
} // namespace
