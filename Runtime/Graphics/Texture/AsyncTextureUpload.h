#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"

class Texture;

// Words of AsyncTextureUploadRequest::readDescription.
enum AsyncTextureReadWord
{
    kAsyncTextureReadFileOffset = 0,
    kAsyncTextureReadSize = 1,
    kAsyncTextureReadMipReduction = 2,
};

// Bits of AsyncTextureUploadRequest::uploadFlags.
enum AsyncTextureUploadFlags : uint8_t
{
    kAsyncTextureColorSpaceMask = 0x3,
    // Scaled and padded image sets are made from the read data (non-power-of-two 2D textures).
    kAsyncTextureTwoImageSets = 1u << 2,
    // The second set also goes to the secondary texture id.
    kAsyncTextureSecondTexture = 1u << 3,
    kAsyncTextureHasMips = 1u << 4,
    kAsyncTexturePassThrough = 1u << 5,
};

// The packed settings word: mip count, aniso, dimension, usage mode, filter and the three wraps.
uint32_t PackAsyncTextureSettings(int32_t mipCount, int32_t aniso, int32_t dimension, int32_t usageMode,
                                  int32_t filterMode, int32_t wrapU, int32_t wrapV, int32_t wrapW);
int32_t GetAsyncRequestDimension(const AsyncTextureUploadRequest& request);
int32_t GetAsyncRequestMipCount(const AsyncTextureUploadRequest& request);

// Takes a request from the pool, lets the texture fill it and queues the read of its streamed pixels.
// queued is false (and the handle empty) when the texture has nothing to stream or there is no manager.
AsyncUploadHandle BeginAsyncTextureUpload(Texture& texture, int32_t mipReduction, bool notify, bool& queued);
// A record from the pool as a fresh one: ids, words and sizes zero, strings empty, no job. Null before
// the pool exists.
AsyncTextureUploadRequest* AcquireAsyncTextureUploadRequest();
// Sets the texture's read-done flag and signals the upload semaphore once (from the file-read thread).
void MarkTextureAsyncReadDone(Texture& texture);
// Bytes the read needs in the staging ring: the data, its padding and the room the preparation job writes.
uint32_t ComputeAsyncTextureReadSize(const AsyncTextureUploadRequest& request);

// The manager's callbacks for a request (exposed for tests).
JobFence OnAsyncTextureRead(bool success, const AsyncUploadCommandData& data);
void UploadAsyncTexture(GfxDevice* device, const AsyncUploadCommandData& data);

// Runs the job now when the job queue has no workers, else schedules it into the fence.
void RunJobInlineOrSchedule(JobFence& fence, JobFunc function, void* userData);
