/*
 * Checks the table that maps a resource name and class to an object in the engine's resource file.
 * The tests write a small file of their own, remap the engine's path to it, and let a table look
 * up, load, unload and reset its rows against it. The file and its remap are shared by all tests
 * here, so each teardown unloads what was loaded and leaves the file's objects loadable for the
 * next test. The last test goes through the managed call and the global table instead of a local
 * one.
 */
#include "Runtime/Misc/BuiltinResourceTable.h"
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/Resources/ResourcesTestSupport.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

namespace
{
// Builds the message of a failed lookup in full, so that a test can compare the whole log and
// notice surplus lines too.
std::string NotLoadable(const char* name)
{
    return std::string("The resource ") + name + " could not be loaded from the resource file!";
}

// One object of the written file: the local ID it is stored under and the class it is really
// created with.
struct StoredResource
{
    int64_t localID;
    const Vuruz::Type* type;
};
const StoredResource kStoredResources[] = {
    {10001, &TypeRecords::Texture2D}, // "Soft.psd"
    {10100, &TypeRecords::Material},  // "Arial.ttf"
    {10102, &TypeRecords::Font},      // "Arial.ttf"
    {10103, &TypeRecords::Texture2D}, // "Arial.ttf"
    {10202, &TypeRecords::Material},  // "Cube.fbx", stored with another class than its row's
};

// The engine's resource file, written once per process: the persistent manager keeps its stream.
void WriteBuiltinResourceFile()
{
    static TemporaryFolder s_Folder;
    static bool s_Written = false;
    if (s_Written)
        return;
    // Set before the work starts, so a failed attempt is not repeated by each later test.
    s_Written = true;
    SerializedFileWriter writer;
    std::string error;
    for (const StoredResource& object : kStoredResources)
    {
        // The object exists only to be serialized. It is deleted once the writer has taken it, so
        // whatever a test finds later was loaded from the file.
        Object* asset = Produce(object.type, object.type, 0, kMemBaseObject, kCreateObjectDefault);
        ASSERT_NE(nullptr, asset);
        EXPECT_TRUE(writer.AddLiveObject(object.localID, *asset, &error)) << error;
        DeleteObject(asset);
    }
    const std::string path = s_Folder / "vuruz default resources";
    ASSERT_TRUE(writer.WriteFile(path, &error)) << error;
    // The remap key is in lower case while the lookups say "Library/...", so both spellings have
    // to lead to the same file.
    GetPersistentManager().SetPathRemap("library/vuruz default resources", path.c_str());
}

// Adds the shared resource file to the common fixture. Base set-up runs before the file is
// written, and base teardown runs after the file's objects are unloaded.
class BuiltinResourceTableTest : public ResourcesFixture
{
protected:
    void SetUp() override
    {
        ResourcesFixture::SetUp();
        WriteBuiltinResourceFile();
    }
    void TearDown() override
    {
        // Unloaded as a table unloads them: deleted as the test's own objects they would stop being
        // the file's, and the next test's table could not load them again.
        for (const StoredResource& stored : kStoredResources)
            if (Object* object = InstanceIDToObjectMap::find(
                    GetPersistentManager().GetInstanceIDFromPathAndLocalID("Library/vuruz default resources", stored.localID)))
                DestroyObjectUnderLock(object);
        // Comes last, so that the base teardown no longer meets the objects destroyed above.
        ResourcesFixture::TearDown();
    }
};
} // namespace

