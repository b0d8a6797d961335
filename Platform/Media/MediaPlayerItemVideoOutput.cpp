/*
 * Maps item times to frame numbers of the clip and decodes the chosen frame into a new pixel
 * buffer. A caller can poll HasNewPixelBufferForItemTime and then copy; both go through FrameAt,
 * so they agree on the frame. m_LastFrame links the two: a successful copy sets it, and SetItem
 * resets it. The item is held weakly, so an output doesn't keep its item alive.
 */
#include "Platform/Media/MediaPlayerItemVideoOutput.h"
#include "Platform/Media/MediaClipReader.h"
#include "Platform/Media/MediaPlayerItem.h"

std::shared_ptr<MediaPlayerItemVideoOutput> MediaPlayerItemVideoOutput::Create(uint32_t pixelFormat,
                                                                               const PixelBuffer::Attributes& attributes)
{
    if (pixelFormat != PixelBuffer::kPixelFormat32BGRA)
        return nullptr;
    return std::shared_ptr<MediaPlayerItemVideoOutput>(new MediaPlayerItemVideoOutput(attributes));
}

void MediaPlayerItemVideoOutput::SetItem(const std::shared_ptr<MediaPlayerItem>& item)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Item = item;
    // -1 matches no frame, so even the same frame number counts as new after a change of item.
    m_LastFrame = -1;
}

// Answers -1 when there is no clip, no frames or no numeric time. Times before the start give
// frame 0, and times past the end give the last frame.
int64_t MediaPlayerItemVideoOutput::FrameAt(const MediaTime& itemTime, const std::shared_ptr<MediaPlayerItem>& item) const
{
    std::shared_ptr<MediaClipReader> clip = item->GetAsset()->GetClip();
    if (clip == nullptr || clip->GetHeader().frameCount == 0 || !itemTime.IsNumeric())
        return -1;
    const media::MediaClipHeader& h = clip->GetHeader();
    const MediaTime assetTime = item->ToAssetTime(itemTime);
    if (assetTime.value < 0)
        return 0;
    // floor(seconds × timescale / frame duration), in integers.
    const __int128 ticks = __int128(assetTime.value) * h.timescale;
    // One second as 600/600 with 30000/1001 frames per second gives 18000000 / 600600, so frame
    // 29. Truncation equals floor because negative times have returned above, and 128 bits keep
    // the products from overflowing.
    const __int128 frame = ticks / (__int128(assetTime.timescale) * h.frameDurationValue);
    return frame >= h.frameCount ? int64_t(h.frameCount) - 1 : int64_t(frame);
}

bool MediaPlayerItemVideoOutput::HasNewPixelBufferForItemTime(const MediaTime& itemTime) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::shared_ptr<MediaPlayerItem> item = m_Item.lock();
    if (item == nullptr)
        return false;
    const int64_t frame = FrameAt(itemTime, item);
    // Asking doesn't mark the frame as seen; the answer stays true until a copy succeeds.
    return frame >= 0 && frame != m_LastFrame;
}

PixelBuffer* MediaPlayerItemVideoOutput::CopyPixelBufferForItemTime(const MediaTime& itemTime, MediaTime* displayTime)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::shared_ptr<MediaPlayerItem> item = m_Item.lock();
    if (item == nullptr)
        return nullptr;
    const int64_t frame = FrameAt(itemTime, item);
    std::shared_ptr<MediaClipReader> clip = item->GetAsset()->GetClip();
    if (frame < 0 || clip == nullptr)
        return nullptr;
    const media::MediaClipHeader& h = clip->GetHeader();
    PixelBuffer* buffer = nullptr;
    if (PixelBuffer::Create(h.width, h.height, PixelBuffer::kPixelFormat32BGRA, m_Attributes, &buffer) != kCVReturnSuccess)
        return nullptr;
    if (!clip->ReadFrame(uint32_t(frame), buffer->GetBaseAddress()))
    {
        // Create handed over a reference, which must be given back when decoding fails.
        buffer->Release();
        return nullptr;
    }
    // Set only after a successful read, so a failed frame is still reported as new.
    m_LastFrame = frame;
    // This is the frame's start, not the time asked for: frame 29 above gives 29029/30000.
    if (displayTime != nullptr)
        *displayTime = MediaTimeMake(frame * h.frameDurationValue, int32_t(h.timescale));
    return buffer;
}
