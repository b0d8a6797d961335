/*
 * Checks how managed fields are filled from stored data whose type tree may differ from the class.
 * Most tests describe a tree with StoredObject, append the matching bytes in the same order, and
 * read both into a new instance through ReadFields; the curve test instead writes a real instance
 * and reads that back. The cases cover byte order, missing, reordered or differently typed
 * children, reuse of held objects and damaged counts or text. The fixture sets up the transfer and
 * its hooks, and deletes the objects a test made.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ConvertManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestClasses.h"
#include "Tests/Runtime/Scripting/ManagedFieldTransfer/FieldTransferTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
template <class S> S* NewInstance(ScriptingClassPtr klass)
{
    // No constructor runs, so fields start as zero or null unless a test sets them. S has to be
    // the layout of klass, since the cast isn't checked.
    return reinterpret_cast<S*>(scripting_object_new(klass));
}

// Reads the instance's managed fields from the stored object, as the root of the transfer.
template <class S>
void ReadFields(StoredObject& stored, S* instance, TransferInstructionFlags flags = kNoTransferInstructionFlags)
{
    // The layout struct and the managed object share one address, so the class can be asked from
    // the object.
    ScriptingObjectPtr object = reinterpret_cast<ScriptingObjectPtr>(instance);
    stored.Read([&](ConvertingReadTransfer& transfer)
                { TransferManagedFields(transfer, object, scripting_object_get_class(object), nullptr); },
                flags);
}

int32_t Length(ScriptingArrayPtr array)
{
    // Null gives -1, which keeps a null field apart from an empty array with length 0.
    return array != nullptr ? scripting_array_length32(array) : -1;
}

template <class T> T Element(ScriptingArrayPtr array, int32_t index)
{
    T value;
    // Steps by sizeof(T), so T must have the array's element size. The index isn't checked here;
    // the tests compare the length first.
    std::memcpy(&value, ScriptingArrayElements(array) + sizeof(T) * index, sizeof(T));
    return value;
}

ScriptingArrayPtr IntArray(std::initializer_list<int32_t> values)
{
    // The 4 is the size of an Int32 element and matches the byte count of the copy below.
    ScriptingArrayPtr array =
        scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"), 4, values.size());
    std::memcpy(ScriptingArrayElements(array), values.begin(), values.size() * 4);
    return array;
}

std::string Utf8(ScriptingStringPtr string)
{
    // The marker keeps a null string apart from an empty one, which several tests rely on.
    return string != nullptr ? scripting_string_to_utf8(string) : std::string("<null>");
}

// An int array field: "vector" { "Array" { "size", "data" int } }.
void AddIntVector(StoredObject& stored, const char* name)
{
    // AddArray gives back the array's node, and the element type is added beneath it. In the
    // bytes, the count comes first and the elements follow.
    stored.Add(stored.AddArray(stored.Root(), "vector", name), "int", "data", 4);
}

class ConvertTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the set-up if the preparation fails, so the log isn't touched in a half-made
        // state.
        ASSERT_NO_FATAL_FAILURE(PrepareFieldTransferTest());
        CallbackLog().clear();
    }
    void TearDown() override
    {
        // Goes by instance ID and not by pointer: an object that's already gone isn't found and is
        // skipped.
        for (int32_t id : m_Made)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DeleteObject(object);
        // The hooks are removed before the manager they work with is destroyed.
        RemoveManagedFieldTransfer();
        RemoveManagedReferenceHooks();
        DestroyTestMonoManager();
    }

    int32_t MakeGameObject()
    {
        Object* object =
            Produce(&TypeRecords::GameObject, &TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        // Noted for TearDown, which deletes the object.
        m_Made.push_back(object->GetInstanceID());
        return object->GetInstanceID();
    }

    std::vector<int32_t> m_Made;
};

bool IntToFloatTimesTen(void* data, ConvertingReadTransfer& transfer)
{
    int32_t stored = 0;
    // Reads with the type found in the data, an int, although the field is a float. The factor 10
    // makes the result differ from a plain cast: 3 gives 30.0.
    transfer.ReadCurrentValue(stored);
    *static_cast<float*>(data) = static_cast<float>(stored) * 10.0f;
    return true;
}

TEST_F(ConvertTransferTest, EveryWidthReadsInBothByteOrders)
{
    // The same values go through both orders; the swap on writing and the flag on reading have to
    // agree.
    for (const bool swapped : {false, true})
    {
        StoredObject stored;
        const TypeTreeIterator root = stored.Root();
        stored.Add(root, "int", "i32", 4);
        stored.Add(root, "SInt64", "i64", 8);
        stored.Add(root, "float", "f32", 4);
        stored.Add(root, "double", "f64", 8);
        // The align flag pads to four bytes after the value, so a 2-byte field is followed by two
        // filler bytes and the 1-byte field by three. Leaving out a filler would shift everything
        // after it.
        stored.Add(root, "SInt16", "i16", 2, kAlignBytesFlag);
        stored.Add(root, "UInt8", "u8", 1, kAlignBytesFlag);
        stored.Add(root, "UInt16", "char16", 2, kAlignBytesFlag);
        stored.Value(int32_t(-123456789), swapped)
            .Value(int64_t(0x0102030405060708), swapped)
            .Value(1.5f, swapped)
            .Value(-2.25e100, swapped)
            .Value(int16_t(-2), swapped)
            .Bytes({0, 0})
            .Value(uint8_t(0xAB))
            .Bytes({0, 0, 0})
            .Value(uint16_t(0x263A), swapped)
            .Bytes({0, 0});
        FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
        // The flag says how the bytes were written above; a mismatch would turn the multi-byte
        // values round.
        ReadFields(stored, rows, swapped ? kSwapEndianess : kNoTransferInstructionFlags);
        EXPECT_EQ(-123456789, rows->i32) << swapped;
        EXPECT_EQ(0x0102030405060708, rows->i64) << swapped;
        EXPECT_EQ(1.5f, rows->f32) << swapped;
        EXPECT_EQ(-2.25e100, rows->f64) << swapped;
        EXPECT_EQ(-2, rows->i16) << swapped;
        // A single byte has no order, so it was stored without the swap argument.
        EXPECT_EQ(0xAB, rows->u8) << swapped;
        EXPECT_EQ(0x263A, rows->char16) << swapped;
    }
}

TEST_F(ConvertTransferTest, FieldsTheDataLacksKeepTheirValues)
{
    StoredObject stored;
    stored.Add(stored.Root(), "float", "f32", 4);
    stored.Value(4.0f);
    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    // Values the data doesn't mention, one of each kind: a number, a structure, an array and a
    // string. Each has to survive the read.
    rows->i32 = 17;
    rows->vector3 = {1.0f, 2.0f, 3.0f};
    ScriptingArrayPtr numbers = IntArray({5, 6});
    rows->i32Array = numbers;
    rows->text = scripting_string_new("kept");
    ReadFields(stored, rows);
    EXPECT_EQ(4.0f, rows->f32);
    EXPECT_EQ(17, rows->i32);
    EXPECT_EQ(2.0f, rows->vector3.y);
    // Compares references: the same array must still be there and not an equal copy.
    EXPECT_EQ(numbers, rows->i32Array);
    EXPECT_EQ("kept", Utf8(rows->text));
    // Null before and absent from the data, so it stays null.
    EXPECT_EQ(nullptr, rows->textArray);

    // A null nested class field gets its instance all the same; its fields keep their defaults.
    StoredObject onlyA;
    onlyA.Add(onlyA.Root(), "int", "a", 4);
    onlyA.Value(int32_t(9));
    FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
    ReadFields(onlyA, example);
    EXPECT_EQ(9, example->a);
    // This is where a nested class differs from an array or string: the instance is made although
    // the data has no "b".
    ASSERT_NE(nullptr, example->b);
    EXPECT_EQ(0.0f, example->b->x);
}

TEST_F(ConvertTransferTest, AStoredArrayOfThreeReusesOnlyAnArrayOfThree)
{
    const struct
    {
        const char* what;
        std::vector<int32_t> held; // empty: a null field
        // Whether the array object in the field must be the same one after the read.
        bool reused;
    } cases[] = {
        {"null field", {}, false},
        {"three elements", {0, 0, 0}, true},
        {"five elements", {1, 2, 3, 4, 5}, false},
    };
    for (const auto& c : cases)
    {
        StoredObject stored;
        AddIntVector(stored, "numbers");
        // The count 3, then the elements 7, 8 and 9.
        stored.Value(int32_t(3)).Value(int32_t(7)).Value(int32_t(8)).Value(int32_t(9));
        FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
        if (!c.held.empty())
        {
            // Made with exactly the length of the case, because the length is what decides on
            // reuse.
            read->numbers = scripting_array_new(scripting_class_from_name(scripting_get_corlib(), "System", "Int32"), 4,
                                                c.held.size());
            std::memcpy(ScriptingArrayElements(read->numbers), c.held.data(), c.held.size() * 4);
        }
        ScriptingArrayPtr before = read->numbers;
        ReadFields(stored, read);
        ASSERT_EQ(3, Length(read->numbers)) << c.what;
        // Reference comparison. Five held elements aren't cut down to three: the field gets a new
        // array, as it does from null.
        EXPECT_EQ(c.reused, read->numbers == before) << c.what;
        EXPECT_EQ(7, Element<int32_t>(read->numbers, 0)) << c.what;
        EXPECT_EQ(8, Element<int32_t>(read->numbers, 1)) << c.what;
        EXPECT_EQ(9, Element<int32_t>(read->numbers, 2)) << c.what;
    }
}

TEST_F(ConvertTransferTest, AFixedBufferTakesThePrefixItHasRoomFor)
{
    const struct
    {
        std::vector<int32_t> stored;
        // In the second case two values are stored, so the last two places keep the -3 and -4 set
        // before the read.
        int32_t expected[4];
    } cases[] = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
        {{7, 8}, {7, 8, -3, -4}},
    };
    for (const auto& c : cases)
    {
        StoredObject stored;
        const TypeTreeIterator packed = stored.Add(stored.Root(), "Packed", "packed", -1);
        stored.Add(stored.AddArray(packed, "vector", "data"), "int", "data", 4);
        stored.Add(packed, "int", "count", 4);
        stored.Value(static_cast<int32_t>(c.stored.size()));
        for (int32_t value : c.stored)
            stored.Value(value);
        // Follows the elements directly. Reading 99 into count proves that the surplus 5 and 6 of
        // the first case were stepped over and not taken for the next field.
        stored.Value(int32_t(99));
        FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
        // The negative values make any untouched place easy to spot.
        read->packed.data = {-1, {-2, -3, -4}};
        ReadFields(stored, read);
        int32_t buffer[4];
        std::memcpy(buffer, &read->packed.data, sizeof(buffer));
        EXPECT_EQ(std::vector<int32_t>(c.expected, c.expected + 4), std::vector<int32_t>(buffer, buffer + 4))
            << c.stored.size();
        EXPECT_EQ(99, read->packed.count) << c.stored.size();
        EXPECT_FALSE(stored.WasOutOfBounds());
    }
}

TEST_F(ConvertTransferTest, StoredTypesThatDifferAreConvertedOrReadAsFound)
{
    // The conversion table is shared, so the earlier entry is kept and put back after the read.
    const ConversionFunction previous = FindTypeConversion("int", "float");
    RegisterTypeConversion("int", "float", &IntToFloatTimesTen);
    StoredObject stored;
    const TypeTreeIterator root = stored.Root();
    // The stored type is int and the field a float, so the registered function is called and turns
    // 3 into 30.0.
    stored.Add(root, "int", "f32", 4);
    // No conversion from these: the field counts as found all the same.
    stored.Add(root, "OddNumber", "f64", 8);
    stored.Add(root, "OddText", "text", 4);
    stored.Add(stored.AddArray(root, "vector", "i32Array"), "OddNumber", "data", 4);
    // One value for each field in tree order: 3 for f32, then all bits set for the two fields that
    // can't be converted.
    stored.Value(int32_t(3)).Value(int64_t(-1)).Value(int32_t(-1));
    // The count 2 can be read, but the elements 5 and 6 have a type without a conversion.
    stored.Value(int32_t(2)).Value(int32_t(5)).Value(int32_t(6));
    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    rows->f64 = 0.5;
    rows->text = scripting_string_new("old");
    rows->i32Array = IntArray({1, 2, 3});
    ReadFields(stored, rows);
    // Put back before the checks, so a failing one can't leave the test's function registered.
    RegisterTypeConversion("int", "float", previous);
    EXPECT_EQ(30.0f, rows->f32);
    // The number keeps its earlier 0.5, while the text becomes empty and loses "old".
    EXPECT_EQ(0.5, rows->f64);
    EXPECT_EQ("", Utf8(rows->text));
    // The array takes the stored length 2, not the former 3, and its elements are zero: neither 5
    // and 6 nor the old 1 and 2.
    ASSERT_EQ(2, Length(rows->i32Array));
    EXPECT_EQ(0, Element<int32_t>(rows->i32Array, 0));
    EXPECT_EQ(0, Element<int32_t>(rows->i32Array, 1));
}

TEST_F(ConvertTransferTest, ReferencesBecomeTheWrappersOfTheirObjects)
{
    const int32_t id = MakeGameObject();
    StoredObject stored;
    const TypeTreeIterator root = stored.Root();
    const TypeTreeIterator array = stored.AddArray(root, "vector", "objects");
    const TypeTreeIterator element = stored.Add(array, "PPtr<$GameObject>", "data", 12);
    stored.Add(element, "int", "m_FileID", 4);
    stored.Add(element, "SInt64", "m_PathID", 8);
    // The count 2, then two pairs. The first has the instance ID as m_FileID with path 0; the
    // second is all zeros and stands for no object.
    stored.Value(int32_t(2)).Value(id).Value(int64_t(0)).Value(int32_t(0)).Value(int64_t(0));
    FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
    ReadFields(stored, read);
    ASSERT_EQ(2, Length(read->objects));
    ScriptingObjectPtr first = Element<ScriptingObjectPtr>(read->objects, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(id, GetInstanceIDFromScriptingWrapper(first));
    // A zero reference leaves a null element; it doesn't shorten the array.
    EXPECT_EQ(nullptr, Element<ScriptingObjectPtr>(read->objects, 1));

    StoredObject single;
    const TypeTreeIterator texture = single.Add(single.Root(), "PPtr<$GameObject>", "texture", 12);
    single.Add(texture, "int", "m_FileID", 4);
    single.Add(texture, "SInt64", "m_PathID", 8);
    single.Value(id).Value(int64_t(0));
    // The same reference as a single field and not an array element.
    FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
    ReadFields(single, example);
    ASSERT_NE(nullptr, example->texture);
    EXPECT_EQ(id, GetInstanceIDFromScriptingWrapper(example->texture));
}

TEST_F(ConvertTransferTest, ValueStructuresAreReadChildByChildByName)
{
    StoredObject stored;
    const TypeTreeIterator root = stored.Root();
    // Children reordered and "y" missing.
    const TypeTreeIterator vector = stored.Add(root, "Vector3f", "vector3", -1, kTransferUsingFlowMappingStyle);
    stored.Add(vector, "float", "z", 4);
    stored.Add(vector, "float", "x", 4);
    // Only "m_Extent" of the bounds.
    const TypeTreeIterator bounds = stored.Add(root, "AABB", "bounds", -1);
    const TypeTreeIterator extent = stored.Add(bounds, "Vector3f", "m_Extent", -1);
    stored.Add(extent, "float", "x", 4);
    // Stored row by row.
    const TypeTreeIterator matrix = stored.Add(root, "Matrix4x4f", "matrix", -1);
    stored.Add(matrix, "float", "e01", 4);
    stored.Add(matrix, "float", "e10", 4);
    const TypeTreeIterator mask = stored.Add(root, "BitField", "layerMask", -1, 0, false, 2);
    stored.Add(mask, "unsigned int", "m_Bits", 4, 0x400001);
    // Integer structures: "y" of the box's size only, and the vector's "y" before its "x".
    const TypeTreeIterator box = stored.Add(root, "BoundsInt", "boundsInt", -1);
    const TypeTreeIterator size = stored.Add(box, "int3_storage", "m_Size", -1, kTransferUsingFlowMappingStyle);
    stored.Add(size, "int", "y", 4);
    const TypeTreeIterator pair = stored.Add(root, "int2_storage", "vector2Int", -1, kTransferUsingFlowMappingStyle);
    stored.Add(pair, "int", "y", 4);
    stored.Add(pair, "int", "x", 4);
    // In tree order: z = 3 and x = 1 of the vector, x = 5 of the extent, e01 = 7, e10 = 8.
    stored.Value(3.0f, true).Value(1.0f, true).Value(5.0f, true).Value(7.0f, true).Value(8.0f, true);
    // The highest and the lowest bit are set, so a lost sign bit or a wrong byte order would show.
    stored.Value(uint32_t(0x80000001), true);
    // The box's size y = -70000, then the vector's y = 0x01020304 before its x = -5, following the
    // order in the tree.
    stored.Value(int32_t(-70000), true).Value(int32_t(0x01020304), true).Value(int32_t(-5), true);
    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    // Preset so that children absent from the data can be seen to keep their values.
    rows->vector3 = {-1.0f, -2.0f, -3.0f};
    rows->bounds.m_Center = {9.0f, 9.0f, 9.0f};
    rows->boundsInt = {{1, 2, 3}, {4, 5, 6}};
    ReadFields(stored, rows, kSwapEndianess);
    EXPECT_EQ(1.0f, rows->vector3.x);
    // The data has no "y", so the preset stays, while x and z are matched by name in spite of
    // their order.
    EXPECT_EQ(-2.0f, rows->vector3.y);
    EXPECT_EQ(3.0f, rows->vector3.z);
    // The whole centre is absent from the data and keeps its 9.
    EXPECT_EQ(9.0f, rows->bounds.m_Center.x);
    EXPECT_EQ(5.0f, rows->bounds.m_Extent.x);
    float elements[16];
    // Copied to a plain array to check the layout in memory.
    std::memcpy(elements, &rows->matrix, sizeof(elements));
    // Column by column in memory: e01 (row 0, column 1) is element 4, e10 is element 1.
    EXPECT_EQ(7.0f, elements[4]);
    EXPECT_EQ(8.0f, elements[1]);
    EXPECT_EQ(0.0f, elements[0]);
    uint32_t bits = 0;
    std::memcpy(&bits, &rows->layerMask, 4);
    EXPECT_EQ(0x80000001u, bits);
    // The position isn't stored at all; of the size, just y changes, from 5 to -70000.
    EXPECT_EQ(3, rows->boundsInt.m_Position.z);
    EXPECT_EQ(4, rows->boundsInt.m_Size.x);
    EXPECT_EQ(-70000, rows->boundsInt.m_Size.y);
    EXPECT_EQ(6, rows->boundsInt.m_Size.z);
    EXPECT_EQ(-5, rows->vector2Int.x);
    EXPECT_EQ(0x01020304, rows->vector2Int.y);
}

// The managed fields of one instance as the root "Base" of every kind.
struct ManagedFieldsRoot
{
    // The object whose fields are transferred; its class is asked from it on each transfer.
    ScriptingObjectPtr instance;
    static const char* GetTypeString() { return "MonoBehaviour"; }
    // One template serves all three uses: building the type tree, writing the bytes and reading
    // them back.
    template <class T> void Transfer(T& transfer)
    {
        TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    }
};

template <class S> S* Constructed(ScriptingClassPtr klass)
{
    // Unlike NewInstance, this runs the constructor, which the wrappers need: their nativePtr is
    // used straight afterwards.
    return reinterpret_cast<S*>(CreateConstructedScriptingObject(klass));
}

template <class T, class S> T& NativeOf(S* wrapper)
{
    // The wrapper must have its native object; a zero pointer isn't caught here.
    return *reinterpret_cast<T*>(wrapper->nativePtr);
}

TEST_F(ConvertTransferTest, StoredCurvesGradientsAndOffsetsGiveNullFieldsNewObjectsWithTheStoredValues)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(FieldTests_Wrapped);
    FieldTests_Wrapped* source = NewInstance<FieldTests_Wrapped>(klass);
    source->curve = Constructed<VuruzEngine_AnimationCurve>(VO2ROD_CLASS(VuruzEngine_AnimationCurve));
    // Two keys and a changed wrap mode, so the curve can't equal a newly made one by chance.
    NativeOf<AnimationCurve>(source->curve).AddKey(Keyframe(0.0f, 2.0f));
    NativeOf<AnimationCurve>(source->curve).AddKey(Keyframe(3.0f, -1.0f));
    NativeOf<AnimationCurve>(source->curve).SetPreInfinityInternal(kInternalWrapModeClamp);
    source->gradient = Constructed<VuruzEngine_Gradient>(VO2ROD_CLASS(VuruzEngine_Gradient));
    const GradientAlphaKey alphas[] = {{0.25f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    NativeOf<Gradient>(source->gradient).SetAlphaKeys(alphas, 3);
    VuruzEngine_RectOffset* offset = Constructed<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset));
    // Four different values, so sides that were mixed up would show: left is 4 and top is 2 in the
    // checks below.
    NativeOf<RectOffset>(offset) = {4, 3, 2, 1};
    source->offset = offset;
    ScriptingArrayPtr offsets = scripting_array_new(VO2ROD_CLASS(VuruzEngine_RectOffset), sizeof(void*), 2);
    // Fills the second element and leaves the first null, to see what a null element becomes.
    std::memcpy(ScriptingArrayElements(offsets) + sizeof(void*), &offset, sizeof(offset));
    source->offsetArray = offsets;
    ManagedFieldsRoot written = {reinterpret_cast<ScriptingObjectPtr>(source)};
    TypeTree tree;
    // Tree and bytes come from the same instance, so they match each other.
    GenerateTree(written, tree);
    const std::vector<uint8_t> bytes = WriteStream(written);

    // All fields start as null, so each object found after the read was made by it.
    FieldTests_Wrapped* target = NewInstance<FieldTests_Wrapped>(klass);
    ManagedFieldsRoot read = {reinterpret_cast<ScriptingObjectPtr>(target)};
    ASSERT_TRUE(ReadConverting(tree, bytes, read));
    ASSERT_NE(nullptr, target->curve);
    ASSERT_NE(0, target->curve->nativePtr);
    EXPECT_TRUE(NativeOf<AnimationCurve>(source->curve).Equals(&NativeOf<AnimationCurve>(target->curve)));
    ASSERT_NE(nullptr, target->gradient);
    ASSERT_NE(0, target->gradient->nativePtr);
    EXPECT_TRUE(NativeOf<Gradient>(source->gradient).Equals(NativeOf<Gradient>(target->gradient)));
    ASSERT_NE(nullptr, target->offset);
    // Third in {4, 3, 2, 1}.
    EXPECT_EQ(2, NativeOf<RectOffset>(target->offset).top);
    ASSERT_EQ(2, Length(target->offsetArray));
    const VuruzEngine_RectOffset* first = Element<VuruzEngine_RectOffset*>(target->offsetArray, 0);
    const VuruzEngine_RectOffset* second = Element<VuruzEngine_RectOffset*>(target->offsetArray, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // The null element of the source comes back as a real offset with zero sides, not as null.
    EXPECT_EQ(0, reinterpret_cast<const RectOffset*>(first->nativePtr)->left);
    EXPECT_EQ(4, reinterpret_cast<const RectOffset*>(second->nativePtr)->left);
    // Empty arrays and absent fields: a null field stays null when the data lacks it.
    EXPECT_EQ(0, Length(target->curveArray));
    StoredObject none;
    FieldTests_Wrapped* untouched = NewInstance<FieldTests_Wrapped>(klass);
    // The stored object has no children at all. These fields stay null, unlike the nested class
    // "b" in an earlier test.
    ReadFields(none, untouched);
    EXPECT_EQ(nullptr, untouched->curve);
    EXPECT_EQ(nullptr, untouched->gradient);
    EXPECT_EQ(nullptr, untouched->offset);
    EXPECT_EQ(nullptr, untouched->offsetArray);
}

TEST_F(ConvertTransferTest, AnOffsetChildTheDataLacksTakesZeroNotThePreviousValue)
{
    StoredObject stored;
    const TypeTreeIterator offset = stored.Add(stored.Root(), "RectOffset", "offset", -1);
    // The only side in the data; the other three have no child.
    stored.Add(offset, "int", "m_Top", 4);
    stored.Value(int32_t(0x0A0B0C0D), true);
    FieldTests_Wrapped* wrapped = NewInstance<FieldTests_Wrapped>(VO2ROD_CLASS(FieldTests_Wrapped));
    wrapped->offset = Constructed<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset));
    // Remembered to check that the read fills the held wrapper and doesn't replace it.
    VuruzEngine_RectOffset* kept = wrapped->offset;
    NativeOf<RectOffset>(kept) = {9, 9, 9, 9};
    ReadFields(stored, wrapped, kSwapEndianess);
    EXPECT_EQ(kept, wrapped->offset);
    const RectOffset& value = NativeOf<RectOffset>(kept);
    // 9 before the read, 0 after. This differs from the vectors and boxes above, whose absent
    // children keep their values.
    EXPECT_EQ(0, value.left);
    EXPECT_EQ(0, value.right);
    EXPECT_EQ(0x0A0B0C0D, value.top);
    EXPECT_EQ(0, value.bottom);
}

TEST_F(ConvertTransferTest, AStoredArrayOfTwoClassesGivesTwoFreshInstances)
{
    StoredObject stored;
    const TypeTreeIterator array = stored.AddArray(stored.Root(), "Inner", "inners");
    const TypeTreeIterator data = stored.Add(array, "Inner", "data", 4);
    stored.Add(data, "float", "x", 4);
    // The count 2, then one float x for each instance.
    stored.Value(int32_t(2)).Value(0.5f).Value(0.25f);
    FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
    ScriptingClassPtr inner = VO2ROD_CLASS(FieldTests_Inner);
    // Three places against a stored count of two, so this array can't be reused.
    ScriptingArrayPtr held = scripting_array_new(inner, sizeof(void*), 3);
    FieldTests_Inner* old = NewInstance<FieldTests_Inner>(inner);
    // Puts an instance in the first place; the read must not carry it over into the new array.
    std::memcpy(ScriptingArrayElements(held), &old, sizeof(old));
    read->inners = held;
    ReadFields(stored, read);
    ASSERT_EQ(2, Length(read->inners));
    EXPECT_NE(held, read->inners);
    FieldTests_Inner* first = Element<FieldTests_Inner*>(read->inners, 0);
    FieldTests_Inner* second = Element<FieldTests_Inner*>(read->inners, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // A new instance, even though the old array had one at the same index.
    EXPECT_NE(old, first);
    EXPECT_EQ(0.5f, first->x);
    EXPECT_EQ(0.25f, second->x);
}

TEST_F(ConvertTransferTest, NestedClassesAndListsOfClassesAreReadIntoTheirInstances)
{
    StoredObject stored;
    const TypeTreeIterator root = stored.Root();
    const TypeTreeIterator b = stored.Add(root, "Inner", "b", -1);
    stored.Add(b, "float", "x", 4);
    const TypeTreeIterator list = stored.AddArray(root, "Inner", "list");
    stored.Add(stored.Add(list, "Inner", "data", 4), "float", "x", 4);
    // In tree order: x = 1.5 of "b", the list's count 1, then x = 2.5 of its single element.
    stored.Value(1.5f).Value(int32_t(1)).Value(2.5f);
    FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
    ReadFields(stored, example);
    ASSERT_NE(nullptr, example->b);
    EXPECT_EQ(1.5f, example->b->x);
    ASSERT_NE(nullptr, example->list);
    // The list's own count; the array behind _items may be longer than the number of elements in
    // use.
    ASSERT_EQ(1, example->list->_size);
    FieldTests_Inner* element = Element<FieldTests_Inner*>(example->list->_items, 0);
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(2.5f, element->x);
    // The reads used no bytes past the end of the data.
    EXPECT_FALSE(stored.WasOutOfBounds());
}

TEST_F(ConvertTransferTest, AfterDeserializeRunsOnceUnlessCloning)
{
    // The bit 0x80 is the cloning case. It drops the callback but not the read, so a is 1 both
    // times.
    for (const TransferInstructionFlags flags : {0u, 0x80u})
    {
        StoredObject stored;
        stored.Add(stored.Root(), "int", "a", 4);
        stored.Value(int32_t(1));
        // Emptied for each pass, or the first pass's entry would turn up in the second.
        CallbackLog().clear();
        FieldTests_Example* example = NewInstance<FieldTests_Example>(VO2ROD_CLASS(FieldTests_Example));
        ReadFields(stored, example, flags);
        EXPECT_EQ(1, example->a);
        const std::vector<std::string> expected =
            flags == 0 ? std::vector<std::string>{"after:Example"} : std::vector<std::string>{};
        EXPECT_EQ(expected, CallbackLog()) << flags;
    }
}

TEST_F(ConvertTransferTest, StoredCountsBeyondTheBytesLeftReadAsEmptyAndAreReported)
{
    const struct
    {
        const char* what;
        const char* field;
        // Far more than the bytes that follow. For the int array, 0x40000000 elements of 4 bytes
        // make 2^32, which would wrap to 0 in 32 bits.
        int32_t count;
    } cases[] = {
        {"int array count", "numbers", 0x40000000},
        {"string array count", "texts", 0x20000000},
        {"class array count", "inners", 0x7fffffff},
    };
    for (const auto& c : cases)
    {
        StoredObject stored;
        // All three cases share this part; just the element type below differs with the field.
        const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", c.field);
        if (std::strcmp(c.field, "texts") == 0)
            stored.AddString(array, "data");
        else if (std::strcmp(c.field, "inners") == 0)
            stored.Add(stored.Add(array, "Inner", "data", 4), "float", "x", 4);
        else
            stored.Add(array, "int", "data", 4);
        // Two integers follow the count, 8 bytes in all.
        stored.Value(c.count).Value(int32_t(1)).Value(int32_t(2));
        FieldTests_Collections* read = NewInstance<FieldTests_Collections>(VO2ROD_CLASS(FieldTests_Collections));
        TestLogRecorder log;
        ReadFields(stored, read);
        EXPECT_TRUE(stored.WasOutOfBounds()) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        // Accepts 0 for an empty array and -1 for null. The two fields the case doesn't store stay
        // null.
        EXPECT_GE(0, Length(read->numbers)) << c.what;
        EXPECT_GE(0, Length(read->texts)) << c.what;
        EXPECT_GE(0, Length(read->inners)) << c.what;
    }

    // A string longer than the data: refused, the field an empty string.
    StoredObject text;
    text.AddString(text.Root(), "text");
    // Claims 0x7ffffff0 bytes where 4 follow.
    text.Value(int32_t(0x7ffffff0)).Value(int32_t(0x41414141));
    FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
    TestLogRecorder log;
    ReadFields(text, rows);
    EXPECT_TRUE(text.WasOutOfBounds());
    EXPECT_FALSE(log.Messages().empty());
    // Empty and not null: Utf8 would give "<null>" for a null field.
    EXPECT_EQ("", Utf8(rows->text));
}

TEST_F(ConvertTransferTest, IllFormedUtf8BecomesReplacementCharacters)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // An ill-formed byte in the middle becomes one U+FFFD, but a sequence that the end cuts
        // off is dropped without one. The NUL case gives its length, 3, because the literal alone
        // would end at the NUL.
        std::u16string expected;
    } cases[] = {
        {"an ill-formed byte", {'a', 0xFF, 'b'}, u"a\uFFFDb"},
        {"a sequence cut short at the end", {'a', 0xE2}, u"a"},
        {"an embedded NUL", {'a', 0, 'c'}, std::u16string(u"a\0c", 3)},
    };
    for (const auto& c : cases)
    {
        StoredObject stored;
        stored.AddString(stored.Root(), "text");
        std::vector<uint8_t> padded = c.bytes;
        // Stored text is padded to four bytes, while the count written below is that of the real
        // bytes: 3 bytes get one zero, 2 bytes get two.
        while (padded.size() % 4 != 0)
            padded.push_back(0);
        stored.Value(static_cast<int32_t>(c.bytes.size())).Bytes(padded);
        FieldTests_Rows* rows = NewInstance<FieldTests_Rows>(VO2ROD_CLASS(FieldTests_Rows));
        ReadFields(stored, rows);
        ASSERT_NE(nullptr, rows->text) << c.what;
        // Built from pointer and length, so the characters after an embedded NUL are compared too.
        EXPECT_EQ(c.expected, std::u16string(reinterpret_cast<const char16_t*>(scripting_string_chars(rows->text)),
                                             static_cast<size_t>(scripting_string_length(rows->text))))
            << c.what;
        // Also for the cut-off sequence: its missing bytes weren't looked for beyond the data.
        EXPECT_FALSE(stored.WasOutOfBounds()) << c.what;
    }
}
} // namespace
