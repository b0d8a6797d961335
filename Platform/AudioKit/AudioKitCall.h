#pragma once
// Entry of every kit call: the call log and the injected failures of a named call.
#include "Platform/AudioKit/AudioKitEnvironment.h"

#define AUDIOKIT_ENTER(callName) \
    do \
    { \
        const FMOD_RESULT enterResult = GetAudioKitEnvironment().EnterCall(callName); \
        if (enterResult != kAudioOk) \
            return enterResult; \
    } while (0)
