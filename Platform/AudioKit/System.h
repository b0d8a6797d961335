#pragma once
// The audio kit's system: configuration, outputs, the group tree, sounds, the mixer thread and the
// loader thread. Control calls come from the engine's main thread; the mixer thread runs DSP read
// callbacks, and before each block the read callbacks of user-created streams (without the lock);
// the loader thread runs the file callbacks of non-blocking opens. 3D voices, the rolloff callback
// included, are worked out in update.
#include "Platform/AudioKit/AudioKitMemory.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

class AudioKitClock;
class AudioKitDevice;
struct DecodedPcm;

namespace FMOD
{
class System;
}

FMOD_RESULT System_Create(FMOD::System** system);
FMOD_RESULT AudioKit_GetDebugLevel(unsigned* level);
FMOD_RESULT AudioKit_SetDebugLevel(unsigned level);

struct AudioKitOutputDescription
{
    char name[64];             // the single driver's name
    // Told the system's rate and channel count at init; answers the sample format it takes.
    FMOD_RESULT (*init)(void* outputHandle, int rate, int channels, int* format, void* userData);
    void* userData;
};

namespace FMOD
{
class System
{
public:
    // Made by System_Create only.
    System();
    ~System();

    FMOD_RESULT release();
    FMOD_RESULT getVersion(unsigned* version);

    // Before init.
    FMOD_RESULT setOutput(int output);
    FMOD_RESULT getOutput(int* output);
    FMOD_RESULT getNumDrivers(int* count);
    FMOD_RESULT getDriverInfo(int id, char* name, int nameLength, FMOD_GUID* guid);
    FMOD_RESULT getDriverCaps(int id, int* caps, int* rate, int* speakerMode);
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriver(int* driver);
    FMOD_RESULT setSpeakerMode(int speakerMode);
    FMOD_RESULT getSpeakerMode(int* speakerMode);
    FMOD_RESULT setSoftwareFormat(int rate, int format, int outputChannels, int maxInputChannels, int resampler);
    FMOD_RESULT getSoftwareFormat(int* rate, int* format, int* outputChannels, int* maxInputChannels, int* resampler, int* bits);
    FMOD_RESULT setSoftwareChannels(int count);
    FMOD_RESULT getSoftwareChannels(int* count);
    FMOD_RESULT setDSPBufferSize(unsigned length, int count);
    FMOD_RESULT getDSPBufferSize(unsigned* length, int* count);
    FMOD_RESULT setStreamBufferSize(unsigned size, FMOD_TIMEUNIT unit);
    FMOD_RESULT getStreamBufferSize(unsigned* size, FMOD_TIMEUNIT* unit);
    FMOD_RESULT setFileSystem(AudioKitFileOpenCallback open, AudioKitFileCloseCallback close, AudioKitFileReadCallback read, AudioKitFileSeekCallback seek, int blockAlign);
    // Where the WAV-file output writes through; without it the C library's files serve.
    FMOD_RESULT setFileWriter(AudioKitFileWriteOpenCallback open, AudioKitFileWriteCallback write, AudioKitFileSeekCallback seek, AudioKitFileCloseCallback close);
    FMOD_RESULT setCallback(AudioKitSystemCallback callback);
    FMOD_RESULT set3DRolloffCallback(AudioKitRolloffCallback callback);
    FMOD_RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    FMOD_RESULT get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel, const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward, FMOD_VECTOR* up);
    FMOD_RESULT registerOutput(const AudioKitOutputDescription* description, unsigned* handle);
    FMOD_RESULT createOutputInstance(unsigned handle);
    FMOD_RESULT releaseOutputInstance(unsigned handle);

