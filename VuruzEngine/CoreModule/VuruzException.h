#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.VuruzException: the engine's own exception, with the platform's invalid-pointer code.
struct VuruzEngine_VuruzException
{
    System_Exception base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzException);

constexpr int32_t kVuruzExceptionResult = static_cast<int32_t>(0x80004003u);

void VuruzException_ctor(VuruzEngine_VuruzException* self);
void VuruzException_ctor(VuruzEngine_VuruzException* self, ScriptingString* message);

// A new exception made by its message constructor, thrown into the managed caller.
[[noreturn]] void ThrowVuruzException(const char* message);