// Walks a list of class and name pairs. A hit must give an object of exactly the requested class
// under the ID the table reserved, with nothing logged; a miss must give null and exactly one
// message.
TEST_F(BuiltinResourceTableTest, RowsAreFoundByNameAndExactClass)
{
    BuiltinResourceTable table;
    table.Initialize();
    EXPECT_TRUE(table.IsReady());
    EXPECT_STREQ("Library/vuruz default resources", table.GetFileName().c_str());
    // The misses differ in kind: Texture is a base class of the stored Texture2D, "soft.psd"
    // differs only in case, and "Cube.fbx" is stored as a Material although a Mesh is asked for.
    // The three "Arial.ttf" hits must stay first, since the checks after the loop use their
    // positions.
    const struct
    {
        const Vuruz::Type* type;
        const char* name;
        bool found;
    } cases[] = {
        {&TypeRecords::Font, "Arial.ttf", true},      {&TypeRecords::Material, "Arial.ttf", true},
        {&TypeRecords::Texture2D, "Arial.ttf", true}, {&TypeRecords::Shader, "Arial.ttf", false},
        {&TypeRecords::Texture2D, "Soft.psd", true},  {&TypeRecords::Texture, "Soft.psd", false},
        {&TypeRecords::Texture2D, "soft.psd", false}, {&TypeRecords::Mesh, "Cube.fbx", false},
        {&TypeRecords::Mesh, "Sphere.fbx", false},
    };
    std::vector<Object*> found;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.type->GetName()) + " " + c.name);
        TestLogRecorder log;
        Object* object = table.GetResource(c.type, core::string(c.name));
        if (c.found)
        {
            ASSERT_NE(nullptr, object);
            EXPECT_EQ(c.type, object->GetType());
            EXPECT_EQ(table.GetResourceInstanceID(c.type, core::string(c.name)), object->GetInstanceID());
            EXPECT_TRUE(log.Messages().empty());
            found.push_back(object);
        }
        else
        {
            EXPECT_EQ(nullptr, object);
            EXPECT_EQ(std::vector<std::string>{NotLoadable(c.name)}, log.Messages());
        }
    }
    // One name, three classes, three objects.
    EXPECT_NE(found[0], found[1]);
    EXPECT_NE(found[1], found[2]);
    EXPECT_NE(found[0], found[2]);
}

// An ID can be asked for without loading its object, and an unknown name or class gives 0
// silently, whereas GetResource logs a message for a miss.
TEST_F(BuiltinResourceTableTest, InstanceIDsAreReservedWithoutLoading)
{
    BuiltinResourceTable table;
    // Without Initialize there are no rows, so even a valid pair has no ID.
    EXPECT_EQ(0, table.GetResourceInstanceID(&TypeRecords::Texture2D, core::string("Soft.psd")));
    table.Initialize();
    TestLogRecorder log;
    const int32_t soft = table.GetResourceInstanceID(&TypeRecords::Texture2D, core::string("Soft.psd"));
    EXPECT_EQ(GetPersistentManager().GetInstanceIDFromPathAndLocalID("Library/vuruz default resources", 10001), soft);
    EXPECT_NE(0, soft);
    // The ID is valid and matches the persistent manager's, yet no object stands behind it so far.
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(soft));
    EXPECT_EQ(0, table.GetResourceInstanceID(&TypeRecords::Texture, core::string("Soft.psd")));
    EXPECT_EQ(0, table.GetResourceInstanceID(&TypeRecords::Texture2D, core::string("Missing.png")));
    EXPECT_TRUE(log.Messages().empty());
}

// Before Initialize the "Arial.ttf" font request returns null without a message, while each of the
// other two requests logs one, in call order.
TEST_F(BuiltinResourceTableTest, BeforeInitialisationOnlyTwoNamesAreLookedUp)
{
    BuiltinResourceTable table;
    TestLogRecorder log;
    EXPECT_EQ(nullptr, table.GetResource(&TypeRecords::Font, core::string("Arial.ttf")));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(nullptr, table.GetResource(&TypeRecords::Texture2D, core::string("Soft.psd")));
    EXPECT_EQ(nullptr, table.GetResource(&TypeRecords::Material, core::string("Default-Material.mat")));
    EXPECT_EQ((std::vector<std::string>{NotLoadable("Soft.psd"), NotLoadable("Default-Material.mat")}), log.Messages());
}

