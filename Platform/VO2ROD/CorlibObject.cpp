#include "Platform/VO2ROD/CorlibObject.h"
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibNumberFormat.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

namespace
{
const ScriptingMethod* ObjectMethod(const char* name, int parameterCount)
{
    return VO2ROD_CLASS(System_Object)->FindMethod(name, parameterCount);
}

// Value-type methods take the value's address; the others take the object.
void* ReceiverFor(const ScriptingMethod* method, ScriptingObject* object)
{
    return method->klass->IsValueType() ? ScriptingObjectUnbox(object) : static_cast<void*>(object);
}

template <typename F>
F Resolve(ScriptingObject* self, const char* name, int parameterCount, void*& receiver)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    static_assert(sizeof(F) == sizeof(void*), "function pointer");
    const ScriptingMethod* method = scripting_object_get_virtual_method(self, ObjectMethod(name, parameterCount));
    receiver = ReceiverFor(method, self);
    return reinterpret_cast<F>(method->nativeFunction);
}

int64_t ReadSigned(const void* value, uint32_t size)
{
    switch (size)
    {
    case 1: return *static_cast<const int8_t*>(value);
    case 2: return *static_cast<const int16_t*>(value);
    case 4: return *static_cast<const int32_t*>(value);
    default: return *static_cast<const int64_t*>(value);
    }
}

uint64_t ReadUnsigned(const void* value, uint32_t size)
{
    switch (size)
    {
    case 1: return *static_cast<const uint8_t*>(value);
    case 2: return *static_cast<const uint16_t*>(value);
    case 4: return *static_cast<const uint32_t*>(value);
    default: return *static_cast<const uint64_t*>(value);
    }
}

// The primitive kind an enum stores its value as; signed int when the record names none.
uint8_t EnumStorageKind(const ScriptingClass* klass)
{
    if (klass->elementClass != nullptr)
        return klass->elementClass->byvalType.kind;
    switch (klass->nativeSize)
    {
    case 1: return kTypeKindI1;
    case 2: return kTypeKindI2;
    case 8: return kTypeKindI8;
    default: return kTypeKindI4;
    }
}

bool IsUnsignedKind(uint8_t kind)
{
    return kind == kTypeKindU1 || kind == kTypeKindU2 || kind == kTypeKindU4 || kind == kTypeKindU8 ||
           kind == kTypeKindU || kind == kTypeKindChar || kind == kTypeKindBoolean;
}

bool IsIntegralKind(uint8_t kind)
{
    return (kind >= kTypeKindBoolean && kind <= kTypeKindU8) || kind == kTypeKindI || kind == kTypeKindU;
}

bool IsEnum(const ScriptingClass* klass)
{
    return (klass->kind & kClassKindEnum) != 0;
}

bool IsPrimitive(const ScriptingClass* klass)
{
    return (klass->kind & kClassKindPrimitive) != 0;
}

// A primitive's own field names its own class: compare by kind, never through the fields.
bool PrimitiveValuesEqual(uint8_t kind, const void* a, const void* b, uint32_t size)
{
    if (kind == kTypeKindR4)
        return ManagedEquals(*static_cast<const float*>(a), *static_cast<const float*>(b));
    if (kind == kTypeKindR8)
        return ManagedEquals(*static_cast<const double*>(a), *static_cast<const double*>(b));
    if (kind == kTypeKindBoolean)
        return (*static_cast<const uint8_t*>(a) != 0) == (*static_cast<const uint8_t*>(b) != 0);
    return std::memcmp(a, b, size) == 0;
}

