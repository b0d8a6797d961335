#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// The managed image of these tests.
#define VUZ_RESOURCES_TEST_IMAGE "ResourcesTests.dll"

// What the stand-in assets saw while they woke from a load, and what the start-up methods did.
std::vector<std::string>& ResourcesTestEvents();

// Set before a stand-in of class Material is read: its wake-up notes whether this object is
// already loaded ("material sees script" or "material before script").
extern int32_t g_ScriptWatchedByMaterials;
// Read by the managed method StartupMethods.SeeHierarchy: it notes whether this transform has its
// hierarchy ("hierarchy built" or "no hierarchy").
extern int32_t g_TransformWatchedByStartupMethod;

// Engine classes the build does not implement yet, as field-less stand-ins: Material, Texture2D,
// Font and Shader; stored with a name only.
template <Vuruz::Type& Record> class StandInAsset : public NamedObject
{
public:
    StandInAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    const Vuruz::Type* GetType() const override { return &Record; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
};

// The scripting runtime with a scripting manager over this image, and the process-wide persistent
// manager. Objects made or loaded by a test are destroyed after it.
class ResourcesFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The scripting manager over this image, made again (the managers file writer makes its own).
    static bool CreateScriptingManager();
    // A path in the test's own folder.
    std::string FilePath(const std::string& name) const { return m_Folder / name; }
    // A new object of a class, not persistent; destroyed after the test.
    static Object* Make(const Vuruz::Type* type);
    // The object stored under the local ID of that file, loaded on demand.
    static int32_t InstanceIDInFile(const std::string& path, int64_t localID);

    TemporaryFolder m_Folder;
};
