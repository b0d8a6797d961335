/*
 * Implements a growing in-memory byte stream over a managed byte array and registers it as a
 * managed class. Writes go in at _position and advance it; _length is the furthest point written
 * and the array's own length is the capacity, so _length never exceeds the capacity. The general
 * path is MemoryStream_WriteBytes, which checks that the stream is open, grows the buffer and
 * copies, while single bytes that fit skip it. Closing only clears a flag, so the contents can
 * still be taken with MemoryStream_ToArray.
 */
#include "Platform/VO2ROD/CorlibMemoryStream.h"
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
[[noreturn]] void RaiseOutOfRange(const char* parameter, const char* message)
{
    ScriptingObject* exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                   "ArgumentOutOfRangeException", message);
    // The name goes into the ArgumentException part of the object, which
    // ArgumentOutOfRangeException derives from.
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

void RequireOpen(System_IO_MemoryStream* self)
{
    if (!self->_isOpen)
        RaiseCorlibException("System", "ObjectDisposedException", "Cannot access a closed Stream.");
}

int32_t Capacity(System_IO_MemoryStream* self)
{
    return static_cast<int32_t>(self->_buffer->length);
}

// Doubling, as the class library grows it, so a byte-at-a-time writer stays linear.
void EnsureCapacity(System_IO_MemoryStream* self, int64_t needed)
{
    // Positions and lengths are held as int32, so anything past 2147483647 bytes is refused before
    // allocating.
    if (needed > std::numeric_limits<int32_t>::max())
        RaiseOutOfMemory();
    if (needed <= Capacity(self))
        return;
    // The first growth jumps to 256: an empty buffer needing 1 byte gets 256, and 256 needing 257
    // gets 512. Doubling in 64 bits cannot wrap.
    int64_t capacity = Capacity(self) < 256 ? 256 : static_cast<int64_t>(Capacity(self)) * 2;
    // One large write can outrun doubling: 256 needing 1000 gets exactly 1000.
    if (capacity < needed)
        capacity = needed;
    // Still enough room, because needed was checked against the same limit above.
    if (capacity > std::numeric_limits<int32_t>::max())
        capacity = std::numeric_limits<int32_t>::max();
    ScriptingArray* grown = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, static_cast<uintptr_t>(capacity));
    // Only the _length bytes written so far are copied; the rest of the old buffer holds no stream
    // data.
    std::memcpy(ScriptingArrayElements(grown), ScriptingArrayElements(self->_buffer),
                static_cast<size_t>(self->_length));
    self->_buffer = grown;
}

void MemoryStream_ctor(System_IO_MemoryStream* self, int32_t capacity)
{
    if (capacity < 0)
        RaiseOutOfRange("capacity", "Capacity must be non-negative.");
    // A capacity of 0 still gets an array, so Capacity can read its length without a null test.
    self->_buffer = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, static_cast<uintptr_t>(capacity));
    self->_position = 0;
    self->_length = 0;
    self->_isOpen = true;
}

void MemoryStream_ctor_default(System_IO_MemoryStream* self)
{
    MemoryStream_ctor(self, 0);
}
} // namespace

// Copies the bytes into a new managed array; bytes may be null when count is 0, since the copy is
// then skipped.
ScriptingArray* NewByteArray(const uint8_t* bytes, size_t count)
{
    ScriptingArray* array = scripting_array_new(VO2ROD_CLASS(System_Byte), 1, count);
    if (count != 0)
        std::memcpy(ScriptingArrayElements(array), bytes, count);
    return array;
}

System_IO_MemoryStream* MemoryStream_New(int32_t capacity)
{
    auto* stream = reinterpret_cast<System_IO_MemoryStream*>(scripting_object_new(VO2ROD_CLASS(System_IO_MemoryStream)));
    MemoryStream_ctor(stream, capacity);
    return stream;
}

void MemoryStream_WriteBytes(System_IO_MemoryStream* self, const uint8_t* bytes, size_t count)
{
    RequireOpen(self);
    // Computed in 64 bits so that a position near the int32 limit cannot wrap before
    // EnsureCapacity tests it.
    const int64_t end = static_cast<int64_t>(self->_position) + static_cast<int64_t>(count);
    EnsureCapacity(self, end);
    // The buffer is read again here because EnsureCapacity may have replaced it.
    std::memcpy(ScriptingArrayElements(self->_buffer) + self->_position, bytes, count);
    self->_position = static_cast<int32_t>(end);
    // _length only moves up, when a write ends beyond it.
    if (self->_position > self->_length)
        self->_length = self->_position;
}

void MemoryStream_WriteByte(System_IO_MemoryStream* self, uint8_t value)
{
    // Fast path for an open stream with room left. A closed or full stream falls through to
    // MemoryStream_WriteBytes, which raises or grows as needed.
    if (self->_isOpen && self->_position < Capacity(self))
    {
        reinterpret_cast<uint8_t*>(ScriptingArrayElements(self->_buffer))[self->_position++] = value;
        if (self->_position > self->_length)
            self->_length = self->_position;
        return;
    }
    MemoryStream_WriteBytes(self, &value, 1);
}

// Checks the arguments before the open state, so a null buffer is reported as such even on a
// closed stream.
void MemoryStream_Write(System_IO_MemoryStream* self, ScriptingArray* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("buffer"));
    if (offset < 0)
        RaiseOutOfRange("offset", "Non-negative number required.");
    if (count < 0)
        RaiseOutOfRange("count", "Non-negative number required.");
    // Subtracting in 64 bits avoids the overflow that offset + count could have: length 4, offset
    // 3 and count 2 leave 1 byte, so it raises.
    if (static_cast<int64_t>(buffer->length) - offset < count)
        RaiseArgumentException("Offset and length were out of bounds for the array.", nullptr);
    MemoryStream_WriteBytes(self, reinterpret_cast<const uint8_t*>(ScriptingArrayElements(buffer)) + offset,
                            static_cast<size_t>(count));
}

// Copies _length bytes, without the spare capacity. It does not require an open stream, so the
// data can be collected after MemoryStream_Dispose.
ScriptingArray* MemoryStream_ToArray(System_IO_MemoryStream* self)
{
    return NewByteArray(reinterpret_cast<const uint8_t*>(ScriptingArrayElements(self->_buffer)),
                        static_cast<size_t>(self->_length));
}

int64_t MemoryStream_get_Length(System_IO_MemoryStream* self)
{
    RequireOpen(self);
    return self->_length;
}

// Keeps the buffer for MemoryStream_ToArray; later writes and length reads raise. Calling it again
// changes nothing.
void MemoryStream_Dispose(System_IO_MemoryStream* self)
{
    self->_isOpen = false;
}

VO2ROD_CLASS_BEGIN(System_IO_MemoryStream, VO2ROD_CORLIB, "System.IO", "MemoryStream", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(_buffer, "System.Byte[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_position, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_length, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_isOpen, "System.Boolean", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", MemoryStream_ctor_default, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", MemoryStream_ctor, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD("WriteByte", MemoryStream_WriteByte, "System.Void", "System.Byte", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Write", MemoryStream_Write, "System.Void", "System.Byte[],System.Int32,System.Int32",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToArray", MemoryStream_ToArray, "System.Byte[]", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_Length", MemoryStream_get_Length, "System.Int64", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("Dispose", MemoryStream_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
