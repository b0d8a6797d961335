/*
 * Describes the serialized layout of managed script fields as a tree of named, typed nodes,
 * without transferring their values. FillManagedTransferer maps classes to handlers, and commands
 * run these with a TypeTreeGenerateTransfer in the context. A handler opens a node, adds its
 * children and closes it, so begin and end calls must balance or later fields would land under the
 * wrong parent. Leaf, ValueNode, StringNode and OpenVector with CloseVector are the shared
 * building blocks. Array handlers describe a single "data" element that stands for the whole
 * array, whatever its length.
 */
#include "Runtime/Scripting/ManagedFieldTransfer/TypetreeManagedTransferer.h"
#include <string>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Composite nodes written inline in the text formats.
constexpr uint32_t kFlowMappingMetaFlag = 0x200000;
constexpr uint32_t kLayerMaskBitsMetaFlags = 0x400001;

// The cast is unchecked: context.transfer has to be a TypeTreeGenerateTransfer whenever a handler
// of this table runs.
TypeTreeGenerateTransfer& Generator(TransferCommandContext& context)
{
    return *static_cast<TypeTreeGenerateTransfer*>(context.transfer);
}

const char* FieldAddress(const TransferCommandContext& context, const SerializationCommand& command)
{
    return GetManagedFieldAddress(context, command.desc.offset);
}

// Keeps null as null. Array elements are described with no data, and adding an offset to that
// would hand the generator a bogus address such as 12.
const void* At(const void* base, uint32_t offset)
{
    return base != nullptr ? static_cast<const char*>(base) + offset : nullptr;
}

// The transfer sizes the current node by the basic type it is handed.
void SetByteSize(TypeTreeGenerateTransfer& transfer, uint32_t size)
{
    // The zeros are placeholders whose type carries the size. Sizes other than 1, 2 and 8 count as
    // 4, so a float leaf is sized through int32_t and a double through int64_t; the type's name
    // comes from the caller.
    int8_t one = 0;
    int16_t two = 0;
    int32_t four = 0;
    int64_t eight = 0;
    if (size == 1)
        transfer.TransferBasicData(one);
    else if (size == 2)
        transfer.TransferBasicData(two);
    else if (size == 8)
        transfer.TransferBasicData(eight);
    else
        transfer.TransferBasicData(four);
}

// The size call has to fall between begin and end, while this leaf is the current node.
void Leaf(TypeTreeGenerateTransfer& transfer, const char* name, const char* typeName, const void* data, uint32_t size,
          uint32_t metaFlags = 0)
{
    transfer.BeginTransfer(name, typeName, data, metaFlags);
    SetByteSize(transfer, size);
    transfer.EndTransfer();
}

// Assumes neighbouring 4-byte fields in the order of the names: "x", "y", "z" are taken from
// offsets 0, 4 and 8. A struct with wider fields or padding needs its own Leaf calls.
void Leaves(TypeTreeGenerateTransfer& transfer, std::initializer_list<const char*> names, const char* typeName,
            const void* data)
{
    uint32_t offset = 0;
    for (const char* name : names)
    {
        Leaf(transfer, name, typeName, At(data, offset), 4);
        offset += 4;
    }
}

