/*
 * Checks how objects are produced, registered under an instance ID, looked up, flagged and
 * destroyed, and how hooks and callbacks around them fire. Many tests create objects through
 * ProduceA, find them through the ID map and delete them again. Several assertions name exact IDs
 * or bucket counts, which hold when a test starts with an empty map and an unused ID counter. Hook
 * tables are global, so a test that installs hooks puts empty ones back at its end.
 */
#include "Runtime/BaseClasses/BaseObject.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/BulkObjectRegistration.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/BaseClasses/ObjectTestClasses.h"

namespace
{
// TestObjectA is both the required base and the type to build, so the downcast holds for a
// non-null result. An instanceID of 0 makes Produce take the next runtime ID.
TestObjectA* ProduceA(int32_t instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault)
{
    return static_cast<TestObjectA*>(
        Produce(TestObjectA::GetStaticType(), TestObjectA::GetStaticType(), instanceID, kMemBaseObject, mode));
}

struct EventRecord
{
    int calls = 0;
    int32_t code = -1;
    int32_t idAtCall = 0;
};

// Reads the sender's ID while the callback runs, so a test can tell afterwards whether it was
// still set during destruction.
void RecordEvent(void* userData, Object* sender, int32_t code)
{
    EventRecord* record = static_cast<EventRecord*>(userData);
    ++record->calls;
    record->code = code;
    record->idAtCall = sender->GetInstanceID();
}

std::vector<int32_t> s_PersistentReads;
// Notes the ID and answers null, so the vector shows which lookups got as far as the persistent
// manager.
Object* RecordPersistentRead(int32_t instanceID, int32_t)
{
    s_PersistentReads.push_back(instanceID);
    return nullptr;
}

std::vector<std::pair<int32_t, int32_t>> s_Unpersisted;
void RecordUnpersist(int32_t instanceID, int32_t mode)
{
    s_Unpersisted.push_back(std::make_pair(instanceID, mode));
}
} // namespace

// The limit is two thirds of the bucket count, rounded down: 65536 * 2 / 3 gives 43690 and 131072
// * 2 / 3 gives 87381. Spending the last free bucket does not grow the map; the next insertion
// does.
TEST_F(ObjectUnitTest, InstanceIDMapStartsAtItsWorkingSizeAndGrowsOnlyWhenItsFreeBucketsAreSpent)
{
    EXPECT_EQ(65536u, InstanceIDToObjectMap::bucket_count());
    EXPECT_EQ(43690u, InstanceIDToObjectMap::free_count());
    EXPECT_EQ(0u, InstanceIDToObjectMap::size());

    std::vector<Object*> objects;
    for (int i = 0; i < 43690; ++i)
        objects.push_back(ProduceA());
    EXPECT_EQ(65536u, InstanceIDToObjectMap::bucket_count());
    EXPECT_EQ(0u, InstanceIDToObjectMap::free_count());
    objects.push_back(ProduceA());
    // Insertion 43691 doubles the table. The objects already present count against the new limit,
    // leaving 87381 - 43691 = 43690.
    EXPECT_EQ(131072u, InstanceIDToObjectMap::bucket_count());
    EXPECT_EQ(87381u - 43691u, InstanceIDToObjectMap::free_count());
    for (Object* object : objects)
        EXPECT_EQ(object, InstanceIDToObject(object->GetInstanceID()));
    for (Object* object : objects)
        DeleteObject(object);
    EXPECT_EQ(0u, InstanceIDToObjectMap::size());
}

