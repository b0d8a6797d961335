#pragma once
#include "Platform/AudioKit/AudioKitTypes.h"

// Conventions every audio unit follows for kit calls and for its main-thread-only operations.

// The text of a kit result, as printed after the number.
const char* FMODErrorString(FMOD_RESULT result);

// Logs "<path>(<line>) : Error executing <call> (<error text>)" as an error when the result is a
// failure, and hands the result back so the caller can go on as if it had succeeded.
FMOD_RESULT CheckFMODResult(FMOD_RESULT result, const char* unitPath, int line, const char* callText);

// Each unit names its own path in kFMODCheckPath ("./Modules/Audio/Public/AudioManager") before
// using this; the call's text is logged as written.
#define FMOD_CHECK(call) CheckFMODResult((call), kFMODCheckPath, __LINE__, #call)

// False (after logging "Function <signature> may only be called from main thread!") on any other
// thread; the caller then returns without touching the kit or its own state.
bool CheckIsMainThread(const char* signature);
