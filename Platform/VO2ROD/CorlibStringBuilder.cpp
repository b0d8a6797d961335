#include "Platform/VO2ROD/CorlibStringBuilder.h"
#include <cstring>
#include <limits>
#include <string>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
const int32_t kMaxCapacity = std::numeric_limits<int32_t>::max();

[[noreturn]] void RaiseOutOfRange(const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentOutOfRangeException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

uint16_t* Chars(System_Text_StringBuilder* self)
{
    return reinterpret_cast<uint16_t*>(ScriptingArrayElements(self->m_ChunkChars));
}

int32_t Capacity(System_Text_StringBuilder* self)
{
    return self->m_ChunkChars != nullptr ? static_cast<int32_t>(self->m_ChunkChars->length) : 0;
}

// Room for extra more units; sizes are computed in 64 bits and bounded by the maximum capacity.
void Reserve(System_Text_StringBuilder* self, size_t extra)
{
    const int64_t needed = static_cast<int64_t>(self->m_ChunkLength) + static_cast<int64_t>(extra);
    if (extra > static_cast<size_t>(kMaxCapacity) || needed > self->m_MaxCapacity)
        RaiseOutOfRange("requiredLength", "capacity was less than the current size.");
    if (needed <= Capacity(self))
        return;
    int64_t capacity = Capacity(self) < 16 ? 16 : static_cast<int64_t>(Capacity(self)) * 2;
    if (capacity < needed)
        capacity = needed;
    if (capacity > self->m_MaxCapacity)
        capacity = self->m_MaxCapacity;
    ScriptingArray* chars = scripting_array_new(VO2ROD_CLASS(System_Char), 2, static_cast<uintptr_t>(capacity));
    if (self->m_ChunkLength > 0)
        std::memcpy(ScriptingArrayElements(chars), Chars(self), static_cast<size_t>(self->m_ChunkLength) * 2);
    self->m_ChunkChars = chars;
}

System_Text_StringBuilder* AppendUTF16(System_Text_StringBuilder* self, const std::u16string& text)
{
    return StringBuilder_AppendUnits(self, reinterpret_cast<const uint16_t*>(text.data()), text.size());
}
} // namespace

System_Text_StringBuilder* StringBuilder_New(int32_t capacity)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(System_Text_StringBuilder));
    if (object == nullptr)
        RaiseOutOfMemory();
    System_Text_StringBuilder* builder = reinterpret_cast<System_Text_StringBuilder*>(object);
    StringBuilder_ctor_capacity(builder, capacity);
    return builder;
}

void StringBuilder_ctor(System_Text_StringBuilder* self)
{
    StringBuilder_ctor_capacity(self, 16);
}

void StringBuilder_ctor_capacity(System_Text_StringBuilder* self, int32_t capacity)
{
    if (capacity < 0)
        RaiseOutOfRange("capacity", "'capacity' must be greater than zero.");
    self->m_MaxCapacity = kMaxCapacity;
    self->m_ChunkLength = 0;
    self->m_ChunkChars = scripting_array_new(VO2ROD_CLASS(System_Char), 2, static_cast<uintptr_t>(capacity));
}

void StringBuilder_ctor_string(System_Text_StringBuilder* self, ScriptingString* value)
{
    StringBuilder_ctor_capacity(self, value != nullptr && value->length > 16 ? value->length : 16);
    StringBuilder_Append(self, value);
}

System_Text_StringBuilder* StringBuilder_AppendUnits(System_Text_StringBuilder* self, const uint16_t* units, size_t count)
{
    if (count == 0)
        return self;
    Reserve(self, count);
    std::memcpy(Chars(self) + self->m_ChunkLength, units, count * 2);
    self->m_ChunkLength += static_cast<int32_t>(count);
    return self;
}

System_Text_StringBuilder* StringBuilder_Append(System_Text_StringBuilder* self, ScriptingString* value)
{
    if (value == nullptr)
        return self;
    return StringBuilder_AppendUnits(self, ScriptingStringChars(value), static_cast<size_t>(value->length));
}

System_Text_StringBuilder* StringBuilder_AppendChar(System_Text_StringBuilder* self, uint16_t value)
{
    return StringBuilder_AppendUnits(self, &value, 1);
}

System_Text_StringBuilder* StringBuilder_AppendInt32(System_Text_StringBuilder* self, int32_t value)
{
    return AppendUTF16(self, ASCIIToUTF16(std::to_string(value)));
}

System_Text_StringBuilder* StringBuilder_AppendObject(System_Text_StringBuilder* self, ScriptingObject* value)
{
    std::u16string text;
    AppendFormattedArgument(text, value, std::u16string());
    return AppendUTF16(self, text);
}

System_Text_StringBuilder* StringBuilder_AppendLine(System_Text_StringBuilder* self)
{
    return StringBuilder_AppendChar(self, u'\n');
}

System_Text_StringBuilder* StringBuilder_AppendLineString(System_Text_StringBuilder* self, ScriptingString* value)
{
    StringBuilder_Append(self, value);
    return StringBuilder_AppendLine(self);
}

