#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include <string>
#include <vector>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Misc/Resources/ResourcesTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"

namespace
{
const int32_t kSingle = 0;
const int32_t kAdditive = 1;
const int32_t kFirstScene = 2;

ClassInfo MakeClass(int32_t assembly, int32_t namespaze, const char* name)
{
    ClassInfo info;
    info.m_AssemblyNameIndex = assembly;
    info.m_NamespaceIndex = namespaze;
    info.m_ClassName = name;
    return info;
}

ClassMethodInfo MakeMethod(int32_t klass, const char* name)
{
    ClassMethodInfo info;
    info.m_ClassIndex = klass;
    info.m_MethodName = name;
    return info;
}

template <class T> dynamic_array<T> Array(std::initializer_list<T> values)
{
    dynamic_array<T> array(kMemManager);
    for (const T& value : values)
        array.push_back(value);
    return array;
}

class RuntimeInitializeOnLoadManagerTest : public ResourcesFixture
{
protected:
    // The class start-ups another fixture of the program ran may have registered the scene callback:
    // a test registers its own, so that one is taken out meanwhile.
    void SetUp() override
    {
        ResourcesFixture::SetUp();
        m_WasRegistered = GetGlobalCallbacks().beforeSceneAwake.IsRegistered(
            &RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake);
        if (m_WasRegistered)
            RuntimeInitializeOnLoadManager::UnregisterCallbacks();
    }
    void TearDown() override
    {
        SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, nullptr);
        if (m_WasRegistered && !GetGlobalCallbacks().beforeSceneAwake.IsRegistered(
                                   &RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake))
            RuntimeInitializeOnLoadManager::RegisterCallbacks();
        ResourcesFixture::TearDown();
    }
    bool m_WasRegistered = false;

    // Classes: 0 the test image's StartupMethods, 1 a class stripped from the build, 2 the same
    // class in an assembly that is not loaded, 3 an assembly index outside the table. Methods 0-6
    // are StartupMethods' First, Second, Third, Fourth, Throw, SeeHierarchy and a missing one;
    // 7 names class 1, 8 class 2, 9 class 3 and 10 a class index outside the table; 11 is a static
    // method with a parameter and 12 an instance method.
    RuntimeInitializeOnLoadManager& NewManager()
    {
        RuntimeInitializeOnLoadManager& manager =
            *static_cast<RuntimeInitializeOnLoadManager*>(Make(&TypeRecords::RuntimeInitializeOnLoadManager));
        manager.m_AssemblyNames = Array({core::string(VUZ_RESOURCES_TEST_IMAGE), core::string("Missing.dll")});
        manager.m_NamespaceNames = Array({core::string("ResourcesTests")});
        manager.m_ClassInfos = Array({MakeClass(0, 0, "StartupMethods"), MakeClass(0, 0, "Stripped"),
                                      MakeClass(1, 0, "StartupMethods"), MakeClass(5, 0, "StartupMethods")});
        manager.m_ClassMethodInfos =
            Array({MakeMethod(0, "First"), MakeMethod(0, "Second"), MakeMethod(0, "Third"), MakeMethod(0, "Fourth"),
                   MakeMethod(0, "Throw"), MakeMethod(0, "SeeHierarchy"), MakeMethod(0, "Missing"),
                   MakeMethod(1, "First"), MakeMethod(2, "First"), MakeMethod(3, "First"), MakeMethod(9, "First"),
                   MakeMethod(0, "Count"), MakeMethod(0, "Instance")});
        SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, &manager);
        return manager;
    }
};
} // namespace

TEST_F(RuntimeInitializeOnLoadManagerTest, TheFirstSceneRunsEachPhaseEngineListFirstInStoredOrder)
{
    RuntimeInitializeOnLoadManager& manager = NewManager();
    // Unresolvable entries, and methods that cannot be called without receiver and arguments, are
    // skipped silently; a throwing method stops only itself.
    manager.m_BeforeVuruzMethodExecutionOrders = Array({0, 99, -1, 6, 7, 8, 9, 10, 11, 12, 4});
    manager.m_BeforeMethodExecutionOrders = Array({1, 1});
    manager.m_AfterVuruzMethodExecutionOrders = Array({2});
    manager.m_AfterMethodExecutionOrders = Array({3, 0});

    RuntimeInitializeOnLoadManager::RegisterCallbacks();
    TestLogRecorder log;
    for (int32_t mode : {kSingle, kAdditive})
        GetGlobalCallbacks().beforeSceneAwake.Invoke(-2, nullptr, mode);
    EXPECT_TRUE(ResourcesTestEvents().empty());

    GetGlobalCallbacks().beforeSceneAwake.Invoke(-2, nullptr, kFirstScene);
    EXPECT_EQ((std::vector<std::string>{"First", "Throw", "Second", "Second"}), ResourcesTestEvents());
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_NE(std::string::npos, log.Entries()[0].message.find("startup failed")) << log.Entries()[0].message;

    ResourcesTestEvents().clear();
    RuntimeInitializeOnLoadManager::ExecuteMethods(manager, RuntimeInitializeOnLoadManager::kAfterSceneLoad);
    EXPECT_EQ((std::vector<std::string>{"Third", "Fourth", "First"}), ResourcesTestEvents());

    RuntimeInitializeOnLoadManager::UnregisterCallbacks();
    EXPECT_FALSE(GetGlobalCallbacks().beforeSceneAwake.IsRegistered(
        &RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake));
    ResourcesTestEvents().clear();
    GetGlobalCallbacks().beforeSceneAwake.Invoke(-2, nullptr, kFirstScene);
    EXPECT_TRUE(ResourcesTestEvents().empty());
}

