#pragma once
#include <memory>
#include <mutex>
#include <string>
#include "Platform/Media/MediaTime.h"

class MediaURLAsset;

// An editable time line over one asset: the asset's range inserted at zero, and the whole time line
// scaled to a new duration (played faster or slower by that factor).
class MediaComposition
{
public:
    static std::shared_ptr<MediaComposition> Create();

    // Only a range starting at zero inserted at zero; false (with an error) otherwise.
    bool InsertTimeRange(const MediaTimeRange& range, std::shared_ptr<MediaURLAsset> asset, const MediaTime& at,
                         std::string* error);
    // The composition's whole range only: what this engine scales.
    void ScaleTimeRange(const MediaTimeRange& range, const MediaTime& toDuration);
    MediaTime GetDuration() const;
    std::shared_ptr<MediaURLAsset> GetAsset() const;
    // Composition time to the asset's, and back; exact.
    MediaTime ToAssetTime(const MediaTime& time) const;
    MediaTime FromAssetTime(const MediaTime& time) const;

private:
    MediaComposition() = default;

    mutable std::mutex m_Mutex;
    std::shared_ptr<MediaURLAsset> m_Asset;
    MediaTime m_SourceDuration = MediaTimeZero();
    MediaTime m_Duration = MediaTimeZero();
};
