#include "Runtime/Scripting/ManagedFieldTransfer/ConvertManagedTransferer.h"
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Math/GradientTransfer.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ManagedFieldTransfer/BinaryManagedTransferer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedClassArrayHelpers.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldAddress.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTableRows.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedNativeConverters.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ScriptingFieldAccessor.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
ConvertingReadTransfer& Converter(TransferCommandContext& context)
{
    return *static_cast<ConvertingReadTransfer*>(context.transfer);
}

// One field, child or element: absent leaves everything as it is and reports false; a stored type
// that differs goes through the registered conversion into convertTarget (none: the target keeps
// its value, the field still counts as found).
template <class F>
bool ReadField(ConvertingReadTransfer& transfer, const char* name, const char* typeName, bool nameOnly,
               void* convertTarget, F&& readStored)
{
    ConversionFunction conversion = nullptr;
    const int32_t result =
        transfer.BeginTransfer(name, typeName, &conversion, nameOnly ? ConvertingReadTransfer::kMatchAnyType : 0);
    if (result == ConvertingReadTransfer::kNotFound)
        return false;
    if (result > 0)
        readStored();
    else if (conversion != nullptr && convertTarget != nullptr)
        conversion(convertTarget, transfer);
    transfer.EndTransfer();
    return true;
}

// The stored "Array" of the current node into values, one per stored element; elements the data
// lacks or cannot convert stay value-initialised. A count the bytes left cannot hold (at the stored
// element's size, at least one byte) is corruption: reported by the reader and read as empty.
template <class V, class F>
void ReadStoredArray(ConvertingReadTransfer& transfer, std::vector<V>& values, const char* elementType, bool nameOnly,
                     F&& readElement)
{
    values.clear();
    int32_t stored = 0;
    if (!transfer.BeginArrayTransfer("Array", "Array", stored))
        return;
    uint64_t elementSize = 1;
    const TypeTreeIterator size = transfer.GetCurrentNode().Children();
    const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : size.Next();
    if (!element.IsNull() && element.GetNode().m_ByteSize > 1)
        elementSize = static_cast<uint64_t>(element.GetNode().m_ByteSize);
    CachedReader& reader = transfer.GetCachedReader();
    const size_t count = reader.AcceptStoredCount(stored, transfer.GetCurrentDataPosition() + 4, elementSize);
    values.resize(count);
    for (size_t i = 0; i < count && !reader.IsOutOfBounds(); ++i)
        if (!ReadField(transfer, "data", elementType, nameOnly, &values[i], [&] { readElement(values[i]); }))
            break;
    transfer.EndArrayTransfer();
}



// --- Primitives -------------------------------------------------------------------------------------

template <class T> void ReadPrimitiveSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    T value = T();
    if (at != nullptr)
        std::memcpy(&value, at, sizeof(T));
    if (ReadField(transfer, command.desc.name, SerializeTraits<T>::GetTypeString(), false, &value,
                  [&] { transfer.ReadCurrentValue(value); }) &&
        at != nullptr)
        std::memcpy(at, &value, sizeof(T));
}

template <class T> bool ReadPrimitiveVector(ConvertingReadTransfer& transfer, const char* name, std::vector<T>& values)
{
    return ReadField(transfer, name, "vector", true, nullptr,
                     [&]
                     {
                         ReadStoredArray(transfer, values, SerializeTraits<T>::GetTypeString(), false,
                                         [&](T& element) { transfer.ReadCurrentValue(element); });
                     });
}

template <class T> void ReadPrimitiveArray(const SerializationCommand& command, TransferCommandContext& context)
{
    std::vector<T> values;
    if (ReadPrimitiveVector(Converter(context), command.desc.name, values))
        StorePlainElements(command, context, values.data(), values.size(), sizeof(T));
}

// A fixed-size buffer takes the first stored elements it has room for; later ones keep their values.
template <class T> void ReadFixedBuffer(const SerializationCommand& command, TransferCommandContext& context)
{
    std::vector<T> values;
    if (!ReadPrimitiveVector(Converter(context), command.desc.name, values))
        return;
    StoreFixedBufferPrefix(command, context, values.data(), values.size(), sizeof(T));
}

