/*
 * Starts and stops the engine parts that transform tests need, and provides helpers to build trees
 * and compare results. SetUp registers types, message handlers and change systems in a fixed
 * order, and TearDown deletes the remaining objects before it takes these down. Trees are linked
 * with NewTransform and NewChild, then Awake builds their hierarchy, subscribes the test's systems
 * and clears pending changes. The helpers that take a hierarchy need that step to have run.
 */
#include "Tests/Runtime/Transform/TransformTestFixture.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

uint64_t TransformTest::s_ClassSystems = 0;

void TransformTest::SetUp()
{
    RestartTestEngine(EngineStart::kRegistered);
    // Both hooks have a deadline: types must be registered before InitializeAllTypes numbers them,
    // and message handlers before Initialize builds the table.
    RegisterTestTypes();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    RegisterMessageHandlers(handler);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();

    ASSERT_NE(GetTransformChangeDispatch(), nullptr);
    // Taken after class initialisation and before the four registrations below, so the mask holds
    // the classes' systems and none of the fixture's.
    s_ClassSystems = Dispatch().GetSystemsOfKinds(0x1FF);
    m_SelfLocal = Dispatch().RegisterSystem("SelfLocal", kTransformChangeSelfLocal);
    m_WorldT = Dispatch().RegisterSystem("WorldT", kTransformChangeWorldT);
    m_WorldR = Dispatch().RegisterSystem("WorldR", kTransformChangeWorldR);
    m_WorldS = Dispatch().RegisterSystem("WorldS", kTransformChangeWorldS);
}

void TransformTest::TearDown()
{
    // Tests don't free what they create; whatever still exists is found and deleted here, while
    // the type system is still running.
    dynamic_array<Object*> leftovers(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Object, leftovers, false);
    for (size_t i = 0; i < leftovers.size(); ++i)
        DeleteObject(leftovers[i]);
    // Fails a test that left a hierarchy queued, for example by calling a setter without
    // RemoveHierarchy afterwards.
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
    // The parent pointer and the child entry are written separately, and a tree needs both before
    // Awake.
    Transform& child = NewTransform();
    child.SetParentInternal(&parent);
    parent.GetChildrenInternal().push_back(&child);
    return child;
}

GameObject& TransformTest::Attach(Transform& t, const char* name)
{
    GameObject& gameObject = *static_cast<GameObject*>(
        Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.SetName(name);
    gameObject.AppendComponentPair(t);
    return gameObject;
}

void TransformTest::Awake(Transform& root)
{
    // This call has to come first, because the two below dereference the hierarchy it builds.
    // Clearing comes last, so the test starts with nothing pending.
    root.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    SetAllInterested(*root.GetTransformHierarchyNoSync());
    ClearChanged(*root.GetTransformHierarchyNoSync());
}

void TransformTest::SetAllInterested(TransformHierarchy& hierarchy)
{
    // The classes' own systems (hasChanged and those of derived transform classes) are left out so
    // that masks show the test's systems alone.
    const uint64_t classSystems = s_ClassSystems | Transform::GetHasChangedMask();
    // Follows the chain from the root at index 0 until a negative index marks its end.
    for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
    {
        for (int32_t system = 0; system < TransformChangeDispatch::kMaxSystems; ++system)
        {
            // Passes only systems that are registered and not the classes' own: with class bit 0
            // and fixture bits 1 to 4, it sets 1 to 4.
            if (Dispatch().GetSystemsOfKinds(0x1FF) & Bit(system) & ~classSystems)
                Dispatch().SetSystemInterested(hierarchy, i, system, true);
        }
        // Skipping the class systems above doesn't remove bits they already have on the node, so
        // these are stripped here.
        hierarchy.systemInterested[i] &= ~classSystems;
        hierarchy.systemChanged[i] &= ~classSystems;
    }
}

void TransformTest::ClearChanged(TransformHierarchy& hierarchy)
{
    for (int32_t i = 0; i >= 0; i = hierarchy.nextIndices[i])
        hierarchy.systemChanged[i] = 0;
    // The combined mask has to go to zero together with the per-node masks, or it would still
    // report changes that no node has.
    hierarchy.combinedSystemChanged = 0;
    Dispatch().RemoveHierarchy(hierarchy);
}

::testing::AssertionResult HierarchyIsValid(const TransformHierarchy& hierarchy)
{
    const char* error = nullptr;
    // On failure the validator's message becomes the assertion text.
    if (ValidateTransformHierarchy(hierarchy, true, &error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

::testing::AssertionResult VectorNear(const Vector3f& a, const Vector3f& e, float epsilon)
{
    // The tolerance is absolute and per component. A NaN fails, since its comparison is false.
    if (Near(a.x, e.x, epsilon) && Near(a.y, e.y, epsilon) && Near(a.z, e.z, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") expected (" << e.x << ", "
                                         << e.y << ", " << e.z << ")";
}

::testing::AssertionResult QuaternionNear(const Quaternionf& a, const Quaternionf& e, float epsilon)
{
    // Compares components, not rotations: q and -q turn alike but don't match here, as w of 1 and
    // -1 differ by 2.
    if (Near(a.x, e.x, epsilon) && Near(a.y, e.y, epsilon) && Near(a.z, e.z, epsilon) && Near(a.w, e.w, epsilon))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") expected ("
                                         << e.x << ", " << e.y << ", " << e.z << ", " << e.w << ")";
}
