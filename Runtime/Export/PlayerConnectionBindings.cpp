/*
 * Answers the managed player-connection calls with a fixed "not connected" and keeps no state
 * between them, so they may arrive in any order and any number of times.
 */
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"

// The player has no development connection: the calls accept their arguments and send nothing.

ScriptingBool InternalCalls::PlayerConnectionInternal_IsConnected()
{
    return 0;
}

void InternalCalls::PlayerConnectionInternal_Initialize() {}

void InternalCalls::PlayerConnectionInternal_RegisterInternal(ScriptingStringPtr messageId)
{
    ScriptingStringArgument text(messageId);
    text.ToUTF8();
}

void InternalCalls::PlayerConnectionInternal_UnregisterInternal(ScriptingStringPtr messageId)
{
    ScriptingStringArgument text(messageId);
    text.ToUTF8();
}

void InternalCalls::PlayerConnectionInternal_SendMessage(ScriptingStringPtr messageId, ScriptingArrayPtr, int32_t)
{
    // Only the id is converted, and the text is dropped; the array and the integer are unnamed
    // because nothing reads them.
    ScriptingStringArgument text(messageId);
    text.ToUTF8();
}

void InternalCalls::PlayerConnectionInternal_PollInternal() {}

void InternalCalls::PlayerConnectionInternal_DisconnectAll() {}
