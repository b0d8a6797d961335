#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/Media/MediaTime.h"

// An audio processing tap: a client's callbacks that see a track's decoded audio after the player's
// effects and decide what of it the player outputs. Counted like the platform's objects: Create
// hands out one reference, the last Release runs the finalize callback.

struct MediaAudioBuffer
{
    uint32_t channels = 0;
    uint32_t byteSize = 0;
    void* data = nullptr;
};

// The decoded audio of one call: one buffer per channel for the non-interleaved float format
// the taps are given.
struct MediaAudioBufferList
{
    static constexpr uint32_t kMaxBuffers = 8;
    uint32_t count = 0;
    MediaAudioBuffer buffers[kMaxBuffers];
};

struct MediaAudioStreamFormat
{
    double sampleRate = 0.0;
    uint32_t channelsPerFrame = 0;
    uint32_t bitsPerChannel = 32;
};

class MediaProcessingTap;

struct MediaProcessingTapCallbacks
{
    typedef void (*InitFunction)(MediaProcessingTap* tap, void* clientInfo, void** storageOut);
    typedef void (*FinalizeFunction)(MediaProcessingTap* tap);
    typedef void (*PrepareFunction)(MediaProcessingTap* tap, uint32_t maxFrames, const MediaAudioStreamFormat& format);
    typedef void (*UnprepareFunction)(MediaProcessingTap* tap);
    typedef void (*ProcessFunction)(MediaProcessingTap* tap, uint32_t frames, uint32_t flags,
                                    MediaAudioBufferList* buffers, uint32_t* framesOut, uint32_t* flagsOut);

    int32_t version = 0;
    void* clientInfo = nullptr;
    InitFunction init = nullptr;
    FinalizeFunction finalize = nullptr;
    PrepareFunction prepare = nullptr;
    UnprepareFunction unprepare = nullptr;
    ProcessFunction process = nullptr;
};

class MediaProcessingTap
{
public:
    enum CreationFlags : uint32_t
    {
        kPreEffects = 1,
        kPostEffects = 2,
    };
    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kErrorInvalidArgument = -50;
    // Source audio asked for outside a process call.
    static constexpr int32_t kErrorNoSourceAudio = -12780;

    // kNoError with a tap holding one reference in tapOut; the init callback has run.
    static int32_t Create(const MediaProcessingTapCallbacks& callbacks, uint32_t flags, MediaProcessingTap** tapOut);

    void Retain();
    // The last reference runs unprepare (when prepared) and finalize, then frees the tap.
    void Release();

    void* GetStorage() const { return m_Storage; }
    // Tests: taps created and not yet finalized, in the whole process.
    static int32_t GetLiveCount();
    uint32_t GetFlags() const { return m_Flags; }

    // The player's side, on its audio thread: prepare once per format, then one process call per
    // block of source audio. The buffers hold the decoded source and come back as the tap left them;
    // the answer is the frame count the tap let through.
    void Prepare(uint32_t maxFrames, const MediaAudioStreamFormat& format);
    bool IsPrepared() const { return m_Prepared; }
    uint32_t Process(uint32_t frames, MediaAudioBufferList& source, const MediaTimeRange& sourceRange);

    // The tap's side, inside its process callback: copies up to frames frames of the block being
    // processed into buffers (nothing when they are the source's own) and answers its time range.
    int32_t GetSourceAudio(uint32_t frames, MediaAudioBufferList* buffers, uint32_t* flagsOut,
                           MediaTimeRange* rangeOut, uint32_t* framesOut);

private:
    MediaProcessingTap(const MediaProcessingTapCallbacks& callbacks, uint32_t flags);
    ~MediaProcessingTap() = default;

    MediaProcessingTapCallbacks m_Callbacks;
    uint32_t m_Flags;
    void* m_Storage = nullptr;
    std::atomic<int32_t> m_RefCount{1};
    bool m_Prepared = false;
    // The block of the process call under way (null outside one).
    const MediaAudioBufferList* m_Source = nullptr;
    uint32_t m_SourceFrames = 0;
    MediaTimeRange m_SourceRange;
};
