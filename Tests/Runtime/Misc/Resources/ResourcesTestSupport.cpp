#include "Tests/Runtime/Misc/Resources/ResourcesTestSupport.h"
#include <set>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

std::vector<std::string>& ResourcesTestEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

int32_t g_ScriptWatchedByMaterials = 0;
int32_t g_TransformWatchedByStartupMethod = 0;

template <Vuruz::Type& Record> void StandInAsset<Record>::AwakeFromLoad(AwakeFromLoadMode)
{
    if (&Record != &TypeRecords::Material || g_ScriptWatchedByMaterials == 0)
        return;
    const bool scriptLoaded = InstanceIDToObjectMap::find(g_ScriptWatchedByMaterials) != nullptr;
    ResourcesTestEvents().push_back(scriptLoaded ? "material sees script" : "material before script");
}

namespace
{
template <Vuruz::Type& Record> bool SetStandInHooks()
{
    return SetNativeClassHooks(Record, NativeClassHooks{&NativeObjectFactory<StandInAsset<Record>>,
                                                        static_cast<int32_t>(sizeof(StandInAsset<Record>)), nullptr,
                                                        nullptr, nullptr});
}

// Before the object model registers the classes (the first test's set-up).
const bool s_StandInsSet = SetStandInHooks<TypeRecords::Material>() && SetStandInHooks<TypeRecords::Texture2D>() &&
                           SetStandInHooks<TypeRecords::Font>() && SetStandInHooks<TypeRecords::Shader>();

std::set<int32_t> LiveInstanceIDs()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
    std::set<int32_t> ids;
    for (Object* object : objects)
        ids.insert(object->GetInstanceID());
    return ids;
}

std::set<int32_t> s_ObjectsBefore;

// Files are read through the file system and the read manager, as after the runtime start.
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// Static managed methods the start-up lists name.
struct ResourcesTests_StartupMethods
{
    ScriptingObject header;
};

void StartupMethods_First()
{
    ResourcesTestEvents().push_back("First");
}

void StartupMethods_Second()
{
    ResourcesTestEvents().push_back("Second");
}

void StartupMethods_Third()
{
    ResourcesTestEvents().push_back("Third");
}

void StartupMethods_Fourth()
{
    ResourcesTestEvents().push_back("Fourth");
}

void StartupMethods_Throw()
{
    ResourcesTestEvents().push_back("Throw");
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "startup failed"));
}

void StartupMethods_Count(int32_t number)
{
    ResourcesTestEvents().push_back("Count " + std::to_string(number));
}

void StartupMethods_Instance(ResourcesTests_StartupMethods* self)
{
    ResourcesTestEvents().push_back(self != nullptr ? "Instance" : "Instance without receiver");
}

void StartupMethods_SeeHierarchy()
{
    Object* object = InstanceIDToObjectMap::find(g_TransformWatchedByStartupMethod);
    const bool built = object != nullptr && static_cast<Transform*>(object)->GetTransformHierarchyNoSync() != nullptr;
    ResourcesTestEvents().push_back(built ? "hierarchy built" : "no hierarchy");
}
} // namespace

// clang-format off
VO2ROD_DECLARE_CLASS(ResourcesTests_StartupMethods);
VO2ROD_CLASS_BEGIN(ResourcesTests_StartupMethods, VUZ_RESOURCES_TEST_IMAGE, "ResourcesTests", "StartupMethods",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("First", StartupMethods_First, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Second", StartupMethods_Second, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Third", StartupMethods_Third, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Fourth", StartupMethods_Fourth, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Throw", StartupMethods_Throw, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Count", StartupMethods_Count, "System.Void", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("Instance", StartupMethods_Instance, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("SeeHierarchy", StartupMethods_SeeHierarchy, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
// clang-format on

void ResourcesFixture::SetUp()
{
    ASSERT_TRUE(s_StandInsSet);
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // Lives until the process ends, as the player's does.
    CreatePersistentManager();
    ASSERT_TRUE(CreateScriptingManager());
    ASSERT_FALSE(m_Folder.Path().empty());
    ResourcesTestEvents().clear();
    g_ScriptWatchedByMaterials = 0;
    g_TransformWatchedByStartupMethod = 0;
    s_ObjectsBefore = LiveInstanceIDs();
}

void ResourcesFixture::TearDown()
{
    for (int32_t id : LiveInstanceIDs())
        if (s_ObjectsBefore.count(id) == 0)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
    DestroyTestMonoManager();
}

bool ResourcesFixture::CreateScriptingManager()
{
    return CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_RESOURCES_TEST_IMAGE},
                                 {0, 2, 0}) != nullptr;
}

Object* ResourcesFixture::Make(const Vuruz::Type* type)
{
    Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_NE(nullptr, object) << type->GetName();
    if (object != nullptr)
        object->ResetFields();
    return object;
}

int32_t ResourcesFixture::InstanceIDInFile(const std::string& path, int64_t localID)
{
    return GetPersistentManager().GetInstanceIDFromPathAndLocalID(path.c_str(), localID);
}
