/*
 * Maps times between a composition and its single asset by the ratio of two durations. Inserting
 * sets both durations alike, and scaling then changes only the composition's, so the insert has to
 * come first. The mutex keeps the pair consistent during a conversion.
 */
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaAsset.h"

std::shared_ptr<MediaComposition> MediaComposition::Create()
{
    return std::shared_ptr<MediaComposition>(new MediaComposition());
}

bool MediaComposition::InsertTimeRange(const MediaTimeRange& range, std::shared_ptr<MediaURLAsset> asset,
                                       const MediaTime& at, std::string* error)
{
    // A refused insert leaves the earlier asset and durations as they were.
    if (asset == nullptr || !range.duration.IsNumeric() || MediaTimeCompare(range.start, MediaTimeZero()) != 0 ||
        MediaTimeCompare(at, MediaTimeZero()) != 0)
    {
        if (error != nullptr)
            *error = "The operation could not be completed.";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A later insert replaces the asset and undoes any scaling.
    m_Asset = std::move(asset);
    m_SourceDuration = range.duration;
    m_Duration = range.duration;
    return true;
}

void MediaComposition::ScaleTimeRange(const MediaTimeRange&, const MediaTime& toDuration)
{
    if (!toDuration.IsNumeric())
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Duration = toDuration;
}

MediaTime MediaComposition::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Duration;
}

std::shared_ptr<MediaURLAsset> MediaComposition::GetAsset() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Asset;
}

MediaTime MediaComposition::ToAssetTime(const MediaTime& time) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Before an insert both durations are zero; the time is returned unchanged instead of dividing
    // by zero.
    if (m_Duration.value == 0)
        return time;
    // A 10 s asset scaled to 5 s maps composition time 2 s to 2 * 10 / 5 = 4 s.
    return MediaTimeMultiplyByRatio(time, m_SourceDuration, m_Duration);
}

MediaTime MediaComposition::FromAssetTime(const MediaTime& time) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_SourceDuration.value == 0)
        return time;
    return MediaTimeMultiplyByRatio(time, m_Duration, m_SourceDuration);
}
