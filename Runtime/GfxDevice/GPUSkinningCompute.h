#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Jobs/JobFence.h"

class GfxBuffer;
class GfxDevice;
class GPUSkinPoseBuffer;
class Matrix4x4f;

// One compute-skinning dispatch: bind-pose vertices and their bone weights and indices in, skinned
// vertices out.
struct GPUSkinningInfo
{
    GfxBuffer* sourceVertices = nullptr;
    GfxBuffer* sourceSkin = nullptr;
    GfxBuffer* bones = nullptr;
    GfxBuffer* destination = nullptr;
    int32_t vertexCount = 0;
    int32_t bonesPerVertex = 0;
    // Bit 0 position (required), bit 1 normal, bit 2 tangent.
    uint32_t channelFlags = 0;
    // Transform-feedback skinning (OpenGL ES) takes the matrices from the pose buffer instead of
    // bones, queues the request and draws the queue when flush is set.
    GPUSkinPoseBuffer* poseBuffer = nullptr;
    bool flush = true;
};

// One blend shape added with its weight to vertices already in a buffer.
struct GPUBlendShapeInfo
{
    GfxBuffer* vertices = nullptr;
    GfxBuffer* blendShapeVertices = nullptr;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
    uint32_t channelFlags = 0;
};

// Bone matrices shared by the renderers of one skeleton, made by a job. The record is allocated with
// VZ_MALLOC under label, its matrices in the same block; the last reference frees it.
struct GPUSkinBoneData
{
    MemLabelId label;
    std::atomic<int32_t> refCount{1};
    Matrix4x4f* bones = nullptr;
    int32_t boneCount = 0;
    JobFence fence;
};

// Drops one reference; the last frees the record.
void ReleaseSkinBoneData(GPUSkinBoneData* data);

// A compute shader of the shader system as the skinning code uses it.
class GfxComputeShaderAccess
{
public:
    virtual ~GfxComputeShaderAccess() {}
    virtual void SetValueParam(int32_t nameID, const void* data, uint32_t size) = 0;
    virtual void SetBufferParam(int32_t kernel, int32_t nameID, GfxBuffer* buffer) = 0;
    virtual void Dispatch(int32_t kernel, int32_t groupsX, int32_t groupsY, int32_t groupsZ) = 0;
};

// Registered by the shader system: the built-in compute shaders (null while a resource is missing)
// and property names to ids.
class GfxComputeShaderProvider
{
public:
    virtual ~GfxComputeShaderProvider() {}
    virtual GfxComputeShaderAccess* LoadBuiltinComputeShader(const char* resourceName) = 0;
    virtual int32_t GetPropertyID(const char* name) = 0;
};

// Null unregisters. Registering forgets the shaders and ids taken from the previous provider.
void SetGfxComputeShaderProvider(GfxComputeShaderProvider* provider);

enum
{
    kSkinningThreadGroupSize = 64,
};

// The compute bodies the back ends share (the base device's slots call them).
void SkinOnGPUCompute(const GPUSkinningInfo& skinning);
void ApplyBlendShapeCompute(const GPUBlendShapeInfo& blendShape, float weight);
// Waits for the data's job, uploads its matrices into the buffer and drops one reference.
void UpdateSkinBonesBuffer(GfxDevice& device, GfxBuffer* bonesBuffer, GPUSkinBoneData* data);
