/*
 * Checks that the fields of managed script objects survive a trip through a byte stream and that
 * the stream has one exact layout. A typical test fills a managed instance through a C++ struct
 * laid over it, turns it into bytes with Write, then compares those bytes or loads them into a
 * second instance with Read. Both helpers go through ManagedFields, which calls
 * TransferManagedFields directly; the behaviour tests go through MonoBehaviour::Transfer or
 * CloneObject instead. The fixture sets up the scripting runtime for each test and, afterwards,
 * deletes the recorded engine objects before it takes the hooks down. Callback tests share one
 * CallbackLog, so they clear it just before the step they measure.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerializationCache.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// The fields of one managed instance as the root of a transfer, without a script cache.
struct ManagedFields
{
    ScriptingObjectPtr instance;
    // WriteStream and ReadStream call this with their own transfer type, so one body serves both
    // directions.
    template <class T> void Transfer(T& transfer)
    {
        // The class comes from the instance itself, so the fields visited are those of its runtime
        // class, whatever C++ struct the test used to fill it. The null last argument is the
        // script cache.
        TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    }
};

// A whole behaviour, its managed fields after its own.
struct BehaviourData
{
    // Borrowed: the fixture deletes the behaviour through its recorded ids.
    MonoBehaviour* behaviour;
    template <class T> void Transfer(T& transfer) { behaviour->Transfer(transfer); }
};

// Allocates without running a constructor, so reference fields start null and values start at
// zero; several tests rely on that for their "empty" objects. S must be the struct that mirrors
// klass, because the cast is unchecked. Classes that own an engine value need Constructed instead.
template <class S> S* NewInstance(ScriptingClassPtr klass)
{
    return reinterpret_cast<S*>(scripting_object_new(klass));
}

// Returns the whole stream for one instance. Callbacks may run on the instance during the write
// unless the cloning flag is passed.
template <class S> Bytes Write(S* instance, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    ManagedFields fields = {reinterpret_cast<ScriptingObjectPtr>(instance)};
    return WriteStream(fields, flags);
}

// Fills the instance in place and returns false when the stream was found corrupt. The instance is
// changed even then: the tests on oversized counts look at its fields after a false result.
template <class S>
bool Read(const Bytes& bytes, S* instance, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    ManagedFields fields = {reinterpret_cast<ScriptingObjectPtr>(instance)};
    return ReadStream(bytes, fields, flags);
}

// The first argument is taken by value and extended, so the caller's own bytes stay as they were.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the declared class of a field, which is the way to reach a closed generic list or an array
// class that has no C++ name here. The lookup is passed on unchecked, so the name must match a
// field of the owner.
ScriptingClassPtr FieldClass(ScriptingClassPtr owner, const char* field)
{
    return scripting_class_from_type(scripting_field_get_type(scripting_class_get_field_from_name(owner, field)));
}

std::string Utf8(ScriptingStringPtr string)
{
    // Null gets a text of its own, so a check against "" fails if the string is null rather than
    // empty.
    return string != nullptr ? scripting_string_to_utf8(string) : std::string("<null>");
}

int32_t Length(ScriptingArrayPtr array)
{
    // Null gives -1, so an expected length of 0 also proves that the array exists.
    return array != nullptr ? scripting_array_length32(array) : -1;
}

// Copies the element out of the raw array storage. T must have the array's element size, since it
// sets the stride, and the index is not checked: callers assert the length first or know it from
// how they built the array.
template <class T> T Element(ScriptingArrayPtr array, int32_t index)
{
    T value;
    std::memcpy(&value, ScriptingArrayElements(array) + sizeof(T) * index, sizeof(T));
    return value;
}

// Builds a list whose item array may be longer than its element count, so tests can tell the two
// apart: IntList({7, 8}, 4) has _size 2 and an item array of length 4. The capacity must be at
// least the number of values, because the copy below does not check it.
ManagedList<int32_t>* IntList(std::initializer_list<int32_t> values, int32_t capacity)
{
    ManagedList<int32_t>* list =
        reinterpret_cast<ManagedList<int32_t>*>(scripting_object_new(ListRecords<int32_t>::ListClass()));
    list->_items =
        scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"), 4, capacity);
    std::memcpy(ScriptingArrayElements(list->_items), values.begin(), values.size() * 4);
    // The count is set by hand because the items were copied straight into the array, past the
    // list's own Add.
    list->_size = static_cast<int32_t>(values.size());
    return list;
}

// Gives each test a fresh scripting setup and keeps track of the engine objects it makes. They are
// remembered by instance id, not by pointer, so one that is already destroyed is simply not found
// at the end.
class ManagedFieldTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function leaves just that function. This wrapper stops
        // SetUp as well, so the test does not run on a half-made setup.
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        // The log outlives a single test, so entries from an earlier one would otherwise count
        // here.
        CallbackLog().clear();
    }
    void TearDown() override
    {
        // Objects go first, while the transfer hooks and the scripting manager they may need are
        // still in place. Each id is looked up again, because destroying one object can take
        // others with it.
        for (int32_t id : m_GameObjects)
            if (Object* gameObject = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(gameObject, false);
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        // From here on the steps undo PrepareFieldTransferTest in reverse: transfer tables,
        // reference hooks, then the manager.
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }

    // Produces an engine object that is not attached to a game object and records its id for
    // TearDown. The type must be that of T or of a class derived from it, since the result is cast
    // without a check.
    template <typename T = Object> T& Make(const Vuruz::Type* type)
    {
        Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        m_Made.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }

    // Makes a behaviour on a game object of its own, with a live managed instance of klass.
    // CloneObject tests use it because they go on to ask the copy for its game object. The game
    // object's id alone is recorded, so the behaviour must not be added to m_Made too.
    MonoBehaviour& Scripted(ScriptingClassPtr klass)
    {
        GameObject& gameObject = CreateGameObject("Scripted", "Transform", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        core::string error;
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, &error));
        EXPECT_NE(nullptr, behaviour) << error.c_str();
        gameObject.AppendComponentPair(*behaviour);
        EXPECT_TRUE(SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, klass, nullptr));
        return *behaviour;
    }

    // Ids of objects from Make, which TearDown removes with DeleteObject.
    std::vector<int32_t> m_Made;
    // Ids of game objects that carry components, clones included; TearDown removes them with
    // DestroyObjectChecked, before the objects in m_Made.
    std::vector<int32_t> m_GameObjects;
};

// Pins the stream down byte by byte: no field names, no type marks, and nested objects written
// inline where their field stands.
TEST_F(ManagedFieldTransferTest, FieldsAreWrittenBackToBackInTheirExactLayout)
{
    FieldTests_Abc* abc = NewInstance<FieldTests_Abc>(VO2ROD_CLASS(FieldTests_Abc));
    abc->a = 1;
    abc->b = 1;
    abc->c = 3;
    // Twelve bytes for three fields: each takes a full little-endian word, with nothing in
    // between.
    EXPECT_EQ((Bytes{1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}), Write(abc));

    GameObject& texture = Make<GameObject>(&TypeRecords::GameObject);
    const int32_t id = texture.GetInstanceID();
    FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
    example->a = 1;
    example->b = NewInstance<FieldTests_Inner>(VO2ROD_CLASS(FieldTests_Inner));
    example->b->x = 2.0f;
    // The list class is a closed generic, so it is taken from the field's declared type.
    ScriptingClassPtr listClass = FieldClass(VO2ROD_CLASS(FieldTests_Example), "list");
    example->list = reinterpret_cast<ManagedList<FieldTests_Inner*>*>(scripting_object_new(listClass));
    // Room for four elements while _size is set to 1 below, so the stream must hold one element
    // and not four.
    example->list->_items = scripting_array_new(VO2ROD_CLASS(FieldTests_Inner), sizeof(void*), 4);
    FieldTests_Inner* element = NewInstance<FieldTests_Inner>(VO2ROD_CLASS(FieldTests_Inner));
    element->x = 3.0f;
    std::memcpy(ScriptingArrayElements(example->list->_items), &element, sizeof(element));
    example->list->_size = 1;
    example->texture = GetOrCreateScriptingWrapper(&texture);
    // This field is private in the script and must not show up in the stream; 99 would be easy to
    // spot if it did.
    example->c = 99;
    // In memory (no serialized file) a reference is the instance id and a zero path id.
    const Bytes expected = Concat(StoredWords({1, 0x40000000, 1, 0x40400000, static_cast<uint32_t>(id), 0, 0}), {});
    // The words are a = 1, then b.x = 2.0f (0x40000000) with no mark for the nested object, the
    // list count 1, its element's x = 3.0f (0x40400000), and three words for the reference. Seven
    // words make the 28 bytes checked next.
    EXPECT_EQ(expected, Write(example));
    EXPECT_EQ(28u, expected.size());
}

// Turns one entry of the row list into a table line: the name, the offsets of the single field and
// of its array twin, and the element size. An entry named i32 gives the offsets of i32 and
// i32Array, so both fields must exist under that naming. The third parameter is not used here.
#define VUZ_ROW_CASE(name, type, managed)                                                                              \
    {#name, offsetof(FieldTests_Rows, name), offsetof(FieldTests_Rows, name##Array), sizeof(type)},

// Structures lie inline in an array, so an element has no object header, yet the runtime reports
// field offsets as if it had one. The test checks that the address calculation takes the header
// off again.
TEST_F(ManagedFieldTransferTest, StructureElementsAndTheirFieldsAreAddressedWithoutTheObjectHeader)
{
    ScriptingClassPtr vector3 = GetCoreScriptingClasses().vector3;
    ASSERT_NE(nullptr, vector3);
    ScriptingArrayPtr array = scripting_array_new(vector3, 12, 3);
    TransferCommandContext owner = {1, nullptr, nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};
    const TransferCommandContext element = MakeClassElementContext(owner, array, vector3, 2);
    // A structure element is not an object of its own, so the array stays the owner and the
    // element is found by an offset into it.
    EXPECT_EQ(0, element.ownerIsReference);
    EXPECT_EQ(static_cast<void*>(array), element.ownerAddress);
    // 32 bytes of array header plus two elements of 12 bytes: 32 + 24 = 56.
    EXPECT_EQ(56, element.valueBase);
    // Field y of element 2: the runtime's offset 20 counts the 16-byte header that the element lacks.
    const uint32_t y = scripting_field_get_offset(scripting_class_get_field_from_name(vector3, "y"));
    EXPECT_EQ(20u, y);
    // The same address from the context: 56 + 20 - 16 = 60 bytes from the start of the array.
    // Without taking off the 16, the result would land 16 bytes further, beyond the last element.
    EXPECT_EQ(reinterpret_cast<char*>(array) + 32 + 2 * 12 + 4, GetManagedFieldAddress(element, y));
}

// Runs over a table made from the row list, so a row added there is covered here with no further
// code. Fields are filled and compared as raw bytes, which spares the test a case per type.
TEST_F(ManagedFieldTransferTest, EveryFixedRowAndItsArrayComeBackEqual)
{
    const struct
    {
        const char* name;
        size_t single;
        size_t array;
        size_t size;
    } rows[] = {VUZ_FIELD_TEST_PLAIN_ROWS(VUZ_ROW_CASE)};
    ScriptingClassPtr klass = VO2ROD_CLASS(FieldTests_Rows);
    FieldTests_Rows* source = NewInstance<FieldTests_Rows>(klass);
    char* base = reinterpret_cast<char*>(source);
    for (size_t r = 0; r < sizeof(rows) / sizeof(rows[0]); ++r)
    {
        // The pattern depends on both the row and the byte, so swapped fields or reversed bytes
        // show up. Row 1 starts with 32, 39, 46.
        for (size_t k = 0; k < rows[r].size; ++k)
            base[rows[r].single + k] = static_cast<char>(r * 31 + k * 7 + 1);
        const std::string arrayField = std::string(rows[r].name) + "Array";
        // The element class is read from the array field's declared type, as the table holds names
        // and sizes but no managed classes.
        ScriptingArrayPtr array =
            scripting_array_new(scripting_class_get_element_class(FieldClass(klass, arrayField.c_str())),
                                static_cast<uint32_t>(rows[r].size), 3);
        // A second pattern, running on over all three elements, so that an element repeated or out
        // of place does not compare equal: row 1 starts with 20, 25, 30.
        for (size_t k = 0; k < 3 * rows[r].size; ++k)
            ScriptingArrayElements(array)[k] = static_cast<char>(r * 17 + k * 5 + 3);
        // The array reference is stored through its offset, since the loop has no C++ type for the
        // field.
        std::memcpy(base + rows[r].array, &array, sizeof(array));
    }
    // The accented letter takes two bytes in UTF-8 but one UTF-16 unit, so the stored length (6)
    // differs from the string length (5).
    source->text = scripting_string_new("h\xC3\xA9llo");
    source->textArray =
        scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "String"), sizeof(void*), 3);
    // The null in the middle must come back as an empty string without shifting its neighbours.
    ScriptingStringPtr texts[] = {scripting_string_new("a"), nullptr, scripting_string_new("ccc")};
    std::memcpy(ScriptingArrayElements(source->textArray), texts, sizeof(texts));

    const Bytes bytes = Write(source);
    FieldTests_Rows* target = NewInstance<FieldTests_Rows>(klass);
    ASSERT_TRUE(Read(bytes, target));
    const char* read = reinterpret_cast<const char*>(target);
    for (const auto& row : rows)
    {
        // Comparing bytes instead of values matters for the floats: the pattern may form a NaN,
        // which is not equal to itself as a number.
        EXPECT_EQ(0, std::memcmp(base + row.single, read + row.single, row.size)) << row.name;
        ScriptingArrayPtr written = nullptr;
        ScriptingArrayPtr back = nullptr;
        std::memcpy(&written, base + row.array, sizeof(written));
        std::memcpy(&back, read + row.array, sizeof(back));
        // A fatal check, because the comparison after it reads three elements from the array.
        ASSERT_EQ(3, Length(back)) << row.name;
        EXPECT_EQ(0, std::memcmp(ScriptingArrayElements(written), ScriptingArrayElements(back), 3 * row.size))
            << row.name;
    }
    EXPECT_EQ("h\xC3\xA9llo", Utf8(target->text));
    ASSERT_EQ(3, Length(target->textArray));
    EXPECT_EQ("a", Utf8(Element<ScriptingStringPtr>(target->textArray, 0)));
    EXPECT_EQ("", Utf8(Element<ScriptingStringPtr>(target->textArray, 1)));
    EXPECT_EQ("ccc", Utf8(Element<ScriptingStringPtr>(target->textArray, 2)));
    // Writing the loaded copy gives the same bytes, although the source held a null string where
    // the copy holds an empty one: both are stored as length 0.
    EXPECT_EQ(bytes, Write(target));

    // Null strings and arrays are written empty and read back as empty, never null.
    FieldTests_Rows* empty = NewInstance<FieldTests_Rows>(klass);
    FieldTests_Rows* filled = NewInstance<FieldTests_Rows>(klass);
    ASSERT_TRUE(Read(Write(empty), filled));
    EXPECT_EQ("", Utf8(filled->text));
    EXPECT_EQ(0, Length(filled->textArray));
    EXPECT_EQ(0, Length(filled->i32Array));
    // The source is checked too: writing must not put the empty values into the object it reads
    // from.
    EXPECT_EQ(nullptr, empty->text);
    EXPECT_EQ(nullptr, empty->i32Array);
}

// Sets one element off the diagonal and looks for its place in the stream, since a round trip
// alone would also pass with rows and columns swapped both ways.
TEST_F(ManagedFieldTransferTest, AMatrixIsStoredRowByRow)
{
    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    rows->matrix.e01 = 1.0f;
    const Bytes bytes = Write(rows);
    // The matrix follows i32, bool (aligned), f32, the vectors, the quaternion, the colour, the bounds,
    // the byte, the short, the long, the char, the Vector4, the rect and their (empty) arrays.
    size_t at = 0;
    // Stored sizes of the fields ahead of the matrix, in stream order; the small ones count as 4
    // because they are padded to a word. A row added before the matrix must be added here as well.
    const size_t before[] = {4, 4, 4, 12, 8, 16, 16, 24, 4, 4, 8, 4, 16, 16};
    // The extra 4 is the zero count of the row's empty array. The sizes add up to 140 and the 14
    // counts to 56, so the matrix starts at byte 196.
    for (size_t size : before)
        at += size + 4;
    float second = 0.0f;
    // Row 0, column 1 is the second float when rows come first, at byte 200. Stored by columns it
    // would be the fifth, at byte 212.
    std::memcpy(&second, bytes.data() + at + 4, 4);
    EXPECT_EQ(1.0f, second);
}

// Covers both ends of string handling: zero characters inside a string are kept, and bytes that
// are not valid UTF-8 are decoded without failing the read.
TEST_F(ManagedFieldTransferTest, StringsKeepEveryByteAndDecodeIllFormedUtf8AsReplacements)
{
    const uint16_t withNul[] = {'a', 'b', 0, 'c'};
    FieldTests_Rows* source = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    // The length is given explicitly, since the zero in the middle would end the text early for
    // anything that looks for a terminator.
    source->text = scripting_string_new_utf16(withNul, 4);
    FieldTests_Rows* target = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    ASSERT_TRUE(Read(Write(source), target));
    ASSERT_EQ(4, scripting_string_length(target->text));
    EXPECT_EQ(0, std::memcmp(withNul, scripting_string_chars(target->text), sizeof(withNul)));

    // Only the text field is set: a stream of Rows is all zero counts and values but for it.
    const Bytes empty = Write(NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows)));
    // The stream ends with the text's length and its array's count, both zero here, so the text
    // starts 8 bytes before the end. This holds as long as text and textArray are the last fields
    // of Rows.
    const size_t textAt = empty.size() - 8;
    const struct
    {
        const char* what;
        Bytes stored;
        std::u16string expected;
    } cases[] = {
        {"an ill-formed byte", {3, 0, 0, 0, 'a', 0xFF, 'b', 0}, u"a\uFFFDb"},
        {"a sequence cut short at the end", {2, 0, 0, 0, 'a', 0xE2, 0, 0}, u"a"},
        {"an encoded surrogate", {4, 0, 0, 0, 0xED, 0xA0, 0x80, 'z'}, u"\uFFFD\uFFFD\uFFFDz"},
    };
    for (const auto& c : cases)
    {
        // Each stream keeps the zero fields before the text and replaces the text itself. A case
        // holds the length, the bytes and the padding up to a full word: length 3, then 'a', 0xFF,
        // 'b' and one zero.
        Bytes bytes(empty.begin(), empty.begin() + textAt);
        bytes.insert(bytes.end(), c.stored.begin(), c.stored.end());
        // The count of the string array that follows the text, so the stream is complete.
        bytes.insert(bytes.end(), {0, 0, 0, 0});
        FieldTests_Rows* read = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
        EXPECT_TRUE(Read(bytes, read)) << c.what;
        ASSERT_NE(nullptr, read->text) << c.what;
        // Built from pointer and length, so the comparison covers the whole decoded string. A
        // sequence cut off at the end is dropped without a replacement, while each byte of the
        // encoded surrogate gets one.
        EXPECT_EQ(c.expected, std::u16string(reinterpret_cast<const char16_t*>(scripting_string_chars(read->text)),
                                             static_cast<size_t>(scripting_string_length(read->text))))
            << c.what;
    }
}

// A damaged count must neither cause a huge allocation nor read past the end. The leading zeros in
// a case are the counts of the fields before the one under test. Some counts are chosen so that a
// 32-bit byte size would wrap: 0x40000000 ints of 4 bytes make exactly 2^32, which is 0 in 32
// bits.
TEST_F(ManagedFieldTransferTest, StoredCountsBeyondTheBytesLeftReadAsEmptyAndAreReported)
{
    // Collections: list of int, int array, Inner array, string array, GameObject array, then the fixed
    // buffer (count, 4 ints) and an int.
    const struct
    {
        const char* what;
        Bytes stored;
    } cases[] = {
        {"list count", StoredWords({0x7fffffff})},
        {"int array count", StoredWords({0, 0x40000000})},
        {"class array count", StoredWords({0, 0, 0x7fffffff})},
        {"string length", StoredWords({0, 0, 0, 1, 0x7ffffff0})},
        {"string array count", StoredWords({0, 0, 0, 0x20000000})},
        {"reference array count", StoredWords({0, 0, 0, 0, 0x10000000})},
        {"fixed buffer count", StoredWords({0, 0, 0, 0, 0, 0x7fffffff})},
        {"cut in the middle of a value", Bytes{2, 0, 0, 0, 7, 0}},
    };
    for (const auto& c : cases)
    {
        FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
        // The last case says 2 ints, which need 8 bytes, with 2 bytes left: it must fail like the
        // huge counts and leave no half-filled list.
        EXPECT_FALSE(Read(c.stored, read)) << c.what;
        EXPECT_EQ(0, read->ints->_size) << c.what;
        // The expected 0 rather than -1 shows that fields after the damaged one also get empty
        // arrays and are not left null.
        EXPECT_EQ(0, Length(read->numbers)) << c.what;
        EXPECT_EQ(0, Length(read->inners)) << c.what;
        EXPECT_EQ(0, Length(read->objects)) << c.what;
    }

    // A negative count is an empty array, not corruption.
    FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
    // 0xffffffff is -1 as a signed count. The fixed buffer then takes 4 and 1 to 4, and the
    // closing 5 lands in packed.count, which proves that the reader stayed in step.
    EXPECT_TRUE(Read(StoredWords({0, 0xffffffff, 0, 0, 0, 4, 1, 2, 3, 4, 5}), read));
    EXPECT_EQ(0, Length(read->numbers));
    EXPECT_EQ(5, read->packed.count);
}

// Checks where counts come from on a write and what a read keeps or replaces in an object that
// already holds data.
TEST_F(ManagedFieldTransferTest, ArraysListsAndFixedBuffersFollowTheStoredCounts)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(FieldTests_Collections);
    FieldTests_Collections* source = NewInstance<FieldTests_Collections>(klass);
    source->ints = IntList({7, 8}, 4);
    source->packed.data.FixedElementField = 1;
    source->packed.data.rest[0] = 2;
    source->packed.data.rest[1] = 3;
    source->packed.data.rest[2] = 4;
    const Bytes bytes = Write(source);
    // A null array is written as count 0 and stays null; the list counts its elements, not its capacity;
    // the fixed buffer is written with its capacity.
    EXPECT_EQ(StoredWords({2, 7, 8, 0, 0, 0, 0, 4, 1, 2, 3, 4, 0}), bytes);
    EXPECT_EQ(nullptr, source->numbers);
    EXPECT_EQ(nullptr, source->inners);

    // Same count: the item array stays; a null list or array gets a new one of exactly the stored length.
    FieldTests_Collections* same = NewInstance<FieldTests_Collections>(klass);
    // Two elements in an array of five: the element count matches the stored 2 although the
    // capacity does not, and that is enough to keep the array.
    same->ints = IntList({0, 0}, 5);
    ScriptingArrayPtr items = same->ints->_items;
    ASSERT_TRUE(Read(bytes, same));
    EXPECT_EQ(items, same->ints->_items);
    EXPECT_EQ(8, Element<int32_t>(same->ints->_items, 1));
    EXPECT_EQ(0, Length(same->numbers));
    EXPECT_EQ(0, Length(same->inners));

    FieldTests_Collections* other = NewInstance<FieldTests_Collections>(klass);
    // Three elements against the stored two, so the item array is replaced by one of length 2.
    other->ints = IntList({1, 2, 3}, 3);
    ASSERT_TRUE(Read(bytes, other));
    EXPECT_EQ(2, Length(other->ints->_items));
    EXPECT_EQ(2, other->ints->_size);

    FieldTests_Collections* none = NewInstance<FieldTests_Collections>(klass);
    ASSERT_TRUE(Read(bytes, none));
    ASSERT_NE(nullptr, none->ints);
    EXPECT_EQ(2, none->ints->_size);
    EXPECT_EQ(7, Element<int32_t>(none->ints->_items, 0));

    // A fixed buffer of 4 read from a stored array of 2 changes only its first two elements.
    FieldTests_Collections* buffer = NewInstance<FieldTests_Collections>(klass);
    buffer->packed.data = {9, {9, 9, 9}};
    // Five empty collections, a stored buffer count of 2 with 5 and 6, and packed.count = 0.
    // Elements beyond the stored count keep their 9.
    ASSERT_TRUE(Read(StoredWords({0, 0, 0, 0, 0, 2, 5, 6, 0}), buffer));
    EXPECT_EQ(5, buffer->packed.data.FixedElementField);
    EXPECT_EQ(6, buffer->packed.data.rest[0]);
    EXPECT_EQ(9, buffer->packed.data.rest[1]);
    EXPECT_EQ(9, buffer->packed.data.rest[2]);

    // Elements of an array of classes: a null one is written as a new instance; references by wrapper.
    GameObject& gameObject = Make<GameObject>(&TypeRecords::GameObject);
    FieldTests_Collections* classes = NewInstance<FieldTests_Collections>(klass);
    classes->inners = scripting_array_new(VO2ROD_CLASS(FieldTests_Inner), sizeof(void*), 2);
    FieldTests_Inner* first = NewInstance<FieldTests_Inner>(VO2ROD_CLASS(FieldTests_Inner));
    first->x = 1.5f;
    std::memcpy(ScriptingArrayElements(classes->inners), &first, sizeof(first));
    classes->objects = scripting_array_new(VO2ROD_CLASS(VuruzEngine_GameObject), sizeof(void*), 2);
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&gameObject);
    // The wrapper goes into slot 1 and slot 0 stays null, so a null reference and a live one are
    // both tested and their order matters.
    std::memcpy(ScriptingArrayElements(classes->objects) + sizeof(void*), &wrapper, sizeof(wrapper));
    const Bytes withClasses = Write(classes);
    FieldTests_Collections* back = NewInstance<FieldTests_Collections>(klass);
    ASSERT_TRUE(Read(withClasses, back));
    ASSERT_EQ(2, Length(back->inners));
    EXPECT_EQ(1.5f, Element<FieldTests_Inner*>(back->inners, 0)->x);
    // Null means different things in the two arrays: a null class element comes back as an object
    // with default fields, while a null engine reference stays null.
    ASSERT_NE(nullptr, Element<FieldTests_Inner*>(back->inners, 1));
    EXPECT_EQ(0.0f, Element<FieldTests_Inner*>(back->inners, 1)->x);
    ASSERT_EQ(2, Length(back->objects));
    EXPECT_EQ(nullptr, Element<ScriptingObjectPtr>(back->objects, 0));
    // The very same wrapper is found again through the instance id, not a second one for the same
    // game object.
    EXPECT_EQ(wrapper, Element<ScriptingObjectPtr>(back->objects, 1));
}

// Managed objects that own an engine value, built as scripts build them (the constructor makes the
// engine value).
template <class S> S* Constructed(ScriptingClassPtr klass)
{
    // Unlike NewInstance this runs the constructor, without which nativePtr would be null and
    // NativeOf could not be used on the result.
    return reinterpret_cast<S*>(CreateConstructedScriptingObject(klass));
}

// The engine value behind a managed wrapper. T has to be the engine type that belongs to S, as
// nothing checks the cast, and the wrapper must be non-null and constructed. The reference does
// not own the value.
template <class T, class S> T& NativeOf(S* wrapper)
{
    return *reinterpret_cast<T*>(wrapper->nativePtr);
}

// Makes an array of exactly the given references; null entries are allowed and stand for unset
// elements.
ScriptingArrayPtr WrapperArray(ScriptingClassPtr klass, std::initializer_list<void*> elements)
{
    ScriptingArrayPtr array = scripting_array_new(klass, sizeof(void*), elements.size());
    std::memcpy(ScriptingArrayElements(array), elements.begin(), elements.size() * sizeof(void*));
    return array;
}

VuruzEngine_AnimationCurve* Curve(std::initializer_list<std::pair<float, float>> keys, int32_t postInfinity)
{
    VuruzEngine_AnimationCurve* curve =
        Constructed<VuruzEngine_AnimationCurve>(VO2ROD_CLASS(VuruzEngine_AnimationCurve));
    for (const auto& key : keys)
        NativeOf<AnimationCurve>(curve).AddKey(Keyframe(key.first, key.second));
    // A wrap mode is set along with the keys, so a transfer that carried the keys alone would fail
    // the equality check.
    NativeOf<AnimationCurve>(curve).SetPostInfinityInternal(postInfinity);
    return curve;
}

// Red at time 0 and blue at 0.75; the alpha keys stay as the constructor made them. The red value
// and the mode vary, so that two gradients in one test differ.
VuruzEngine_Gradient* TwoColourGradient(float red, GradientMode mode)
{
    VuruzEngine_Gradient* gradient = Constructed<VuruzEngine_Gradient>(VO2ROD_CLASS(VuruzEngine_Gradient));
    const GradientColorKey keys[] = {{ColorRGBAf(red, 0.0f, 0.0f, 1.0f), 0.0f},
                                     {ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f), 0.75f}};
    NativeOf<Gradient>(gradient).SetColorKeys(keys, 2);
    NativeOf<Gradient>(gradient).SetMode(mode);
    return gradient;
}

VuruzEngine_RectOffset* Offset(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    VuruzEngine_RectOffset* offset = Constructed<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset));
    // Assigned in the order left, right, top, bottom, which the tests' brace lists rely on.
    NativeOf<RectOffset>(offset) = {left, right, top, bottom};
    return offset;
}

// Reads a reference from an array; the result may be null, so tests check it before they use
// NativeOf.
template <class S> S* WrapperAt(ScriptingArrayPtr array, int32_t index)
{
    return reinterpret_cast<S*>(Element<void*>(array, index));
}

// Compares the four sides one by one, for values that come straight from the engine object.
bool SameOffset(const RectOffset& a, const RectOffset& b)
{
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

// These fields hold a managed wrapper around an engine value, so equality is checked on the engine
// values and identity on the wrappers. Single fields, arrays and null elements are all covered.
TEST_F(ManagedFieldTransferTest, CurvesGradientsAndOffsetsComeBackEqualThroughTheirEngineValues)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(FieldTests_Wrapped);
    FieldTests_Wrapped* source = NewInstance<FieldTests_Wrapped>(klass);
    source->curve = Curve({{0.0f, 1.0f}, {1.0f, 3.0f}, {2.5f, -1.0f}}, kInternalWrapModeClamp);
    source->curveArray = WrapperArray(VO2ROD_CLASS(VuruzEngine_AnimationCurve),
                                      {Curve({{0.5f, 2.0f}}, kInternalWrapModePingPong), nullptr});
    source->gradient = TwoColourGradient(0.5f, kGradientModeFixed);
    source->gradientArray =
        WrapperArray(VO2ROD_CLASS(VuruzEngine_Gradient), {TwoColourGradient(0.25f, kGradientModeBlend)});
    // A negative side and the largest 32-bit value show that sides are stored as full signed
    // integers.
    source->offset = Offset(1, -2, 3, 0x7fffffff);
    source->offsetArray =
        WrapperArray(VO2ROD_CLASS(VuruzEngine_RectOffset), {Offset(5, 6, 7, 8), nullptr, Offset(-1, 0, 0, 9)});
    const Bytes bytes = Write(source);

    FieldTests_Wrapped* target = NewInstance<FieldTests_Wrapped>(klass);
    ASSERT_TRUE(Read(bytes, target));
    ASSERT_NE(nullptr, target->curve);
    // The target must get a wrapper of its own; sharing the source's would make the equality check
    // below meaningless.
    EXPECT_NE(source->curve, target->curve);
    EXPECT_TRUE(NativeOf<AnimationCurve>(source->curve).Equals(&NativeOf<AnimationCurve>(target->curve)));
    ASSERT_EQ(2, Length(target->curveArray));
    EXPECT_TRUE(NativeOf<AnimationCurve>(WrapperAt<VuruzEngine_AnimationCurve>(source->curveArray, 0))
                    .Equals(&NativeOf<AnimationCurve>(WrapperAt<VuruzEngine_AnimationCurve>(target->curveArray, 0))));
    // The null element was written as a default curve and reads back as a new object holding one.
    ASSERT_NE(nullptr, WrapperAt<VuruzEngine_AnimationCurve>(target->curveArray, 1));
    const AnimationCurve defaultCurve;
    EXPECT_TRUE(
        defaultCurve.Equals(&NativeOf<AnimationCurve>(WrapperAt<VuruzEngine_AnimationCurve>(target->curveArray, 1))));
    ASSERT_NE(nullptr, target->gradient);
    EXPECT_TRUE(NativeOf<Gradient>(source->gradient).Equals(NativeOf<Gradient>(target->gradient)));
    ASSERT_EQ(1, Length(target->gradientArray));
    EXPECT_TRUE(NativeOf<Gradient>(WrapperAt<VuruzEngine_Gradient>(source->gradientArray, 0))
                    .Equals(NativeOf<Gradient>(WrapperAt<VuruzEngine_Gradient>(target->gradientArray, 0))));
    ASSERT_NE(nullptr, target->offset);
    EXPECT_TRUE(SameOffset({1, -2, 3, 0x7fffffff}, NativeOf<RectOffset>(target->offset)));
    ASSERT_EQ(3, Length(target->offsetArray));
    // The zero entry in the middle is what the null element of the source turns into.
    const RectOffset expectedOffsets[] = {{5, 6, 7, 8}, {0, 0, 0, 0}, {-1, 0, 0, 9}};
    for (int32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, WrapperAt<VuruzEngine_RectOffset>(target->offsetArray, i)) << i;
        EXPECT_TRUE(SameOffset(expectedOffsets[i],
                               NativeOf<RectOffset>(WrapperAt<VuruzEngine_RectOffset>(target->offsetArray, i))))
            << i;
    }
    // The source has null elements and the target has objects with default values, yet both give
    // the same bytes.
    EXPECT_EQ(bytes, Write(target));

    // Null fields and elements are written as the values of newly constructed objects, and stay null.
    FieldTests_Wrapped* empty = NewInstance<FieldTests_Wrapped>(klass);
    // One null element, matched by one constructed element in the other object, so that the counts
    // agree and the comparison is about the element's value.
    empty->offsetArray = WrapperArray(VO2ROD_CLASS(VuruzEngine_RectOffset), {nullptr});
    FieldTests_Wrapped* defaults = NewInstance<FieldTests_Wrapped>(klass);
    defaults->curve = Constructed<VuruzEngine_AnimationCurve>(VO2ROD_CLASS(VuruzEngine_AnimationCurve));
    defaults->gradient = Constructed<VuruzEngine_Gradient>(VO2ROD_CLASS(VuruzEngine_Gradient));
    defaults->offset = Constructed<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset));
    defaults->offsetArray = WrapperArray(VO2ROD_CLASS(VuruzEngine_RectOffset),
                                         {Constructed<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset))});
    // Comparing with constructed objects spares the test from spelling out what a default curve or
    // gradient looks like in bytes.
    EXPECT_EQ(Write(defaults), Write(empty));
    EXPECT_EQ(nullptr, empty->curve);
    EXPECT_EQ(nullptr, empty->gradient);
    EXPECT_EQ(nullptr, empty->offset);
    EXPECT_EQ(nullptr, Element<void*>(empty->offsetArray, 0));
}

// The element count decides whether a read builds a new array or fills the old one. Scripts that
// hold on to an offset object see new values in the second case and none in the first.
TEST_F(ManagedFieldTransferTest, AnOffsetArrayOfAnotherCountIsReplacedAndOneOfTheSameCountKeepsItsObjects)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(FieldTests_Wrapped);
    ScriptingClassPtr offsetClass = VO2ROD_CLASS(VuruzEngine_RectOffset);
    FieldTests_Wrapped* source = NewInstance<FieldTests_Wrapped>(klass);
    source->offsetArray = WrapperArray(offsetClass, {Offset(1, 1, 1, 1), Offset(2, 2, 2, 2), Offset(3, 3, 3, 3)});
    const Bytes bytes = Write(source);

    FieldTests_Wrapped* shorter = NewInstance<FieldTests_Wrapped>(klass);
    VuruzEngine_RectOffset* kept = Offset(9, 9, 9, 9);
    // Two elements against the stored three, so the array has to be replaced.
    shorter->offsetArray = WrapperArray(offsetClass, {kept, nullptr});
    ScriptingArrayPtr old = shorter->offsetArray;
    ASSERT_TRUE(Read(bytes, shorter));
    ASSERT_EQ(3, Length(shorter->offsetArray));
    EXPECT_NE(old, shorter->offsetArray);
    for (int32_t i = 0; i < 3; ++i)
    {
        VuruzEngine_RectOffset* element = WrapperAt<VuruzEngine_RectOffset>(shorter->offsetArray, i);
        ASSERT_NE(nullptr, element) << i;
        // Even the slot that held an object before gets a new one, so the old object cannot change
        // through the new array.
        EXPECT_NE(kept, element) << i;
        EXPECT_TRUE(SameOffset({i + 1, i + 1, i + 1, i + 1}, NativeOf<RectOffset>(element))) << i;
    }
    // The old array and its objects are not touched.
    EXPECT_TRUE(SameOffset({9, 9, 9, 9}, NativeOf<RectOffset>(kept)));

    FieldTests_Wrapped* same = NewInstance<FieldTests_Wrapped>(klass);
    // Three elements, as stored: the array itself, and the object in slot 0, must be kept. The
    // null in slot 1 tests that a missing object is made on the way.
    same->offsetArray = WrapperArray(offsetClass, {kept, nullptr, Offset(0, 0, 0, 0)});
    ScriptingArrayPtr reused = same->offsetArray;
    ASSERT_TRUE(Read(bytes, same));
    EXPECT_EQ(reused, same->offsetArray);
    EXPECT_EQ(kept, WrapperAt<VuruzEngine_RectOffset>(same->offsetArray, 0));
    // The kept object went from 9 to 1 on every side: it was filled in place.
    EXPECT_TRUE(SameOffset({1, 1, 1, 1}, NativeOf<RectOffset>(kept)));
    ASSERT_NE(nullptr, WrapperAt<VuruzEngine_RectOffset>(same->offsetArray, 1));
    EXPECT_TRUE(
        SameOffset({2, 2, 2, 2}, NativeOf<RectOffset>(WrapperAt<VuruzEngine_RectOffset>(same->offsetArray, 1))));
}

TEST_F(ManagedFieldTransferTest, AStoredCountOfEngineValuesBeyondTheBytesLeftReadsAsEmpty)
{
    // Wrapped: curve (count, 3 modes), curve array count, ...: the curve array claims more than is left.
    FieldTests_Wrapped* read = NewInstance<FieldTests_Wrapped>(VO2ROD_CLASS(FieldTests_Wrapped));
    // The first four words form a curve without keys (count 0 and three modes), so the fifth is
    // read as the count of the curve array, with no bytes left behind it.
    EXPECT_FALSE(Read(StoredWords({0, 0, 0, 0, 0x10000000}), read));
    EXPECT_EQ(0, Length(read->curveArray));
}

// Each case runs one transfer and compares the complete callback log, so an extra callback fails
// the test just as a missing one does.
TEST_F(ManagedFieldTransferTest, SerializationCallbacksRunAroundTheFieldsButNotWhenCloning)
{
    const struct
    {
        const char* what;
        bool write;
        TransferInstructionFlags flags;
        std::vector<std::string> expected;
    } cases[] = {
        {"a write runs the before-serialize callback", true, kNoTransferInstructionFlags, {"before:Example"}},
        {"a read runs the after-deserialize callback", false, kNoTransferInstructionFlags, {"after:Example"}},
        {"a cloning write runs none", true, kManagedTransferCloningFlag, {}},
        {"a cloning read runs none", false, kManagedTransferCloningFlag, {}},
    };
    FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
    // Makes the stream for the read cases. This write logs a callback of its own, which the clear
    // at the start of each case removes.
    const Bytes bytes = Write(example);
    for (const auto& c : cases)
    {
        CallbackLog().clear();
        if (c.write)
            Write(example, c.flags);
        else
            Read(bytes, example, c.flags);
        EXPECT_EQ(c.expected, CallbackLog()) << c.what;
    }
}

// Checks how often the two problems are reported, not just that they are: a depth warning once for
// a cache build, an enum error once for each transfer kind that has a table.
TEST_F(ManagedFieldTransferTest, ADeepChainWarnsOnceWhenTheCacheIsBuiltAndA64BitEnumOncePerKind)
{
    const std::string depthWarning = "Serialization depth limit 7 exceeded at 'FieldTests::Link8.next'";
    const std::string enumError = "Unsupported enum type 'FieldTests.Wide' used for field 'wide' in class 'WideHolder'";
    // Once for each kind with a registered table.
    size_t kinds = 0;
    // Counted at run time, so the test still holds when more kinds get a table. The check below
    // asks for at least two, otherwise "once per kind" could not be told from "once".
    for (uint16_t kind : {kManagedTransferBinaryRead, kManagedTransferBinaryWrite, kManagedTransferConvertingRead,
                          kManagedTransferTypeTreeGenerate, kManagedTransferPPtrRemap})
        kinds += GetManagedTransferer(kind) != nullptr ? 1 : 0;
    ASSERT_LE(2u, kinds);
    const struct
    {
        ScriptingClassPtr klass;
        const std::string& message;
        size_t expected;
    } cases[] = {
        {VO2ROD_CLASS(FieldTests_Chain), depthWarning, 1},
        {VO2ROD_CLASS(FieldTests_WideHolder), enumError, kinds},
    };
    for (const auto& c : cases)
    {
        // A new recorder for each case, made before the build, so it sees the messages of that
        // build alone.
        TestLogRecorder log;
        uint8_t reported = 0;
        ScriptSerializationCache* cache = BuildScriptSerializationCache(c.klass, reported);
        size_t count = 0;
        // Compares the start of the message, so text that follows it does not matter.
        for (const std::string& message : log.Messages())
            count += message.compare(0, c.message.size(), c.message) == 0 ? 1 : 0;
        EXPECT_EQ(c.expected, count) << c.message;
        // The total has to match too, which rules out any other message during the build.
        EXPECT_EQ(c.expected, log.Messages().size()) << c.message;
        DestroyScriptSerializationCache(cache);
    }

    // The chain still transfers its first eight values; the enum field is left out, the next one kept.
    FieldTests_WideHolder* holder = NewInstance<FieldTests_WideHolder>(VO2ROD_CLASS(FieldTests_WideHolder));
    holder->wide = 5;
    holder->after = 6;
    TestLogRecorder log;
    // One word, the value of the field after the enum: the unsupported field leaves no gap or
    // placeholder in the stream.
    EXPECT_EQ(StoredWords({6}), Write(holder));
    // Eight 4-byte values, 32 bytes, and then the chain stops: the depth limit cuts the data off
    // instead of failing the write.
    EXPECT_EQ(8u, Write(NewInstance<FieldTests_Chain>(VO2ROD_CLASS(FieldTests_Chain))).size() / 4);
}

// Covers both fates of script fields in a behaviour: with an instance they are transferred field
// by field, without one they are kept as raw bytes and written out again.
TEST_F(ManagedFieldTransferTest, ABehaviourCarriesItsScriptFieldsAndOneWithoutAnInstanceKeepsItsStoredBytes)
{
    MonoBehaviour& source = Make<MonoBehaviour>(&TypeRecords::MonoBehaviour);
    ASSERT_TRUE(SetScriptFromClass(source.GetManagedReference(), source, VO2ROD_CLASS(FieldTests_Abc), nullptr));
    FieldTests_Abc* abc = reinterpret_cast<FieldTests_Abc*>(source.GetInstance());
    ASSERT_NE(nullptr, abc);
    abc->a = 11;
    abc->b = 1;
    abc->c = 33;
    BehaviourData sourceData = {&source};
    const Bytes bytes = WriteStream(sourceData);
    // Needed before the next line, which steps 12 bytes back from the end.
    ASSERT_GE(bytes.size(), 12u);
    // The script's fields come last, after the behaviour's own data, so the end of the stream can
    // be compared without knowing what precedes it.
    EXPECT_EQ(StoredWords({11, 1, 33}), Bytes(bytes.end() - 12, bytes.end()));

    MonoBehaviour& loaded = Make<MonoBehaviour>(&TypeRecords::MonoBehaviour);
    // The script is set before the read, so that there is an instance for the field bytes to go
    // into.
    ASSERT_TRUE(SetScriptFromClass(loaded.GetManagedReference(), loaded, VO2ROD_CLASS(FieldTests_Abc), nullptr));
    BehaviourData loadedData = {&loaded};
    ASSERT_TRUE(ReadStream(bytes, loadedData));
    const FieldTests_Abc* read = reinterpret_cast<const FieldTests_Abc*>(loaded.GetInstance());
    EXPECT_EQ(11, read->a);
    EXPECT_EQ(1, read->b);
    EXPECT_EQ(33, read->c);

    // Hosts whose script gives no instance (the data names none, since a stored script is taken): the
    // field bytes go through a save and a second load whole.
    MonoBehaviour& scriptless = Make<MonoBehaviour>(&TypeRecords::MonoBehaviour);
    BehaviourData scriptlessData = {&scriptless};
    // The stream of a behaviour without a script is its own data alone; adding three words
    // imitates saved script fields that no instance can take.
    const Bytes orphanBytes = Concat(WriteStream(scriptlessData), StoredWords({11, 1, 33}));
    for (int pass = 0; pass < 2; ++pass)
    {
        MonoBehaviour& orphan = Make<MonoBehaviour>(&TypeRecords::MonoBehaviour);
        // The point of this part: with an instance the bytes would be transferred into fields and
        // not stored.
        ASSERT_FALSE(orphan.GetManagedReference().HasInstance(orphan));
        BehaviourData orphanData = {&orphan};
        ASSERT_TRUE(ReadStream(orphanBytes, orphanData));
        EXPECT_EQ(12u, orphan.GetManagedReference().GetStoredFieldBytes().size());
        const Bytes saved = WriteStream(orphanData);
        EXPECT_EQ(orphanBytes.size(), saved.size());
        // The stored bytes come back at the end of the stream, unchanged and in the place where
        // live fields would be.
        EXPECT_EQ(StoredWords({11, 1, 33}), Bytes(saved.end() - 12, saved.end()));
    }
}
// Cloning is a separate path from saving and loading, so the stored bytes need a test of their own
// there.
TEST_F(ManagedFieldTransferTest, ACloneOfABehaviourWithoutAnInstanceKeepsTheStoredFieldBytes)
{
    GameObject& gameObject = CreateGameObject("Orphan", "Transform", nullptr);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    core::string error;
    MonoBehaviour* orphan = static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, &error));
    ASSERT_NE(nullptr, orphan) << error.c_str();
    gameObject.AppendComponentPair(*orphan);
    BehaviourData data = {orphan};
    const Bytes stored = StoredWords({11, 1, 33});
    // Gives the behaviour its stored bytes by loading its own data back with three words appended;
    // everything else in it stays as it was.
    ASSERT_TRUE(ReadStream(Concat(WriteStream(data), stored), data));

    Object* clone = CloneObject(orphan);
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->Is<MonoBehaviour>());
    MonoBehaviour& copy = *static_cast<MonoBehaviour*>(clone);
    // The copy sits on a game object of its own, which TearDown has to destroy as well.
    m_GameObjects.push_back(copy.GetGameObjectPtr()->GetInstanceID());
    EXPECT_FALSE(copy.GetManagedReference().HasInstance(copy));
    const dynamic_array<uint8_t>& kept = copy.GetManagedReference().GetStoredFieldBytes();
    EXPECT_EQ(stored, Bytes(kept.begin(), kept.end()));
}

// The clone must be independent: a different managed instance, with a nested object of its own,
// holding the values of the serialized fields.
TEST_F(ManagedFieldTransferTest, AClonedBehaviourGetsItsOwnInstanceWithTheFieldsAndOnlyTheAfterDeserializeCallback)
{
    MonoBehaviour& source = Scripted(VO2ROD_CLASS(FieldTests_Example));
    FieldTests_Example* example = reinterpret_cast<FieldTests_Example*>(source.GetInstance());
    ASSERT_NE(nullptr, example);
    example->a = 5;
    example->b = NewInstance<FieldTests_Inner>(VO2ROD_CLASS(FieldTests_Inner));
    example->b->x = 2.5f;
    example->c = 9;
    // Cleared after the fields are set, so the log holds what CloneObject causes and nothing from
    // the creation of the script instance.
    CallbackLog().clear();

    Object* clone = CloneObject(&source);
    ASSERT_NE(nullptr, clone);
    ASSERT_TRUE(clone->Is<MonoBehaviour>());
    MonoBehaviour& copy = *static_cast<MonoBehaviour*>(clone);
    m_GameObjects.push_back(copy.GetGameObjectPtr()->GetInstanceID());
    const FieldTests_Example* copied = reinterpret_cast<const FieldTests_Example*>(copy.GetInstance());
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(static_cast<const void*>(example), static_cast<const void*>(copied));
    EXPECT_EQ(5, copied->a);
    ASSERT_NE(nullptr, copied->b);
    // The nested object is copied by value. If the pointer were shared, a change to the clone
    // would also change the source.
    EXPECT_NE(example->b, copied->b);
    EXPECT_EQ(2.5f, copied->b->x);
    // The private field is not serialized, so not copied.
    EXPECT_EQ(0, copied->c);
    // The data copy runs none; the reference pass over the copy writes back, so OnAfterDeserialize runs once.
    EXPECT_EQ(std::vector<std::string>{"after:Example"}, CallbackLog());
}
} // namespace
