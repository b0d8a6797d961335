/*
 * Checks how a resource manager finds assets by path, preloads what they depend on, and stores
 * both tables. Some tests fill a manager in memory; others load one from a file whose manager body
 * is written byte by byte, so that the reader is checked against the layout and not against the
 * matching writer. The file-based tests first write the file, which reserves the instance IDs, and
 * then load the manager and put it in the manager context. From there they request an asset by
 * path or preload by ID and look at which objects got loaded.
 */
#include "Runtime/Misc/ResourceManager.h"
#include <pthread.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Misc/Resources/ResourcesTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "VuruzEngine/CoreModule/TextAsset.h"

namespace
{
// The stored form, written by hand as the file layout gives it.
class StoredLayout
{
public:
    // The integers are copied in the machine's own byte order, and each call returns the layout,
    // so that fields can be chained in stored order.
    StoredLayout& Int32(int32_t value) { return Raw(&value, 4); }
    StoredLayout& Int64(int64_t value) { return Raw(&value, 8); }
    StoredLayout& Reference(int32_t fileID, int64_t pathID) { return Int32(fileID).Int64(pathID); }
    // A text is its length, its bytes and zero padding up to 4 bytes. "textures/icon" has 13
    // characters: 4 + 13 makes 17, and three zeros bring it to 20.
    StoredLayout& Text(const std::string& text)
    {
        Int32(static_cast<int32_t>(text.size()));
        Raw(text.data(), text.size());
        return Align();
    }
    // Padding is measured from the start of the buffer, so a body has to be built in one layout
    // from its first byte.
    StoredLayout& Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    StoredLayout& Raw(const void* data, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
        return *this;
    }

    std::vector<uint8_t> bytes;
};

// A dependency record in local IDs: the object and those it needs directly.
struct StoredRecord
{
    int64_t object;
    std::vector<int64_t> dependencies;
};

// A resource manager's stored body: references are to objects of the same file, by local ID.
ObjectBody ResourceManagerBody(Object& emptyManager, const std::vector<std::pair<std::string, int64_t>>& container,
                               const std::vector<StoredRecord>& records)
{
    // The empty manager supplies the rest of the body, such as its type tree; only the bytes are
    // replaced at the end.
    ObjectBody body = MakeObjectBody(emptyManager);
    StoredLayout stored;
    stored.Int32(static_cast<int32_t>(container.size()));
    for (const auto& entry : container)
        stored.Text(entry.first).Reference(0, entry.second);
    stored.Int32(static_cast<int32_t>(records.size()));
    for (const StoredRecord& record : records)
    {
        stored.Reference(0, record.object).Int32(static_cast<int32_t>(record.dependencies.size()));
        for (int64_t dependency : record.dependencies)
            stored.Reference(0, dependency);
        // Adds nothing, as a record consists of whole 4 and 8 byte values; only texts need
        // padding.
        stored.Align();
    }
    stored.Align();
    body.bytes = stored.bytes;
    return body;
}

// Writes and loads resource files for the tests and takes back the global state they set, namely
// the hooks and the manager in the context.
class ResourceManagerTest : public ResourcesFixture
{
protected:
    void TearDown() override
    {
        UninstallResourceManagerHooks();
        // Cleared before the base teardown, so that the context never points to a manager that has
        // been deleted.
        SetManagerPtrInContext(ManagerContext::kResourceManager, nullptr);
        ResourcesFixture::TearDown();
    }

    ResourceManager& NewManager() { return *static_cast<ResourceManager*>(Make(&TypeRecords::ResourceManager)); }