// --- Value structures -------------------------------------------------------------------------------

// The stored children of an engine value type and where each lies in the managed value. Every
// primitive child is 4 bytes; a composite child has its own layout.
struct StructLayout;
struct StructChild
{
    const char* name;
    const char* typeName;
    uint32_t offset;
    const StructLayout* composite;
};
struct StructLayout
{
    const char* typeName;
    uint32_t valueSize;
    const StructChild* children;
    uint32_t childCount;
};

constexpr uint32_t kLargestValueSize = 64;

#define VZ_FLOAT_CHILD(name, index)                                                                                    \
    {                                                                                                                  \
        name, "float", (index)*4, nullptr                                                                              \
    }
#define VZ_INT_CHILD(name, index)                                                                                      \
    {                                                                                                                  \
        name, "int", (index)*4, nullptr                                                                                \
    }

constexpr StructChild kXY[] = {VZ_FLOAT_CHILD("x", 0), VZ_FLOAT_CHILD("y", 1)};
constexpr StructChild kXYZ[] = {VZ_FLOAT_CHILD("x", 0), VZ_FLOAT_CHILD("y", 1), VZ_FLOAT_CHILD("z", 2)};
constexpr StructChild kXYZW[] = {VZ_FLOAT_CHILD("x", 0), VZ_FLOAT_CHILD("y", 1), VZ_FLOAT_CHILD("z", 2),
                                 VZ_FLOAT_CHILD("w", 3)};
constexpr StructChild kRGBA[] = {VZ_FLOAT_CHILD("r", 0), VZ_FLOAT_CHILD("g", 1), VZ_FLOAT_CHILD("b", 2),
                                 VZ_FLOAT_CHILD("a", 3)};
constexpr StructChild kRectFloats[] = {VZ_FLOAT_CHILD("x", 0), VZ_FLOAT_CHILD("y", 1), VZ_FLOAT_CHILD("width", 2),
                                       VZ_FLOAT_CHILD("height", 3)};
constexpr StructChild kIntXY[] = {VZ_INT_CHILD("x", 0), VZ_INT_CHILD("y", 1)};
constexpr StructChild kIntXYZ[] = {VZ_INT_CHILD("x", 0), VZ_INT_CHILD("y", 1), VZ_INT_CHILD("z", 2)};
constexpr StructChild kRectInts[] = {VZ_INT_CHILD("x", 0), VZ_INT_CHILD("y", 1), VZ_INT_CHILD("width", 2),
                                     VZ_INT_CHILD("height", 3)};
constexpr StructChild kColor32Children[] = {{"rgba", "unsigned int", 0, nullptr}};
constexpr StructChild kBitFieldChildren[] = {{"m_Bits", "unsigned int", 0, nullptr}};
constexpr StructChild kPropertyNameChildren[] = {VZ_INT_CHILD("id", 0)};
// Stored row by row, held column by column: "eRC" lies at column C, row R.
#define VZ_MATRIX_CHILD(row, column)                                                                                   \
    {                                                                                                                  \
        "e" #row #column, "float", ((column)*4 + (row)) * 4, nullptr                                                   \
    }
#define VZ_MATRIX_ROW(row)                                                                                             \
    VZ_MATRIX_CHILD(row, 0), VZ_MATRIX_CHILD(row, 1), VZ_MATRIX_CHILD(row, 2), VZ_MATRIX_CHILD(row, 3)
constexpr StructChild kMatrixChildren[] = {VZ_MATRIX_ROW(0), VZ_MATRIX_ROW(1), VZ_MATRIX_ROW(2), VZ_MATRIX_ROW(3)};
#undef VZ_MATRIX_ROW
#undef VZ_MATRIX_CHILD
#undef VZ_INT_CHILD
#undef VZ_FLOAT_CHILD