TEST_F(ObjectUnitTest, ALoadRegisteringTheIDsOfAnUnloadedOneAgainFindsEveryLiveObjectAndNoneOfTheGone)
{
    // An unload leaves deleted buckets where the next load of the same IDs (and pooled addresses)
    // registers: small and large loads, with and without survivors, more and fewer than before.
    const struct
    {
        // Objects at multiples of keepEvery survive the unload, and the second load covers the
        // first "again" indices. With {20000, 9, 12000} the survivors from index 12000 upward lie
        // outside that load and must still be found.
        int first;
        int keepEvery; // 0 for none
        int again;
    } cases[] = {{3000, 7, 3000}, {10000, 0, 10000}, {20000, 9, 12000}, {9000, 4, 20000}, {60000, 5, 60000}};
    const RuntimeTypeIndex typeIndex = TestObjectA::GetStaticType()->GetRuntimeTypeIndex();
    for (const auto& c : cases)
    {
        std::vector<Object*> byIndex(std::max(c.first, c.again), nullptr);
        // Index i maps to ID 2 * i + 2, giving 2, 4, 6: never 0, and rising with the index, which
        // the sorted comparison below relies on.
        for (int i = 0; i < c.first; ++i)
            byIndex[i] = ProduceA(2 * i + 2);
        for (int i = 0; i < c.first; ++i)
            if (c.keepEvery == 0 || i % c.keepEvery != 0)
            {
                DeleteObject(byIndex[i]);
                byIndex[i] = nullptr;
            }

        // One slot per type index up to and including the tested type. The reservation names the
        // full second load although survivors already hold some of its IDs, so it can exceed what
        // gets registered.
        std::vector<uint32_t> counts(typeIndex + 1, 0);
        counts[typeIndex] = static_cast<uint32_t>(c.again);
        LockObjectCreation();
        ReserveObjectRegistrationsNoLock(static_cast<size_t>(c.again), counts.data(), typeIndex + 1);
        UnlockObjectCreation();
        for (int i = 0; i < c.again; ++i)
            if (byIndex[i] == nullptr)
            {
                // A deleted ID must read as absent before it is used again; a stale entry would
                // hand out a pointer to freed memory.
                ASSERT_EQ(nullptr, InstanceIDToObject(2 * i + 2)) << c.first << " " << i;
                byIndex[i] = ProduceA(2 * i + 2);
            }

        // Collected in rising ID order, so one comparison with the sorted search catches missing,
        // extra and misplaced objects.
        std::vector<Object*> live;
        for (size_t i = 0; i < byIndex.size(); ++i)
        {
            EXPECT_EQ(byIndex[i], InstanceIDToObject(static_cast<int32_t>(2 * i + 2))) << c.first << " " << i;
            if (byIndex[i] != nullptr)
                live.push_back(byIndex[i]);
        }
        dynamic_array<Object*> found;
        Object::FindObjectsOfType(TestObjectA::GetStaticType(), found, true);
        EXPECT_EQ(live, std::vector<Object*>(found.begin(), found.end())) << c.first;
        for (Object* object : live)
            DeleteObject(object);
        EXPECT_EQ(0u, InstanceIDToObjectMap::size());
    }
}

// The counter goes down by 2 for each ID taken, so an ID taken earlier would shift all three
// numbers.
TEST_F(ObjectUnitTest, FirstRuntimeIDsAreMinus12Minus14Minus16)
{
    TestObjectA* first = ProduceA();
    EXPECT_EQ(-12, first->GetInstanceID());
    EXPECT_EQ(-14, AllocateRuntimeID()); // scene handles share the counter
    TestObjectA* third = ProduceA();
    EXPECT_EQ(-16, third->GetInstanceID());
    DeleteObject(first);
    DeleteObject(third);
}

