/*
 * Hands out a clip's frames one at a time as sample buffers. Create opens the clip anew from the
 * asset, AddOutput attaches an output, StartReading moves the status from unknown to reading, and
 * CopyNextSampleBuffer then goes through the reader's Next until the reader completes, fails or is
 * cancelled. The reader shares ownership of its outputs, which point back to it with a plain
 * pointer. Its mutex guards the status, the range and the outputs' frame positions.
 */
#include "Platform/Media/MediaAssetReader.h"
#include "Platform/Media/MediaClipReader.h"
#include "Platform/PixelBuffers/PixelBuffer.h"

MediaSampleBuffer::MediaSampleBuffer(PixelBuffer* image, const MediaTime& presentationTime)
    : m_Image(image), m_Time(presentationTime)
{
    if (m_Image != nullptr)
        m_Image->Retain();
}

MediaSampleBuffer::~MediaSampleBuffer()
{
    if (m_Image != nullptr)
        m_Image->Release();
}

std::shared_ptr<MediaAssetReaderTrackOutput> MediaAssetReaderTrackOutput::Create(const MediaAssetTrack& track,
                                                                                 uint32_t pixelFormat)
{
    if (track.type != MediaAssetTrack::kVideo || pixelFormat != PixelBuffer::kPixelFormat32BGRA)
        return nullptr;
    return std::shared_ptr<MediaAssetReaderTrackOutput>(new MediaAssetReaderTrackOutput(track));
}

MediaSampleBuffer* MediaAssetReaderTrackOutput::CopyNextSampleBuffer()
{
    return m_Reader != nullptr ? m_Reader->Next(*this) : nullptr;
}

std::shared_ptr<MediaAssetReader> MediaAssetReader::Create(std::shared_ptr<MediaURLAsset> asset, std::string* error)
{
    std::shared_ptr<MediaClipReader> clip = asset != nullptr ? MediaClipReader::Open(asset->OpenSource()) : nullptr;
    if (clip == nullptr)
    {
        if (error != nullptr)
            *error = "Cannot Open";
        return nullptr;
    }
    std::shared_ptr<MediaAssetReader> reader(new MediaAssetReader());
    reader->m_Clip = clip;
    // Covers the whole clip unless SetTimeRange narrows it.
    reader->m_Range = MediaTimeRangeMake(MediaTimeZero(), MediaTimePositiveInfinity());
    return reader;
}

MediaAssetReader::~MediaAssetReader()
{
    // Callers may hold an output longer than the reader; clearing the pointer makes its next copy
    // return null instead of reaching a destroyed reader.
    for (auto& output : m_Outputs)
        output->m_Reader = nullptr;
}

void MediaAssetReader::SetTimeRange(const MediaTimeRange& range)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Range = range;
}

bool MediaAssetReader::CanAddOutput(const std::shared_ptr<MediaAssetReaderTrackOutput>& output) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return output != nullptr && output->m_Reader == nullptr && m_Status == kMediaAssetReaderStatusUnknown &&
           m_Clip->GetHeader().frameCount > 0;
}

void MediaAssetReader::AddOutput(std::shared_ptr<MediaAssetReaderTrackOutput> output)
{
    // Expects an output that CanAddOutput has accepted; nothing is checked again here.
    std::lock_guard<std::mutex> lock(m_Mutex);
    output->m_Reader = this;
    m_Outputs.push_back(std::move(output));
}

bool MediaAssetReader::StartReading()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Starting is allowed once; a second call also ends a read in progress by failing the reader.
    if (m_Status != kMediaAssetReaderStatusUnknown || m_Outputs.empty())
    {
        m_Status = kMediaAssetReaderStatusFailed;
        m_Error = "Operation Stopped";
        return false;
    }
    m_Status = kMediaAssetReaderStatusReading;
    return true;
}

void MediaAssetReader::CancelReading()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A completed or failed reader keeps that status.
    if (m_Status == kMediaAssetReaderStatusReading || m_Status == kMediaAssetReaderStatusUnknown)
        m_Status = kMediaAssetReaderStatusCancelled;
}

int32_t MediaAssetReader::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

std::string MediaAssetReader::GetError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Error;
}

MediaSampleBuffer* MediaAssetReader::Next(MediaAssetReaderTrackOutput& output)
{
    // Held through the decode, so CancelReading waits for the frame in hand.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Status != kMediaAssetReaderStatusReading)
        return nullptr;
    const media::MediaClipHeader& h = m_Clip->GetHeader();
    const MediaTime time = MediaTimeMake(int64_t(output.m_NextFrame) * h.frameDurationValue, int32_t(h.timescale));
    const MediaTime end = MediaTimeAdd(m_Range.start, m_Range.duration);
    // The end is exclusive: at 30 frames a second, a range of 0 to 1 second stops at frame 30,
    // whose time is exactly 1.
    if (output.m_NextFrame >= h.frameCount || MediaTimeCompare(time, end) >= 0)
    {
        m_Status = kMediaAssetReaderStatusCompleted;
        return nullptr;
    }
    // Stays null unless a buffer is created, which tells the failure path whether there is one to
    // release.
    PixelBuffer* image = nullptr;
    PixelBuffer::Attributes attributes;
    attributes.metalCompatible = attributes.openGLESCompatible = true;
    if (PixelBuffer::Create(h.width, h.height, PixelBuffer::kPixelFormat32BGRA, attributes, &image) != kCVReturnSuccess ||
        !m_Clip->ReadFrame(output.m_NextFrame, image->GetBaseAddress()))
    {
        if (image != nullptr)
            image->Release();
        m_Status = kMediaAssetReaderStatusFailed;
        m_Error = "Cannot Decode";
        return nullptr;
    }
    ++output.m_NextFrame;
    MediaSampleBuffer* sample = new MediaSampleBuffer(image, time);
    // Drops the creation reference now that the sample has retained the image, leaving the sample
    // as its owner.
    image->Release();
    return sample;
}