#define VZ_LAYOUT(children) children, static_cast<uint32_t>(sizeof(children) / sizeof(children[0]))
constexpr StructLayout kVector2Layout = {"Vector2f", 8, VZ_LAYOUT(kXY)};
constexpr StructLayout kVector2IntLayout = {"int2_storage", 8, VZ_LAYOUT(kIntXY)};
constexpr StructLayout kVector3Layout = {"Vector3f", 12, VZ_LAYOUT(kXYZ)};
constexpr StructLayout kVector3IntLayout = {"int3_storage", 12, VZ_LAYOUT(kIntXYZ)};
constexpr StructLayout kVector4Layout = {"Vector4f", 16, VZ_LAYOUT(kXYZW)};
constexpr StructLayout kQuaternionLayout = {"Quaternionf", 16, VZ_LAYOUT(kXYZW)};
constexpr StructLayout kColorLayout = {"ColorRGBA", 16, VZ_LAYOUT(kRGBA)};
constexpr StructLayout kColor32Layout = {"ColorRGBA", 4, VZ_LAYOUT(kColor32Children)};
constexpr StructLayout kRectLayout = {"Rectf", 16, VZ_LAYOUT(kRectFloats)};
constexpr StructLayout kRectIntLayout = {"RectInt", 16, VZ_LAYOUT(kRectInts)};
constexpr StructChild kBoundsChildren[] = {{"m_Center", "Vector3f", 0, &kVector3Layout},
                                           {"m_Extent", "Vector3f", 12, &kVector3Layout}};
constexpr StructChild kBoundsIntChildren[] = {{"m_Position", "int3_storage", 0, &kVector3IntLayout},
                                              {"m_Size", "int3_storage", 12, &kVector3IntLayout}};
constexpr StructLayout kBoundsLayout = {"AABB", 24, VZ_LAYOUT(kBoundsChildren)};
constexpr StructLayout kBoundsIntLayout = {"BoundsInt", 24, VZ_LAYOUT(kBoundsIntChildren)};
constexpr StructLayout kMatrixLayout = {"Matrix4x4f", 64, VZ_LAYOUT(kMatrixChildren)};
constexpr StructLayout kLayerMaskLayout = {"BitField", 4, VZ_LAYOUT(kBitFieldChildren)};
constexpr StructLayout kPropertyNameLayout = {"string", 4, VZ_LAYOUT(kPropertyNameChildren)};
#undef VZ_LAYOUT

struct StructValue
{
    alignas(8) char bytes[kLargestValueSize];
};

// The children of the current stored node into value; a child the data lacks keeps its bytes.
void ReadStructChildren(ConvertingReadTransfer& transfer, const StructLayout& layout, char* value)
{
    for (uint32_t i = 0; i < layout.childCount; ++i)
    {
        const StructChild& child = layout.children[i];
        char* at = value + child.offset;
        if (child.composite != nullptr)
        {
            ReadField(transfer, child.name, child.typeName, true, nullptr,
                      [&] { ReadStructChildren(transfer, *child.composite, at); });
            continue;
        }
        alignas(8) char stored[8];
        std::memcpy(stored, at, 4);
        uint32_t bits = 0;
        if (ReadField(transfer, child.name, child.typeName, false, stored,
                      [&]
                      {
                          transfer.ReadCurrentValue(bits);
                          std::memcpy(stored, &bits, 4);
                      }))
            std::memcpy(at, stored, 4);
    }
}

template <const StructLayout* L>
void ReadStructSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    char* at = GetManagedFieldAddress(context, command.desc.offset);
    StructValue value = {};
    if (at != nullptr)
        std::memcpy(value.bytes, at, L->valueSize);
    if (ReadField(transfer, command.desc.name, L->typeName, true, nullptr,
                  [&] { ReadStructChildren(transfer, *L, value.bytes); }) &&
        at != nullptr)
        std::memcpy(at, value.bytes, L->valueSize);
}

