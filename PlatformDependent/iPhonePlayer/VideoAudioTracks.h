#pragma once
#include <cstddef>
#include <memory>
#include "Platform/Media/MediaProcessingTap.h"

struct MediaAssetTrack;
class MediaAudioMix;

// What audio configuration asks of the media loader's asset and item, which the loader answers over
// its own asset and player item. Index i counts the asset's audio tracks in order.
class VideoAudioTracks
{
public:
    virtual ~VideoAudioTracks() = default;
    virtual size_t GetAudioTrackCount() const = 0;
    virtual const MediaAssetTrack* GetAudioTrack(size_t index) const = 0;
    virtual bool IsAudioTrackPlayable(size_t index) const = 0;
    // The richest decodable format of the track's first format description; zeros when it has none.
    virtual MediaAudioStreamFormat GetAudioTrackFormat(size_t index) const = 0;
    // Switches the first of the item's audio tracks over the asset's track i on or off.
    virtual void SetItemAudioTrackEnabled(size_t index, bool enabled) = 0;
    virtual std::shared_ptr<MediaAudioMix> GetItemAudioMix() const = 0;
    virtual void SetItemAudioMix(std::shared_ptr<MediaAudioMix> mix) = 0;
};
