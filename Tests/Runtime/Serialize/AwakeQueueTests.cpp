#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/DisallowedCallbacks.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Serialize/PersistentManagerTestSupport.h"

namespace
{
class AwakeQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { RestartObjectUnitWithStubClasses(); }
    void TearDown() override
    {
        for (int32_t id : m_Created)
            DestroyObjectFromInstanceID(id, false);
        AwakeQueue::SetExecutionOrderFunction(nullptr);
        CleanupObjectUnit();
    }

    Object& Make(const Vuruz::Type& type, int32_t instanceID = 0)
    {
        Object* object = Produce(nullptr, &type, instanceID, kMemBaseObject, kCreateObjectDefault);
        m_Created.push_back(object->GetInstanceID());
        return *object;
    }

    std::vector<int32_t> m_Created;
};

std::vector<std::string> WokenClasses()
{
    std::vector<std::string> names;
    for (const AwakeRecord& record : AwakeLog())
        names.push_back(record.className);
    return names;
}

TEST_F(AwakeQueueTest, BatchWakesManagersFirstAndScriptsLastWithWarningsOnlyForGameObjects)
{
    AwakeQueue queue(kMemTempAlloc);
    const Vuruz::Type* batch[] = {&TypeRecords::MonoBehaviour, &TypeRecords::GameObject, &TypeRecords::Transform,
                                  &TypeRecords::Material,      &TypeRecords::Texture2D,  &TypeRecords::TagManager};
    for (const Vuruz::Type* type : batch)
        queue.Add(Make(*type));
    // Destroyed between adding and waking: skipped without a message.
    Object& gone = Make(TypeRecords::AudioClip);
    queue.Add(gone);
    LogRecorder log;
    DestroyObjectFromInstanceID(gone.GetInstanceID(), false);

    queue.AwakeAll(kAwakeFromLoadDidLoad);

    EXPECT_EQ(
        (std::vector<std::string>{"TagManager", "GameObject", "Transform", "Texture2D", "Material", "MonoBehaviour"}),
        WokenClasses());
    for (const AwakeRecord& record : AwakeLog())
    {
        EXPECT_EQ(kAwakeFromLoadDidLoad, record.mode);
        EXPECT_EQ(record.className == "GameObject" ? kWarnOnSendMessage : 0u, record.disallowedCallbacks)
            << record.className;
    }
    EXPECT_EQ(0u, GetDisallowedCallbacks());
    EXPECT_TRUE(log.entries.empty());
}

// A batch's room goes to the queues its items go to, not to all eighteen.
TEST_F(AwakeQueueTest, ReservedRoomIsTakenByTheQueuesThatAreUsed)
{
    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(1000);
    EXPECT_EQ(0u, queue.GetCapacity());
    queue.Add(Make(TypeRecords::GameObject));
    queue.Add(Make(TypeRecords::Transform));
    queue.Add(Make(TypeRecords::GameObject));
    EXPECT_EQ(2000u, queue.GetCapacity());
    EXPECT_EQ(3u, queue.GetCount());
}

