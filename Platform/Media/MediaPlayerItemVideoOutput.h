#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include "Platform/Media/MediaTime.h"
#include "Platform/PixelBuffers/PixelBuffer.h"

class MediaPlayerItem;

// Hands out the item's frames as pixel buffers: the frame shown at an item time, decoded from the
// clip on request. Only 32-bit BGRA is produced.
class MediaPlayerItemVideoOutput
{
public:
    // Null for another pixel format.
    static std::shared_ptr<MediaPlayerItemVideoOutput> Create(uint32_t pixelFormat,
                                                              const PixelBuffer::Attributes& attributes);

    // True when the frame at this time differs from the one copied last.
    bool HasNewPixelBufferForItemTime(const MediaTime& itemTime) const;
    // Retained (the caller releases); null without an item or a frame.
    PixelBuffer* CopyPixelBufferForItemTime(const MediaTime& itemTime, MediaTime* displayTime);

    // By the item it is added to.
    void SetItem(const std::shared_ptr<MediaPlayerItem>& item);

private:
    explicit MediaPlayerItemVideoOutput(const PixelBuffer::Attributes& attributes) : m_Attributes(attributes) {}
    int64_t FrameAt(const MediaTime& itemTime, const std::shared_ptr<MediaPlayerItem>& item) const;

    PixelBuffer::Attributes m_Attributes;
    mutable std::mutex m_Mutex;
    std::weak_ptr<MediaPlayerItem> m_Item;
    int64_t m_LastFrame = -1;
};
