#pragma once
// Values shared by the audio kit's objects. The result numbers are the ones the audio layer tests for;
// everything else is this kit's own.
#include <cstddef>
#include <cstdint>

namespace FMOD
{
class System;
class ChannelGroup;
class Channel;
class Sound;
class DSP;
class DSPConnection;
}

typedef int FMOD_RESULT;

enum AudioKitResult : int
{
    kAudioOk = 0,
    kAudioErrChannelAlloc = 10,
    kAudioErrFileBad = 19,
    kAudioErrFileCouldNotSeek = 20,
    kAudioErrFileEof = 22,
    kAudioErrFileNotFound = 23,
    kAudioErrFormat = 25,
    kAudioErrTimeout = 30,
    kAudioErrInternal = 33,
    kAudioErrInvalidFloat = 35,
    kAudioErrInvalidHandle = 36,
    kAudioErrInvalidParam = 37,
    kAudioErrInitialized = 40,
    kAudioErrMemory = 43,
    kAudioErrNotReady = 54,
    kAudioErrOutputInit = 60,
    kAudioErrUninitialized = 79,
    kAudioErrUnsupported = 80,
};

// Short texts of our own; the audio layer prints them next to the number.
const char* AudioKitErrorString(FMOD_RESULT result);

// Sound modes: the bits the audio layer passes.
enum : unsigned
{
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,  // on a channel: leaves 3D, so the voice ignores the listener
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,  // no file: the PCM comes from the create info's read callback
    kModeOpenMemory = 0x800,
    kModeNonBlocking = 0x10000,
};

// 2 is the silent output the audio layer falls back to; registered output plug-ins count from 100.
enum AudioKitOutputType : int
{
    kOutputAutoDetect = 0,
    kOutputNoSound = 2,
    kOutputWavWriter = 10,
    kOutputCapture = 11,
    kOutputPluginBase = 100
};

enum FMOD_TIMEUNIT : unsigned
{
    FMOD_TIMEUNIT_PCM = 1,
    FMOD_TIMEUNIT_MS = 2,
    FMOD_TIMEUNIT_PCMBYTES = 3,
    FMOD_TIMEUNIT_RAWBYTES = 4,
};

enum FMOD_DELAYTYPE : int
{
    FMOD_DELAYTYPE_END_MS = 0,
    FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    FMOD_DELAYTYPE_DSPCLOCK_END = 2,
    FMOD_DELAYTYPE_DSPCLOCK_PAUSE = 3,
};

enum AudioKitOpenState : int
{
    kOpenStateReady = 0,
    kOpenStateLoading = 1,
    kOpenStateError = 2,
};

enum AudioKitSampleFormat : int
{
    kFormatNone = 0,
    kFormatPcm8 = 1,
    kFormatPcm16 = 2,
    kFormatPcm24 = 3,
    kFormatPcm32 = 4,
    kFormatPcmFloat = 5,
};

// Speaker modes; the index is the mode number, the value its output channel count.
enum : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeStereoEncoded = 7,
    kSpeakerModeCount = 8
};
int AudioKitSpeakerModeChannels(int speakerMode);

static const int kChannelFree = -1;
static const int kChannelEndCallback = 0;
static const int kDeviceListChangedCallback = 0;
static const int kDefaultPriority = 128;

struct FMOD_VECTOR
{
    float x, y, z;
};

struct FMOD_GUID
{
    uint32_t data1;
    uint16_t data2, data3;
    uint8_t data4[8];
};

struct FMOD_REVERB_CHANNELPROPERTIES
{
    int direct;
    int room;
    unsigned flags;
    FMOD::DSP* connectionPoint;
};

// Memory type bits the engine's memory callbacks sort by.
enum : unsigned
{
    kMemoryStreamFile = 0x1,
    kMemoryStreamDecode = 0x2,
    kMemorySampleData = 0x4,
    kMemoryDSPBuffer = 0x8,
    kMemoryPersistent = 0x100,
    kMemoryAll = 0xFFFFFFFF
};

typedef void* (*AudioKitAllocCallback)(unsigned size, unsigned type, const char* source);
typedef void* (*AudioKitReallocCallback)(void* ptr, unsigned size, unsigned type, const char* source);
typedef void (*AudioKitFreeCallback)(void* ptr, unsigned type, const char* source);

