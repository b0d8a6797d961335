#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/PixelBuffers/CVObject.h"

class MediaAssetReader;
class MediaClipReader;
class PixelBuffer;

enum MediaAssetReaderStatus : int32_t
{
    kMediaAssetReaderStatusUnknown = 0,
    kMediaAssetReaderStatusReading = 1,
    kMediaAssetReaderStatusCompleted = 2,
    kMediaAssetReaderStatusFailed = 3,
    kMediaAssetReaderStatusCancelled = 4,
};

// One decoded sample: a frame's image buffer (retained) and its presentation time.
class MediaSampleBuffer : public CVObject
{
public:
    MediaSampleBuffer(PixelBuffer* image, const MediaTime& presentationTime);
    PixelBuffer* GetImageBuffer() const { return m_Image; }
    const MediaTime& GetPresentationTime() const { return m_Time; }

private:
    ~MediaSampleBuffer() override;
    PixelBuffer* m_Image;
    MediaTime m_Time;
};

// The frames of one video track, in order, as 32-bit BGRA.
class MediaAssetReaderTrackOutput
{
public:
    // Null for an audio track or another pixel format.
    static std::shared_ptr<MediaAssetReaderTrackOutput> Create(const MediaAssetTrack& track, uint32_t pixelFormat);
    const MediaAssetTrack& GetTrack() const { return m_Track; }
    void SetAlwaysCopiesSampleData(bool copies) { m_AlwaysCopies = copies; }
    bool GetAlwaysCopiesSampleData() const { return m_AlwaysCopies; }
    // Retained; null at the end of the range, when the reader is not reading, or on a failed read
    // (the reader then fails).
    MediaSampleBuffer* CopyNextSampleBuffer();

private:
    friend class MediaAssetReader;
    explicit MediaAssetReaderTrackOutput(const MediaAssetTrack& track) : m_Track(track) {}

    MediaAssetTrack m_Track;
    bool m_AlwaysCopies = true;
    MediaAssetReader* m_Reader = nullptr;
    uint32_t m_NextFrame = 0;
};

// Decodes an asset's samples outside playback. It reads the clip again itself, so a clip whose bytes
// have gone since the asset loaded cannot be read.
class MediaAssetReader
{
public:
    // Null with an error when the asset's bytes cannot be read as a clip.
    static std::shared_ptr<MediaAssetReader> Create(std::shared_ptr<MediaURLAsset> asset, std::string* error);
    ~MediaAssetReader();

    void SetTimeRange(const MediaTimeRange& range);
    bool CanAddOutput(const std::shared_ptr<MediaAssetReaderTrackOutput>& output) const;
    void AddOutput(std::shared_ptr<MediaAssetReaderTrackOutput> output);
    bool StartReading();
    void CancelReading();
    int32_t GetStatus() const;
    std::string GetError() const;

private:
    friend class MediaAssetReaderTrackOutput;
    MediaAssetReader() = default;
    MediaSampleBuffer* Next(MediaAssetReaderTrackOutput& output);

    mutable std::mutex m_Mutex;
    std::shared_ptr<MediaClipReader> m_Clip;
    MediaTimeRange m_Range;
    std::vector<std::shared_ptr<MediaAssetReaderTrackOutput>> m_Outputs;
    int32_t m_Status = kMediaAssetReaderStatusUnknown;
    std::string m_Error;
};
