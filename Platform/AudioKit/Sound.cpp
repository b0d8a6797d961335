/*
 * Answers questions about a sound and changes its defaults, loop points and user data; the system
 * does the opening, publishing and freeing. Calls that depend on decoded data return "not ready"
 * until m_OpenState says ready, which the system sets after it has filled in the other fields. The
 * settings here are what System::playSound copies into a new voice.
 */
#include "Platform/AudioKit/Sound.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/System.h"

#include <cstring>

namespace FMOD
{
Sound::Sound(System* system)
    : m_System(system)
{
}

Sound::~Sound()
{
}

FMOD_RESULT Sound::release()
{
    AUDIOKIT_ENTER("Sound::release");
    System::Lock lock(m_System->m_Lock);
    // The lock is handed over because the release may have to wait for the loader or a stream
    // read, and waiting lets go of it. The sound is gone when this returns.
    m_System->ReleaseSound(this, lock);
    return kAudioOk;
}

FMOD_RESULT Sound::getSystemObject(System** system)
{
    if (system == nullptr)
        return kAudioErrInvalidParam;
    *system = m_System;
    return kAudioOk;
}

FMOD_RESULT Sound::getOpenState(int* openState, unsigned* percentBuffered, bool* starving, FMOD_RESULT* openResult)
{
    AUDIOKIT_ENTER("Sound::getOpenState");
    System::Lock lock(m_System->m_Lock);
    // Read once, so that all the outputs describe the same moment even if the loader finishes
    // meanwhile.
    const int state = m_OpenState.load(std::memory_order_acquire);
    if (openState) *openState = state;
    if (percentBuffered) *percentBuffered = state == kOpenStateReady ? 100u : 0u;
    if (starving) *starving = false;
    // The stored result is passed on only for a failed open; a sound still loading reports success
    // here.
    if (openResult) *openResult = state == kOpenStateError ? m_OpenResult : kAudioOk;
    return kAudioOk;
}

FMOD_RESULT Sound::getLength(unsigned* length, FMOD_TIMEUNIT unit)
{
    AUDIOKIT_ENTER("Sound::getLength");
    if (length == nullptr)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    if (!Ready())
        return kAudioErrNotReady;
    // At 44100 Hz, 22050 frames are 500 ms. The byte length is counted in the source format, not
    // in the floats kept in memory: 1000 stereo frames of 16 bits give 4000. A frequency of zero
    // gives 0 ms instead of a division by zero.
    if (unit == FMOD_TIMEUNIT_PCM)
        *length = m_Frames;
    else if (unit == FMOD_TIMEUNIT_MS)
        *length = m_Frequency > 0.0f ? unsigned(double(m_Frames) * 1000.0 / double(m_Frequency)) : 0u;
    else if (unit == FMOD_TIMEUNIT_PCMBYTES)
        *length = unsigned(uint64_t(m_Frames) * uint64_t(m_Channels) * uint64_t(m_Bits / 8));
    else
        return kAudioErrInvalidParam;
    return kAudioOk;
}

FMOD_RESULT Sound::getFormat(int* type, int* format, int* channels, int* bits)
{
    AUDIOKIT_ENTER("Sound::getFormat");
    System::Lock lock(m_System->m_Lock);
    // Needs no ready check: until the sound is published these still hold their initial values,
    // with no format and zero channels.
    if (type) *type = m_Type;
    if (format) *format = m_Format;
    if (channels) *channels = m_Channels;
    if (bits) *bits = m_Bits;
    return kAudioOk;
}

FMOD_RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    AUDIOKIT_ENTER("Sound::getDefaults");
    System::Lock lock(m_System->m_Lock);
    if (frequency) *frequency = m_Frequency;
    if (volume) *volume = m_DefaultVolume;
    if (pan) *pan = m_DefaultPan;
    if (priority) *priority = m_DefaultPriority;
    return kAudioOk;
}

