#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Hash128: four 32-bit words, the engine's 128-bit hash as it lies in memory.
struct VuruzEngine_Hash128
{
    uint32_t w0;
    uint32_t w1;
    uint32_t w2;
    uint32_t w3;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Hash128);

void Hash128_ctor(VuruzEngine_Hash128* self, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
bool Hash128_op_Equality(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b);
bool Hash128_op_Inequality(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b);
// Lexicographic over (w0, w1, w2, w3), unsigned, w0 most significant.
bool Hash128_op_LessThan(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b);
bool Hash128_op_GreaterThan(VuruzEngine_Hash128 a, VuruzEngine_Hash128 b);
int32_t Hash128_CompareTo(VuruzEngine_Hash128* self, VuruzEngine_Hash128 other);
// 1 for null and for anything but a boxed Hash128.
int32_t Hash128_CompareTo(VuruzEngine_Hash128* self, ScriptingObject* other);
bool Hash128_Equals(VuruzEngine_Hash128* self, ScriptingObject* other);
int32_t Hash128_GetHashCode(VuruzEngine_Hash128* self);
// The engine's text form: the sixteen bytes in memory order as lower-case hexadecimal.
ScriptingString* Hash128_ToString(VuruzEngine_Hash128* self);