    // A file whose object 1 is a resource manager over objects 2 (a text asset), 3 (a material) and
    // 4 (a script object); the instance IDs are reserved in local-ID order.
    std::string WriteResourceFile(const std::vector<std::pair<std::string, int64_t>>& container,
                                  const std::vector<StoredRecord>& records)
    {
        const std::string path = FilePath("resources.assets");
        SerializedFileWriter writer;
        std::string error;
        // Only the manager has a hand-made body; the objects it refers to are serialized from live
        // ones.
        EXPECT_TRUE(writer.AddObject(1, TypeRecords::ResourceManager.GetPersistentTypeID(),
                                     ResourceManagerBody(NewManager(), container, records), &error))
            << error;
        Object* icon = Make(&TypeRecords::TextAsset);
        icon->SetName("icon");
        EXPECT_TRUE(writer.AddLiveObject(2, *icon, &error)) << error;
        EXPECT_TRUE(writer.AddLiveObject(3, *Make(&TypeRecords::Material), &error)) << error;
        EXPECT_TRUE(writer.AddLiveObject(4, *Make(&TypeRecords::MonoScript), &error)) << error;
        EXPECT_TRUE(writer.WriteFile(path, &error)) << error;
        // Asking in the order 1 to 4 fixes the order of the instance IDs. The test on script
        // objects needs the ID of object 2 to be below that of object 3.
        for (int64_t localID = 1; localID <= 4; ++localID)
            m_IDs[localID] = InstanceIDInFile(path, localID);
        return path;
    }
    // Resolving the ID loads the manager from the file. A failure is only recorded and null is
    // returned, so a test that uses the result has to check it.
    ResourceManager* LoadManager()
    {
        ResourceManager* manager = dynamic_cast<ResourceManager*>(InstanceIDToObject(m_IDs[1]));
        EXPECT_NE(nullptr, manager);
        SetManagerPtrInContext(ManagerContext::kResourceManager, manager);
        return manager;
    }
    // Looks only among the objects in memory. InstanceIDToObject would load the object and so
    // spoil the answer.
    bool IsLoaded(int64_t localID) const { return InstanceIDToObjectMap::find(m_IDs[localID]) != nullptr; }

    // Indexed by local ID, so slot 0 stays unused.
    int32_t m_IDs[5] = {};
};

// Collects the IDs in the order of the range, which lets a test check the order of entries that
// share a path.
std::vector<int32_t> InstanceIDsUnder(const ResourceManager& manager, const char* path)
{
    std::vector<int32_t> ids;
    const ResourceManager::range found = manager.GetPathRange(core::string(path));
    for (ResourceManager::const_iterator it = found.first; it != found.second; ++it)
        ids.push_back(it->second.GetInstanceID());
    return ids;
}

// Thread entry point for the deep chain; -1 is the ID of the chain's first record.
void* PreloadOnThread(void* manager)
{
    static_cast<ResourceManager*>(manager)->PreloadDependencies(-1);
    return nullptr;
}
} // namespace

// Lookup folds A to Z and compares the rest byte for byte. The stored path contains the bytes C3
// 84, so "UI/" and "PFEL" match in capitals, but C3 A4, the small form of that letter, does not.
// Entries with the same path come back in insertion order, 12 before 10.
TEST_F(ResourceManagerTest, PathsMatchAfterLowerCasingAsciiLettersOnly)
{
    ResourceManager& manager = NewManager();
    EXPECT_EQ(std::vector<int32_t>{}, InstanceIDsUnder(manager, "textures/icon"));

    ResourceManager::Container container;
    container.insert(ResourceManager::Container::value_type(core::string("textures/icon"), PPtr<Object>(12)));
    container.insert(ResourceManager::Container::value_type(core::string("textures/iconic"), PPtr<Object>(14)));
    container.insert(ResourceManager::Container::value_type(core::string("textures/icon"), PPtr<Object>(10)));
    container.insert(ResourceManager::Container::value_type(core::string("ui/\xC3\x84pfel"), PPtr<Object>(16)));
    manager.SetContainer(container);
    // Near misses give an empty range: a prefix, a trailing slash, and a backslash, which this
    // lookup does not convert.
    const struct
    {
        const char* path;
        std::vector<int32_t> expected;
    } cases[] = {
        {"textures/icon", {12, 10}}, {"Textures/ICON", {12, 10}}, {"textures/ico", {}},   {"textures/icon/", {}},
        {"UI/\xC3\x84PFEL", {16}},   {"ui/\xC3\xA4pfel", {}},     {"textures\\icon", {}}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, InstanceIDsUnder(manager, c.path)) << c.path;
}

