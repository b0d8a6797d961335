#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// Lets the engine read a managed stream (a script's data source for loading from a stream). The
// class library has no System.IO.Stream yet, so a stream is any object with the stream members
// "get_CanRead", "get_CanSeek", "Read(byte[],int,int)", "Seek(long,SeekOrigin)" and "get_Length",
// called through its method table.
struct VuruzEngine_ManagedStreamHelpers
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ManagedStreamHelpers);

// Null: ArgumentNullException; not readable, then not seekable: ArgumentException; each names "stream".
void ManagedStreamHelpers_ValidateStream(ScriptingObject* stream);
// Each refuses a zero result address before it looks at the stream, then validates the stream,
// then stores the result: the int32 count read, the int64 new position, the int64 length.
void ManagedStreamHelpers_ManagedStreamRead(ScriptingArray* buffer, int32_t offset, int32_t count, ScriptingObject* stream,
                                            intptr_t returnValueAddress);
void ManagedStreamHelpers_ManagedStreamSeek(int64_t offset, uint32_t origin, ScriptingObject* stream,
                                            intptr_t returnValueAddress);
void ManagedStreamHelpers_ManagedStreamLength(ScriptingObject* stream, intptr_t returnValueAddress);