TEST_F(RuntimeInitializeOnLoadManagerTest, GameMethodsBeforeTheLoadSeeTheSceneHierarchiesBuilt)
{
    const struct
    {
        const char* name;
        std::initializer_list<int32_t> gameBefore;
        std::vector<std::string> expected;
    } cases[] = {
        {"engine methods only", {}, {"no hierarchy"}},
        {"with game methods", {5}, {"hierarchy built", "hierarchy built"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RuntimeInitializeOnLoadManager& manager = NewManager();
        manager.m_BeforeVuruzMethodExecutionOrders = Array({5});
        manager.m_BeforeMethodExecutionOrders = Array(c.gameBefore);
        Transform* transform = static_cast<Transform*>(Make(&TypeRecords::Transform));
        ASSERT_NE(nullptr, transform);
        ASSERT_EQ(nullptr, transform->GetTransformHierarchyNoSync());
        g_TransformWatchedByStartupMethod = transform->GetInstanceID();
        AwakeQueue queue;
        queue.Add(*transform);

        ResourcesTestEvents().clear();
        RuntimeInitializeOnLoadManager::OnSceneObjectsAboutToAwake(-2, reinterpret_cast<AwakeFromLoadQueue*>(&queue),
                                                                   kFirstScene);
        EXPECT_EQ(c.expected, ResourcesTestEvents());
    }
}

TEST_F(RuntimeInitializeOnLoadManagerTest, StoredFormIsTheListedLayoutAndReadsBack)
{
    RuntimeInitializeOnLoadManager& manager = NewManager();
    manager.m_AssemblyNames = Array({core::string("A.dll")});
    manager.m_NamespaceNames = Array({core::string("N")});
    ClassInfo klass = MakeClass(0, 0, "Cls");
    klass.m_NumOfMethods = 2;
    klass.m_MethodIndex = 1;
    klass.m_IsVuruzClass = true;
    manager.m_ClassInfos = Array({klass});
    ClassMethodInfo method = MakeMethod(0, "Go");
    method.m_OrderNumber = 7;
    manager.m_ClassMethodInfos = Array({method});
    manager.m_BeforeVuruzMethodExecutionOrders = Array({0});
    manager.m_AfterVuruzMethodExecutionOrders = Array<int32_t>({});
    manager.m_BeforeMethodExecutionOrders = Array({0, 0});
    manager.m_AfterMethodExecutionOrders = Array<int32_t>({});

    const uint8_t expected[] = {
        1, 0, 0, 0, 5, 0, 0, 0, 'A', '.', 'd', 'l', 'l', 0,   0, 0, // assemblies
        1, 0, 0, 0, 1, 0, 0, 0, 'N', 0,   0,   0,                   // namespaces
        1, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0,   3,   0,   0, 0, 'C', 'l', 's', 0,
        2, 0, 0, 0, 1, 0, 0, 0, 1,   0,   0,   0,                                     // one class
        1, 0, 0, 0, 0, 0, 0, 0, 2,   0,   0,   0,   'G', 'o', 0, 0, 7,   0,   0,   0, // one method
        1, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0,                                     // engine lists
        2, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0,   0,   0,   0, 0,                   // game lists
    };
    const ObjectBody body = MakeObjectBody(manager);
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + sizeof(expected)), body.bytes);

    // Both readers restore it; data cut anywhere is reported by the reader and read no further.
    RuntimeInitializeOnLoadManager& binary = NewManager();
    StoredBytes(body.bytes).ReadBinary(binary);
    RuntimeInitializeOnLoadManager& converted = NewManager();
    StoredBytes(body.bytes).ReadConverting(converted, *body.tree);
    for (RuntimeInitializeOnLoadManager* read : {&binary, &converted})
    {
        ASSERT_EQ(1u, read->m_ClassInfos.size());
        EXPECT_STREQ("Cls", read->m_ClassInfos[0].m_ClassName.c_str());
        EXPECT_TRUE(read->m_ClassInfos[0].m_IsVuruzClass);
        EXPECT_EQ(1, read->m_ClassInfos[0].m_MethodIndex);
        ASSERT_EQ(1u, read->m_ClassMethodInfos.size());
        EXPECT_EQ(7, read->m_ClassMethodInfos[0].m_OrderNumber);
        EXPECT_EQ(2u, read->m_BeforeMethodExecutionOrders.size());
        EXPECT_TRUE(read->m_AfterVuruzMethodExecutionOrders.empty());
    }
    for (size_t length = 0; length < body.bytes.size(); ++length)
    {
        const std::vector<uint8_t> cut(body.bytes.begin(), body.bytes.begin() + length);
        StoredBytes(cut).ReadBinary(NewManager());
        StoredBytes(cut).ReadConverting(NewManager(), *body.tree);
    }
}