TEST_F(ResourceManagerTest, ABackslashedCapitalisedPathLoadsTheStoredEntryAndACycleCompletes)
{
    // The icon and the material list each other, and the material itself.
    WriteResourceFile({{"textures/icon", 2}, {"textures/other", 3}}, {{2, {3}}, {3, {2, 3}}});
    LoadManager();
    ResourceManager::InitializeClass();
    // Loading the manager must not load the assets it lists, or the checks after the request would
    // prove nothing.
    ASSERT_FALSE(IsLoaded(2));

    // The managed call turns "Textures\Icon" into the stored "textures/icon" and loads the
    // material as a dependency. The material leads back to the icon and to itself, so the call
    // returns only if visited objects are not followed again.
    ScriptingObjectPtr loaded = InternalCalls::Resources_Load(
        scripting_string_new("Textures\\Icon"), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_TextAsset)));
    ASSERT_NE(nullptr, loaded);
    // The caller gets the one wrapper that belongs to the native object.
    EXPECT_EQ(GetOrCreateScriptingWrapper(InstanceIDToObjectMap::find(m_IDs[2])), loaded);
    EXPECT_TRUE(IsLoaded(3));

    ResourceManager::CleanupClass();
    EXPECT_EQ(nullptr, GetResourceManagerHooks().getPathRange);
}

// The icon needs the material and the script, with the material listed first, and the material
// needs the icon again. The script must still be loaded first.
TEST_F(ResourceManagerTest, ScriptObjectsOfTheClosureLoadBeforeEverythingElse)
{
    // Stored out of order: the reader sorts the records for the search.
    WriteResourceFile({{"icon", 2}}, {{3, {2}}, {2, {3, 4}}});
    // Guards the check on sorting below: the icon's record can move to the front only if its ID is
    // the smaller one.
    ASSERT_LT(m_IDs[2], m_IDs[3]);
    ResourceManager* manager = LoadManager();
    ASSERT_NE(nullptr, manager);
    ASSERT_EQ(2u, manager->GetDependentAssets().size());
    EXPECT_EQ(m_IDs[2], manager->GetDependentAssets()[0].m_Object.GetInstanceID());
    // Names the script that a loading material looks for. The single event expected below says
    // that the script was already there when the material loaded.
    g_ScriptWatchedByMaterials = m_IDs[4];

    manager->PreloadDependencies(m_IDs[2]);
    EXPECT_EQ(std::vector<std::string>{"material sees script"}, ResourcesTestEvents());
    EXPECT_TRUE(IsLoaded(3));
    EXPECT_TRUE(IsLoaded(4));
}

TEST_F(ResourceManagerTest, AVeryDeepDependencyChainNeedsNoDeepCallStack)
{
    // IDs that name no object: -1 needs -3, which needs -5, and so on.
    const int32_t kDepth = 50000;
    dynamic_array<ResourceManager_Dependency> records(kMemDefault);
    records.resize_initialized(kDepth);
    for (int32_t i = 0; i < kDepth; ++i)
    {
        // The IDs go down in steps of two, from -1 for i = 0 to -99999 for i = 49999. The last
        // record has no dependency, which ends the chain.
        records[i].m_Object.SetInstanceID(-1 - 2 * i);
        if (i + 1 < kDepth)
            records[i].m_Dependencies.push_back(PPtr<Object>(-3 - 2 * i));
    }
    ResourceManager& manager = NewManager();
    manager.SetDependentAssets(records);

    // A small stack: a walk that recursed per level would run off its end long before the bottom.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(&thread, &attributes, &PreloadOnThread, &manager));
    pthread_attr_destroy(&attributes);
    // Returning from the thread is the whole check, since a stack overflow would end the process.
    // The join also keeps the manager from being deleted while the thread uses it.
    ASSERT_EQ(0, pthread_join(thread, nullptr));
}

// Flattens the container into plain pairs in iteration order, so that a comparison covers order as
// well as content.
std::vector<std::pair<std::string, int32_t>> Entries(const ResourceManager& manager)
{
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const ResourceManager::Container::value_type& entry : manager.GetContainer())
        entries.push_back({entry.first.c_str(), entry.second.GetInstanceID()});
    return entries;
}

// Turns each record into one list with the object first and its dependencies after it: object -22
// needing -20 becomes {-22, -20}.
std::vector<std::vector<int32_t>> Records(const ResourceManager& manager)
{
    std::vector<std::vector<int32_t>> records;
    for (const ResourceManager_Dependency& record : manager.GetDependentAssets())
    {
        records.push_back({record.m_Object.GetInstanceID()});
        for (const PPtr<Object>& dependency : record.m_Dependencies)
            records.back().push_back(dependency.GetInstanceID());
    }
    return records;
}

