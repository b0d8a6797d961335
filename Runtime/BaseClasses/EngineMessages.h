#pragma once
#include "Runtime/BaseClasses/EngineMessage.h"

// The engine messages of this build (EngineMessages.inc), named after their text:
// EngineMessages::OnDidAddComponent is the message "OnDidAddComponent".
namespace EngineMessages
{
#define ENGINE_MESSAGE(name, options, parameterType, scriptParameterName) extern EngineMessage name;
#include "Runtime/BaseClasses/EngineMessages.inc"
#undef ENGINE_MESSAGE

// Number of rows of the list.
int GetDeclaredMessageCount();
} // namespace EngineMessages