int32_t PrimitiveValueHash(uint8_t kind, const void* value, uint32_t size)
{
    switch (kind)
    {
    case kTypeKindR4: return SingleHash(*static_cast<const float*>(value));
    case kTypeKindR8: return DoubleHash(*static_cast<const double*>(value));
    case kTypeKindBoolean: return *static_cast<const uint8_t*>(value) != 0 ? 1 : 0;
    case kTypeKindChar:
    {
        uint32_t c = *static_cast<const uint16_t*>(value);
        return static_cast<int32_t>(c | (c << 16));
    }
    case kTypeKindI1:
    {
        int32_t v = *static_cast<const int8_t*>(value);
        return v ^ static_cast<int32_t>(static_cast<uint32_t>(v) << 8);
    }
    case kTypeKindI2:
    {
        int32_t v = *static_cast<const int16_t*>(value);
        return static_cast<int32_t>(static_cast<uint16_t>(v) | (static_cast<uint32_t>(v) << 16));
    }
    default:
    {
        uint64_t v = ReadUnsigned(value, size);
        return static_cast<int32_t>(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
    }
    }
}

std::string EnumName(ScriptingClass* klass, const void* value)
{
    scripting_runtime_class_init(klass);
    const uint32_t size = klass->nativeSize;
    const char* statics = static_cast<const char*>(klass->staticFields);
    // The named values are literal static fields of the enum whose storage holds the value.
    for (const ScriptingField& field : klass->fields)
    {
        const uint32_t literal = kFieldAttrStatic | kFieldAttrLiteral;
        if ((field.flags & literal) != literal || statics == nullptr || field.offset + size > klass->staticFieldsSize)
            continue;
        if (std::memcmp(statics + field.offset, value, size) == 0)
            return field.name;
    }
    uint8_t kind = EnumStorageKind(klass);
    return IsUnsignedKind(kind) ? std::to_string(ReadUnsigned(value, size)) : std::to_string(ReadSigned(value, size));
}

std::string FormatPrimitiveValue(uint8_t kind, const void* value, uint32_t size, const std::string& format)
{
    if (kind == kTypeKindR4)
        return FormatFloating(*static_cast<const float*>(value), true, format);
    if (kind == kTypeKindR8)
        return FormatFloating(*static_cast<const double*>(value), false, format);
    if (kind == kTypeKindBoolean)
        return *static_cast<const uint8_t*>(value) != 0 ? "True" : "False";
    if (IsUnsignedKind(kind))
        return FormatUnsigned(ReadUnsigned(value, size), size, format);
    return FormatSigned(ReadSigned(value, size), size, format);
}

std::string NarrowFormat(const std::u16string& format)
{
    std::string narrow;
    for (char16_t c : format)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

ScriptingString* NewString(const std::string& text)
{
    return scripting_string_new_len(text.data(), text.size());
}

// Value types and enums: their record's class and receiver conventions differ from Object's.
bool ValueType_Equals(System_Object* self, ScriptingObject* other)
{
    if (other == nullptr || other->klass != self->header.klass)
        return false;
    return ValueTypeValuesEqual(self->header.klass, ScriptingObjectUnbox(&self->header), ScriptingObjectUnbox(other));
}

int32_t ValueType_GetHashCode(System_Object* self)
{
    return ValueTypeValueHash(self->header.klass, ScriptingObjectUnbox(&self->header));
}

ScriptingString* Enum_ToString(System_Object* self)
{
    return NewString(EnumName(self->header.klass, ScriptingObjectUnbox(&self->header)));
}

ScriptingString* Enum_ToStringFormat(System_Object* self, ScriptingString* format)
{
    std::u16string text;
    FormatBoxedPrimitive(&self->header, StringToUTF16(format), text);
    return StringFromUTF16(text);
}

ScriptingObject* Enum_ToObject(ScriptingObject* enumType, int64_t value)
{
    ScriptingClass* klass = scripting_class_from_type_object(enumType);
    if (klass == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("enumType"));
    if (!IsEnum(klass))
        RaiseCorlibException("System", "ArgumentException", "Type provided must be an Enum.");
    // Little-endian: the low bytes of the value are the enum's.
    return scripting_value_box(klass, &value);
}

ScriptingObject* Enum_GetUnderlyingType(ScriptingObject* enumType)
{
    ScriptingClass* klass = scripting_class_from_type_object(enumType);
    if (klass == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("enumType"));
    if (!IsEnum(klass) || klass->elementClass == nullptr)
        RaiseCorlibException("System", "ArgumentException", "Type provided must be an Enum.");
    return scripting_class_get_type_object(klass->elementClass);
}
} // namespace

bool ValueTypeValuesEqual(ScriptingClass* klass, const void* a, const void* b)
{
    if (IsPrimitive(klass))
        return PrimitiveValuesEqual(klass->byvalType.kind, a, b, klass->nativeSize);
    bool anyField = false;
    if (!IsEnum(klass))
    {
        for (const ScriptingField& field : klass->fields)
        {
            if ((field.flags & kFieldAttrStatic) != 0)
                continue;
            anyField = true;
            // Field records use boxed offsets.
            const uint32_t offset = field.offset - static_cast<uint32_t>(kScriptingObjectHeaderSize);
            const char* fa = static_cast<const char*>(a) + offset;
            const char* fb = static_cast<const char*>(b) + offset;
            ScriptingClass* fieldClass = field.type->klass;
            if (!fieldClass->IsValueType())
            {
                ScriptingObject* ra = *reinterpret_cast<ScriptingObject* const*>(fa);
                ScriptingObject* rb = *reinterpret_cast<ScriptingObject* const*>(fb);
                if (!ObjectStaticEquals(ra, rb))
                    return false;
            }
            else if (!ValueTypeValuesEqual(fieldClass, fa, fb))
                return false;
        }
    }
    return anyField || std::memcmp(a, b, klass->nativeSize) == 0;
}

bool ValueTypeEquals(ScriptingClass* klass, const void* a, const void* b)
{
    if (IsPrimitive(klass) || IsEnum(klass))
        return ValueTypeValuesEqual(klass, a, b);
    static const ScriptingMethod* const objectEquals = ObjectMethod("Equals", 1);
    const ScriptingMethod* equals = objectEquals;
    if (static_cast<size_t>(equals->slot) < klass->vtable.size())
        equals = klass->vtable[static_cast<size_t>(equals->slot)];
    if (equals->klass == VO2ROD_CLASS(System_ValueType) || !equals->klass->IsValueType())
        return ValueTypeValuesEqual(klass, a, b);
    // The type's own Equals(object), as the default comparer calls it: on the value, the other boxed.
    typedef bool (*EqualsFunction)(const void*, ScriptingObject*);
    return reinterpret_cast<EqualsFunction>(equals->nativeFunction)(a, scripting_value_box(klass, b));
}

int32_t ValueTypeValueHash(ScriptingClass* klass, const void* value)
{
    if (IsPrimitive(klass))
        return PrimitiveValueHash(klass->byvalType.kind, value, klass->nativeSize);
    if (IsEnum(klass))
        return PrimitiveValueHash(EnumStorageKind(klass), value, klass->nativeSize);
    // The first instance field stands for the whole value: cheap, and equal values hash alike.
    for (const ScriptingField& field : klass->fields)
    {
        if ((field.flags & kFieldAttrStatic) != 0)
            continue;
        const char* at = static_cast<const char*>(value) + field.offset - kScriptingObjectHeaderSize;
        ScriptingClass* fieldClass = field.type->klass;
        if (!fieldClass->IsValueType())
        {
            ScriptingObject* reference = *reinterpret_cast<ScriptingObject* const*>(at);
            return reference != nullptr ? VirtualGetHashCode(reference) : 0;
        }
        return ValueTypeValueHash(fieldClass, at);
    }
    return 0;
}

int32_t SingleHash(float value)
{
    if (value == 0.0f)
        return 0; // both zeros
    if (std::isnan(value))
        value = std::numeric_limits<float>::quiet_NaN();
    int32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

int32_t DoubleHash(double value)
{
    if (value == 0.0)
        return 0;
    if (std::isnan(value))
        value = std::numeric_limits<double>::quiet_NaN();
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

bool Object_Equals(System_Object* self, ScriptingObject* other)
{
    return &self->header == other;
}

int32_t Object_GetHashCode(System_Object* self)
{
    // The collector never moves objects: the address is stable for the object's life.
    uintptr_t address = reinterpret_cast<uintptr_t>(self);
    return static_cast<int32_t>(static_cast<uint32_t>(address >> 4) ^ static_cast<uint32_t>(address >> 36));
}

ScriptingString* Object_ToString(System_Object* self)
{
    return NewString(self->header.klass->fullName);
}

bool Object_ReferenceEquals(ScriptingObject* a, ScriptingObject* b)
{
    return a == b;
}

bool VirtualEquals(ScriptingObject* self, ScriptingObject* other)
{
    void* receiver;
    auto function = Resolve<bool (*)(void*, ScriptingObject*)>(self, "Equals", 1, receiver);
    return function(receiver, other);
}

int32_t VirtualGetHashCode(ScriptingObject* self)
{
    void* receiver;
    auto function = Resolve<int32_t (*)(void*)>(self, "GetHashCode", 0, receiver);
    return function(receiver);
}

ScriptingString* VirtualToString(ScriptingObject* self)
{
    void* receiver;
    auto function = Resolve<ScriptingString* (*)(void*)>(self, "ToString", 0, receiver);
    return function(receiver);
}

bool ObjectStaticEquals(ScriptingObject* a, ScriptingObject* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return VirtualEquals(a, b);
}

bool BoxedIntegralValue(ScriptingObject* boxed, int64_t& value, bool& isUnsigned)
{
    if (boxed == nullptr)
        return false;
    ScriptingClass* klass = boxed->klass;
    uint8_t kind = IsEnum(klass) ? EnumStorageKind(klass) : IsPrimitive(klass) ? klass->byvalType.kind : 0;
    if (!IsIntegralKind(kind))
        return false;
    isUnsigned = IsUnsignedKind(kind);
    const void* data = ScriptingObjectUnbox(boxed);
    value = isUnsigned ? static_cast<int64_t>(ReadUnsigned(data, klass->nativeSize)) : ReadSigned(data, klass->nativeSize);
    return true;
}

bool FormatBoxedPrimitive(ScriptingObject* boxed, const std::u16string& format, std::u16string& out)
{
    if (boxed == nullptr)
        return false;
    ScriptingClass* klass = boxed->klass;
    const void* data = ScriptingObjectUnbox(boxed);
    std::string narrow = NarrowFormat(format);
    if (IsEnum(klass))
    {
        if (narrow.empty() || narrow == "G" || narrow == "g" || narrow == "F" || narrow == "f")
            out += ASCIIToUTF16(EnumName(klass, data));
        else if (narrow == "D" || narrow == "d" || narrow == "X" || narrow == "x")
        {
            uint8_t kind = EnumStorageKind(klass);
            // An enum's hex text always shows every digit of its type.
            std::string specifier = narrow;
            if (narrow == "X" || narrow == "x")
                specifier += std::to_string(klass->nativeSize * 2);
            out += ASCIIToUTF16(FormatPrimitiveValue(kind, data, klass->nativeSize, specifier));
        }
        else
            RaiseCorlibException("System", "FormatException", "Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
        return true;
    }
    if (!IsPrimitive(klass))
        return false;
    uint8_t kind = klass->byvalType.kind;
    if (kind == kTypeKindChar)
    {
        out += static_cast<char16_t>(*static_cast<const uint16_t*>(data));
        return true;
    }
    out += ASCIIToUTF16(FormatPrimitiveValue(kind, data, klass->nativeSize, narrow));
    return true;
}

// Primitives: Equals(Object), GetHashCode and ToString on the unboxed value.
template <typename S>
bool Primitive_Equals(S* self, ScriptingObject* other)
{
    if (other == nullptr || other->klass != ManagedTypeTraits<S>::Class())
        return false;
    return PrimitiveValuesEqual(ManagedTypeTraits<S>::Class()->byvalType.kind, self, ScriptingObjectUnbox(other),
                                sizeof(S));
}

template <typename S>
int32_t Primitive_GetHashCode(S* self)
{
    return PrimitiveValueHash(ManagedTypeTraits<S>::Class()->byvalType.kind, self, sizeof(S));
}

template <typename S>
ScriptingString* Primitive_ToString(S* self)
{
    uint8_t kind = ManagedTypeTraits<S>::Class()->byvalType.kind;
    if (kind == kTypeKindChar)
        return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(self), 1);
    return NewString(FormatPrimitiveValue(kind, self, sizeof(S), std::string()));
}

template <typename S>
ScriptingString* Primitive_ToStringFormat(S* self, ScriptingString* format)
{
    uint8_t kind = ManagedTypeTraits<S>::Class()->byvalType.kind;
    if (kind == kTypeKindChar || kind == kTypeKindBoolean)
        return Primitive_ToString(self);
    return NewString(FormatPrimitiveValue(kind, self, sizeof(S), NarrowFormat(StringToUTF16(format))));
}

template <typename S>
void DescribePrimitiveMethods(ClassBuilder& builder)
{
    VO2ROD_METHOD("Equals", Primitive_Equals<S>, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Primitive_GetHashCode<S>, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Primitive_ToString<S>, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Primitive_ToStringFormat<S>, "System.String", "System.String", kMethodAttrPublic);
}

template void DescribePrimitiveMethods<System_Boolean>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Char>(ClassBuilder&);
template void DescribePrimitiveMethods<System_SByte>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Byte>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Int16>(ClassBuilder&);
template void DescribePrimitiveMethods<System_UInt16>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Int32>(ClassBuilder&);
template void DescribePrimitiveMethods<System_UInt32>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Int64>(ClassBuilder&);
template void DescribePrimitiveMethods<System_UInt64>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Single>(ClassBuilder&);
template void DescribePrimitiveMethods<System_Double>(ClassBuilder&);
template void DescribePrimitiveMethods<System_IntPtr>(ClassBuilder&);
template void DescribePrimitiveMethods<System_UIntPtr>(ClassBuilder&);

void DescribeObjectMethods(ClassBuilder& builder)
{
    VO2ROD_METHOD("Equals", Object_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Object_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Object_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", ObjectStaticEquals, "System.Boolean", "System.Object,System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("ReferenceEquals", Object_ReferenceEquals, "System.Boolean", "System.Object,System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
}

void DescribeValueTypeMethods(ClassBuilder& builder)
{
    VO2ROD_METHOD("Equals", ValueType_Equals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", ValueType_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
}

void DescribeEnumMethods(ClassBuilder& builder)
{
    VO2ROD_METHOD("ToString", Enum_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Enum_ToStringFormat, "System.String", "System.String", kMethodAttrPublic);
    VO2ROD_METHOD("ToObject", Enum_ToObject, "System.Object", "System.Type,System.Int64",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("GetUnderlyingType", Enum_GetUnderlyingType, "System.Type", "System.Type",
                  kMethodAttrPublic | kMethodAttrStatic);
}
