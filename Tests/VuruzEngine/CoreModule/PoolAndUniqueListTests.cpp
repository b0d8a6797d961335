/*
 * Tests the reuse pool, the list pools built on it and a list that maps each element to its
 * position. A small managed class serves as the element, and its static methods become the
 * delegates used as callbacks, comparison and filters. Two counters show how often constructors
 * and callbacks ran, and the base fixture resets them before each test. The list pools are reached
 * through static calls and outlive a test, so their tests hand back the lists they take.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/TypesetPooledList.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

namespace
{
// A reference type with a parameterless constructor and a key to sort by.
struct PoolTests_Item
{
    // Must come first, because items are passed around as pointers to their header and cast back.
    ScriptingObject header;
    int32_t key;
};

int32_t s_Constructed = 0;
int32_t s_GetsSeen = 0;

void Item_ctor(PoolTests_Item* self)
{
    // Marks an item whose key has not been set yet.
    self->key = -1;
    ++s_Constructed;
}
int32_t Item_ByKey(PoolTests_Item* a, PoolTests_Item* b)
{
    // Compares instead of subtracting, since the difference of two keys far apart could overflow.
    return a->key < b->key ? -1 : (a->key > b->key ? 1 : 0);
}
bool Item_Any(PoolTests_Item*)
{
    return true;
}
bool Item_OddKey(PoolTests_Item* item)
{
    // Tests the low bit, which also holds for negative keys: -1 counts as odd.
    return (item->key & 1) != 0;
}
void Item_Seen(PoolTests_Item*)
{
    ++s_GetsSeen;
}
} // namespace

VO2ROD_CLASS_BEGIN(PoolTests_Item, VUZ_TEST_IMAGE, "PoolTests", "Item", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(key, "System.Int32", kFieldAttrPublic);
    // The pool runs this constructor for the elements it creates, which is what s_Constructed
    // counts.
    VO2ROD_METHOD(".ctor", Item_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    const uint32_t statics = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("ByKey", Item_ByKey, "System.Int32", "PoolTests.Item,PoolTests.Item", statics);
    VO2ROD_METHOD("Any", Item_Any, "System.Boolean", "PoolTests.Item", statics);
    VO2ROD_METHOD("OddKey", Item_OddKey, "System.Boolean", "PoolTests.Item", statics);
    VO2ROD_METHOD("Seen", Item_Seen, "System.Void", "PoolTests.Item", statics);
VO2ROD_CLASS_END()

namespace
{
// The element type is given by its full name, which has to match the namespace and name the class
// is registered under above.
const ReusePoolInstance s_ItemPool{VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "PoolTests.Item"};
const UniqueListInstance s_ItemList{"PoolTests.Item"};

// Looks a static method up by name and parameter count, 2 for ByKey and 1 for the others. The
// target is null because there is no object to call it on.
System_MulticastDelegate* StaticDelegate(ScriptingClass* delegateClass, const char* method, int32_t parameters)
{
    ScriptingMethodPtr found = scripting_class_get_method_from_name(VO2ROD_CLASS(PoolTests_Item), method, parameters);
    return ManagedDelegate::Create(delegateClass, nullptr, found);
}

class PoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Constructed = 0;
        s_GetsSeen = 0;
    }
};

class UniqueListTest : public PoolTest
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the list's class is asked for and an instance is made.
        PoolTest::SetUp();
        m_List = UniqueList_New(s_ItemList.Class());
    }
    // Appends a new item with the given key and returns it, so that a test can look it up or
    // remove it later.
    PoolTests_Item* Append(int32_t key)
    {
        PoolTests_Item* item = vo2rod_collections::NewObject<PoolTests_Item>(VO2ROD_CLASS(PoolTests_Item));
        item->key = key;
        UniqueList_Add(m_List, &item->header);
        return item;
    }
    int32_t KeyAt(int32_t index)
    {
        return reinterpret_cast<PoolTests_Item*>(UniqueList_get_Item(m_List, index))->key;
    }
    // Every element maps to the position it is at.
    void ExpectIndexAgrees()
    {
        for (int32_t i = 0; i < UniqueList_get_Count(m_List); ++i)
            EXPECT_EQ(i, UniqueList_IndexOf(m_List, UniqueList_get_Item(m_List, i))) << "position " << i;
        // The loop only sees elements that are still in the list; equal counts also rule out map
        // entries left over from removed ones.
        EXPECT_EQ(UniqueList_get_Count(m_List), Dictionary_get_Count(m_List->m_IndexOf));
    }
    VuruzEngine_UI_UniqueList* m_List = nullptr;
};
} // namespace

TEST_F(PoolTest, CountsFollowGetsAndReleases)
{
    VuruzEngine_UI_ReusePool* pool = ReusePool_New(s_ItemPool.Class(), nullptr, nullptr);
    ScriptingObject* first = ReusePool_Get(pool);
    ReusePool_Get(pool);
    ReusePool_Get(pool);
    ReusePool_Release(pool, first);
    EXPECT_EQ(3, ReusePool_get_createdCount(pool));
    EXPECT_EQ(2, ReusePool_get_activeCount(pool));
    // Three elements were created and one came back, so 3 - 1 = 2 are active and 1 is free.
    EXPECT_EQ(1, ReusePool_get_inactiveCount(pool));
    EXPECT_EQ(3, s_Constructed); // each new element ran its constructor
    // The free element is handed out again and nothing new is created.
    EXPECT_EQ(first, ReusePool_Get(pool));
    EXPECT_EQ(3, ReusePool_get_createdCount(pool));
}

TEST_F(PoolTest, TheGetCallbackSeesEveryElementHandedOut)
{
    // The first callback runs on each get; the second, for releases, is left null here.
    ReusePoolCallback* onGet = reinterpret_cast<ReusePoolCallback*>(
        StaticDelegate(EventCallback1Records<ScriptingObject*>::Class(), "Seen", 1));
    VuruzEngine_UI_ReusePool* pool = ReusePool_New(s_ItemPool.Class(), onGet, nullptr);
    // The released element is the one the next get returns, so a single element is seen twice: the
    // callback runs for reused elements as well as new ones.
    ReusePool_Release(pool, ReusePool_Get(pool));
    ReusePool_Get(pool);
    EXPECT_EQ(2, s_GetsSeen);
}

// Kept as it is: only the element on top of the free stack is checked.
TEST_F(PoolTest, ReleasingTheTopTwiceLogsOneErrorAndPushesItAgain)
{
    VuruzEngine_UI_ReusePool* pool = ReusePool_New(s_ItemPool.Class(), nullptr, nullptr);
    ScriptingObject* a = ReusePool_Get(pool);
    ScriptingObject* b = ReusePool_Get(pool);
    CapturedLogRecords log;
    ReusePool_Release(pool, a);
    ReusePool_Release(pool, a);
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(0, log.Records()[0].mode & kLogModeScriptingError);
    // Both free entries are the same element, as the second release is logged but still pushed.
    EXPECT_EQ(2, ReusePool_get_inactiveCount(pool));
    // Puts b on top, so the next release of a is compared with b and adds no record.
    ReusePool_Release(pool, b);
    ReusePool_Release(pool, a); // a second release with another in between goes unseen
    EXPECT_EQ(1u, log.Records().size());
}

TEST_F(PoolTest, APooledListComesBackEmptyAsTheSameObject)
{
    ManagedList<int32_t>* list = PooledList<int32_t>::Get();
    List_Add(list, 5);
    List_Add(list, 6);
    const int32_t capacity = List_get_Capacity(list);
    PooledList<int32_t>::Release(list);
    ManagedList<int32_t>* again = PooledList<int32_t>::Get();
    EXPECT_EQ(list, again);
    EXPECT_EQ(0, List_get_Count(again));
    // Emptying a list keeps its storage, so it can be filled up to the same size again without
    // allocating.
    EXPECT_EQ(capacity, List_get_Capacity(again));
    PooledList<int32_t>::Release(again);
}

TEST_F(PoolTest, EachElementTypeHasItsOwnListPool)
{
    ManagedList<ScriptingObject*>* objects = PooledList<ScriptingObject*>::Get();
    PooledList<ScriptingObject*>::Release(objects);
    // Read before the next get, to show that taking an object list leaves the vector pool's count
    // alone.
    const int32_t vectorsFree = ReusePool_get_inactiveCount(PooledList<VuruzEngine_Vector3>::Pool());
    EXPECT_EQ(objects, PooledList<ScriptingObject*>::Get());
    EXPECT_EQ(vectorsFree, ReusePool_get_inactiveCount(PooledList<VuruzEngine_Vector3>::Pool()));
    // The pool's own generic argument is the list type, and that list's argument is the element
    // type.
    EXPECT_EQ(VO2ROD_CLASS(System_Object),
              PooledList<ScriptingObject*>::Pool()->header.klass->genericArguments[0]->genericArguments[0]);
    PooledList<ScriptingObject*>::Release(objects);
}

TEST_F(UniqueListTest, RemovingTheFirstOfThreeMovesTheLastIntoItsPlace)
{
    PoolTests_Item* first = Append(1);
    Append(2);
    Append(3);
    EXPECT_TRUE(UniqueList_Remove(m_List, &first->header));
    ASSERT_EQ(2, UniqueList_get_Count(m_List));
    // The order is not kept: [1, 2, 3] becomes [3, 2], because the last element fills the gap and
    // the others stay where they are.
    EXPECT_EQ(3, KeyAt(0));
    EXPECT_EQ(2, KeyAt(1));
    EXPECT_EQ(-1, UniqueList_IndexOf(m_List, &first->header));
    EXPECT_FALSE(UniqueList_Contains(m_List, &first->header));
    ExpectIndexAgrees();
    // Removing an absent item returns false and does not raise.
    EXPECT_FALSE(UniqueList_Remove(m_List, &first->header));
}

TEST_F(UniqueListTest, SortMapsEveryElementToItsSortedPosition)
{
    for (int32_t key : {4, 1, 3, 2, 5})
        Append(key);
    // The removal turns [4, 1, 3, 2, 5] into [5, 1, 3, 2], so the sort starts from positions that
    // have already been changed once.
    UniqueList_Remove(m_List, UniqueList_get_Item(m_List, 0)); // 5 now stands first
    UniqueList_Sort(m_List, StaticDelegate(VO2ROD_CLASS(System_Comparison_1_Object), "ByKey", 2));
    // Expects 1, 2, 3 and then 5, as 4 was removed.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i + 1 == 4 ? 5 : i + 1, KeyAt(i));
    ExpectIndexAgrees();
}

TEST_F(UniqueListTest, AddUniqueOfAPresentItemChangesNothingAndAddRaises)
{
    PoolTests_Item* item = Append(1);
    EXPECT_FALSE(UniqueList_AddUnique(m_List, &item->header));
    EXPECT_EQ(1, UniqueList_get_Count(m_List));
    // AddUnique reports a duplicate by returning false, while Add raises; in both cases the list
    // stays as it was.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { UniqueList_Add(m_List, &item->header); }).klass);
    EXPECT_EQ(1, UniqueList_get_Count(m_List));
}

TEST_F(UniqueListTest, RemoveAllTestsTheElementMovedIntoARemovedSlot)
{
    for (int32_t key : {1, 2, 3, 5, 4})
        Append(key);
    // Removing 1 moves 4 to the front, giving [4, 2, 3, 5]. Removing 3 then moves 5 into its slot,
    // and 5 is odd too, so the same position has to be tested again; stepping on would leave [4,
    // 2, 5].
    UniqueList_RemoveAll(m_List, StaticDelegate(VO2ROD_CLASS(System_Predicate_1_Object), "OddKey", 1));
    ASSERT_EQ(2, UniqueList_get_Count(m_List));
    EXPECT_EQ(4, KeyAt(0));
    EXPECT_EQ(2, KeyAt(1));
    ExpectIndexAgrees();
    UniqueList_RemoveAll(m_List, StaticDelegate(VO2ROD_CLASS(System_Predicate_1_Object), "Any", 1));
    EXPECT_EQ(0, UniqueList_get_Count(m_List));
}

TEST_F(UniqueListTest, WritingThroughTheIndexerRemapsBothElements)
{
    PoolTests_Item* old = Append(1);
    Append(2);
    PoolTests_Item* value = vo2rod_collections::NewObject<PoolTests_Item>(VO2ROD_CLASS(PoolTests_Item));
    // The old element must leave the map and the new one take over position 0; forgetting the
    // first would show up as one map entry too many.
    UniqueList_set_Item(m_List, 0, &value->header);
    EXPECT_EQ(-1, UniqueList_IndexOf(m_List, &old->header));
    EXPECT_EQ(0, UniqueList_IndexOf(m_List, &value->header));
    ExpectIndexAgrees();
}

TEST_F(UniqueListTest, NullItemsBadPositionsInsertAndEnumerationRaise)
{
    Append(1);
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { UniqueList_Contains(m_List, nullptr); }).klass);
    // With one element only position 0 is valid, so a position equal to the count is already out
    // of range.
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { UniqueList_get_Item(m_List, 1); }).klass);
    // Insert is refused as a whole, before the null item could matter.
    EXPECT_EQ("System.NotSupportedException", RaisedBy([&] { UniqueList_Insert(m_List, 0, nullptr); }).klass);
    EXPECT_EQ("System.NotImplementedException", RaisedBy([&] { UniqueList_GetEnumerator(m_List); }).klass);
}

TEST_F(PoolTest, TheTextEnginesListPoolIsSeparateFromTheUIsOne)
{
    ManagedList<ScriptingObject*>* text = TypesetPooledList::Get();
    // The list is put into itself simply to have some object in it.
    List_Add(text, &text->header);
    TypesetPooledList::Release(text);
    EXPECT_EQ(0, List_get_Count(text)); // emptied by the action bound to its holder
    ManagedList<ScriptingObject*>* ui = PooledList<ScriptingObject*>::Get();
    // Both pools hold lists of the same element type, yet a list released to one must not come out
    // of the other.
    EXPECT_NE(text, ui);
    EXPECT_EQ(text, TypesetPooledList::Get());
    // Each list goes back to the pool it was taken from.
    PooledList<ScriptingObject*>::Release(ui);
    TypesetPooledList::Release(text);
}
