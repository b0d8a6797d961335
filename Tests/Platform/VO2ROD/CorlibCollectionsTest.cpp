/*
 * Exercises the native implementations of the managed list, dictionary, ArrayList, Hashtable,
 * Stack and array helpers. Most calls go straight to the C++ functions, with RaisedBy turning a
 * raised managed exception into its class name. Others go through method records and
 * scripting_method_invoke, where results come back boxed and exceptions arrive in a slot. The
 * tests build up state step by step, so many expected counts, indices and sums follow from the
 * calls before them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibArrayList.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibHashtable.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibStack.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Tests/Platform/VO2ROD/CorlibTestSupport.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

// A value type whose own Equals looks at its id alone: two revisions of one entry are equal.
struct CollectionsTests_Entry
{
    int32_t id;
    int32_t revision;
};
// Declared ahead of its definition because Entry_Equals below already refers to the class.
VO2ROD_DECLARE_CLASS(CollectionsTests_Entry);
// The name must match the namespace and name given in the definition below.
VO2ROD_MANAGED_TYPE(CollectionsTests_Entry, "VuruzTests.Entry", CollectionsTests_Entry);

namespace
{
// self points at the bare struct, while other arrives as a boxed object and has to be unboxed.
// Null is ruled out before the class is read, and the class before the contents are taken as an
// Entry. Revision plays no part in the result.
bool Entry_Equals(CollectionsTests_Entry* self, ScriptingObject* other)
{
    return other != nullptr && other->klass == VO2ROD_CLASS(CollectionsTests_Entry) &&
           static_cast<CollectionsTests_Entry*>(scripting_object_unbox(other))->id == self->id;
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(CollectionsTests_Entry, VUZ_TEST_IMAGE, "VuruzTests", "Entry", kTypeAttrPublic)
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(revision, "System.Int32", kFieldAttrPublic);
    // The virtual flag and the signature, one System.Object in and a System.Boolean out, are what
    // let this method stand in for the Equals of System.Object.
    VO2ROD_METHOD("Equals", Entry_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
class CorlibCollections : public ::testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// Copies the bytes out instead of casting the pointer, so the read depends neither on the declared
// struct members nor on aliasing rules.
int32_t ReadInt32(const void* object, size_t offset)
{
    int32_t value;
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof(value));
    return value;
}
} // namespace

// Adds 0, 10, 20, 30, 40 and removes the first, leaving 10, 20, 30, 40. The size is then 4 and the
// version 6, since each of the six changes counts once.
TEST_F(CorlibCollections, ListLayoutAndRecord)
{
    ManagedList<int32_t>* list = List_New<int32_t>();
    for (int32_t i = 0; i < 5; ++i)
        List_Add(list, i * 10);
    List_RemoveAt(list, 0);
    // The engine reads these offsets directly.
    EXPECT_EQ(4, ReadInt32(list, 24)) << "size";
    EXPECT_EQ(6, ReadInt32(list, 28)) << "version: five adds and a removal";
    ScriptingArray* items;
    // The items pointer sits at offset 16 and takes eight bytes, which puts the size at 24 and the
    // version at 28.
    std::memcpy(&items, reinterpret_cast<char*>(list) + 16, sizeof(items));
    EXPECT_EQ(list->_items, items);
    // The removal moved the remaining items down by one, so 40 went from index 4 to index 3.
    EXPECT_EQ(40, static_cast<int32_t*>(scripting_array_element_address(items, 4, 3))[0]);

    ScriptingClass* klass = list->header.klass;
    EXPECT_EQ("System.Collections.Generic.List`1<System.Int32>", klass->fullName);
    EXPECT_TRUE(scripting_class_is_inflated(klass));
    EXPECT_EQ(VO2ROD_CLASS(System_Collections_Generic_List_1), klass->genericDefinition);
    // The offsets in the class's field records must agree with the raw offsets read above, or
    // managed code and native code would see different fields.
    EXPECT_EQ(24u, scripting_field_get_offset(scripting_class_get_field_from_name(klass, "_size")));
    EXPECT_EQ(28u, scripting_field_get_offset(scripting_class_get_field_from_name(klass, "_version")));
    EXPECT_FALSE(ListRecords<ScriptingString*>::ListClass()->fullName.empty());
    // Each element type gets a class of its own, although both come from the same generic
    // definition.
    EXPECT_NE(klass, ListRecords<ScriptingString*>::ListClass());

    // Called through its record as managed code would: get_Item boxes its result.
    const ScriptingMethod* getItem = scripting_class_get_method_from_name(klass, "get_Item", 1);
    int32_t index = 2;
    // The array holds the address of index, not its value, so assigning index later changes the
    // argument of the next call.
    void* args[] = {&index};
    ScriptingObject* exception = nullptr;
    ScriptingObject* boxed = scripting_method_invoke(getItem, list, args, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ(30, *static_cast<int32_t*>(scripting_object_unbox(boxed)));
    // With four items the valid indices are 0 to 3, so 4 is the first one refused. The call then
    // returns null and reports through the slot.
    index = 4;
    EXPECT_EQ(nullptr, scripting_method_invoke(getItem, list, args, &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentOutOfRangeException", exception->klass->fullName);
}

// First walks an unchanged list to its end, then checks that an enumerator taken before each kind
// of change refuses to move on after it. The last part repeats this through the enumerator's class
// record.
TEST_F(CorlibCollections, ListEnumeratorThrowsOnceTheListChanges)
{
    ManagedList<ScriptingString*>* list = List_New<ScriptingString*>();
    const char* words[] = {"a", "b", "c"};
    for (const char* word : words)
        List_Add(list, Managed(word));
    auto enumerator = List_GetEnumerator(list);
    std::string seen;
    while (ListEnumerator_MoveNext(&enumerator))
        seen += Text(ListEnumerator_get_Current(&enumerator));
    EXPECT_EQ("abc", seen);

    struct Change
    {
        const char* what;
        void (*apply)(ManagedList<ScriptingString*>*);
    };
    // The changes run in order on one list. From a, b, c it becomes a, b, c, d, then z, b, c, d,
    // then z, y, b, c, d, then y, b, c, d, and at last empty.
    const Change changes[] = {
        {"Add", [](ManagedList<ScriptingString*>* l) { List_Add(l, Managed("d")); }},
        {"set_Item", [](ManagedList<ScriptingString*>* l) { List_set_Item(l, 0, Managed("z")); }},
        {"Insert", [](ManagedList<ScriptingString*>* l) { List_Insert(l, 1, Managed("y")); }},
        {"RemoveAt", [](ManagedList<ScriptingString*>* l) { List_RemoveAt(l, 0); }},
        {"Clear", [](ManagedList<ScriptingString*>* l) { List_Clear(l); }},
    };
    for (const Change& change : changes)
    {
        auto running = List_GetEnumerator(list);
        // The enumerator is moved onto an item before the change, so the failure below comes in
        // the middle of a walk. MoveNext is the left operand and therefore runs for each change,
        // Clear included.
        ASSERT_TRUE(ListEnumerator_MoveNext(&running) || change.apply == changes[4].apply);
        change.apply(list);
        EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { ListEnumerator_MoveNext(&running); }))
            << change.what;
        // Applies after Clear. An empty list would make a following set_Item or RemoveAt at index
        // 0 raise an exception of its own.
        if (List_get_Count(list) == 0)
            List_Add(list, Managed("again"));
    }

    // Through the enumerator's record: the exception comes back in the slot, nothing escapes.
    ManagedList<int32_t>* numbers = List_New<int32_t>();
    List_Add(numbers, 1);
    // Taken while the list holds one item. The second Add below makes it stale, just as it does
    // the boxed enumerator.
    auto typed = List_GetEnumerator(numbers);
    const ScriptingMethod* getEnumerator = scripting_class_get_method_from_name(numbers->header.klass, "GetEnumerator", 0);
    ScriptingObject* exception = nullptr;
    // The enumerator is a value type, so the invoke returns it in a box. MoveNext later receives
    // the unboxed address, which lets it work on the struct inside that box.
    ScriptingObject* boxed = scripting_method_invoke(getEnumerator, numbers, nullptr, &exception);
    ASSERT_NE(nullptr, boxed);
    ScriptingClass* enumeratorClass = boxed->klass;
    EXPECT_EQ("System.Collections.Generic.List`1/Enumerator<System.Int32>", enumeratorClass->fullName);
    // The declaring type is the constructed list of System.Int32, not the generic definition.
    EXPECT_EQ(numbers->header.klass, enumeratorClass->declaringType);
    List_Add(numbers, 2);
    const ScriptingMethod* moveNext = scripting_class_get_method_from_name(enumeratorClass, "MoveNext", 0);
    EXPECT_EQ(nullptr, scripting_method_invoke(moveNext, scripting_object_unbox(boxed), nullptr, &exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.InvalidOperationException", exception->klass->fullName);
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { ListEnumerator_MoveNext(&typed); }));
}

// As the default comparer does: a value type's own Equals decides, not its fields.
TEST_F(CorlibCollections, SearchesUseAValueTypesOwnEquals)
{
    ManagedList<CollectionsTests_Entry>* list = List_New<CollectionsTests_Entry>();
    List_Add(list, CollectionsTests_Entry{10, 1});
    List_Add(list, CollectionsTests_Entry{20, 1});
    // Has the id of the second item but another revision. A comparison field by field would not
    // find it, while the type's own Equals places it at index 1.
    const CollectionsTests_Entry laterRevision{20, 2};
    EXPECT_TRUE(ManagedEquals(CollectionsTests_Entry{20, 1}, laterRevision));
    // Here the revisions agree and the ids differ, which must count as unequal.
    EXPECT_FALSE(ManagedEquals(CollectionsTests_Entry{10, 2}, laterRevision));
    EXPECT_EQ(1, List_IndexOf(list, laterRevision));
    EXPECT_TRUE(List_Contains(list, CollectionsTests_Entry{10, 7}));
    EXPECT_FALSE(List_Contains(list, CollectionsTests_Entry{30, 1}));
    // Removes the stored {20, 1} although {20, 2} was passed, which leaves one item.
    EXPECT_TRUE(List_Remove(list, laterRevision));
    EXPECT_EQ(1, List_get_Count(list));
}

TEST_F(CorlibCollections, ListSearchesUseManagedEquality)
{
    ManagedList<double>* doubles = List_New<double>();
    List_Add(doubles, 1.0);
    List_Add(doubles, std::nan(""));
    // NaN never equals itself under ==, so a search by that operator would miss the item at index
    // 1. The opposite sign bit also rules out a match by comparing raw bytes.
    EXPECT_EQ(1, List_IndexOf(doubles, -std::numeric_limits<double>::quiet_NaN())) << "NaN equals NaN";
    ManagedList<ScriptingString*>* strings = List_New<ScriptingString*>();
    List_Add(strings, Managed("x"));
    // nullptr has a type of its own, so the element type is spelled out here instead of being
    // deduced.
    List_Add<ScriptingString*>(strings, nullptr);
    EXPECT_TRUE(List_Contains(strings, Managed("x"))) << "by value, not identity";
    EXPECT_EQ(1, List_IndexOf<ScriptingString*>(strings, nullptr));
    // Leaves the null as the sole item. The count is therefore 1, and the insert at 3 below lies
    // past the end.
    EXPECT_TRUE(List_Remove(strings, Managed("x")));
    EXPECT_EQ(1, List_get_Count(strings));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { List_Insert(strings, 3, Managed("y")); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { List_get_Item(strings, -1); }));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([] { List_New<int32_t>(-1); }));
}

// Fills a string dictionary with k0 to k99, runs a script of steps against it, and then checks
// enumeration, calls through the method record and keys of type double.
TEST_F(CorlibCollections, DictionaryAddLookupRemove)
{
    ManagedDictionary<ScriptingString*, int32_t>* ages = Dictionary_New<ScriptingString*, int32_t>();
    EXPECT_EQ("System.Collections.Generic.Dictionary`2<System.String,System.Int32>", ages->header.klass->fullName);
    // Enough keys to grow several times and share buckets.
    for (int32_t i = 0; i < 100; ++i)
        Dictionary_Add(ages, Managed(("k" + std::to_string(i)).c_str()), i);
    struct Step
    {
        const char* action; // add, set, remove, get
        const char* key;
        int32_t value;
        const char* raises;  // "" for none
        int32_t result;      // get: the value; remove: 1 when removed
    };
    // The steps share one dictionary and depend on their order. The refused add leaves 42 in
    // place, set replaces it with 7, the first remove reports 1 and the second 0, and the later
    // add stores 9. A missing key raises on get but not on remove, while a null key raises on get,
    // add and remove alike.
    const Step steps[] = {
        {"get", "k42", 0, "", 42},
        {"add", "k42", 7, "System.ArgumentException", 0},
        {"get", "k42", 0, "", 42},
        {"set", "k42", 7, "", 0},
        {"get", "k42", 0, "", 7},
        {"remove", "k42", 0, "", 1},
        {"remove", "k42", 0, "", 0},
        {"get", "k42", 0, "System.Collections.Generic.KeyNotFoundException", 0},
        {"get", "k43", 0, "", 43},
        {"add", "k42", 9, "", 0}, // reuses the freed entry
        {"get", "k42", 0, "", 9},
        {"get", "missing", 0, "System.Collections.Generic.KeyNotFoundException", 0},
        {"get", nullptr, 0, "System.ArgumentNullException", 0},
        {"add", nullptr, 1, "System.ArgumentNullException", 0},
        {"remove", nullptr, 0, "System.ArgumentNullException", 0},
    };
    for (const Step& step : steps)
    {
        ScriptingString* key = step.key != nullptr ? Managed(step.key) : nullptr;
        // Stays 0 when the call raises or returns nothing, which is why those steps list 0 as
        // their result.
        int32_t result = 0;
        std::string action = step.action;
        // RaisedBy gives an empty string when nothing is raised, which is what the empty raises
        // entries are compared with.
        std::string raised = RaisedBy([&] {
            if (action == "add")
                Dictionary_Add(ages, key, step.value);
            else if (action == "set")
                Dictionary_set_Item(ages, key, step.value);
            else if (action == "remove")
                result = Dictionary_Remove(ages, key) ? 1 : 0;
            else
                result = Dictionary_get_Item(ages, key);
        });
        EXPECT_EQ(step.raises, raised) << step.action << " " << (step.key ? step.key : "null");
        EXPECT_EQ(step.result, result) << step.action << " " << (step.key ? step.key : "null");
    }
    // The script removed k42 once and added it once, so the count is back at 100.
    EXPECT_EQ(100, Dictionary_get_Count(ages));
    // Starts at a value that no entry holds. The failed lookup of k100 must overwrite the 99 left
    // by the first lookup with 0, not leave it standing.
    int32_t found = -1;
    EXPECT_TRUE(Dictionary_TryGetValue(ages, Managed("k99"), &found));
    EXPECT_EQ(99, found);
    EXPECT_FALSE(Dictionary_TryGetValue(ages, Managed("k100"), &found));
    EXPECT_EQ(0, found);
    EXPECT_TRUE(Dictionary_ContainsValue(ages, 9));

    // Every live entry is enumerated once; a change during enumeration is refused.
    auto enumerator = Dictionary_GetEnumerator(ages);
    // The values 0 to 99 add up to 4950. With 42 replaced by 9 the sum is 4917, and an entry
    // skipped or visited twice would change it, unless its value is 0.
    int64_t sum = 0;
    while (DictionaryEnumerator_MoveNext(&enumerator))
        sum += enumerator.currentValue;
    EXPECT_EQ(4950 - 42 + 9, sum);
    auto running = Dictionary_GetEnumerator(ages);
    // A removal counts as a change too, even though the enumerator has not been moved yet.
    Dictionary_Remove(ages, Managed("k1"));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { DictionaryEnumerator_MoveNext(&running); }));

    // Through the record, with the duplicate key's exception in the slot.
    const ScriptingMethod* add = scripting_class_get_method_from_name(ages->header.klass, "Add", 2);
    int32_t value = 5;
    // The string key is a reference and goes in as itself, while the int goes in by address. k2 is
    // still present because the removal above took k1.
    void* args[] = {Managed("k2"), &value};
    ScriptingObject* exception = nullptr;
    scripting_method_invoke(add, ages, args, &exception);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.ArgumentException", exception->klass->fullName);

    // NaN keys find each other; both zeros are one key.
    ManagedDictionary<double, int32_t>* byDouble = Dictionary_New<double, int32_t>();
    // The two NaNs differ in their sign bit, and so do the two zeros. Hashing must therefore treat
    // each pair as one key before the comparison even comes into play.
    Dictionary_Add(byDouble, std::nan(""), 1);
    Dictionary_Add(byDouble, 0.0, 2);
    EXPECT_EQ(1, Dictionary_get_Item(byDouble, -std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(2, Dictionary_get_Item(byDouble, -0.0));
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Dictionary_Add(byDouble, -0.0, 3); }));
}

namespace
{
// Views a managed string as a plain object through its header member, for the collections that
// hold objects.
ScriptingObject* Object(const char* text)
{
    return &Managed(text)->object;
}

// Calls the interface's member on the object as managed code does: through the object's method table.
ScriptingObject* CallThrough(const char* interfaceName, const char* method, ScriptingObject* target, void** args)
{
    // Looks up the method declared by the interface, then asks the target for its implementation
    // and invokes that one. Getting the declared method back would mean that nothing was resolved.
    // The function returns a value, so it cannot use the ASSERT macros, and its callers check the
    // result for null themselves.
    ScriptingClass* interface = scripting_class_from_name(scripting_get_corlib(), "System.Collections", interfaceName);
    // The count -1 accepts any number of parameters, so one helper serves both Add and get_Count.
    const ScriptingMethod* declared = scripting_class_get_method_from_name(interface, method, -1);
    const ScriptingMethod* implementation = scripting_object_get_virtual_method(target, declared);
    EXPECT_NE(declared, implementation) << interfaceName << "." << method;
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(implementation, target, args, &exception);
    EXPECT_EQ(nullptr, exception) << interfaceName << "." << method;
    return result;
}
} // namespace

TEST_F(CorlibCollections, ArrayListHoldsObjectsAndAnswersAsAnIList)
{
    ScriptingClass* int32 = scripting_class_from_name(scripting_get_corlib(), "System", "Int32");
    System_Collections_ArrayList* list = ArrayList_New();
    EXPECT_EQ("System.Collections.ArrayList", list->header.klass->fullName);
    // Add returns the index of the new item, so the results run 0, 1, 2.
    EXPECT_EQ(0, ArrayList_Add(list, Object("a")));
    EXPECT_EQ(1, ArrayList_Add(list, Boxed(int32, 7)));
    EXPECT_EQ(2, ArrayList_Add(list, nullptr));
    // Equality is the items' own: a new box of 7 and a new "a" are found.
    EXPECT_TRUE(List_Contains(list, Boxed(int32, 7)));
    EXPECT_EQ(0, List_IndexOf(list, Object("a")));
    // Removing 7 moves the null from index 2 to index 1. The next call looks for an 8 that is not
    // there, which changes nothing and raises nothing.
    ArrayList_Remove(list, Boxed(int32, 7));
    ArrayList_Remove(list, Boxed(int32, 8));
    EXPECT_EQ(2, List_get_Count(list));
    EXPECT_EQ(nullptr, List_get_Item(list, 1));

    ASSERT_TRUE(scripting_class_is_assignable_from(
        scripting_class_from_name(scripting_get_corlib(), "System.Collections", "IList"), list->header.klass));
    // Two items are left at this point, so adding through the interface must return index 2 and
    // bring the count to 3.
    void* item[] = {Object("b")};
    ScriptingObject* index = CallThrough("IList", "Add", &list->header, item);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ(2, *static_cast<int32_t*>(scripting_object_unbox(index)));
    ScriptingObject* count = CallThrough("ICollection", "get_Count", &list->header, nullptr);
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(3, *static_cast<int32_t*>(scripting_object_unbox(count)));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { List_get_Item(list, 3); }));
}

TEST_F(CorlibCollections, HashtableReadsNullForAMissingKeyAndAnswersAsAnIDictionary)
{
    ScriptingClass* int32 = scripting_class_from_name(scripting_get_corlib(), "System", "Int32");
    System_Collections_Hashtable* table = Hashtable_New();
    EXPECT_EQ("System.Collections.Hashtable", table->header.klass->fullName);
    // Enough keys to grow and share buckets; boxed keys meet by value.
    for (int32_t i = 0; i < 40; ++i)
        Dictionary_set_Item<ScriptingObject*, ScriptingObject*>(table, Boxed(int32, i),
                                                                Object(std::to_string(i).c_str()));
    EXPECT_EQ(40, Dictionary_get_Count(table));
    EXPECT_EQ("17", Text(reinterpret_cast<ScriptingString*>(Hashtable_get_Item(table, Boxed(int32, 17)))));
    // Keys 0 to 39 are stored, so 40 is missing. Where the typed dictionary raises
    // KeyNotFoundException, this lookup returns null.
    EXPECT_EQ(nullptr, Hashtable_get_Item(table, Boxed(int32, 40)));
    EXPECT_EQ(nullptr, Hashtable_get_Item(table, Object("17"))) << "a string is not a boxed int";
    // Add refuses a key that is present, whereas the set_Item used for filling would replace its
    // value.
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] {
                  Dictionary_Add<ScriptingObject*, ScriptingObject*>(table, Boxed(int32, 3), nullptr);
              }));
    EXPECT_EQ("System.ArgumentNullException", RaisedBy([&] { Hashtable_get_Item(table, nullptr); }));
    // The second removal finds no key and does nothing, so the count drops by one, from 40 to 39.
    Hashtable_Remove(table, Boxed(int32, 3));
    Hashtable_Remove(table, Boxed(int32, 3));
    EXPECT_EQ(39, Dictionary_get_Count(table));

    ASSERT_TRUE(scripting_class_is_assignable_from(
        scripting_class_from_name(scripting_get_corlib(), "System.Collections", "IDictionary"), table->header.klass));
    // The key is already a boxed object, so its reference goes into the array directly. The same
    // array serves both calls below.
    void* lookup[] = {Boxed(int32, 20)};
    ScriptingObject* found = CallThrough("IDictionary", "get_Item", &table->header, lookup);
    EXPECT_EQ("20", Text(reinterpret_cast<ScriptingString*>(found)));
    ScriptingObject* contains = CallThrough("IDictionary", "Contains", &table->header, lookup);
    ASSERT_NE(nullptr, contains);
    EXPECT_TRUE(*static_cast<bool*>(scripting_object_unbox(contains)));
}

TEST_F(CorlibCollections, StackStartsWithRoomForTenAndPopsLastInFirstOut)
{
    System_Collections_Stack* stack = Stack_New();
    EXPECT_EQ("System.Collections.Stack", stack->header.klass->fullName);
    EXPECT_EQ(0, Stack_get_Count(stack));
    EXPECT_EQ(10, scripting_array_length(stack->_array));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { Stack_Pop(stack); }));
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { Stack_Peek(stack); }));
    // Ten pushes fill the first array. The eleventh, "10", makes it grow to 20 slots.
    for (int32_t i = 0; i < 11; ++i)
        Stack_Push(stack, Object(std::to_string(i).c_str()));
    EXPECT_EQ(20, scripting_array_length(stack->_array));
    EXPECT_TRUE(Stack_Contains(stack, Object("0")));
    // Peek leaves the item in place, so the Pop after it returns the same "10" and the one after
    // that "9".
    EXPECT_EQ("10", Text(reinterpret_cast<ScriptingString*>(Stack_Peek(stack))));
    EXPECT_EQ("10", Text(reinterpret_cast<ScriptingString*>(Stack_Pop(stack))));
    EXPECT_EQ("9", Text(reinterpret_cast<ScriptingString*>(Stack_Pop(stack))));
    // Two pops leave nine items at indices 0 to 8. Slot 9 held "9" and must now be null, or the
    // array would still keep that string reachable for the collector.
    EXPECT_EQ(nullptr, *static_cast<ScriptingObject**>(scripting_array_element_address(stack->_array, 8, 9)))
        << "a popped slot keeps nothing alive";
    Stack_Clear(stack);
    EXPECT_EQ(0, Stack_get_Count(stack));
    EXPECT_FALSE(Stack_Contains(stack, Object("0")));

    System_Collections_Stack* small = vo2rod_collections::NewObject<System_Collections_Stack>(stack->header.klass);
    // A requested capacity below ten is raised to ten, while a negative one is refused.
    Stack_ctor_capacity(small, 3);
    EXPECT_EQ(10, scripting_array_length(small->_array));
    EXPECT_EQ("System.ArgumentOutOfRangeException", RaisedBy([&] { Stack_ctor_capacity(small, -1); }));
}

TEST_F(CorlibCollections, ArrayCopyClearResize)
{
    ScriptingClass* int32 = scripting_class_from_name(scripting_get_corlib(), "System", "Int32");
    ScriptingArray* numbers = scripting_array_new(int32, 4, 6);
    // Points straight into the array's storage, so the checks below see changes made in place
    // without fetching the address again.
    int32_t* n = static_cast<int32_t*>(scripting_array_element_address(numbers, 4, 0));
    for (int i = 0; i < 6; ++i)
        n[i] = i + 1;
    // Copies 1, 2, 3, 4 from index 0 to index 2, over part of the source. Copying item by item
    // from the front would read values already overwritten and end in 1, 2, 1, 2, 1, 2.
    Array_CopyRange(numbers, 0, numbers, 2, 4); // overlapping, as if through a temporary
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1, 2, 3, 4}), std::vector<int32_t>(n, n + 6));
    Array_Clear(numbers, 1, 2);
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0, 2, 3, 4}), std::vector<int32_t>(n, n + 6));
    // Takes the address of the array variable because the resize may put another array in it. The
    // element address is therefore fetched again below instead of using n.
    ArrayResize(&numbers, int32, 3);
    ASSERT_EQ(3, scripting_array_length(numbers));
    const int32_t* kept = static_cast<int32_t*>(scripting_array_element_address(numbers, 4, 0));
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0}), std::vector<int32_t>(kept, kept + 3));
    // Resizing a null reference creates a new array of the requested length.
    ScriptingArray* none = nullptr;
    ArrayResize(&none, int32, 2);
    EXPECT_EQ(2, scripting_array_length(none));

    ScriptingArray* objects = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(void*), 3);
    ScriptingArray* strings = scripting_array_new(VO2ROD_CLASS(System_String), sizeof(void*), 3);
    struct BadCall
    {
        const char* what;
        // These lambdas capture the arrays by reference, so they need std::function; a plain
        // function pointer could not hold them.
        std::function<void()> call;
        const char* raises;
    };
    // numbers has three items by now. Starting at 1 with length 3 ends at 4, past the end.
    // Starting at 1 with the largest int would wrap to a negative end in 32-bit arithmetic, so a
    // check that adds the two could be fooled. Copying ints to strings is refused for the array
    // types themselves, while the down-cast fails on the object found in the array.
    const BadCall bad[] = {
        {"negative index", [&] { Array_CopyRange(numbers, -1, numbers, 0, 1); }, "System.ArgumentOutOfRangeException"},
        {"too long", [&] { Array_CopyRange(numbers, 1, numbers, 0, 3); }, "System.ArgumentException"},
        {"wrapping", [&] { Array_CopyRange(numbers, 1, numbers, 0, std::numeric_limits<int32_t>::max()); },
         "System.ArgumentException"},
        {"null", [&] { Array_Copy(nullptr, numbers, 0); }, "System.ArgumentNullException"},
        {"clear past end", [&] { Array_Clear(numbers, 2, 2); }, "System.IndexOutOfRangeException"},
        {"value to reference of another type", [&] { Array_Copy(numbers, strings, 1); }, "System.ArrayTypeMismatchException"},
        {"down-cast", [&] {
             *static_cast<ScriptingObject**>(scripting_array_element_address(objects, 8, 0)) =
                 scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower));
             Array_Copy(objects, strings, 1);
         }, "System.InvalidCastException"},
        {"negative size", [&] { ArrayResize(&numbers, int32, -1); }, "System.ArgumentOutOfRangeException"},
    };
    for (const BadCall& c : bad)
        EXPECT_EQ(c.raises, RaisedBy(c.call)) << c.what;

    // Values box into an object array and unbox back.
    Array_Copy(numbers, objects, 3);
    // The copy has replaced the object that the down-cast case left in slot 0 with a boxed 1. This
    // also relies on the refused resize having left numbers at three items.
    ScriptingObject* first = *static_cast<ScriptingObject**>(scripting_array_element_address(objects, 8, 0));
    EXPECT_EQ(int32, first->klass);
    EXPECT_EQ(1, *static_cast<int32_t*>(scripting_object_unbox(first)));
    ScriptingArray* back = scripting_array_new(int32, 4, 3);
    Array_Copy(objects, back, 3);
    // Three ints of four bytes each make the 12 bytes compared.
    EXPECT_EQ(0, std::memcmp(scripting_array_element_address(back, 4, 0), scripting_array_element_address(numbers, 4, 0), 12));
}