TEST_F(AwakeQueueTest, ClassesGoToTheQueueOfTheirFirstMatchingRule)
{
    const struct
    {
        const Vuruz::Type* type;
        int queue;
    } cases[] = {
        {&TypeRecords::RectTransform, 2}, {&TypeRecords::SpriteRenderer, 14}, {&TypeRecords::BoxCollider2D, 13},
        {&TypeRecords::AudioClip, 7},     {&TypeRecords::TagManager, 0},      {&TypeRecords::MonoBehaviour, 18},
        {&TypeRecords::Texture2D, 3},     {&TypeRecords::Material, 5},        {&TypeRecords::GameObject, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.queue, AwakeQueue::GetBucketOfType(c.type)) << c.type->GetName();
}

int s_OrderKeys[2];
int OrderKeyOf(Object& object)
{
    return object.GetInstanceID() == -4 ? s_OrderKeys[0] : s_OrderKeys[1];
}

TEST_F(AwakeQueueTest, ScriptOrderSortsByKeyThenHigherInstanceIDFirst)
{
    Object& minus6 = Make(TypeRecords::MonoBehaviour, -6);
    Object& minus4 = Make(TypeRecords::MonoBehaviour, -4);
    AwakeQueue::SetExecutionOrderFunction(&OrderKeyOf);
    const struct
    {
        int keyOfMinus4;
        int keyOfMinus6;
        std::vector<int32_t> expected;
    } cases[] = {
        {0, 0, {-4, -6}},
        {5, 0, {-6, -4}},
        {-1, 3, {-4, -6}},
    };
    for (const auto& c : cases)
    {
        s_OrderKeys[0] = c.keyOfMinus4;
        s_OrderKeys[1] = c.keyOfMinus6;
        AwakeQueue queue(kMemTempAlloc);
        queue.Add(minus6);
        queue.Add(minus4);
        AwakeLog().clear();
        queue.AwakeAllInScriptOrder(kAwakeFromLoadCreatedAtRunTime);
        std::vector<int32_t> woken;
        for (const AwakeRecord& record : AwakeLog())
            woken.push_back(record.instanceID);
        EXPECT_EQ(c.expected, woken) << c.keyOfMinus4 << " " << c.keyOfMinus6;
    }
}

// Whether the object is added alone or with its noted ID and type index (one that names its type,
// or one of no type), it is entered under its ID and among the objects of its type.
TEST_F(AwakeQueueTest, RegisterAllEntersUnregisteredObjects)
{
    enum Way
    {
        kObjectAlone,
        kNotedIndex,
        kIndexOfNoType,
    };
    int32_t id = 40;
    for (Way way : {kObjectAlone, kNotedIndex, kIndexOfNoType})
    {
        SCOPED_TRACE(way);
        id += 2;
        Object* object = Produce(nullptr, &TypeRecords::Material, id, kMemBaseObject, kCreateObjectFromNonMainThread);
        ASSERT_EQ(nullptr, InstanceIDToObjectMap::find(id));
        AwakeQueue queue(kMemTempAlloc);
        if (way == kObjectAlone)
            queue.Add(*object);
        else
            queue.Add(*object, id,
                      way == kNotedIndex ? object->GetRuntimeTypeIndex() : Vuruz::Type::kMaxRuntimeTypeCount);
        queue.RegisterAll();
        m_Created.push_back(id);
        EXPECT_EQ(object, InstanceIDToObjectMap::find(id));
        dynamic_array<Object*> materials(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Material, materials, false);
        EXPECT_NE(std::find(materials.begin(), materials.end(), object), materials.end());
    }
}
TEST_F(AwakeQueueTest, AnObjectDestroyedAfterRegistrationIsNeitherRepairedNorWoken)
{
    // Destroyed before the repairs, and between the repairs and the wakes.
    for (const bool beforeRepairs : {true, false})
    {
        AwakeQueue queue(kMemTempAlloc);
        std::vector<int32_t> ids;
        for (int32_t id : {60, 62, 64})
        {
            Object* object =
                Produce(nullptr, &TypeRecords::AudioClip, id, kMemBaseObject, kCreateObjectFromNonMainThread);
            queue.Add(*object);
            ids.push_back(id);
        }
        queue.RegisterAll();
        if (beforeRepairs)
            DestroyObjectFromInstanceID(62, false);
        queue.CheckConsistencyAll();
        if (!beforeRepairs)
            DestroyObjectFromInstanceID(62, false);
        AwakeLog().clear();
        queue.AwakeAll(kAwakeFromLoadDidLoad);
        std::vector<int32_t> woken;
        for (const AwakeRecord& record : AwakeLog())
            woken.push_back(record.instanceID);
        EXPECT_EQ((std::vector<int32_t>{60, 64}), woken) << beforeRepairs;
        DestroyObjectFromInstanceID(60, false);
        DestroyObjectFromInstanceID(64, false);
    }
}

TEST_F(AwakeQueueTest, TwoObjectsQueuedUnderOneIDBothWakeTheOneTheMapKeeps)
{
    // Textures register before materials: the material is the one left in the map.
    Object* texture = Produce(nullptr, &TypeRecords::Texture2D, 70, kMemBaseObject, kCreateObjectFromNonMainThread);
    Object* material = Produce(nullptr, &TypeRecords::Material, 70, kMemBaseObject, kCreateObjectFromNonMainThread);
    AwakeQueue queue(kMemTempAlloc);
    queue.Add(*material);
    queue.Add(*texture);
    queue.RegisterAll();
    ASSERT_EQ(material, InstanceIDToObjectMap::find(70));
    AwakeLog().clear();
    queue.AwakeAll(kAwakeFromLoadDidLoad);
    EXPECT_EQ((std::vector<std::string>{"Material", "Material"}), WokenClasses());
    DestroyObjectFromInstanceID(70, false);
    // The texture was never left in the map: it is freed as an unregistered object.
    DeleteObject(texture);
}

// An object added with the ID and type index noted when it was made lands where adding the object
// itself puts it; an index of no type falls back to the object's own type.
TEST_F(AwakeQueueTest, AddingByNotedIDAndTypeIndexQueuesAsAddingTheObject)
{
    const Vuruz::Type* types[] = {&TypeRecords::TagManager, &TypeRecords::GameObject, &TypeRecords::Transform,
                                  &TypeRecords::Texture2D,  &TypeRecords::Material,   &TypeRecords::MonoBehaviour,
                                  &TypeRecords::AudioClip};
    for (bool knownIndex : {true, false})
    {
        SCOPED_TRACE(knownIndex ? "noted index" : "index of no type");
        AwakeQueue byObject(kMemTempAlloc);
        AwakeQueue byNote(kMemTempAlloc);
        // Runs of one type and changes of type, so that the remembered queue of the last type is
        // both kept and left.
        for (int round = 0; round < 3; ++round)
            for (const Vuruz::Type* type : types)
                for (int n = 0; n < 2; ++n)
                {
                    Object& object = Make(*type);
                    byObject.Add(object);
                    const RuntimeTypeIndex index =
                        knownIndex ? object.GetRuntimeTypeIndex() : Vuruz::Type::kMaxRuntimeTypeCount + 3;
                    byNote.Add(object, object.GetInstanceID(), index);
                }
        for (int q = 0; q < AwakeQueue::kQueueCount; ++q)
        {
            dynamic_array<int32_t> expected(kMemTempAlloc), actual(kMemTempAlloc);
            byObject.GetInstanceIDs(q, expected);
            byNote.GetInstanceIDs(q, actual);
            EXPECT_EQ(std::vector<int32_t>(expected.begin(), expected.end()),
                      std::vector<int32_t>(actual.begin(), actual.end()))
                << "queue " << q;
        }
        AwakeLog().clear();
        byNote.AwakeAll(kAwakeFromLoadDidLoad);
        const std::vector<std::string> notedOrder = WokenClasses();
        AwakeLog().clear();
        byObject.AwakeAll(kAwakeFromLoadDidLoad);
        EXPECT_EQ(WokenClasses(), notedOrder);
    }
}

TEST_F(AwakeQueueTest, EachQueueWakesInAscendingInstanceIDOrderWhateverTheAddOrder)
{
    // Scrambled even IDs over the whole range (negative runtime IDs too), in counts on both sides
    // of the size where the sort changes method; an input that is ordered already; one out of order
    // by a few places (as the loading queue's table leaves it); and one whose first half is so but
    // whose reversed second half is too far out for the short moves.
    enum Order
    {
        kScrambled,
        kOrdered,
        kNearlyOrdered,
        kNearlyThenReversed,
    };
    const struct
    {
        uint32_t count;
        Order order;
    } cases[] = {{40, kScrambled}, {3000, kScrambled}, {3000, kOrdered}, {3000, kNearlyOrdered},
                 {3000, kNearlyThenReversed}};
    for (const auto& c : cases)
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 1; i <= c.count; ++i)
            ids.push_back(static_cast<int32_t>(i * 2654435761u * 2u));
        if (c.order != kScrambled)
            std::sort(ids.begin(), ids.end());
        if (c.order == kNearlyOrdered || c.order == kNearlyThenReversed)
        {
            std::vector<int32_t> moved(ids.size());
            for (size_t i = 0; i < ids.size(); ++i)
                moved[i] = ids[(i ^ 13u) < ids.size() ? (i ^ 13u) : i];
            ids = moved;
        }
        if (c.order == kNearlyThenReversed)
            std::reverse(ids.begin() + ids.size() / 2, ids.end());
        AwakeQueue queue(kMemTempAlloc);
        for (int32_t id : ids)
            queue.Add(Make(TypeRecords::AudioClip, id));
        // A second queue keeps its own order and goes first.
        queue.Add(Make(TypeRecords::Texture2D, 8));
        queue.Add(Make(TypeRecords::Texture2D, -8));
        AwakeLog().clear();
        queue.AwakeAll(kAwakeFromLoadDidLoad);

        std::vector<int32_t> expected = {-8, 8};
        std::sort(ids.begin(), ids.end());
        expected.insert(expected.end(), ids.begin(), ids.end());
        std::vector<int32_t> woken;
        for (const AwakeRecord& record : AwakeLog())
            woken.push_back(record.instanceID);
        EXPECT_EQ(expected, woken) << c.count << " order " << c.order;
        for (int32_t id : m_Created)
            DestroyObjectFromInstanceID(id, false);
        m_Created.clear();
    }
}