FMOD_RESULT Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    AUDIOKIT_ENTER("Sound::setDefaults");
    // Both ends of each range are allowed. In the ranking of voices a lower priority number comes
    // first, so 0 is the most important and 256 the least.
    if (frequency < 0.0f || volume < 0.0f || volume > 1.0f || pan < -1.0f || pan > 1.0f || priority < 0 || priority > 256)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    // Voices already started keep the values playSound copied. The frequency also changes what
    // getLength reports in milliseconds.
    m_Frequency = frequency;
    m_DefaultVolume = volume;
    m_DefaultPan = pan;
    m_DefaultPriority = priority;
    return kAudioOk;
}

FMOD_RESULT Sound::getNumSubSounds(int* count)
{
    AUDIOKIT_ENTER("Sound::getNumSubSounds");
    if (count == nullptr)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    if (!Ready())
        return kAudioErrNotReady;
    *count = int(m_SubSounds.size());
    return kAudioOk;
}

FMOD_RESULT Sound::getSubSound(int index, Sound** sound)
{
    AUDIOKIT_ENTER("Sound::getSubSound");
    if (sound == nullptr)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    if (!Ready())
        return kAudioErrNotReady;
    // A bank releases its sub-sounds together with itself, so the returned pointer does not
    // outlive the bank.
    if (index < 0 || size_t(index) >= m_SubSounds.size())
        return kAudioErrInvalidParam;
    *sound = m_SubSounds[size_t(index)];
    return kAudioOk;
}

FMOD_RESULT Sound::setLoopPoints(unsigned start, FMOD_TIMEUNIT startUnit, unsigned end, FMOD_TIMEUNIT endUnit)
{
    AUDIOKIT_ENTER("Sound::setLoopPoints");
    if (startUnit != FMOD_TIMEUNIT_PCM || endUnit != FMOD_TIMEUNIT_PCM)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    if (!Ready())
        return kAudioErrNotReady;
    // The end is the last frame played, not one past it: 1000 frames allow 0 to 999. Start may
    // equal end, and a sound without frames accepts no loop points.
    if (start > end || end >= m_Frames)
        return kAudioErrInvalidParam;
    m_LoopStart = start;
    m_LoopEnd = end;
    return kAudioOk;
}

FMOD_RESULT Sound::getLoopPoints(unsigned* start, FMOD_TIMEUNIT startUnit, unsigned* end, FMOD_TIMEUNIT endUnit)
{
    AUDIOKIT_ENTER("Sound::getLoopPoints");
    if (startUnit != FMOD_TIMEUNIT_PCM || endUnit != FMOD_TIMEUNIT_PCM)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    if (start) *start = m_LoopStart;
    if (end) *end = m_LoopEnd;
    return kAudioOk;
}

FMOD_RESULT Sound::setMode(unsigned mode)
{
    AUDIOKIT_ENTER("Sound::setMode");
    System::Lock lock(m_System->m_Lock);
    // Only the loop choice can change; other bits are ignored. If both loop bits are given,
    // looping wins, and if neither is, the mode stays as it was. The two stored bits are kept
    // mutually exclusive.
    if ((mode & kModeLoopNormal) != 0)
        m_Mode = (m_Mode & ~kModeLoopOff) | kModeLoopNormal;
    else if ((mode & kModeLoopOff) != 0)
        m_Mode = (m_Mode & ~kModeLoopNormal) | kModeLoopOff;
    return kAudioOk;
}

FMOD_RESULT Sound::getMode(unsigned* mode)
{
    return AudioKitGetField("Sound::getMode", m_System->m_Lock, m_Mode, mode);
}

FMOD_RESULT Sound::setUserData(void* userData)
{
    return AudioKitSetField("Sound::setUserData", m_System->m_Lock, m_UserData, userData);
}

FMOD_RESULT Sound::getUserData(void** userData)
{
    return AudioKitGetField("Sound::getUserData", m_System->m_Lock, m_UserData, userData);
}

FMOD_RESULT Sound::getName(char* name, int length)
{
    AUDIOKIT_ENTER("Sound::getName");
    if (name == nullptr || length <= 0)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    // A sound opened from memory has an empty name, since its argument was data and not a path.
    AudioKitCopyText(name, length, m_Name);
    return kAudioOk;
}
}
