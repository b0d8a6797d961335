#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.VuruzLogWriter: console text into the engine log, each piece at once, no line
// buffering. No state.
struct VuruzEngine_VuruzLogWriter
{
    ScriptingObject header;
};
// This class library has no console class of its own: the writer that console text goes to is kept here.
struct VuruzEngine_VuruzLogWriter_StaticFields
{
    VuruzEngine_VuruzLogWriter* consoleOut;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzLogWriter);

// Makes a new writer the class library's console output.
void VuruzLogWriter_Init();
// The console output Init installed, or null before it ran.
VuruzEngine_VuruzLogWriter* VuruzLogWriter_GetConsoleOut();

void VuruzLogWriter_WriteChar(VuruzEngine_VuruzLogWriter* self, uint16_t value);
void VuruzLogWriter_WriteString(VuruzEngine_VuruzLogWriter* self, ScriptingString* value);
// count units from index; a range outside the buffer raises ArgumentOutOfRangeException.
void VuruzLogWriter_WriteChars(VuruzEngine_VuruzLogWriter* self, ScriptingArray* buffer, int32_t index, int32_t count);
// Null writes nothing.
void VuruzLogWriter_WriteStringToVuruzLog(ScriptingString* text);