template <const StructLayout* L>
void ReadStructArray(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    std::vector<StructValue> values;
    if (!ReadField(transfer, command.desc.name, "vector", true, nullptr,
                   [&]
                   {
                       ReadStoredArray(transfer, values, L->typeName, true,
                                       [&](StructValue& element) { ReadStructChildren(transfer, *L, element.bytes); });
                   }))
        return;
    // Packed to the value size before the copy into the managed elements.
    std::vector<char> packed(values.size() * L->valueSize);
    for (size_t i = 0; i < values.size(); ++i)
        std::memcpy(packed.data() + i * L->valueSize, values[i].bytes, L->valueSize);
    StorePlainElements(command, context, packed.data(), values.size(), L->valueSize);
}

// --- Strings ----------------------------------------------------------------------------------------

void ReadStringText(ConvertingReadTransfer& transfer, core::string& text)
{
    SerializeTraits<core::string>::Transfer(text, transfer);
}

void ReadStringSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    core::string text;
    if (ReadField(transfer, command.desc.name, "string", false, &text, [&] { ReadStringText(transfer, text); }))
        SetScriptingStringField(context, command.desc.offset, text);
}

void ReadStringArray(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    std::vector<core::string> texts;
    if (!ReadField(transfer, command.desc.name, "vector", true, nullptr,
                   [&] {
                       ReadStoredArray(transfer, texts, "string", false,
                                       [&](core::string& text) { ReadStringText(transfer, text); });
                   }))
        return;
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        StringsToScriptingStringArray(texts, *context.arraySlot, command.desc.valueClass);
}

// --- Object references ------------------------------------------------------------------------------

void ReadReferenceSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    int32_t instanceID = 0;
    if (!ReadField(transfer, command.desc.name, command.desc.typeName, true, nullptr,
                   [&] { TransferPPtrInstanceID(instanceID, transfer); }))
        return;
    if (context.ownerAddress != nullptr)
        SetScriptingFieldObject(
            context, command.desc.offset,
            GetScriptingWrapperForInstanceIDShim(instanceID, command.desc.typeClass, nullptr, transfer.GetFlags()));
}

void ReadReferenceArray(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    std::vector<int32_t> ids;
    if (!ReadField(transfer, command.desc.name, "vector", true, nullptr,
                   [&] {
                       ReadStoredArray(transfer, ids, "PPtr", true,
                                       [&](int32_t& id) { TransferPPtrInstanceID(id, transfer); });
                   }))
        return;
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        InstanceIDsToScriptingObjectArray(ids, *context.arraySlot, command.desc.valueClass, transfer.GetFlags());
}

// --- Engine values held by managed objects ----------------------------------------------------------

// Read into a default value, so that children the data lacks take the default and not the managed
// object's previous value; the object receives it only when the field was found.
constexpr StructChild kRectOffsetChildren[] = {{"m_Left", "int", 0, nullptr},
                                               {"m_Right", "int", 4, nullptr},
                                               {"m_Top", "int", 8, nullptr},
                                               {"m_Bottom", "int", 12, nullptr}};
constexpr StructLayout kRectOffsetLayout = {"RectOffset", 16, kRectOffsetChildren,
                                            static_cast<uint32_t>(sizeof(kRectOffsetChildren) /
                                                                  sizeof(kRectOffsetChildren[0]))};

void ReadNativeValue(ConvertingReadTransfer& transfer, AnimationCurve& value)
{
    value.Transfer(transfer);
}
void ReadNativeValue(ConvertingReadTransfer& transfer, Gradient& value)
{
    value.Transfer(transfer);
}
void ReadNativeValue(ConvertingReadTransfer& transfer, RectOffset& value)
{
    char bytes[sizeof(RectOffset)];
    std::memcpy(bytes, &value, sizeof(bytes));
    ReadStructChildren(transfer, kRectOffsetLayout, bytes);
    std::memcpy(&value, bytes, sizeof(bytes));
}

const char* NativeTypeName(const AnimationCurve*)
{
    return AnimationCurve::GetTypeString();
}
const char* NativeTypeName(const Gradient*)
{
    return Gradient::GetTypeString();
}
const char* NativeTypeName(const RectOffset*)
{
    return kRectOffsetLayout.typeName;
}