// Open a "vector" node and its "Array"; CloseVector closes both, marking the array for alignment.
void OpenVector(TypeTreeGenerateTransfer& transfer, const char* name, const void* data, uint32_t metaFlags)
{
    transfer.BeginTransfer(name, "vector", data, metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
}
void CloseVector(TypeTreeGenerateTransfer& transfer, bool alignArray)
{
    // The array is closed first and the vector last, the reverse of OpenVector. Align sits between
    // the two, so it comes after the elements but still inside the vector node.
    transfer.EndArrayTransfer();
    if (alignArray)
        transfer.Align();
    transfer.EndTransfer();
}

// Primitives.
template <uint32_t N> struct Primitive
{
    // Values of 1 or 2 bytes would leave the next field off a 4-byte step, so they ask for
    // alignment; sizes 4 and 8 do not.
    static void Single(const SerializationCommand& command, TransferCommandContext& context, const char* typeName)
    {
        TypeTreeGenerateTransfer& transfer = Generator(context);
        Leaf(transfer, command.desc.name, typeName, FieldAddress(context, command), N, command.desc.metaFlags);
        if (N < 4)
            transfer.Align();
    }
    // Arrays, lists and fixed buffers alike.
    static void Array(const SerializationCommand& command, TransferCommandContext& context, const char* typeName)
    {
        // For a UInt16 array called "ids" the nodes are "ids" (vector), "Array", "data" (UInt16).
        // Elements narrower than 4 bytes align twice: once in CloseVector and once more after the
        // vector is closed.
        TypeTreeGenerateTransfer& transfer = Generator(context);
        OpenVector(transfer, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
        // One element with no address is enough, since the elements share a type; the meta flags
        // stay on the outer node.
        Leaf(transfer, "data", typeName, nullptr, N);
        CloseVector(transfer, true);
        if (N < 4)
            transfer.Align();
    }
};

// Binds a size and a type name to a pair of functions with the two-parameter signature the table
// stores, as the table has no room for a type name.
#define VUZ_TT_PRIMITIVE(Id, size, typeName)                                                                           \
    struct Id                                                                                                          \
    {                                                                                                                  \
        static void Single(const SerializationCommand& c, TransferCommandContext& x)                                   \
        {                                                                                                              \
            Primitive<size>::Single(c, x, typeName);                                                                   \
        }                                                                                                              \
        static void Array(const SerializationCommand& c, TransferCommandContext& x)                                    \
        {                                                                                                              \
            Primitive<size>::Array(c, x, typeName);                                                                    \
        }                                                                                                              \
    };
// The rows stand for layouts, not managed classes, so classes can share one: Boolean and Byte both
// use UInt8Row, and Char and UInt16 both use UInt16Row. The size must match the type name, because
// SetByteSize goes by the size alone.
VUZ_TT_PRIMITIVE(Int32Row, 4, "int")
VUZ_TT_PRIMITIVE(UInt8Row, 1, "UInt8")
VUZ_TT_PRIMITIVE(SInt8Row, 1, "SInt8")
VUZ_TT_PRIMITIVE(SInt16Row, 2, "SInt16")
VUZ_TT_PRIMITIVE(UInt16Row, 2, "UInt16")
VUZ_TT_PRIMITIVE(UInt32Row, 4, "unsigned int")
VUZ_TT_PRIMITIVE(SInt64Row, 8, "SInt64")
VUZ_TT_PRIMITIVE(UInt64Row, 8, "UInt64")
VUZ_TT_PRIMITIVE(FloatRow, 4, "float")
VUZ_TT_PRIMITIVE(DoubleRow, 8, "double")
#undef VUZ_TT_PRIMITIVE

// Strings.
void StringNode(TypeTreeGenerateTransfer& transfer, const char* name, const void* data, uint32_t metaFlags)
{
    // A string is a node holding an "Array" of one-byte "char" elements, aligned after the array
    // because its length can be any number of bytes. The caller's meta flags go on the outer node
    // alone.
    transfer.BeginTransfer(name, "string", data, metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 1);
    Leaf(transfer, "data", "char", nullptr, 1);
    transfer.EndArrayTransfer();
    transfer.Align();
    transfer.EndTransfer();
}

void StringSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    StringNode(Generator(context), command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
}

// Nests one array in another: the field's vector holds "Array", whose "data" is a string node,
// which in turn has its own "Array" and "data" of chars.
void StringArray(const SerializationCommand& command, TransferCommandContext& context)
{
    TypeTreeGenerateTransfer& transfer = Generator(context);
    OpenVector(transfer, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
    StringNode(transfer, "data", nullptr, 0);
    CloseVector(transfer, true);
}

// Value structs, in their managed layout (the matrix held column by column).
enum class ValueKind
{
    Vector2,
    Vector2Int,
    Vector3,
    Vector3Int,
    Vector4,
    Quaternion,
    Color,
    Color32,
    Rect,
    RectInt,
    Bounds,
    BoundsInt,
    Matrix4x4,
    LayerMask,
    PropertyName
};

// Each case opens one node and leaves it open; the EndTransfer after the switch closes it. A new
// case must keep to that, or the nodes after it would nest wrongly. Data may be null, as it is for
// array elements, since At and Leaves pass null through.
void ValueNode(TypeTreeGenerateTransfer& transfer, ValueKind kind, const char* name, const void* data,
               uint32_t metaFlags)
{
    switch (kind)
    {
    // The vectors, the quaternion and the float colour add the flow-mapping flag to the caller's
    // flags; the other kinds pass the caller's flags unchanged.
    case ValueKind::Vector2:
        transfer.BeginTransfer(name, "Vector2f", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y"}, "float", data);
        break;
    case ValueKind::Vector2Int:
        transfer.BeginTransfer(name, "int2_storage", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y"}, "int", data);
        break;
    case ValueKind::Vector3:
        transfer.BeginTransfer(name, "Vector3f", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y", "z"}, "float", data);
        break;
    case ValueKind::Vector3Int:
        transfer.BeginTransfer(name, "int3_storage", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y", "z"}, "int", data);
        break;
    case ValueKind::Vector4:
        transfer.BeginTransfer(name, "Vector4f", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y", "z", "w"}, "float", data);
        break;
    case ValueKind::Quaternion:
        transfer.BeginTransfer(name, "Quaternionf", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"x", "y", "z", "w"}, "float", data);
        break;
    case ValueKind::Color:
        transfer.BeginTransfer(name, "ColorRGBA", data, metaFlags | kFlowMappingMetaFlag);
        Leaves(transfer, {"r", "g", "b", "a"}, "float", data);
        break;
    // Shares the type name "ColorRGBA" with the float colour but has one packed 4-byte leaf
    // instead of four floats. The version set on the open node tells the two layouts apart.
    case ValueKind::Color32:
        transfer.BeginTransfer(name, "ColorRGBA", data, metaFlags);
        transfer.SetVersion(2);
        Leaf(transfer, "rgba", "unsigned int", data, 4, 1);
        break;
    case ValueKind::Rect:
        transfer.BeginTransfer(name, "Rectf", data, metaFlags);
        transfer.SetVersion(2);
        Leaves(transfer, {"x", "y", "width", "height"}, "float", data);
        break;
    case ValueKind::RectInt:
        transfer.BeginTransfer(name, "RectInt", data, metaFlags);
        Leaves(transfer, {"x", "y", "width", "height"}, "int", data);
        break;
    case ValueKind::Bounds:
        transfer.BeginTransfer(name, "AABB", data, metaFlags);
        // Two vector nodes inside one: the first takes bytes 0 to 11, three 4-byte components, so
        // the second starts at 12. BoundsInt is built the same way from integer vectors.
        ValueNode(transfer, ValueKind::Vector3, "m_Center", data, 0);
        ValueNode(transfer, ValueKind::Vector3, "m_Extent", At(data, 12), 0);
        break;
    case ValueKind::BoundsInt:
        transfer.BeginTransfer(name, "BoundsInt", data, metaFlags);
        ValueNode(transfer, ValueKind::Vector3Int, "m_Position", data, 0);
        ValueNode(transfer, ValueKind::Vector3Int, "m_Size", At(data, 12), 0);
        break;
    case ValueKind::Matrix4x4:
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        transfer.BeginTransfer(name, "Matrix4x4f", data, metaFlags);
        // Nodes come out row by row while memory is held column by column, so the offset swaps the
        // two indices. "e01" (row 0, column 1) is at (1 * 4 + 0) * 4 = 16, "e10" at (0 * 4 + 1) *
        // 4 = 4, and "e23" at (3 * 4 + 2) * 4 = 56.
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t column = 0; column < 4; ++column)
                Leaf(transfer, kNames[row * 4 + column], "float", At(data, (column * 4 + row) * 4), 4);
        break;
    }
    case ValueKind::LayerMask:
        transfer.BeginTransfer(name, "BitField", data, metaFlags);
        transfer.SetVersion(2);
        Leaf(transfer, "m_Bits", "unsigned int", data, 4, kLayerMaskBitsMetaFlags);
        break;
    case ValueKind::PropertyName:
        // The node's type is "string", but its child is a single 4-byte "id" and not the character
        // array that StringNode builds.
        transfer.BeginTransfer(name, "string", data, metaFlags);
        Leaf(transfer, "id", "int", data, 4);
        transfer.Align();
        break;
    }
    transfer.EndTransfer();
}

// The kind is a template argument, so each instantiation is a plain function whose pointer fits a
// table row.
template <ValueKind K> void ValueSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ValueNode(Generator(context), K, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
}

template <ValueKind K> void ValueArray(const SerializationCommand& command, TransferCommandContext& context)
{
    TypeTreeGenerateTransfer& transfer = Generator(context);
    OpenVector(transfer, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
    // The element gets no address and no flags of its own; the command's address and flags belong
    // to the vector node.
    ValueNode(transfer, K, "data", nullptr, 0);
    CloseVector(transfer, true);
}

// Engine values held by managed objects: the layout of a default value (a zero rect offset).
void NativeNode(TypeTreeGenerateTransfer& transfer, const char* name, AnimationCurve& value, uint32_t metaFlags)
{
    // Curves and gradients describe themselves through their own transfer code, so their nodes
    // follow any change made there. RectOffset is spelled out by hand below.
    transfer.Transfer(value, name, metaFlags);
}
void NativeNode(TypeTreeGenerateTransfer& transfer, const char* name, Gradient& value, uint32_t metaFlags)
{
    transfer.Transfer(value, name, metaFlags);
}
void NativeNode(TypeTreeGenerateTransfer& transfer, const char* name, RectOffset& value, uint32_t metaFlags)
{
    transfer.BeginTransfer(name, "RectOffset", &value, metaFlags);
    // Reads the value as four 4-byte integers in a row, left, right, top, bottom, so the names
    // must stay in the order of the struct's fields.
    Leaves(transfer, {"m_Left", "m_Right", "m_Top", "m_Bottom"}, "int", &value);
    transfer.EndTransfer();
}

template <class T> void NativeSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    // A local default value supplies the layout, so the managed field is not read and a null one
    // yields the same nodes. Its address is valid for this call only.
    T value = T();
    NativeNode(Generator(context), command.desc.name, value, command.desc.metaFlags);
}

template <class T> void NativeArray(const SerializationCommand& command, TransferCommandContext& context)
{
    TypeTreeGenerateTransfer& transfer = Generator(context);
    // One default value serves as the sample element, whatever the managed array holds.
    T value = T();
    OpenVector(transfer, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
    NativeNode(transfer, "data", value, 0);
    CloseVector(transfer, true);
}

// Object references: "PPtr<$" + class name + ">" holding the engine's reference pair.
std::string ReferenceTypeName(ScriptingClassPtr klass, const char* fallback)
{
    // The fallback counts when there is no class, not when a class has no name. A class named Foo
    // gives "PPtr<$Foo>"; no class and a null fallback give "PPtr<$>".
    const char* name = klass != nullptr ? scripting_class_get_name(klass) : fallback;
    return std::string("PPtr<$") + (name != nullptr ? name : "") + ">";
}

void ReferenceNode(TypeTreeGenerateTransfer& transfer, const char* name, const std::string& typeName,
                   uint32_t metaFlags)
{
    // A zero id stands in for the reference: the nodes are the same whatever the field points at,
    // so no object is looked up.
    int32_t instanceID = 0;
    transfer.BeginTransfer(name, typeName.c_str(), &instanceID, metaFlags);
    TransferPPtrInstanceID(instanceID, transfer);
    transfer.EndTransfer();
}

void ReferenceSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    // A single reference takes its name from the field's own class and can fall back on the
    // command's type name; the array form uses the element class and has no such fallback.
    ReferenceNode(Generator(context), command.desc.name,
                  ReferenceTypeName(command.desc.typeClass, command.desc.typeName), command.desc.metaFlags);
}

void ReferenceArray(const SerializationCommand& command, TransferCommandContext& context)
{
    TypeTreeGenerateTransfer& transfer = Generator(context);
    OpenVector(transfer, command.desc.name, FieldAddress(context, command), command.desc.metaFlags);
    ReferenceNode(transfer, "data", ReferenceTypeName(command.desc.valueClass, ""), 0);
    // Unlike the primitive, string, value and engine-value vectors, this one asks for no alignment
    // after the array.
    CloseVector(transfer, false);
}

// The element functions describe the layout only, so the slot is handed on unused.
void ArrayWrapper(const SerializationCommand& command, TransferCommandContext& context)
{
    // Without an owner the slot keeps a count of -1 and no accessor is made. Nothing is stored
    // afterwards, so a list the accessor had to create is dropped. The context's pointer is
    // cleared because the slot is a local.
    ManagedArraySlot slot = {nullptr, -1};
    if (context.ownerAddress != nullptr)
        slot = ScriptingFieldAccessor(context, command.desc.field).GetArray();
    context.arraySlot = &slot;
    command.elementArrayFunction(command, context);
    context.arraySlot = nullptr;
}

// Opens a node with the class's type name and runs the class's own commands before closing it, so
// its fields become children of that node. The sub-commands are taken from the context first,
// which leaves it at the command that follows the class.
void NestedClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    TypeTreeGenerateTransfer& transfer = Generator(context);
    const char* address = FieldAddress(context, command);
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    // A missing type name becomes an empty one, because the name is handed on as a C string.
    transfer.BeginTransfer(command.desc.name, command.desc.typeName != nullptr ? command.desc.typeName : "", address,
                           command.desc.metaFlags);
    RunSerializationSubCommands(begin, end, transfer, nested);
    transfer.EndTransfer();
}

// The element's nodes once, from no instance: the managed array is neither read nor resized.
void ArrayOfClass(const SerializationCommand& command, TransferCommandContext& context)
{
    // An array "items" of a class Item gives "items" (Item), "Array", "data" (Item) and below that
    // the class's fields. The outer node carries the element's name where the other arrays use
    // "vector", so OpenVector does not fit here.
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    TypeTreeGenerateTransfer& transfer = Generator(context);
    const char* elementName = command.desc.elementClassName != nullptr ? command.desc.elementClassName : "Generic Mono";
    transfer.BeginTransfer(command.desc.name, elementName, FieldAddress(context, command), command.desc.metaFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
    transfer.BeginTransfer("data", elementName, nullptr, 0);
    // The null owner address tells nested commands that there is no instance; ArrayWrapper, for
    // one, then skips reading the field. The element brings its own class and the shared transfer,
    // and starts with no commands, as the range is passed separately.
    TransferCommandContext element = {1,         nullptr, command.desc.valueClass, -1, nullptr, nullptr, nullptr,
                                      &transfer, nullptr};
    RunSerializationSubCommands(begin, end, transfer, element);
    // Three ends for three begins, innermost first: the element, the array, the field.
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// Describing a layout runs no managed callbacks.
void SerializationCallback(const SerializationCommand&, TransferCommandContext&) {}
} // namespace

// Rows pair a class with its single, array and fixed-buffer functions. Primitives use the same
// array function for fixed buffers, while the other rows pass null there. The rows follow the same
// order as those of the remap table.
template <> void FillManagedTransferer<TypeTreeGenerateTransfer>(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
#define VUZ_TT_ROW(klass, Row, metaFlags) rows.Add(klass, &Row::Single, &Row::Array, &Row::Array, metaFlags)
// The kind selects both instantiations, so a row must name the kind that matches its class: a
// mismatch would still compile and describe the wrong layout.
#define VUZ_TT_VALUE(klass, kind)                                                                                      \
    rows.Add(klass, &ValueSingle<ValueKind::kind>, &ValueArray<ValueKind::kind>, nullptr, 0)
    VUZ_TT_ROW(rows.System("Int32"), Int32Row, 0);
    // Differs from the Byte row in its meta flags alone; the same goes for Char and UInt16 further
    // down.
    VUZ_TT_ROW(rows.System("Boolean"), UInt8Row, kManagedTransferMetaBoolean);
    VUZ_TT_ROW(rows.System("Single"), FloatRow, 0);
    rows.Add(rows.System("String"), &StringSingle, &StringArray, nullptr, 0);
    VUZ_TT_VALUE(core.vector3, Vector3);
    VUZ_TT_VALUE(core.vector3Int, Vector3Int);
    VUZ_TT_VALUE(core.vector2, Vector2);
    VUZ_TT_VALUE(core.vector2Int, Vector2Int);
    VUZ_TT_VALUE(core.quaternion, Quaternion);
    VUZ_TT_VALUE(core.color, Color);
    VUZ_TT_VALUE(core.bounds, Bounds);
    VUZ_TT_VALUE(core.boundsInt, BoundsInt);
    VUZ_TT_ROW(rows.System("Byte"), UInt8Row, 0);
    VUZ_TT_ROW(rows.System("Int16"), SInt16Row, 0);
    VUZ_TT_ROW(rows.System("Int64"), SInt64Row, 0);
    VUZ_TT_ROW(rows.System("Char"), UInt16Row, kManagedTransferMetaChar16);
    VUZ_TT_VALUE(core.vector4, Vector4);
    VUZ_TT_VALUE(core.rect, Rect);
    VUZ_TT_VALUE(core.rectInt, RectInt);
    VUZ_TT_VALUE(core.matrix4x4, Matrix4x4);
    VUZ_TT_VALUE(core.color32, Color32);
    VUZ_TT_VALUE(core.layerMask, LayerMask);
    VUZ_TT_VALUE(core.propertyName, PropertyName);
    rows.Add(core.animationCurve, &NativeSingle<AnimationCurve>, &NativeArray<AnimationCurve>, nullptr, 0);
    rows.Add(core.gradient, &NativeSingle<Gradient>, &NativeArray<Gradient>, nullptr, 0);
    rows.Add(core.rectOffset, &NativeSingle<RectOffset>, &NativeArray<RectOffset>, nullptr, 0);
    VUZ_TT_ROW(rows.System("SByte"), SInt8Row, 0);
    VUZ_TT_ROW(rows.System("UInt16"), UInt16Row, 0);
    VUZ_TT_ROW(rows.System("UInt32"), UInt32Row, 0);
    VUZ_TT_ROW(rows.System("UInt64"), UInt64Row, 0);
    VUZ_TT_ROW(rows.System("Double"), DoubleRow, 0);
#undef VUZ_TT_VALUE
#undef VUZ_TT_ROW

    // These handlers are chosen by the shape of a field rather than by a class in the rows:
    // callbacks, arrays and lists, object references, nested classes and arrays of classes.
    table.serializationCallback = &SerializationCallback;
    table.arrayWrapper = &ArrayWrapper;
    table.objectReference = {core.object, &ReferenceSingle, &ReferenceArray, nullptr, 0, 1};
    table.nestedClass = &NestedClass;
    table.arrayOfClass = &ArrayOfClass;
}
