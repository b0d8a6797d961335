#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Media/MediaByteSource.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaURL.h"

class MediaClipReader;
class MediaResourceLoader;

enum MediaKeyValueStatus : int32_t
{
    kMediaKeyValueStatusUnknown = 0,
    kMediaKeyValueStatusLoading = 1,
    kMediaKeyValueStatusLoaded = 2,
    kMediaKeyValueStatusFailed = 3,
    kMediaKeyValueStatusCancelled = 4,
};

struct MediaSize
{
    double width = 0.0;
    double height = 0.0;
};

// One track of an asset as the framework describes it. Video tracks of the raw clip carry 'BGRA'.
struct MediaAssetTrack
{
    enum Type
    {
        kVideo,
        kAudio,
    };
    Type type = kVideo;
    int32_t trackID = 0;
    bool hasFormatDescription = true;
    uint32_t mediaSubtype = 0;
    MediaSize naturalSize;
    int32_t naturalTimeScale = 0;
    MediaTimeRange timeRange;
    float nominalFrameRate = 0.0f;
    float estimatedDataRate = 0.0f;
    // Audio.
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    std::string languageCode;
    uint32_t clipTrackIndex = 0;
};

// A clip behind a URL: file URLs read the file, http(s) a test's network stand-in, and other schemes
// what the delegate of the asset's resource loader serves. Key loading reads and checks the clip on the media
// clock; the completion runs there too, never inside the call.
class MediaURLAsset : public std::enable_shared_from_this<MediaURLAsset>
{
public:
    typedef std::function<std::shared_ptr<MediaByteSource>(const MediaURL&)> SourceFactory;
    // Tests: whether a key's load fails this time.
    typedef std::function<bool(const std::string& key)> KeyFailureHook;

    // Null for an invalid URL.
    static std::shared_ptr<MediaURLAsset> Create(const MediaURL& url);
    // Serves http and https URLs; none by default, so network clips fail to load.
    static void SetNetworkSourceFactory(SourceFactory factory);
    static void SetKeyFailureHook(KeyFailureHook hook);

    const MediaURL& GetURL() const { return m_URL; }
    // Serves a URL of a private scheme once its delegate is set (before loading).
    MediaResourceLoader& GetResourceLoader() const { return *m_ResourceLoader; }

    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    MediaKeyValueStatus StatusOfValueForKey(const std::string& key, std::string* error) const;

    // Valid once "tracks" has loaded.
    bool IsPlayable() const;
    MediaTime GetDuration() const;
    std::vector<MediaAssetTrack> GetTracks(MediaAssetTrack::Type type) const;
    std::shared_ptr<MediaClipReader> GetClip() const;
    // Opens the clip's bytes again (what an asset reader does for itself); null when they are gone.
    std::shared_ptr<MediaByteSource> OpenSource() const;

private:
    explicit MediaURLAsset(const MediaURL& url);
    void Load(const std::vector<std::string>& keys);

    const MediaURL m_URL;
    mutable std::mutex m_Mutex;
    // Shared with the byte sources that read through it.
    const std::shared_ptr<MediaResourceLoader> m_ResourceLoader;
    std::map<std::string, MediaKeyValueStatus> m_Status;
    std::map<std::string, std::string> m_Errors;
    std::shared_ptr<MediaClipReader> m_Clip;
};