// Unloading works on one class and name pair and keeps the row, so the next request loads the
// object again under the same ID. Unloading everything also removes the rows.
TEST_F(BuiltinResourceTableTest, AnUnloadedResourceLoadsAgainUnderItsInstanceID)
{
    BuiltinResourceTable table;
    table.Initialize();
    const core::string name("Arial.ttf");
    Object* first = table.GetResource(&TypeRecords::Font, name);
    ASSERT_NE(nullptr, first);
    // Read now, because the unload deletes the object and the pointer can't be used afterwards.
    const int32_t id = first->GetInstanceID();
    // Another class of the same name stays.
    Object* material = table.GetResource(&TypeRecords::Material, name);
    ASSERT_NE(nullptr, material);

    table.UnloadResource(&TypeRecords::Font, name);
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
    EXPECT_EQ(material, InstanceIDToObjectMap::find(material->GetInstanceID()));
    Object* again = table.GetResource(&TypeRecords::Font, name);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(id, again->GetInstanceID());

    const int32_t materialID = material->GetInstanceID();
    table.UnloadAllResources();
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(materialID));
    EXPECT_TRUE(table.GetRows().empty());
    // The table stays ready although it has no rows. That is why the next request logs a miss,
    // where a table that was never initialized would return null silently for this font.
    EXPECT_TRUE(table.IsReady());
    TestLogRecorder log;
    EXPECT_EQ(nullptr, table.GetResource(&TypeRecords::Font, name));
    EXPECT_EQ(std::vector<std::string>{NotLoadable("Arial.ttf")}, log.Messages());
}

// Reset goes further than UnloadAllResources: besides the rows and loaded objects it clears the
// file name and the ready state, and Initialize can then be called again.
TEST_F(BuiltinResourceTableTest, AResetTableIsAsBeforeItsStartUpAndStartsAgain)
{
    BuiltinResourceTable table;
    table.Initialize();
    const core::string name("Arial.ttf");
    Object* font = table.GetResource(&TypeRecords::Font, name);
    ASSERT_NE(nullptr, font);
    const int32_t id = font->GetInstanceID();

    table.Reset();
    EXPECT_FALSE(table.IsReady());
    EXPECT_TRUE(table.GetRows().empty());
    EXPECT_TRUE(table.GetFileName().empty());
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(id));
    {
        TestLogRecorder log;
        EXPECT_EQ(nullptr, table.GetResource(&TypeRecords::Font, name));
        // The silence shows the state before start-up; a ready table without rows would have
        // logged the name.
        EXPECT_TRUE(log.Messages().empty());
    }

    table.Initialize();
    Object* again = table.GetResource(&TypeRecords::Font, name);
    ASSERT_NE(nullptr, again);
    // The file still holds the object under the same local ID, so the new start leads back to the
    // old instance ID.
    EXPECT_EQ(id, again->GetInstanceID());
    table.UnloadAllResources();
}

TEST_F(BuiltinResourceTableTest, ManagedRequestsCheckTheNameAndTheExactClass)
{
    // The global table outlives a single test, so it is initialized only if nothing in this
    // process has done so yet.
    if (!GetBuiltinResourceTable().IsReady())
        InitializeBuiltinResources();
    InstallResourceManagerHooks();
    ScriptingObjectPtr objectType = scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Object));

    TestLogRecorder log;
    // An empty name raises an exception, and the empty log shows that it was never reported as a
    // missing resource.
    RaisedException empty =
        RaisedBy([&] { InternalCalls::Resources_GetBuiltinResource(objectType, scripting_string_new("")); });
    EXPECT_EQ("System.ArgumentException", empty.klass);
    EXPECT_EQ("Invalid path", empty.message);
    EXPECT_TRUE(log.Messages().empty());

    // The row's class is Texture2D: a base class finds nothing.
    EXPECT_EQ(nullptr, InternalCalls::Resources_GetBuiltinResource(objectType, scripting_string_new("Soft.psd")));
    EXPECT_EQ(std::vector<std::string>{NotLoadable("Soft.psd")}, log.Messages());
    UninstallResourceManagerHooks();
}
