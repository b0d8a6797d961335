#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"

// The player has no development connection: the calls accept their arguments and send nothing.

ScriptingBool InternalCalls::PlayerConnectionInternal_IsConnected()
{
    return 0;
}

void InternalCalls::PlayerConnectionInternal_Initialize() {}

void InternalCalls::PlayerConnectionInternal_RegisterInternal(ScriptingStringPtr)
{
}

void InternalCalls::PlayerConnectionInternal_UnregisterInternal(ScriptingStringPtr)
{
}

void InternalCalls::PlayerConnectionInternal_SendMessage(ScriptingStringPtr, ScriptingArrayPtr, int32_t)
{
}

void InternalCalls::PlayerConnectionInternal_PollInternal() {}

void InternalCalls::PlayerConnectionInternal_DisconnectAll() {}