// Object is the required base and TestObjectB the type built, so Produce has to accept a derived
// type.
TEST_F(ObjectUnitTest, ProducedObjectIsRegisteredTypedAndLabelled)
{
    Object* object =
        Produce(&TypeRecords::Object, TestObjectB::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(object, InstanceIDToObject(object->GetInstanceID()));
    EXPECT_EQ(TestObjectB::GetStaticType()->GetRuntimeTypeIndex(), object->GetRuntimeTypeIndex());
    EXPECT_TRUE(object->Is<TestObjectA>());
    EXPECT_FALSE(object->Is<TestOther>());
    EXPECT_EQ(kMemBaseObject, object->GetMemoryLabel());
    EXPECT_EQ(0, object->GetHideFlags());
    EXPECT_FALSE(object->IsPersistent());
    const int32_t id = object->GetInstanceID();
    DeleteObject(object);
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
}

// TestOther does not derive from TestObjectA, so Produce must return null instead of a wrongly
// typed pointer.
TEST_F(ObjectUnitTest, ProduceOfAnotherTypeReturnsNullAndLeavesNoMapEntry)
{
    Object* refused =
        Produce(TestObjectA::GetStaticType(), TestOther::GetStaticType(), -500, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(nullptr, InstanceIDToObject(-500));
    // A runtime ID was taken for the refused object (the counter moved) but nothing stays registered.
    Object* refusedToo =
        Produce(TestObjectA::GetStaticType(), TestOther::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(nullptr, refusedToo);
    // The call with -500 took nothing from the counter, so -12 is the ID the second refused object
    // received.
    EXPECT_EQ(nullptr, InstanceIDToObject(-12));
    dynamic_array<Object*> all;
    Object::FindObjectsOfType(&TypeRecords::Object, all, false);
    EXPECT_TRUE(all.empty());
}

// Covers a null type, a record that was given no factory, and Object itself.
TEST_F(ObjectUnitTest, ProduceRefusesMissingRecordsAndFactories)
{
    static Vuruz::Type placeholder;
    EXPECT_EQ(nullptr, Produce(&TypeRecords::Object, nullptr, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Produce(&TypeRecords::Object, &placeholder, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_EQ(nullptr, Produce(&TypeRecords::Object, &TypeRecords::Object, 0, kMemBaseObject, kCreateObjectDefault));
}

TEST_F(ObjectUnitTest, ProduceRegistersAsTheCreationModeSays)
{
    TestObjectA* locked = ProduceA(-100, kCreateObjectDefault);
    EXPECT_EQ(locked, InstanceIDToObject(-100));

    LockObjectCreation();
    TestObjectA* noLock = ProduceA(-102, kCreateObjectDefaultNoLock);
    UnlockObjectCreation();
    EXPECT_EQ(noLock, InstanceIDToObject(-102));

    // Mode 1 leaves registration to the caller.
    TestObjectA* later = ProduceA(-104, kCreateObjectFromNonMainThread);
    // The object already stores its ID although the map does not know it; RegisterObject enters it
    // under that ID.
    EXPECT_EQ(-104, later->GetInstanceID());
    EXPECT_EQ(nullptr, InstanceIDToObject(-104));
    RegisterObject(later);
    EXPECT_EQ(later, InstanceIDToObject(-104));

    DeleteObject(locked);
    DeleteObject(noLock);
    DeleteObject(later);
}

// The refused object carries -200 but was never entered in the map. Its destruction must not erase
// the entry by ID alone, since that entry belongs to owner.
TEST_F(ObjectUnitTest, RefusedUnregisteredObjectDoesNotEvictTheOwnerOfItsID)
{
    TestObjectA* owner = ProduceA(-200);
    Object* refused = Produce(TestObjectA::GetStaticType(), TestOther::GetStaticType(), -200, kMemBaseObject,
                              kCreateObjectFromNonMainThread);
    EXPECT_EQ(nullptr, refused);
    EXPECT_EQ(owner, InstanceIDToObject(-200));
    DeleteObject(owner);
}

TEST_F(ObjectUnitTest, CreationLockIsRecursive)
{
    // Wrapper creation takes the lock again while the creator holds it.
    LockObjectCreation();
    TestObjectA* object = ProduceA();
    LockObjectCreation();
    UnlockObjectCreation();
    UnlockObjectCreation();
    ASSERT_NE(nullptr, object);

    // A recursive lock does not block the thread that holds it, so the release has to be tested
    // from another thread. Were one level still held, ProduceA there would wait and join would not
    // return.
    std::thread other(
        []
        {
            TestObjectA* fromOtherThread = ProduceA();
            DeleteObject(fromOtherThread);
        });
    other.join();
    DeleteObject(object);
}

// Listeners are identified by function and user data together: all three share RecordEvent, and
// removing the pair with &removed leaves the other two in place.
TEST_F(ObjectUnitTest, DestructionInvokesEventCallbacksOnceWithCode2BeforeTheIDIsCleared)
{
    TestObjectA* object = ProduceA();
    const int32_t id = object->GetInstanceID();
    EventRecord first, second, removed;
    object->GetEventList().Add(&RecordEvent, &first);
    object->GetEventList().Add(&RecordEvent, &second);
    object->GetEventList().Add(&RecordEvent, &removed);
    EXPECT_TRUE(object->GetEventList().Remove(&RecordEvent, &removed));
    EXPECT_FALSE(object->GetEventList().Has(&RecordEvent, &removed));
    DeleteObject(object);

    for (const EventRecord* r : {&first, &second})
    {
        EXPECT_EQ(1, r->calls);
        EXPECT_EQ(kObjectWillBeDestroyedEvent, r->code);
        EXPECT_EQ(id, r->idAtCall);
    }
    EXPECT_EQ(0, removed.calls);
    EXPECT_EQ(1, TestObjectA::s_MainThreadCleanups);
}

namespace
{
struct RemovingListener
{
    Object* object;
    EventRecord* victim;
    int calls;
};

void RemoveOtherListener(void* userData, Object*, int32_t)
{
    RemovingListener* self = static_cast<RemovingListener*>(userData);
    ++self->calls;
    // On a second call the pair is already gone, and Remove has to cope with finding nothing.
    self->object->GetEventList().Remove(&RecordEvent, self->victim);
}
} // namespace

// The removed node is the one the walk would visit next, so Invoke must not go on with a next
// pointer it fetched before the callback ran.
TEST_F(ObjectUnitTest, NodeRemovedDuringInvocationIsSkipped)
{
    TestObjectA* object = ProduceA();
    EventRecord victim;
    RemovingListener remover = {object, &victim, 0};
    object->GetEventList().Add(&RecordEvent, &victim);
    object->GetEventList().Add(&RemoveOtherListener, &remover); // at the head: runs first
    object->GetEventList().Invoke(object, 7);
    EXPECT_EQ(1, remover.calls);
    EXPECT_EQ(0, victim.calls);
    EXPECT_TRUE(object->GetEventList().Has(&RemoveOtherListener, &remover));
    DeleteObject(object);
    // Invoke made one call, and the destruction event from DeleteObject makes the second.
    EXPECT_EQ(2, remover.calls);
}

// The sign decides how far a lookup goes: 0 and the negative -40 end at the map, while the
// positive 40 goes on to readObject. Hence the recorded list is exactly {40}.
TEST_F(ObjectUnitTest, LookUpsOfAbsentIDs)
{
    PersistentManagerHooks hooks = {};
    hooks.readObject = &RecordPersistentRead;
    SetPersistentManagerHooks(hooks);
    s_PersistentReads.clear();

    EXPECT_EQ(nullptr, InstanceIDToObject(0));
    EXPECT_EQ(nullptr, InstanceIDToObject(-40));
    EXPECT_EQ(nullptr, InstanceIDToObject(40));
    EXPECT_EQ(std::vector<int32_t>{40}, s_PersistentReads);
    EXPECT_FALSE(IsInstanceIDLoadedOrLoadable(40));
    EXPECT_EQ(nullptr, InstanceIDToObjectThreaded(-40, true));

    SetPersistentManagerHooks(PersistentManagerHooks());
}

// Deleting persistent object 30 reports mode 1. Object 32 was never marked persistent, yet
// destroying it by ID with true reports mode 0, and its deletion adds no second entry.
TEST_F(ObjectUnitTest, PersistentObjectLosesItsFileMappingWhenDeleted)
{
    PersistentManagerHooks hooks = {};
    hooks.makeObjectUnpersistent = &RecordUnpersist;
    SetPersistentManagerHooks(hooks);
    s_Unpersisted.clear();

    TestObjectA* object = ProduceA(30);
    object->SetIsPersistent(true);
    EXPECT_TRUE(IsInstanceIDLoadedOrLoadable(30));
    DeleteObject(object);
    TestObjectA* other = ProduceA(32);
    DestroyObjectFromInstanceID(32, true);
    DestroyObjectFromInstanceID(34, false); // absent: nothing
    EXPECT_EQ(nullptr, InstanceIDToObject(32));
    const std::vector<std::pair<int32_t, int32_t>> expected = {{30, 1}, {32, 0}};
    EXPECT_EQ(expected, s_Unpersisted);
    (void)other;

    SetPersistentManagerHooks(PersistentManagerHooks());
}

// Creation runs from -300 down to -330, so sorted results come out reversed. b is found under
// TestObjectA because its type derives from it.
TEST_F(ObjectUnitTest, FindObjectsOfTypeCoversDerivedTypesAndSorts)
{
    TestObjectA* a1 = ProduceA(-300);
    Object* b = Produce(&TypeRecords::Object, TestObjectB::GetStaticType(), -310, kMemBaseObject, kCreateObjectDefault);
    TestObjectA* a2 = ProduceA(-320);
    Object* other =
        Produce(&TypeRecords::Object, TestOther::GetStaticType(), -330, kMemBaseObject, kCreateObjectDefault);

    dynamic_array<Object*> found;
    Object::FindObjectsOfType(TestObjectA::GetStaticType(), found, true);
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(a2, found[0]);
    EXPECT_EQ(b, found[1]);
    EXPECT_EQ(a1, found[2]);

    dynamic_array<int32_t> ids;
    FindInstanceIDsOfType(&TypeRecords::Object, ids, true);
    EXPECT_EQ((std::vector<int32_t>{-330, -320, -310, -300}), std::vector<int32_t>(ids.begin(), ids.end()));

    // IDs with a live object become 0; 55 and -999 have none and keep their value and place.
    int32_t toLoad[] = {-300, 55, -999, -330};
    ClearLoadedInstanceIDs(toLoad, 4);
    EXPECT_EQ((std::vector<int32_t>{0, 55, -999, 0}), std::vector<int32_t>(toLoad, toLoad + 4));

    for (Object* o : {static_cast<Object*>(a1), b, static_cast<Object*>(a2), other})
        DeleteObject(o);
}

// Each setter must change its own bits and leave the neighbours alone. Hide flags have seven bits:
// 0xFF is cut to 0x7F, so the eighth cannot spill into another field.
TEST_F(ObjectUnitTest, FlagsWordKeepsLabelHideFlagsAndPersistenceApart)
{
    TestObjectA* object = ProduceA();
    const RuntimeTypeIndex index = object->GetRuntimeTypeIndex();
    object->SetHideFlags(0xFF);
    EXPECT_EQ(0x7F, object->GetHideFlags());
    EXPECT_TRUE(object->HasHideFlagValue4());
    object->SetHideFlags(3);
    EXPECT_FALSE(object->HasHideFlagValue4());
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    object->SetIsPersistent(false);
    EXPECT_EQ(kMemBaseObject, object->GetMemoryLabel());
    EXPECT_EQ(index, object->GetRuntimeTypeIndex());
    EXPECT_STREQ("", object->GetName());
    DeleteObject(object);

    // Constructed directly rather than through Produce, so it has neither an ID nor a type index.
    TestObjectA unregistered(kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(0, unregistered.GetInstanceID());
    EXPECT_EQ(Object::kUnassignedTypeIndex, unregistered.GetRuntimeTypeIndex());
}

// In a child: the cycle would leave this process's object unit fresh, without its registered types.
TEST(BaseObject, TheStartUpAfterTheObjectUnitsCleanUpBuildsItAgain)
{
    // The child's result travels in its exit code. _exit ends it without running atexit handlers
    // or static destructors.
    EXPECT_EXIT(
        {
            RunStaticInitializers();
            CleanupObjectUnit();
            RunStaticInitializers();
            _exit(IsObjectUnitInitialized() && TypeManager::GetIfCreated() != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Holds while the ID is the first data member after a single vtable pointer: 8 on a 64-bit build.
// A member added in front of it would move the offset.
TEST(BaseObject, InstanceIDMemberOffsetIsAfterTheVtablePointer)
{
    EXPECT_EQ(sizeof(void*), Object::GetOffsetOfInstanceIDMember());
}

// SetDisallowedCallbacks returns the previous word, which the guard writes back when its scope
// ends. The word goes 0, 1, 5, 1, 0; 5 is 1 | 4, as the inner scope adds to the current bits
// instead of replacing them.
TEST(DisallowedCallbacks, ScopedRestoreWritesTheSavedWordBack)
{
    SetDisallowedCallbacks(0);
    {
        ScopedGlobalFlagsRestore restore(SetDisallowedCallbacks(kDisallowImmediateDestruction));
        EXPECT_EQ(static_cast<uint32_t>(kDisallowImmediateDestruction), GetDisallowedCallbacks());
        {
            ScopedGlobalFlagsRestore inner(SetDisallowedCallbacks(GetDisallowedCallbacks() | kWarnOnSendMessage));
            EXPECT_EQ(5u, GetDisallowedCallbacks());
        }
        EXPECT_EQ(1u, GetDisallowedCallbacks());
    }
    EXPECT_EQ(0u, GetDisallowedCallbacks());
}

namespace
{
// The contractual front of a managed engine object: header, then "m_CachedPtr".
struct FakeManagedObject
{
    void* klass;
    void* monitor;
    void* cachedPtr;
};

FakeManagedObject s_Managed;
std::vector<int64_t> s_FreedHandles;
// The hook lambdas capture nothing, so the test steers them through this variable.
bool s_ManagerPresent = true;

ScriptingRuntimeHooks FakeRuntime()
{
    ScriptingRuntimeHooks hooks = {};
    hooks.newHandle = [](ScriptingObjectPtr, ScriptingGCHandleWeakness) -> int64_t { return 77; };
    hooks.freeHandle = [](int64_t handle) { s_FreedHandles.push_back(handle); };
    hooks.getHandleTarget = [](int64_t) { return reinterpret_cast<ScriptingObjectPtr>(&s_Managed); };
    hooks.isScriptingManagerPresent = [] { return s_ManagerPresent; };
    return hooks;
}
} // namespace

TEST_F(ObjectUnitTest, UnregistrationReleasesTheWrapperAndClearsItsPointerOnlyWithAScriptingManager)
{
    SetScriptingRuntimeHooks(FakeRuntime());
    for (bool managerPresent : {true, false})
    {
        SCOPED_TRACE(managerPresent);
        s_ManagerPresent = managerPresent;
        s_FreedHandles.clear();
        TestObjectA* object = ProduceA();
        s_Managed.cachedPtr = object;
        object->SetCachedScriptingObject(reinterpret_cast<ScriptingObjectPtr>(&s_Managed));
        EXPECT_TRUE(object->HasCachedScriptingObject());
        EXPECT_EQ(kGCHandleStrong, object->GetCachedScriptingObjectHandle().GetWeakness());
        EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(&s_Managed), object->GetCachedScriptingObject());
        DeleteObject(object);
        // With a manager, the wrapper loses its pointer to the freed object and handle 77 is
        // released once. Without one, both are left as they were; the leftover pointer is compared
        // with null but not followed.
        if (managerPresent)
        {
            EXPECT_EQ(nullptr, s_Managed.cachedPtr);
            EXPECT_EQ(std::vector<int64_t>{77}, s_FreedHandles);
        }
        else
        {
            EXPECT_NE(nullptr, s_Managed.cachedPtr);
            EXPECT_TRUE(s_FreedHandles.empty());
        }
    }
    SetScriptingRuntimeHooks(ScriptingRuntimeHooks());
}
