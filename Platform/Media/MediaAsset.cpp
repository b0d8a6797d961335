/*
 * Picks a byte source by the URL's scheme, opens a clip over it and answers for playability,
 * duration and tracks from that clip. LoadValuesAsynchronously marks the keys as loading and posts
 * Load to the media clock; Load opens the clip, then publishes it and the keys' statuses under the
 * asset's mutex. Until then the getters find no clip and return false, an invalid time or an empty
 * list. The network factory and the key failure hook are shared by all assets and have a mutex of
 * their own.
 */
#include "Platform/Media/MediaAsset.h"
#include <algorithm>
#include <cstring>
#include "Platform/Media/MediaClipReader.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaResourceLoader.h"
#include "Platform/Media/MediaResourceLoaderData.h"
#include "Platform/Media/MediaResourceLoaderRequest.h"

namespace
{
// Guards the two hooks below; OpenSource and Load copy them out under it and call the copies after
// letting go of it.
std::mutex s_HookMutex;
MediaURLAsset::SourceFactory s_NetworkFactory;
MediaURLAsset::KeyFailureHook s_KeyFailureHook;

constexpr uint32_t kBGRA = 0x42475241;

// The player's side of the resource-loader road: every read is a data request to the delegate, which
// may answer less than asked per request; the player asks again for the rest.
class ResourceLoaderByteSource : public MediaByteSource
{
public:
    ResourceLoaderByteSource(std::shared_ptr<MediaResourceLoader> loader, std::string url, uint64_t size)
        : m_Loader(std::move(loader)), m_URL(std::move(url)), m_Size(size)
    {
    }
    // Null when the delegate refuses the content-information request.
    static std::shared_ptr<MediaByteSource> Open(std::shared_ptr<MediaResourceLoader> loader, const std::string& url)
    {
        std::shared_ptr<MediaResourceLoaderRequest> request = Run(*loader, url, true, 0, 0);
        if (request->GetState() != MediaResourceLoaderRequest::kFinished)
            return nullptr;
        // A negative length becomes 0 rather than wrapping to a huge unsigned size.
        const int64_t length = request->GetContentInformationRequest()->contentLength;
        return std::make_shared<ResourceLoaderByteSource>(std::move(loader), url, uint64_t(length > 0 ? length : 0));
    }

    uint64_t GetSize() const override { return m_Size; }
    size_t ReadAt(uint64_t offset, void* destination, size_t count) const override
    {
        count = CountInside(m_Size, offset, count);
        size_t done = 0;
        while (done < count)
        {
            // Asks for what is still missing: for 100 bytes at offset 50, a first answer of 60
            // bytes leads to a request for 40 at offset 110.
            std::shared_ptr<MediaResourceLoaderRequest> request =
                Run(*m_Loader, m_URL, false, int64_t(offset + done), int64_t(count - done));
            if (request->GetState() != MediaResourceLoaderRequest::kFinished)
                break;
            size_t got = 0;
            for (const std::shared_ptr<MediaResourceLoaderData>& data : request->GetResponses())
            {
                // Cuts an answer longer than asked, which would otherwise run past the
                // destination.
                const size_t n = std::min(data->GetLength(), count - done - got);
                std::memcpy(static_cast<char*>(destination) + done + got, data->GetBytes(), n);
                got += n;
            }
            // A finished request without bytes ends the read; asking again for the same range
            // could loop forever.
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

private:
    static std::shared_ptr<MediaResourceLoaderRequest> Run(MediaResourceLoader& loader, const std::string& url,
                                                           bool information, int64_t offset, int64_t length)
    {
        std::shared_ptr<MediaResourceLoaderRequest> request =
            std::make_shared<MediaResourceLoaderRequest>(url, information, !information, offset, length);
        loader.Load(request);
        // A delegate that keeps a request past its call leaves it pending: a failed read here.
        loader.WaitForRequests();
        return request;
    }

    std::shared_ptr<MediaResourceLoader> m_Loader;
    std::string m_URL;
    uint64_t m_Size;
};
} // namespace

MediaURLAsset::MediaURLAsset(const MediaURL& url) : m_URL(url), m_ResourceLoader(std::make_shared<MediaResourceLoader>())
{
}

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

std::shared_ptr<MediaByteSource> MediaURLAsset::OpenSource() const
{
    if (m_URL.IsFileURL())
        return OpenMediaFileByteSource(m_URL.GetPath());
    if (m_URL.GetScheme() == "http" || m_URL.GetScheme() == "https")
    {
        // The factory runs outside the lock, since one that called SetNetworkSourceFactory would
        // deadlock on the non-recursive mutex.
        SourceFactory factory;
        {
            std::lock_guard<std::mutex> lock(s_HookMutex);
            factory = s_NetworkFactory;
        }
        return factory ? factory(m_URL) : nullptr;
    }
    if (m_ResourceLoader->GetDelegate() == nullptr)
        return nullptr;
    return ResourceLoaderByteSource::Open(m_ResourceLoader, m_URL.GetAbsoluteString());
}

void MediaURLAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // A loaded key still reads as loaded while it is loaded again; a new or failed one reads
        // as loading at once, before the clock runs the task.
        for (const std::string& key : keys)
            if (m_Status[key] != kMediaKeyValueStatusLoaded)
                m_Status[key] = kMediaKeyValueStatusLoading;
    }
    // The asset stays alive until its load has run, as a pending load retains it on the device.
    std::shared_ptr<MediaURLAsset> self = shared_from_this();
    // The completion runs after Load has released the mutex, so it can query statuses and the
    // clip.
    MediaClock::Get().Post([self, keys, completion] {
        self->Load(keys);
        if (completion)
            completion();
    });
}

