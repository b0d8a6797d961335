/*
 * Implements the managed array operations as free functions over ScriptingArray and binds them to
 * System.Array's record. Arguments are checked before any element is written, and a failed check
 * raises a managed exception. Element class and size come from the array's own class record, so
 * one body serves arrays of different element types. The range copy picks its way from the two
 * element classes: raw move, checked down-cast, boxing or unboxing. ArrayResize is for C++ callers
 * and is not bound.
 */
#include "Platform/VO2ROD/CorlibArray.h"
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"

namespace
{
// The name must be ArgumentException or a class derived from it, because the new object is viewed
// as System_ArgumentException to store the parameter name.
[[noreturn]] void RaiseNamed(const char* name, const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", name, message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

void RequireArray(ScriptingArray* array, const char* parameter)
{
    if (array == nullptr)
        scripting_raise_exception(scripting_exception_argument_null(parameter));
}

ScriptingClass* ElementClass(ScriptingArray* array)
{
    return array->object.klass->elementClass;
}

uint32_t ElementSize(ScriptingArray* array)
{
    return array->object.klass->elementSize;
}

char* ElementAt(ScriptingArray* array, uint64_t index)
{
    return ScriptingArrayElements(array) + index * ElementSize(array);
}

// Callers pass 32-bit values widened to 64, so the sum cannot wrap. The sign checks come first
// because a negative sum would turn into a huge unsigned number. With 5 elements, index 3 and
// length 2 pass (5 > 5 is false), while length 3 raises.
void CheckRange(ScriptingArray* array, int64_t index, int64_t length, const char* indexName, const char* tooShort)
{
    if (index < 0)
        RaiseNamed("ArgumentOutOfRangeException", indexName, "Non-negative number required.");
    if (length < 0)
        RaiseNamed("ArgumentOutOfRangeException", "length", "Non-negative number required.");
    if (static_cast<uint64_t>(index + length) > array->length)
        RaiseNamed("ArgumentException", "", tooShort);
}
} // namespace

int32_t Array_get_Length(ScriptingArray* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    // Lengths are stored pointer-wide, so one above 2147483647 raises instead of being cut to a
    // wrong or negative Int32.
    if (self->length > static_cast<uintptr_t>(std::numeric_limits<int32_t>::max()))
        RaiseCorlibException("System", "OverflowException", "Arithmetic operation resulted in an overflow.");
    return static_cast<int32_t>(self->length);
}

int32_t Array_get_Rank(ScriptingArray* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    return static_cast<int32_t>(self->object.klass->rank);
}

void Array_Clear(ScriptingArray* array, int32_t index, int32_t length)
{
    RequireArray(array, "array");
    if (index < 0 || length < 0 || static_cast<uint64_t>(static_cast<int64_t>(index) + length) > array->length)
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    std::memset(ElementAt(array, static_cast<uint64_t>(index)), 0, static_cast<size_t>(length) * ElementSize(array));
}

void Array_Copy(ScriptingArray* source, ScriptingArray* destination, int32_t length)
{
    Array_CopyRange(source, 0, destination, 0, length);
}

void Array_CopyRange(ScriptingArray* source, int32_t sourceIndex, ScriptingArray* destination,
                     int32_t destinationIndex, int32_t length)
{
    RequireArray(source, "sourceArray");
    RequireArray(destination, "destinationArray");
    if (source->object.klass->rank != destination->object.klass->rank)
        RaiseCorlibException("System", "RankException", "Only single dimension arrays are supported here.");
    CheckRange(source, sourceIndex, length, "srcIndex",
               "Source array was not long enough. Check srcIndex and length, and the array's lower bounds.");
    CheckRange(destination, destinationIndex, length, "dstIndex",
               "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
    // The type rules below are not reached for an empty copy, so zero elements copy even between
    // incompatible arrays.
    if (length == 0)
        return;
    ScriptingClass* from = ElementClass(source);
    ScriptingClass* to = ElementClass(destination);
    const size_t count = static_cast<size_t>(length);
    char* src = ElementAt(source, static_cast<uint64_t>(sourceIndex));
    char* dst = ElementAt(destination, static_cast<uint64_t>(destinationIndex));
    // Same class, or references going to a base class: the bits are valid as they stand. Value
    // types need the identical class, since sizes and layouts may differ.
    if (from == to || (!from->IsValueType() && !to->IsValueType() && from->IsSubclassOf(to)))
    {
        // Overlapping ranges of one array copy as if through a temporary.
        std::memmove(dst, src, count * ElementSize(source));
        return;
    }
    // References whose element classes are not known to fit, such as Object[] to String[]; null
    // elements pass the check.
    if (!from->IsValueType() && !to->IsValueType())
    {
        // Down-casts are checked per element before anything is written.
        ScriptingObject** items = reinterpret_cast<ScriptingObject**>(src);
        for (size_t i = 0; i < count; ++i)
            if (items[i] != nullptr && !items[i]->klass->IsSubclassOf(to))
                RaiseCorlibException("System", "InvalidCastException",
                                     "At least one element in the source array could not be cast down to the destination array type.");
        std::memmove(dst, src, count * sizeof(void*));
        return;
    }
    // Boxing, such as Int32[] to Object[]: a boxed object is stored for each element, read at a
    // stride of the value's native size.
    if (from->IsValueType() && !to->IsValueType() && from->IsSubclassOf(to))
    {
        for (size_t i = 0; i < count; ++i)
        {
            ScriptingObject* boxed = scripting_value_box(from, src + i * from->nativeSize);
            reinterpret_cast<ScriptingObject**>(dst)[i] = boxed;
        }
        return;
    }
    // Unboxing, such as Object[] to Int32[]. The class must match exactly, and null has no value
    // to copy, so both raise. The first loop checks the whole range, so a failure leaves the
    // destination unchanged.
    if (!from->IsValueType() && to->IsValueType() && to->IsSubclassOf(from))
    {
        ScriptingObject** items = reinterpret_cast<ScriptingObject**>(src);
        for (size_t i = 0; i < count; ++i)
            if (items[i] == nullptr || items[i]->klass != to)
                RaiseCorlibException("System", "InvalidCastException",
                                     "At least one element in the source array could not be cast down to the destination array type.");
        for (size_t i = 0; i < count; ++i)
            std::memcpy(dst + i * to->nativeSize, ScriptingObjectUnbox(items[i]), to->nativeSize);
        return;
    }
    // Left over are two different value types, such as Int32[] to Int64[], which are not
    // converted, and a value type paired with an unrelated reference type, such as Int32[] to
    // String[].
    RaiseCorlibException("System", "ArrayTypeMismatchException",
                         "Source array type cannot be assigned to destination array type.");
}

void ArrayResize(ScriptingArray** array, ScriptingClass* elementClass, int32_t newSize)
{
    if (newSize < 0)
        RaiseNamed("ArgumentOutOfRangeException", "newSize", "Non-negative number required.");
    ScriptingArray* old = *array;
    // An equal length keeps the same array object. A null array goes on even for size 0, so the
    // caller ends up with an empty array.
    if (old != nullptr && old->length == static_cast<uintptr_t>(newSize))
        return;
    ScriptingClass* element = old != nullptr ? ElementClass(old) : elementClass;
    ScriptingArray* resized = scripting_array_new(element, 0, static_cast<uintptr_t>(newSize));
    if (old != nullptr)
    {
        // Resizing 5 elements to 3 copies 3, and 3 to 5 also copies 3, so neither block is
        // overrun. The old array is left untouched for others who hold it.
        uintptr_t keep = old->length < resized->length ? old->length : resized->length;
        std::memcpy(ScriptingArrayElements(resized), ScriptingArrayElements(old), keep * ElementSize(old));
    }
    *array = resized;
}

void DescribeArrayMethods(ClassBuilder& builder)
{
    // Static entries list their arrays as parameters; the two getters are instance methods, whose
    // self is not in the text. The two Copy entries share a name and differ by parameter text.
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_Length", Array_get_Length, "System.Int32", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Rank", Array_get_Rank, "System.Int32", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Clear", Array_Clear, "System.Void", "System.Array,System.Int32,System.Int32", shared);
    VO2ROD_METHOD("Copy", Array_Copy, "System.Void", "System.Array,System.Array,System.Int32", shared);
    VO2ROD_METHOD("Copy", Array_CopyRange, "System.Void",
                  "System.Array,System.Int32,System.Array,System.Int32,System.Int32", shared);
}