template <class T> void ReadNativeSingle(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    T value = T();
    if (ReadField(transfer, command.desc.name, NativeTypeName(&value), true, nullptr,
                  [&] { ReadNativeValue(transfer, value); }))
        SetNativeValueOfField(context, command.desc.offset, command.desc.typeClass, value);
}

template <class T> void ReadNativeArray(const SerializationCommand& command, TransferCommandContext& context)
{
    ConvertingReadTransfer& transfer = Converter(context);
    std::vector<T> values;
    if (!ReadField(transfer, command.desc.name, "vector", true, nullptr,
                   [&]
                   {
                       ReadStoredArray(transfer, values, NativeTypeName(static_cast<const T*>(nullptr)), true,
                                       [&](T& element) { ReadNativeValue(transfer, element); });
                   }))
        return;
    if (context.arraySlot != nullptr && context.ownerAddress != nullptr)
        NativeValuesToScriptingArray(values, *context.arraySlot, command.desc.valueClass);
}

// --- Arrays, nested classes, callbacks --------------------------------------------------------------

const char* StoredClassName(const SerializationCommand& command)
{
    return command.desc.elementClassName != nullptr ? command.desc.elementClassName : "Generic Mono";
}

// A null reference-class field gets its instance even when the data lacks the field.
void ReadNestedClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    TransferCommandContext nested = MakeNestedClassContext(command, context);
    ConvertingReadTransfer& transfer = Converter(context);
    const char* typeName = command.desc.typeName != nullptr ? command.desc.typeName : "Generic Mono";
    ReadField(transfer, command.desc.name, typeName, true, nullptr,
              [&] { RunSerializationSubCommands(begin, end, transfer, nested); });
}

void ReadArrayOfClass(const SerializationCommand& command, TransferCommandContext& context)
{
    const SerializationCommand* begin = nullptr;
    const SerializationCommand* end = nullptr;
    TakeSubCommands(command, context, begin, end);
    ConvertingReadTransfer& transfer = Converter(context);
    ManagedArraySlot scratch = {nullptr, -1};
    ManagedArraySlot& slot = context.arraySlot != nullptr ? *context.arraySlot : scratch;
    const char* elementType = StoredClassName(command);
    ReadField(transfer, command.desc.name, elementType, true, nullptr,
              [&]
              {
                  int32_t stored = 0;
                  if (!transfer.BeginArrayTransfer("Array", "Array", stored))
                      return;
                  CachedReader& reader = transfer.GetCachedReader();
                  const int32_t count =
                      static_cast<int32_t>(reader.AcceptStoredCount(stored, transfer.GetCurrentDataPosition() + 4, 1));
                  if (context.ownerAddress != nullptr)
                      ResizeClassArraySlot(slot, command.desc.valueClass, count);
                  // Every element gets its instance, also those the data no longer reaches.
                  bool reading = true;
                  for (int32_t i = 0; i < count; ++i)
                  {
                      TransferCommandContext element =
                          slot.array != nullptr
                              ? MakeClassElementContext(context, slot.array, command.desc.valueClass, i)
                              : TransferCommandContext{1,       nullptr, command.desc.valueClass, -1,     nullptr,
                                                       nullptr, nullptr, context.transfer,        nullptr};
                      if (reading)
                          reading = ReadField(transfer, "data", elementType, true, nullptr,
                                              [&] { RunSerializationSubCommands(begin, end, transfer, element); }) &&
                                    !reader.IsOutOfBounds();
                  }
                  transfer.EndArrayTransfer();
              });
}

void ReadSerializationCallback(const SerializationCommand& command, TransferCommandContext& context)
{
    if (!command.afterDeserialize || (Converter(context).GetFlags() & kManagedTransferCloningFlag) != 0)
        return;
    InvokeSerializationCallback(command, context);
}
} // namespace

