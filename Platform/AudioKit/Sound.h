#pragma once
// Decoded PCM (from a file range, memory, or a sub-sound of a bank), or PCM that the creator's read
// callback hands over: all at creation for a sample, a little ahead of the channel for a stream. A
// non-blocking sound is decoded on the system's loader thread; releasing it while it opens cancels
// the queued work or waits for it, and releasing a stream waits for a read in progress.
#include "Platform/AudioKit/AudioKitMemory.h"

#include <atomic>

namespace FMOD
{
class Sound
{
public:
    // Made by the system only.
    explicit Sound(System* system);
    ~Sound();

    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getOpenState(int* openState, unsigned* percentBuffered, bool* starving, FMOD_RESULT* openResult = nullptr);
    FMOD_RESULT getLength(unsigned* length, FMOD_TIMEUNIT unit);
    FMOD_RESULT getFormat(int* type, int* format, int* channels, int* bits);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    FMOD_RESULT setDefaults(float frequency, float volume, float pan, int priority);
    FMOD_RESULT getNumSubSounds(int* count);
    FMOD_RESULT getSubSound(int index, Sound** sound);
    FMOD_RESULT setLoopPoints(unsigned start, FMOD_TIMEUNIT startUnit, unsigned end, FMOD_TIMEUNIT endUnit);
    FMOD_RESULT getLoopPoints(unsigned* start, FMOD_TIMEUNIT startUnit, unsigned* end, FMOD_TIMEUNIT endUnit);
    FMOD_RESULT setMode(unsigned mode);
    FMOD_RESULT getMode(unsigned* mode);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);
    FMOD_RESULT getName(char* name, int length);

private:
    friend class System;
    friend class ChannelGroup;
    friend class Channel;
    friend class DSP;
    friend class DSPConnection;
    bool Ready() const { return m_OpenState.load(std::memory_order_acquire) == kOpenStateReady; }

    System* m_System;
    Sound* m_Parent = nullptr;
    AudioKitVector<Sound*> m_SubSounds;
    AudioKitSampleBuffer m_Samples;
    int m_Channels = 0;
    unsigned m_Frames = 0;
    int m_Format = kFormatNone;
    int m_Bits = 0;
    int m_Type = 0;
    float m_Frequency = 0.0f;
    float m_DefaultVolume = 1.0f;
    float m_DefaultPan = 0.0f;
    int m_DefaultPriority = kDefaultPriority;
    unsigned m_Mode = 0;
    unsigned m_LoopStart = 0;
    unsigned m_LoopEnd = 0;
    void* m_UserData = nullptr;
    char m_Name[256] = {};
    std::atomic<int> m_OpenState{kOpenStateLoading};
    FMOD_RESULT m_OpenResult = kAudioOk;
    int m_Playing = 0;  // channels playing it
    // Loader work: what createSound was given.
    AudioKitCreateSoundInfo m_Info = {};
    const void* m_Memory = nullptr;
    bool m_Queued = false;
    bool m_OnLoader = false;
    // A user-created stream: the mixer thread asks the read callback for frames before each block
    // (outside the lock) and keeps them in the feed, whose first frame is `m_FeedStart` on the
    // playing channel's timeline. One channel plays a stream at a time.
    bool m_UserStream = false;
    bool m_Endless = false;
    bool m_StreamDone = false;     // the callback ended the data (end of file or a failure)
    bool m_SeekPending = false;    // tell the set-position callback before the next read
    unsigned m_SeekTo = 0;
    unsigned m_StreamRead = 0;     // stream frame the next read starts at
    unsigned m_Generation = 0;     // changes on every seek; a read that straddles one is dropped
    int m_Readers = 0;             // reads in progress outside the lock
    AudioKitStreamBuffer m_Feed;
    uint64_t m_FeedStart = 0;
    AudioKitVector<uint8_t, kMemoryStreamDecode> m_ReadBytes;
};
}
