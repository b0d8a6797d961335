#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaClipReader.h"
#include "Platform/Media/MediaClock.h"

namespace
{
std::mutex s_HookMutex;
MediaURLAsset::SourceFactory s_NetworkFactory;
MediaURLAsset::KeyFailureHook s_KeyFailureHook;

constexpr uint32_t kBGRA = 0x42475241;
} // namespace

std::shared_ptr<MediaURLAsset> MediaURLAsset::Create(const MediaURL& url)
{
    if (!url.IsValid())
        return nullptr;
    return std::shared_ptr<MediaURLAsset>(new MediaURLAsset(url));
}

void MediaURLAsset::SetNetworkSourceFactory(SourceFactory factory)
{
    std::lock_guard<std::mutex> lock(s_HookMutex);
    s_NetworkFactory = std::move(factory);
}

void MediaURLAsset::SetKeyFailureHook(KeyFailureHook hook)
{
    std::lock_guard<std::mutex> lock(s_HookMutex);
    s_KeyFailureHook = std::move(hook);
}

void MediaURLAsset::SetResourceSource(std::shared_ptr<MediaByteSource> source)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ResourceSource = std::move(source);
}

bool MediaURLAsset::HasResourceSource() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ResourceSource != nullptr;
}

std::shared_ptr<MediaByteSource> MediaURLAsset::OpenSource() const
{
    if (m_URL.IsFileURL())
        return OpenMediaFileByteSource(m_URL.GetPath());
    if (m_URL.GetScheme() == "http" || m_URL.GetScheme() == "https")
    {
        SourceFactory factory;
        {
            std::lock_guard<std::mutex> lock(s_HookMutex);
            factory = s_NetworkFactory;
        }
        return factory ? factory(m_URL) : nullptr;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ResourceSource;
}

void MediaURLAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const std::string& key : keys)
            if (m_Status[key] != kMediaKeyValueStatusLoaded)
                m_Status[key] = kMediaKeyValueStatusLoading;
    }
    // The asset stays alive until its load has run, as a pending load retains it on the device.
    std::shared_ptr<MediaURLAsset> self = shared_from_this();
    MediaClock::Get().Post([self, keys, completion] {
        self->Load(keys);
        if (completion)
            completion();
    });
}

void MediaURLAsset::Load(const std::vector<std::string>& keys)
{
    std::shared_ptr<MediaClipReader> clip = MediaClipReader::Open(OpenSource());
    KeyFailureHook hook;
    {
        std::lock_guard<std::mutex> lock(s_HookMutex);
        hook = s_KeyFailureHook;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Clip = clip;
    for (const std::string& key : keys)
    {
        const bool failed = clip == nullptr || (hook && hook(key));
        m_Status[key] = failed ? kMediaKeyValueStatusFailed : kMediaKeyValueStatusLoaded;
        if (failed)
            m_Errors[key] = clip == nullptr ? "The file couldn't be opened." : "The operation could not be completed.";
        else
            m_Errors.erase(key);
    }
}

MediaKeyValueStatus MediaURLAsset::StatusOfValueForKey(const std::string& key, std::string* error) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Status.find(key);
    if (it == m_Status.end())
        return kMediaKeyValueStatusUnknown;
    if (error != nullptr)
    {
        auto e = m_Errors.find(key);
        *error = e != m_Errors.end() ? e->second : std::string();
    }
    return it->second;
}

std::shared_ptr<MediaClipReader> MediaURLAsset::GetClip() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Clip;
}

bool MediaURLAsset::IsPlayable() const
{
    std::shared_ptr<MediaClipReader> clip = GetClip();
    return clip != nullptr && (clip->GetHeader().flags & media::kMediaClipFlagNotPlayable) == 0;
}

MediaTime MediaURLAsset::GetDuration() const
{
    std::shared_ptr<MediaClipReader> clip = GetClip();
    if (clip == nullptr)
        return MediaTimeInvalid();
    const media::MediaClipHeader& h = clip->GetHeader();
    return MediaTimeMake(int64_t(h.frameCount) * h.frameDurationValue, int32_t(h.timescale));
}

std::vector<MediaAssetTrack> MediaURLAsset::GetTracks(MediaAssetTrack::Type type) const
{
    std::vector<MediaAssetTrack> tracks;
    std::shared_ptr<MediaClipReader> clip = GetClip();
    if (clip == nullptr)
        return tracks;
    const media::MediaClipHeader& h = clip->GetHeader();
    int32_t id = 1;
    if (h.frameCount > 0)
    {
        if (type == MediaAssetTrack::kVideo)
        {
            MediaAssetTrack t;
            t.type = MediaAssetTrack::kVideo;
            t.trackID = id;
            t.mediaSubtype = kBGRA;
            t.naturalSize = MediaSize{double(h.width), double(h.height)};
            t.naturalTimeScale = int32_t(h.timescale);
            t.timeRange = MediaTimeRangeMake(MediaTimeZero(), GetDuration());
            t.nominalFrameRate = h.frameDurationValue != 0 ? float(double(h.timescale) / h.frameDurationValue) : 0.0f;
            t.estimatedDataRate = float(h.estimatedDataRate);
            tracks.push_back(t);
        }
        ++id;
    }
    if (type == MediaAssetTrack::kAudio)
    {
        const std::vector<media::MediaClipAudioTrack>& audio = clip->GetAudioTracks();
        for (uint32_t i = 0; i < audio.size(); ++i)
        {
            MediaAssetTrack t;
            t.type = MediaAssetTrack::kAudio;
            t.trackID = id + int32_t(i);
            t.channels = audio[i].channels;
            t.sampleRate = audio[i].sampleRate;
            t.naturalTimeScale = int32_t(audio[i].sampleRate);
            t.timeRange = MediaTimeRangeMake(MediaTimeZero(),
                                             MediaTimeMake(int64_t(audio[i].sampleFrames), int32_t(audio[i].sampleRate)));
            t.languageCode = "und";
            t.clipTrackIndex = i;
            tracks.push_back(t);
        }
    }
    return tracks;
}
