#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.IO.MemoryStream: a growable byte[] written at the position; only what the web helpers use.
struct System_IO_MemoryStream
{
    ScriptingObject header;
    ScriptingArray* _buffer;
    int32_t _position;
    int32_t _length;
    bool _isOpen;
};
VO2ROD_DECLARE_CLASS(System_IO_MemoryStream);

// ArgumentOutOfRangeException for a negative capacity.
System_IO_MemoryStream* MemoryStream_New(int32_t capacity);
void MemoryStream_WriteByte(System_IO_MemoryStream* self, uint8_t value);
// ArgumentNullException, ArgumentOutOfRangeException and ArgumentException as the class library raises them.
void MemoryStream_Write(System_IO_MemoryStream* self, ScriptingArray* buffer, int32_t offset, int32_t count);
// The same without the checks, for the callers in C++ that hold plain bytes.
void MemoryStream_WriteBytes(System_IO_MemoryStream* self, const uint8_t* bytes, size_t count);
// A new byte[] of the bytes written; still readable after Dispose.
ScriptingArray* MemoryStream_ToArray(System_IO_MemoryStream* self);
int64_t MemoryStream_get_Length(System_IO_MemoryStream* self);
void MemoryStream_Dispose(System_IO_MemoryStream* self);

// A new byte[] holding a copy of the bytes.
ScriptingArray* NewByteArray(const uint8_t* bytes, size_t count);
