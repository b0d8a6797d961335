#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// Runs a callback the audio classes hold; its managed exception goes on to the caller (the engine's
// invocation, which then treats the call as failed).
void InvokeAudioCallback(System_MulticastDelegate* callback, void** arguments);