// "b" is inserted first but must be written last, and the two "abcd" entries keep their insertion
// order.
TEST_F(ResourceManagerTest, WritesTheContainerInKeyOrderAndTheRecordsAsStored)
{
    ResourceManager& manager = NewManager();
    ResourceManager::Container container;
    container.insert(ResourceManager::Container::value_type(core::string("b"), PPtr<Object>(-20)));
    container.insert(ResourceManager::Container::value_type(core::string("abcd"), PPtr<Object>(-22)));
    container.insert(ResourceManager::Container::value_type(core::string("abcd"), PPtr<Object>(-24)));
    manager.SetContainer(container);
    dynamic_array<ResourceManager_Dependency> records(kMemTempAlloc);
    records.resize_initialized(1);
    records[0].m_Object.SetInstanceID(-20);
    records[0].m_Dependencies.push_back(PPtr<Object>(-22));
    records[0].m_Dependencies.push_back(PPtr<Object>(-24));
    manager.SetDependentAssets(records);

    // In-memory form: references keep their instance IDs as the file ID.
    StoredLayout expected;
    // Each entry takes 20 bytes: "abcd" needs 4 + 4, "b" needs 4 + 1 and 3 of padding, and a
    // reference adds 12. With the count that is 64 bytes; the record part adds 44, so the body has
    // 108.
    expected.Int32(3).Text("abcd").Reference(-22, 0).Text("abcd").Reference(-24, 0).Text("b").Reference(-20, 0);
    expected.Int32(1).Reference(-20, 0).Int32(2).Reference(-22, 0).Reference(-24, 0);
    EXPECT_EQ(expected.bytes, MakeObjectBody(manager, kNoTransferInstructionFlags).bytes);
}

// Reads one stored body through the binary reader and through the converting reader, which follows
// the type tree, and expects the same result from both. Then it repeats both with shortened data.
TEST_F(ResourceManagerTest, BothReadersRestoreTheDataAndCutDataReadsSafely)
{
    ResourceManager& stored = NewManager();
    ResourceManager::Container container;
    container.insert(ResourceManager::Container::value_type(core::string("b"), PPtr<Object>(-20)));
    container.insert(ResourceManager::Container::value_type(core::string("a"), PPtr<Object>(-22)));
    container.insert(ResourceManager::Container::value_type(core::string("a"), PPtr<Object>(-24)));
    stored.SetContainer(container);
    dynamic_array<ResourceManager_Dependency> records(kMemDefault);
    records.resize_initialized(2);
    records[0].m_Object.SetInstanceID(-22);
    records[0].m_Dependencies.push_back(PPtr<Object>(-20));
    records[1].m_Object.SetInstanceID(-24);
    stored.SetDependentAssets(records);
    const ObjectBody body = MakeObjectBody(stored, kNoTransferInstructionFlags);

    const std::vector<std::pair<std::string, int32_t>> entries = {{"a", -22}, {"a", -24}, {"b", -20}};
    // Reading sorts the records by object ID. -24 is below -22, so the record stored second comes
    // out first.
    const std::vector<std::vector<int32_t>> sorted = {{-24}, {-22, -20}};
    ResourceManager& binary = NewManager();
    StoredBytes(body.bytes).ReadBinary(binary, kNoTransferInstructionFlags);
    EXPECT_EQ(entries, Entries(binary));
    EXPECT_EQ(sorted, Records(binary));
    ResourceManager& converted = NewManager();
    StoredBytes(body.bytes).ReadConverting(converted, *body.tree, kNoTransferInstructionFlags);
    EXPECT_EQ(entries, Entries(converted));
    EXPECT_EQ(sorted, Records(converted));

    // Tries each length from 0 up to one byte less than the full body. How much gets restored is
    // left open; a reader just may not produce more entries or records than were stored, even
    // where a count is cut or its elements are missing.
    for (size_t length = 0; length < body.bytes.size(); ++length)
    {
        const std::vector<uint8_t> cut(body.bytes.begin(), body.bytes.begin() + length);
        // A new manager for each read, so that nothing from a longer or shorter attempt is
        // counted.
        ResourceManager& partial = NewManager();
        StoredBytes(cut).ReadBinary(partial, kNoTransferInstructionFlags);
        EXPECT_LE(partial.GetContainer().size(), entries.size());
        ResourceManager& partiallyConverted = NewManager();
        StoredBytes(cut).ReadConverting(partiallyConverted, *body.tree, kNoTransferInstructionFlags);
        EXPECT_LE(partiallyConverted.GetDependentAssets().size(), records.size());
    }
}
