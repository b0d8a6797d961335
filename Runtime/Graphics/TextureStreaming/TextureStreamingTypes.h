#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Math/Vector3.h"

// Mip levels count from the top: 0 is full resolution, n leaves out n top mips. Levels are 7-bit
// values kept in bytes; the byte's high bit carries a flag where noted.
constexpr int32_t kStreamingLevelMask = 0x7F;
// The reducing walk never goes past this level; sizes exist for levels 0-8.
constexpr int32_t kStreamingLevelCount = 9;
// A forced level of this value means: computed from the cameras.
constexpr uint8_t kStreamingLevelFromCameras = 255;
constexpr float kStreamingNoMetric = 3.4028235e38f;

// One texture that streams. A free record has texelCount -1 and keeps the next free index in
// levelSizes[0].
struct StreamingTexture
{
    float texelCount;
    int8_t priority;
    uint8_t forcedLevel;
    uint8_t requestedLevel;
    // Bit 7: a renderer references the texture.
    uint8_t loadedLevel;
    // levelSizes[m]: bytes of mips m..8 together.
    int32_t levelSizes[kStreamingLevelCount];

    bool IsFree() const { return texelCount < 0.0f; }
    int32_t GetRequestedLevel() const { return requestedLevel & kStreamingLevelMask; }
    // A 7-bit negative value counts as 0.
    int32_t GetLoadedLevel() const
    {
        const int32_t level = loadedLevel & kStreamingLevelMask;
        return level >= 64 ? 0 : level;
    }
    void SetLoadedLevel(int32_t level) { loadedLevel = static_cast<uint8_t>((loadedLevel & 0x80) | (level & 0x7F)); }
    bool IsUploadInFlight() const { return (requestedLevel & kStreamingLevelMask) != (loadedLevel & kStreamingLevelMask); }
    // Levels above 8 hold no bytes.
    int64_t SizeAt(int32_t level) const { return level >= 0 && level < kStreamingLevelCount ? levelSizes[level] : 0; }
};
static_assert(sizeof(StreamingTexture) == 44, "texture records are 44 bytes");

struct StreamingRenderer
{
    enum : uint32_t
    {
        kReferenceCountMask = (1u << 30) - 1,
        kRebuildTextures = 1u << 30,
        kActive = 1u << 31,
    };

    Vector3f center;
    Vector3f extents;
    // -1: no references.
    int32_t firstReference;
    uint32_t packed;

    int32_t GetReferenceCount() const { return static_cast<int32_t>(packed & kReferenceCountMask); }
};
static_assert(sizeof(StreamingRenderer) == 32, "renderer records are 32 bytes");

struct StreamingTextureRef
{
    int32_t textureIndex;
    float factor;
};

struct StreamingCamera
{
    int32_t leading;
    Vector3f position;
    // Vertical, in degrees.
    float fieldOfView;
    int32_t pixelHeight;
    float mipBias;
};

struct StreamingTextureResult
{
    // The smallest squared camera distance.
    float metric;
    uint8_t desiredLevel;
    uint8_t budgetedLevel;
    uint32_t sortKey;
};

// One texture's entry in one renderer batch.
struct StreamingBatchEntry
{
    float metric;
    uint8_t desiredLevel;
};

class TextureStreamingData;
class TextureStreamingResults;

// What the job of one frame reads; it holds a reference to both blocks until it ends.
struct TextureStreamingJobData
{
    int32_t batchIndex = 0;
    uint64_t memoryBudget = 0;
    uint64_t nonStreamingMemory = 0;
    uint8_t maxLevel = 0;
    uint8_t minLevel = 0;
    bool discardUnused = false;
    std::vector<StreamingCamera> cameras;
    TextureStreamingData* data = nullptr;
    TextureStreamingResults* results = nullptr;
};
