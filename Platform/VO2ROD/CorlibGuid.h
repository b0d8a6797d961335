#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// System.Guid: sixteen bytes as the class library lays them out, a 32-bit and two 16-bit fields
// (little-endian in the byte form) followed by eight single bytes.
struct System_Guid
{
    int32_t _a;
    int16_t _b;
    int16_t _c;
    uint8_t _d;
    uint8_t _e;
    uint8_t _f;
    uint8_t _g;
    uint8_t _h;
    uint8_t _i;
    uint8_t _j;
    uint8_t _k;
};
struct System_Guid_StaticFields
{
    System_Guid Empty; // all zero; the static storage starts zeroed, so no class constructor is needed
};
VO2ROD_DECLARE_CLASS(System_Guid);

// ArgumentNullException for null, ArgumentException unless the array holds exactly 16 bytes.
void Guid_ctor_bytes(System_Guid* self, ScriptingArray* bytes);
ScriptingArray* Guid_ToByteArray(System_Guid* self);
// Accepts the "D" form (8-4-4-4-12 digits with hyphens) and the "N" form (32 digits), either case;
// ArgumentNullException for null, FormatException for anything else.
System_Guid Guid_Parse(ScriptingString* input);
// "D", the default: lower-case 8-4-4-4-12 digits with hyphens.
ScriptingString* Guid_ToString(System_Guid* self);
// "D" (also for null or empty) or "N" (32 lower-case digits), either case; FormatException otherwise.
ScriptingString* Guid_ToStringFormat(System_Guid* self, ScriptingString* format);
bool Guid_op_Equality(System_Guid a, System_Guid b);
bool Guid_op_Inequality(System_Guid a, System_Guid b);
bool Guid_Equals(System_Guid* self, System_Guid other);
// False for null and for anything but a boxed Guid.
bool Guid_EqualsObject(System_Guid* self, ScriptingObject* other);
int32_t Guid_GetHashCode(System_Guid* self);
System_Guid Guid_get_Empty();