template <> void FillManagedTransferer<ConvertingReadTransfer>(ManagedTransferer& table)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    ManagedTableRows rows(table);
#define VZ_PRIMITIVE(T) &ReadPrimitiveSingle<T>, &ReadPrimitiveArray<T>, &ReadFixedBuffer<T>
#define VZ_STRUCT(layout) &ReadStructSingle<&layout>, &ReadStructArray<&layout>, nullptr
    rows.Add(rows.System("Int32"), VZ_PRIMITIVE(int32_t), 0);
    rows.Add(rows.System("Boolean"), VZ_PRIMITIVE(uint8_t), kManagedTransferMetaBoolean);
    rows.Add(rows.System("Single"), VZ_PRIMITIVE(float), 0);
    rows.Add(rows.System("String"), &ReadStringSingle, &ReadStringArray, nullptr, 0);
    rows.Add(core.vector3, VZ_STRUCT(kVector3Layout), 0);
    rows.Add(core.vector3Int, VZ_STRUCT(kVector3IntLayout), 0);
    rows.Add(core.vector2, VZ_STRUCT(kVector2Layout), 0);
    rows.Add(core.vector2Int, VZ_STRUCT(kVector2IntLayout), 0);
    rows.Add(core.quaternion, VZ_STRUCT(kQuaternionLayout), 0);
    rows.Add(core.color, VZ_STRUCT(kColorLayout), 0);
    rows.Add(core.bounds, VZ_STRUCT(kBoundsLayout), 0);
    rows.Add(core.boundsInt, VZ_STRUCT(kBoundsIntLayout), 0);
    rows.Add(rows.System("Byte"), VZ_PRIMITIVE(uint8_t), 0);
    rows.Add(rows.System("Int16"), VZ_PRIMITIVE(int16_t), 0);
    rows.Add(rows.System("Int64"), VZ_PRIMITIVE(int64_t), 0);
    rows.Add(rows.System("Char"), VZ_PRIMITIVE(uint16_t), kManagedTransferMetaChar16);
    rows.Add(core.vector4, VZ_STRUCT(kVector4Layout), 0);
    rows.Add(core.rect, VZ_STRUCT(kRectLayout), 0);
    rows.Add(core.rectInt, VZ_STRUCT(kRectIntLayout), 0);
    rows.Add(core.matrix4x4, VZ_STRUCT(kMatrixLayout), 0);
    rows.Add(core.color32, VZ_STRUCT(kColor32Layout), 0);
    rows.Add(core.layerMask, VZ_STRUCT(kLayerMaskLayout), 0);
    rows.Add(core.propertyName, VZ_STRUCT(kPropertyNameLayout), 0);
    rows.Add(core.animationCurve, &ReadNativeSingle<AnimationCurve>, &ReadNativeArray<AnimationCurve>, nullptr, 0);
    rows.Add(core.gradient, &ReadNativeSingle<Gradient>, &ReadNativeArray<Gradient>, nullptr, 0);
    rows.Add(core.rectOffset, &ReadNativeSingle<RectOffset>, &ReadNativeArray<RectOffset>, nullptr, 0);
    rows.Add(rows.System("SByte"), VZ_PRIMITIVE(int8_t), 0);
    rows.Add(rows.System("UInt16"), VZ_PRIMITIVE(uint16_t), 0);
    rows.Add(rows.System("UInt32"), VZ_PRIMITIVE(uint32_t), 0);
    rows.Add(rows.System("UInt64"), VZ_PRIMITIVE(uint64_t), 0);
    rows.Add(rows.System("Double"), VZ_PRIMITIVE(double), 0);
#undef VZ_STRUCT
#undef VZ_PRIMITIVE

    table.serializationCallback = &ReadSerializationCallback;
    table.arrayWrapper = &ReadArrayField;
    table.objectReference = {core.object, &ReadReferenceSingle, &ReadReferenceArray, nullptr, 0, 1};
    table.nestedClass = &ReadNestedClass;
    table.arrayOfClass = &ReadArrayOfClass;
}
