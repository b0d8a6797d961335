#pragma once
#include <cstddef>
#include <cstdint>

class MediaSampleBuffer;

// A texture cache and the texture and image buffer of the frame sampled last, each owned.
struct CMVideoSampling
{
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvImageBuffer;
};

void CMVideoSampling_Setup(CMVideoSampling* sampling);
void CMVideoSampling_Release(CMVideoSampling* sampling);
// The new frame's texture (0 when none); its pixel size through the out values.
intptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, void* imageBuffer, size_t* width, size_t* height);
intptr_t CMVideoSampling_FromSampleBuffer(CMVideoSampling* sampling, MediaSampleBuffer* sample, size_t* width,
                                         size_t* height);
intptr_t CMVideoSampling_LastSampledTexture(const CMVideoSampling* sampling);
