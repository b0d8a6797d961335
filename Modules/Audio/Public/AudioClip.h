#pragma once
#include <cstdint>
#include "Modules/Audio/Public/SampleClip.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Utilities/CoreString.h"
#include <vector>

class IWWWStream;

// What a clip whose data does not come from a resource file keeps: a download, a movie's PCM
// queue, or the managed callbacks of a clip made by script.
struct AudioClipLegacyData
{
    AudioClipLegacyData();

    int32_t soundType = 0;
    int32_t format = 0;
    std::vector<uint8_t> queuedData;   // guarded by the clips' queued-data lock
    bool scriptClip = false;
    int32_t scriptLength = 0;
    bool scriptStream = true;
    IWWWStream* stream = nullptr;  // a reference is held
    bool streaming = false;
    void* movie = nullptr;
    int32_t loadState = 3;
    ScriptingDomain* scriptDomain = nullptr;
    ScriptingMethodPtr pcmReader = nullptr;
    ScriptingMethodPtr pcmSetPosition = nullptr;
    bool realtime = false;
    bool compressed = false;
};

// The serialized audio clip asset: a sample clip read from "m_LoadType" to "m_CompressionFormat",
// its sound prepared on the loading thread or made in AwakeFromLoad, plus the legacy clips fed by
// a download, a movie or script callbacks.
class AudioClip : public SampleClip
{
public:
    AudioClip(MemLabelId label, ObjectCreationMode mode);
    ~AudioClip() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()
    void OnBeforeDomainUnload() override;

    unsigned GetFrequency() const;
    float GetLength() const;
    void* GetMovie() const;
    bool InitStream(IWWWStream* stream, const char* url, void* movie, bool realtime, bool compressed, int32_t soundType);
    void SetMovie(void* movie);
    static bool IsSupportedURL(const char* url);
    // The kit's sound type for a URL's extension, 0 when not known.
    static int32_t GetSoundTypeFromURL(const char* url);

    // Makes this a clip whose samples come from script: the reader method fills each block, the
    // set-position method hears of seeks. Null methods take the clip class's own forwarders. The
    // clip's wrapper is bound here, on the main thread, so the kit's threads only look it up.
    bool InitScriptClip(int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream,
                        ScriptingMethodPtr pcmReader = nullptr, ScriptingMethodPtr pcmSetPosition = nullptr);
    bool IsScriptClip() const { return m_LegacyData != nullptr && m_LegacyData->scriptClip; }

    bool LoadSound();
    void ReleaseSound();
    SoundHandle CreateSoundHandle();

    // Takes exactly that many bytes from the front of the movie's queue, or none.
    bool GetQueuedAudioData(void** buffer, unsigned size);
    // Appends a movie's PCM to the queue.
    void QueueAudioData(const void* data, unsigned size);

    static FMOD_RESULT moviepcmread(FMOD::Sound* sound, void* data, unsigned length);
    static FMOD_RESULT ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned length);
    static FMOD_RESULT ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subsound, unsigned position,
                                                    FMOD_TIMEUNIT unit);
    // The file callbacks of a download clip: the name the kit opens is the stream's.
    static FMOD_RESULT StreamOpen(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
    static FMOD_RESULT StreamClose(void* handle, void* userData);
    static FMOD_RESULT StreamRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
    static FMOD_RESULT StreamSeek(void* handle, unsigned position, void* userData);
    // How long the open callback waits for a download to learn its size.
    static void SetStreamSizeWaitLimit(double seconds);

    AudioClipLegacyData* GetLegacyData() const { return m_LegacyData; }

private:
    AudioClipLegacyData& GetOrCreateLegacyData();
    void ReleaseStream();
    bool IsMovieClip() const { return m_LegacyData != nullptr && m_LegacyData->movie != nullptr; }

    AudioClipLegacyData* m_LegacyData = nullptr;
};