// A sort holds until the queue changes: an object added after it, the script order's reordering or
// a cleared and refilled queue still wake in ascending IDs.
TEST_F(AwakeQueueTest, AQueueChangedAfterItsSortIsSortedAgainBeforeItWakes)
{
    enum Change
    {
        kAddLowerID,
        kScriptOrderWalk,
        kClearAndRefill,
    };
    for (Change change : {kAddLowerID, kScriptOrderWalk, kClearAndRefill})
    {
        AwakeQueue queue(kMemTempAlloc);
        for (int32_t id : {-4, 6, 10})
            queue.Add(Make(TypeRecords::MonoBehaviour, id));
        queue.SortByInstanceID();
        std::vector<int32_t> expected = {-4, 6, 10};
        if (change == kAddLowerID)
        {
            queue.Add(Make(TypeRecords::MonoBehaviour, -12));
            expected.insert(expected.begin(), -12);
        }
        else if (change == kScriptOrderWalk)
            queue.AwakeAllInScriptOrder(kAwakeFromLoadCreatedAtRunTime); // ties: higher ID first
        else
        {
            queue.Clear();
            expected = {2, 14};
            queue.Add(Make(TypeRecords::MonoBehaviour, 14));
            queue.Add(Make(TypeRecords::MonoBehaviour, 2));
        }
        AwakeLog().clear();
        queue.AwakeAll(kAwakeFromLoadDidLoad);

        std::vector<int32_t> woken;
        for (const AwakeRecord& record : AwakeLog())
            woken.push_back(record.instanceID);
        EXPECT_EQ(expected, woken) << "change " << change;
        for (int32_t id : m_Created)
            DestroyObjectFromInstanceID(id, false);
        m_Created.clear();
    }
}

} // namespace
