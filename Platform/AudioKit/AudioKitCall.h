#pragma once
// Entry of every kit call: the call log and the injected failures of a named call.
#include "Platform/AudioKit/AudioKitEnvironment.h"

#include <cmath>
#include <cstring>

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
// The value is taken by reference: a getter passes the field itself, which the mixer thread may be
// writing, and a copy made for the call would read it before the lock.
template <class T>
FMOD_RESULT AudioKitStoreField(std::recursive_mutex& lock, T& field, const T& value, const bool* live)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (live != nullptr && !*live)
        return kAudioErrInvalidHandle;
    field = value;
    return kAudioOk;
}

template <class T>
FMOD_RESULT AudioKitGetField(const char* callName, std::recursive_mutex& lock, const T& field, T* out,
                             const bool* live = nullptr)
{
    AUDIOKIT_ENTER(callName);
    if (out == nullptr)
        return kAudioErrInvalidParam;
    return AudioKitStoreField(lock, *out, field, live);
}

template <class T>
FMOD_RESULT AudioKitSetField(const char* callName, std::recursive_mutex& lock, T& field, T value,
                             const bool* live = nullptr)
{
    AUDIOKIT_ENTER(callName);
    return AudioKitStoreField(lock, field, value, live);
}

// A float setting refuses a value that is not finite; `stored` is what the setting keeps of a
// finite one (each setting clamps in its own way).
inline FMOD_RESULT AudioKitSetFiniteField(const char* callName, std::recursive_mutex& lock, float& field, float value,
                                          float stored, const bool* live = nullptr)
{
    AUDIOKIT_ENTER(callName);
    if (!std::isfinite(value))
        return kAudioErrInvalidFloat;
    return AudioKitStoreField(lock, field, stored, live);
}

// How many entries a list of the object has, read under the lock.
template <class List>
FMOD_RESULT AudioKitGetCount(const char* callName, std::recursive_mutex& lock, const List& list, int* count)
{
    AUDIOKIT_ENTER(callName);
    if (count == nullptr)
        return kAudioErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(lock);
    *count = int(list.size());
    return kAudioOk;
}

// The index-th entry of such a list; an index outside it is refused.
template <class List, class T>
FMOD_RESULT AudioKitGetEntry(const char* callName, std::recursive_mutex& lock, const List& list, int index, T* out)
{
    AUDIOKIT_ENTER(callName);
    if (out == nullptr)
        return kAudioErrInvalidParam;
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (index < 0 || size_t(index) >= list.size())
        return kAudioErrInvalidParam;
    *out = list[size_t(index)];
    return kAudioOk;
}

// A name or value text into a caller's buffer of `length` characters, cut to fit and always terminated.
inline void AudioKitCopyText(char* to, int length, const char* from)
{
    std::strncpy(to, from, size_t(length) - 1);
    to[length - 1] = 0;
}
