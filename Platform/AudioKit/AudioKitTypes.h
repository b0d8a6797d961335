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
    kAudioErrFileEof = 22,
    kAudioErrFileNotFound = 23,
    kAudioErrFormat = 25,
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
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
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
    unsigned length;           // bytes to read (file) or bytes of memory (open-memory)
    unsigned fileoffset;       // where the sound starts inside the file
    int numchannels;
    int defaultfrequency;
    int format;
    unsigned decodebuffersize;
    int suggestedsoundtype;
    void* userdata;            // the sound's user data
    AudioKitFileOpenCallback useropen;
    AudioKitFileCloseCallback userclose;
    AudioKitFileReadCallback userread;
    AudioKitFileSeekCallback userseek;
    void* fileuserdata;
};

struct AudioKitDriver
{
    char name[64];
    FMOD_GUID guid;
    int caps;
    int rate;
    int speakerMode;
};