typedef FMOD_RESULT (*AudioKitFileOpenCallback)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
typedef FMOD_RESULT (*AudioKitFileCloseCallback)(void* handle, void* userData);
typedef FMOD_RESULT (*AudioKitFileReadCallback)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
typedef FMOD_RESULT (*AudioKitFileSeekCallback)(void* handle, unsigned position, void* userData);
// The write side, for the WAV-file output: open (create or truncate) and write; seek and close are
// the read side's callback types.
typedef FMOD_RESULT (*AudioKitFileWriteOpenCallback)(const char* name, void** handle, void** userData);
typedef FMOD_RESULT (*AudioKitFileWriteCallback)(void* handle, const void* buffer, unsigned sizeBytes, void* userData);

// User-created sounds: fill `data` with `length` bytes of PCM in the create info's format; told the
// new position when a channel seeks or a looping stream wraps.
typedef FMOD_RESULT (*AudioKitPCMReadCallback)(FMOD::Sound* sound, void* data, unsigned length);
typedef FMOD_RESULT (*AudioKitPCMSetPosCallback)(FMOD::Sound* sound, int subSound, unsigned position, FMOD_TIMEUNIT unit);

typedef FMOD_RESULT (*AudioKitChannelCallback)(FMOD::Channel* channel, int type, void* data1, void* data2);
typedef FMOD_RESULT (*AudioKitSystemCallback)(FMOD::System* system, int type, void* data1, void* data2);
typedef float (*AudioKitRolloffCallback)(FMOD::Channel* channel, float distance);

typedef FMOD_RESULT (*AudioKitDSPCreateCallback)(FMOD::DSP* dsp);
typedef FMOD_RESULT (*AudioKitDSPReleaseCallback)(FMOD::DSP* dsp);
typedef FMOD_RESULT (*AudioKitDSPResetCallback)(FMOD::DSP* dsp);
typedef FMOD_RESULT (*AudioKitDSPReadCallback)(FMOD::DSP* dsp, float* in, float* out, unsigned length, int inChannels, int outChannels);
typedef FMOD_RESULT (*AudioKitDSPSetPositionCallback)(FMOD::DSP* dsp, unsigned position);
typedef FMOD_RESULT (*AudioKitDSPSetParamCallback)(FMOD::DSP* dsp, int index, float value);
typedef FMOD_RESULT (*AudioKitDSPGetParamCallback)(FMOD::DSP* dsp, int index, float* value, char* valueText);

struct AudioKitDSPParameterDesc
{
    float min, max, defaultValue;
    char name[16];
    char label[16];
    const char* description;
};

struct AudioKitDSPDescription
{
    char name[32];
    unsigned version;
    int channels;
    AudioKitDSPCreateCallback create;
    AudioKitDSPReleaseCallback release;
    AudioKitDSPResetCallback reset;
    AudioKitDSPReadCallback read;
    AudioKitDSPSetPositionCallback setPosition;
    int numParameters;
    const AudioKitDSPParameterDesc* parameters;
    AudioKitDSPSetParamCallback setParameter;
    AudioKitDSPGetParamCallback getParameter;
    void* userData;
};

// Extra information for createSound; zero everything that is not used.
struct AudioKitCreateSoundInfo
{
    int cbsize;
    unsigned length;           // bytes to read (file), of memory (open-memory) or of PCM (open-user; all bits set: endless)
    unsigned fileoffset;       // where the sound starts inside the file
    int numchannels;
    int defaultfrequency;
    int format;
    unsigned decodebuffersize; // open-user: frames asked of the read callback at a time (0: 1024)
    int suggestedsoundtype;
    void* userdata;            // the sound's user data
    AudioKitFileOpenCallback useropen;
    AudioKitFileCloseCallback userclose;
    AudioKitFileReadCallback userread;
    AudioKitFileSeekCallback userseek;
    void* fileuserdata;
    AudioKitPCMReadCallback pcmreadcallback;      // with kModeOpenUser: where the PCM comes from
    AudioKitPCMSetPosCallback pcmsetposcallback;
};

struct AudioKitDriver
{
    char name[64];
    FMOD_GUID guid;
    int caps;
    int rate;
    int speakerMode;
};
