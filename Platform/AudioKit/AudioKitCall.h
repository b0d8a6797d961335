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

// The kit's plain accessors: the call is entered, a getter refuses a null pointer, and the value
// moves under the system's lock. `live`, when given, is a handle's in-use flag, read under the lock:
// a handle no longer in use is refused.
template <class T>
FMOD_RESULT AudioKitGetField(const char* callName, std::recursive_mutex& lock, const T& field, T* out, const bool* live = nullptr)
{
    AUDIOKIT_ENTER(callName);
    if (out == nullptr)
        return kAudioErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (live != nullptr && !*live)
        return kAudioErrInvalidHandle;
    *out = field;
    return kAudioOk;
}

template <class T>
FMOD_RESULT AudioKitSetField(const char* callName, std::recursive_mutex& lock, T& field, T value, const bool* live = nullptr)
{
    AUDIOKIT_ENTER(callName);
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (live != nullptr && !*live)
        return kAudioErrInvalidHandle;
    field = value;
    return kAudioOk;
}