void MediaURLAsset::Load(const std::vector<std::string>& keys)
{
    // Opened before either lock is taken: OpenSource may lock s_HookMutex itself, and slow reads
    // would hold up the getters waiting on m_Mutex.
    std::shared_ptr<MediaClipReader> clip = MediaClipReader::Open(OpenSource());
    KeyFailureHook hook;
    {
        std::lock_guard<std::mutex> lock(s_HookMutex);
        hook = s_KeyFailureHook;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaced even by null, so a failed reload leaves the getters without a clip; callers that
    // already hold the earlier one keep it alive.
    m_Clip = clip;
    for (const std::string& key : keys)
    {
        // Without a clip every key fails and the hook is not asked. The hook runs with m_Mutex
        // held, so it must not query this asset.
        const bool failed = clip == nullptr || (hook && hook(key));
        m_Status[key] = failed ? kMediaKeyValueStatusFailed : kMediaKeyValueStatusLoaded;
        if (failed)
            m_Errors[key] = clip == nullptr ? "The file couldn't be opened." : "The operation could not be completed.";
        else
            m_Errors.erase(key);
    }
}

// For a key that was never requested the error string is left untouched; for a known key without
// an error it is emptied.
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
    // Widened before multiplying so a long clip does not overflow: 90 frames of 1001 at a
    // timescale of 30000 give 90090/30000, or 3.003 seconds.
    return MediaTimeMake(int64_t(h.frameCount) * h.frameDurationValue, int32_t(h.timescale));
}

std::vector<MediaAssetTrack> MediaURLAsset::GetTracks(MediaAssetTrack::Type type) const
{
    std::vector<MediaAssetTrack> tracks;
    std::shared_ptr<MediaClipReader> clip = GetClip();
    if (clip == nullptr)
        return tracks;
    const media::MediaClipHeader& h = clip->GetHeader();
    // Video takes id 1 when the clip has frames, and audio follows from 2; in a clip without
    // frames audio starts at 1. The id advances whichever type is asked for, so both queries
    // agree, and an audio mix matches its parameters by this id.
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
            // A timescale of 30000 with frames of 1001 gives about 29.97; a zero frame duration
            // gives 0 instead of dividing by it.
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
            // Counts audio tracks from 0, unlike trackID: beside video, the first has index 0 and
            // id 2.
            t.clipTrackIndex = i;
            tracks.push_back(t);
        }
    }
    return tracks;
}