TEST_F(RuntimeInitializeOnLoadManagerTest, TheManagersFileCarriesTheListsAndTheResourceManagerWhenAsked)
{
    const std::string path = FilePath("globalgamemanagers");
    const std::string withoutResources = FilePath("globalgamemanagers-plain");
    {
        GlobalGameManagersWriter plain;
        std::string error;
        ASSERT_TRUE(plain.WriteFile(withoutResources, &error)) << error;
    }
    {
        GlobalGameManagersWriter writer;
        ASSERT_NE(nullptr, writer.GetResourceManager());
        RuntimeInitializeOnLoadManager* stored = writer.GetRuntimeInitializeOnLoadManager();
        ASSERT_NE(nullptr, stored);
        stored->m_AssemblyNames = Array({core::string(VUZ_RESOURCES_TEST_IMAGE)});
        stored->m_NamespaceNames = Array({core::string("ResourcesTests")});
        stored->m_ClassInfos = Array({MakeClass(0, 0, "StartupMethods")});
        stored->m_ClassMethodInfos = Array({MakeMethod(0, "Second"), MakeMethod(0, "First")});
        stored->m_BeforeVuruzMethodExecutionOrders = Array({1});
        stored->m_AfterMethodExecutionOrders = Array({0, 1});
        std::string error;
        ASSERT_TRUE(writer.WriteFile(path, &error)) << error;
    }
    ASSERT_TRUE(CreateScriptingManager());
    const int32_t resourceSlotID = ManagerContext::kResourceManager + 1;
    EXPECT_NE(nullptr, dynamic_cast<ResourceManager*>(InstanceIDToObject(InstanceIDInFile(path, resourceSlotID))));
    EXPECT_EQ(nullptr, GetPersistentManager().GetSerializedClass(InstanceIDInFile(withoutResources, resourceSlotID)));
    RuntimeInitializeOnLoadManager* loaded = dynamic_cast<RuntimeInitializeOnLoadManager*>(
        InstanceIDToObject(InstanceIDInFile(path, ManagerContext::kRuntimeInitializeOnLoadManager + 1)));
    ASSERT_NE(nullptr, loaded);
    ASSERT_EQ(1u, loaded->m_ClassInfos.size());
    EXPECT_STREQ("StartupMethods", loaded->m_ClassInfos[0].m_ClassName.c_str());
    ASSERT_EQ(2u, loaded->m_ClassMethodInfos.size());
    EXPECT_STREQ("First", loaded->m_ClassMethodInfos[1].m_MethodName.c_str());

    ASSERT_EQ(1u, loaded->m_BeforeVuruzMethodExecutionOrders.size());
    ASSERT_EQ(2u, loaded->m_AfterMethodExecutionOrders.size());
    EXPECT_STREQ(VUZ_RESOURCES_TEST_IMAGE, loaded->m_AssemblyNames[0].c_str());
    EXPECT_STREQ("ResourcesTests", loaded->m_NamespaceNames[0].c_str());
    RuntimeInitializeOnLoadManager::ExecuteMethods(*loaded, RuntimeInitializeOnLoadManager::kBeforeSceneLoad);
    RuntimeInitializeOnLoadManager::ExecuteMethods(*loaded, RuntimeInitializeOnLoadManager::kAfterSceneLoad);
    EXPECT_EQ((std::vector<std::string>{"First", "Second", "First"}), ResourcesTestEvents());
}