System_Text_StringBuilder* StringBuilder_AppendFormat(System_Text_StringBuilder* self, ScriptingString* format,
                                                      ScriptingArray* args)
{
    if (args == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("args"));
    std::u16string text;
    AppendComposite(text, format, reinterpret_cast<ScriptingObject* const*>(ScriptingArrayElements(args)),
                    static_cast<size_t>(args->length));
    return AppendUTF16(self, text);
}

System_Text_StringBuilder* StringBuilder_Insert(System_Text_StringBuilder* self, int32_t index, ScriptingString* value)
{
    if (index < 0 || index > self->m_ChunkLength)
        RaiseOutOfRange("index", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    if (value == nullptr || value->length == 0)
        return self;
    const size_t count = static_cast<size_t>(value->length);
    Reserve(self, count);
    uint16_t* chars = Chars(self);
    std::memmove(chars + index + count, chars + index, static_cast<size_t>(self->m_ChunkLength - index) * 2);
    std::memcpy(chars + index, ScriptingStringChars(value), count * 2);
    self->m_ChunkLength += static_cast<int32_t>(count);
    return self;
}

System_Text_StringBuilder* StringBuilder_Remove(System_Text_StringBuilder* self, int32_t start, int32_t length)
{
    if (start < 0)
        RaiseOutOfRange("startIndex", "StartIndex cannot be less than zero.");
    if (length < 0)
        RaiseOutOfRange("length", "Length cannot be less than zero.");
    if (static_cast<int64_t>(start) + length > self->m_ChunkLength)
        RaiseOutOfRange("length", "Index was out of range. Must be non-negative and less than the size of the collection.");
    uint16_t* chars = Chars(self);
    std::memmove(chars + start, chars + start + length, static_cast<size_t>(self->m_ChunkLength - start - length) * 2);
    self->m_ChunkLength -= length;
    return self;
}

System_Text_StringBuilder* StringBuilder_Clear(System_Text_StringBuilder* self)
{
    self->m_ChunkLength = 0;
    return self;
}

int32_t StringBuilder_get_Length(System_Text_StringBuilder* self)
{
    return self->m_ChunkLength;
}

void StringBuilder_set_Length(System_Text_StringBuilder* self, int32_t length)
{
    if (length < 0 || length > self->m_MaxCapacity)
        RaiseOutOfRange("value", "Length cannot be less than zero.");
    if (length > self->m_ChunkLength)
    {
        size_t extra = static_cast<size_t>(length - self->m_ChunkLength);
        Reserve(self, extra);
        // Growing pads with zero units.
        std::memset(Chars(self) + self->m_ChunkLength, 0, extra * 2);
    }
    self->m_ChunkLength = length;
}

uint16_t StringBuilder_get_Chars(System_Text_StringBuilder* self, int32_t index)
{
    if (index < 0 || index >= self->m_ChunkLength)
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return Chars(self)[index];
}

ScriptingString* StringBuilder_ToString(System_Text_StringBuilder* self)
{
    return scripting_string_new_utf16(Chars(self), static_cast<size_t>(self->m_ChunkLength));
}

VO2ROD_CLASS_BEGIN(System_Text_StringBuilder, VO2ROD_CORLIB, "System.Text", "StringBuilder", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSerializable)
    VO2ROD_FIELD(m_ChunkChars, "System.Char[]", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ChunkLength, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MaxCapacity, "System.Int32", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t pub = kMethodAttrPublic;
    const char* self = "System.Text.StringBuilder";
    VO2ROD_METHOD(".ctor", StringBuilder_ctor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", StringBuilder_ctor_capacity, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD(".ctor", StringBuilder_ctor_string, "System.Void", "System.String", ctor);
    VO2ROD_METHOD("Append", StringBuilder_Append, self, "System.String", pub);
    VO2ROD_METHOD("Append", StringBuilder_AppendChar, self, "System.Char", pub);
    VO2ROD_METHOD("Append", StringBuilder_AppendInt32, self, "System.Int32", pub);
    VO2ROD_METHOD("Append", StringBuilder_AppendObject, self, "System.Object", pub);
    VO2ROD_METHOD("AppendLine", StringBuilder_AppendLine, self, "", pub);
    VO2ROD_METHOD("AppendLine", StringBuilder_AppendLineString, self, "System.String", pub);
    VO2ROD_METHOD("AppendFormat", StringBuilder_AppendFormat, self, "System.String,System.Object[]", pub);
    VO2ROD_METHOD("Insert", StringBuilder_Insert, self, "System.Int32,System.String", pub);
    VO2ROD_METHOD("Remove", StringBuilder_Remove, self, "System.Int32,System.Int32", pub);
    VO2ROD_METHOD("Clear", StringBuilder_Clear, self, "", pub);
    VO2ROD_METHOD("get_Length", StringBuilder_get_Length, "System.Int32", "", ctor);
    VO2ROD_METHOD("set_Length", StringBuilder_set_Length, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD("get_Chars", StringBuilder_get_Chars, "System.Char", "System.Int32", ctor);
    VO2ROD_METHOD("ToString", StringBuilder_ToString, "System.String", "", pub | kMethodAttrVirtual);
VO2ROD_CLASS_END()