    FMOD_RESULT init(int maxChannels, unsigned flags, void* extraDriverData);
    FMOD_RESULT close();
    FMOD_RESULT update();

    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    FMOD_RESULT createDSP(const AudioKitDSPDescription* description, DSP** dsp);
    FMOD_RESULT createDSPByType(int type, DSP** dsp);
    FMOD_RESULT createSound(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound);
    FMOD_RESULT createStream(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound);
    FMOD_RESULT playSound(int channelId, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT playDSP(int channelId, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT getChannelsPlaying(int* count);
    FMOD_RESULT getDSPClock(unsigned* hi, unsigned* lo);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

    // The kit's own controls, for tests and tools.
    FMOD_RESULT pump(unsigned blocks);  // pump mode: mix exactly this many blocks, then return
    FMOD_RESULT getCaptured(const float** samples, size_t* count);  // the capture output's PCM
    FMOD_RESULT clearCaptured();
    FMOD_RESULT getMixerCpuTime(uint64_t* nanoseconds);  // the mixer thread's processor time mixing since init

private:
    friend class ChannelGroup;
    friend class Channel;
    friend class Sound;
    friend class DSP;
    friend class DSPConnection;

    typedef std::unique_lock<std::recursive_mutex> Lock;
    FMOD_RESULT CreateSoundCommon(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound);
    FMOD_RESULT OpenSound(Sound* sound, const char* name);
    FMOD_RESULT OpenUserSound(Sound* sound);
    FMOD_RESULT ReadResource(Sound* sound, const char* name, AudioKitVector<uint8_t, kMemoryStreamFile>& bytes);
    void RestartStream(Sound* sound, unsigned frame);
    void FeedStreams(Lock& lock);
    bool ReadStream(Sound* sound, bool loop, Lock& lock);
    void PublishPcm(Sound* sound, DecodedPcm& pcm);
    void ReleaseSound(Sound* sound, Lock& lock);
    Channel* AcquireChannel();
    void StartChannel(Channel* channel, bool paused);
    void EndChannel(Channel* channel);
    void DeliverEnd(Channel* channel, Lock& lock);
    void DestroyGroup(ChannelGroup* group);
    void DestroyDSP(DSP* dsp);
    DSP* CreateBuiltin(int type, const char* name);
    void MixBlock(Lock& lock);
    const float* Pull(DSP* unit);
    void ChooseVirtualVoices();
    void Update3D(Lock& lock);
    void WriteOutput(const float* samples, unsigned frames);
    bool OpenWriter();
    void CloseWriter();
    void Write(const void* data, size_t size);
    void MixerThread();
    void LoaderThread();
    void StopThreads();
    int OutputChannels() const;

    std::recursive_mutex m_Lock;
    std::condition_variable_any m_MixerWake;
    std::condition_variable_any m_MixerDone;
    std::condition_variable_any m_LoaderWake;
    std::condition_variable_any m_LoaderDone;
    std::thread m_Mixer;
    std::thread m_Loader;
    bool m_Quit = false;
    bool m_Initialised = false;
    unsigned m_PumpRequested = 0;
    uint64_t m_BlocksMixed = 0;
    uint64_t m_MixerCpu = 0;
    uint64_t m_StartTime = 0;
    AudioKitClock* m_Clock = nullptr;
    bool m_PumpMode = false;

    int m_Output = kOutputAutoDetect;
    int m_ActiveOutput = kOutputNoSound;
    int m_Driver = 0;
    int m_SpeakerMode = kSpeakerModeStereo;
    int m_Rate = 48000;
    int m_Format = kFormatPcmFloat;
    int m_Resampler = 1;
    int m_SoftwareChannels = 64;
    int m_MaxChannels = 0;
    unsigned m_BufferLength = 1024;
    int m_BufferCount = 4;
    unsigned m_StreamBufferSize = 16384;
    FMOD_TIMEUNIT m_StreamBufferUnit = FMOD_TIMEUNIT_RAWBYTES;
    float m_Doppler = 1.0f, m_DistanceFactor = 1.0f, m_Rolloff = 1.0f;
    FMOD_VECTOR m_Listener[4] = {};
    AudioKitFileOpenCallback m_FileOpen = nullptr;
    AudioKitFileCloseCallback m_FileClose = nullptr;
    AudioKitFileReadCallback m_FileRead = nullptr;
    AudioKitFileSeekCallback m_FileSeek = nullptr;
    AudioKitSystemCallback m_Callback = nullptr;
    AudioKitRolloffCallback m_RolloffCallback = nullptr;
    AudioKitVector<AudioKitOutputDescription> m_OutputPlugins;
    void* m_UserData = nullptr;

    uint64_t m_DSPClock = 0;
    ChannelGroup* m_Master = nullptr;
    DSP* m_OutputUnit = nullptr;
    DSP* m_Reverb = nullptr;
    AudioKitVector<ChannelGroup*> m_Groups;
    AudioKitVector<DSP*> m_DSPs;
    AudioKitVector<Channel*> m_Channels;       // every channel object, in use or free
    AudioKitVector<Channel*> m_EndQueue;       // ended channels whose callback is owed
    AudioKitVector<Sound*> m_Sounds;
    AudioKitVector<Channel*> m_VoiceOrder;  // mixer scratch for ranking voices
    AudioKitVector<std::pair<Channel*, float>> m_3DWork;  // update scratch: voices and distances
    AudioKitVector<Sound*> m_LoadQueue;
    uint64_t m_PlayOrder = 0;
    AudioKitVector<float> m_Capture;
    // Channels add their reverb sends here during a block; the reverb hears them the block after.
    AudioKitDSPBuffer m_ReverbSend;
    AudioKitDSPBuffer m_ReverbReturn;
    AudioKitDSPBuffer m_Silence;  // what the output writes when nothing reached it
    bool m_ReverbLive = false;
    AudioKitFileWriteOpenCallback m_WriteOpen = nullptr;
    AudioKitFileWriteCallback m_Write = nullptr;
    AudioKitFileSeekCallback m_WriteSeek = nullptr;
    AudioKitFileCloseCallback m_WriteClose = nullptr;
    void* m_Writer = nullptr;          // the open output file's handle
    void* m_WriterUserData = nullptr;
    bool m_WriterFailed = false;       // a write failed: the output stops writing, mixing goes on
    uint64_t m_WriterFrames = 0;
    AudioKitDevice* m_Device = nullptr;  // open while set
};
}
