#include "Tests/Runtime/Transform/TransformTestFixture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

void TransformTest::SetUp()
{
    RunStaticInitializers();
    CleanupObjectUnit();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();

    ASSERT_NE(GetTransformChangeDispatch(), nullptr);
    m_SelfLocal = Dispatch().RegisterSystem("SelfLocal", kTransformChangeSelfLocal);
    m_WorldT = Dispatch().RegisterSystem("WorldT", kTransformChangeWorldT);
    m_WorldR = Dispatch().RegisterSystem("WorldR", kTransformChangeWorldR);
    m_WorldS = Dispatch().RegisterSystem("WorldS", kTransformChangeWorldS);
}

void TransformTest::TearDown()
{
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
    Dispatch().UnregisterSystem(m_SelfLocal);
    Dispatch().UnregisterSystem(m_WorldT);
    Dispatch().UnregisterSystem(m_WorldR);
    Dispatch().UnregisterSystem(m_WorldS);
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
}

Transform& TransformTest::NewTransform()
{
    Object* object = Produce(&TypeRecords::Transform, &TypeRecords::Transform, 0, kMemBaseObject, kCreateObjectDefault);
    return *static_cast<Transform*>(object);
}

Transform& TransformTest::NewChild(Transform& parent)
{
    Transform& child = NewTransform();
    child.SetParentInternal(&parent);
    parent.GetChildrenInternal().push_back(&child);
    return child;
}

void TransformTest::Awake(Transform& root)
{
    root.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    SetAllInterested(*root.GetTransformHierarchyNoSync());
    ClearChanged(*root.GetTransformHierarchyNoSync());
}

void TransformTest::SetAllInterested(TransformHierarchy& hierarchy)
{
    // The class's hasChanged system is left out so that masks show the fixture's systems alone.
    const uint64_t hasChanged = Transform::GetHasChangedMask();
    for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
    {
        for (int32_t system = 0; system < TransformChangeDispatch::kMaxSystems; ++system)
        {
            if (Dispatch().GetSystemsOfKinds(0x1FF) & Bit(system) & ~hasChanged)
                Dispatch().SetSystemInterested(hierarchy, i, system, true);
        }
        hierarchy.systemInterested[i] &= ~hasChanged;
        hierarchy.systemChanged[i] &= ~hasChanged;
    }
}

void TransformTest::ClearChanged(TransformHierarchy& hierarchy)
{
    for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
        hierarchy.systemChanged[i] = 0;
    hierarchy.combinedSystemChanged = 0;
    Dispatch().RemoveHierarchy(hierarchy);
}

::testing::AssertionResult HierarchyIsValid(const TransformHierarchy& hierarchy)
{
    const char* error = nullptr;
    if (ValidateTransformHierarchy(hierarchy, true, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

::testing::AssertionResult VectorNear(const Vector3f& a, const Vector3f& e, float epsilon)
{
    if (Near(a.x, e.x, epsilon) && Near(a.y, e.y, epsilon) && Near(a.z, e.z, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") expected (" << e.x << ", "
                                         << e.y << ", " << e.z << ")";
}

::testing::AssertionResult QuaternionNear(const Quaternionf& a, const Quaternionf& e, float epsilon)
{
    if (Near(a.x, e.x, epsilon) && Near(a.y, e.y, epsilon) && Near(a.z, e.z, epsilon) && Near(a.w, e.w, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") expected ("
                                         << e.x << ", " << e.y << ", " << e.z << ", " << e.w << ")";
}
