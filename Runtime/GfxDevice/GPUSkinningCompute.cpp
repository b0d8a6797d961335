/*
 * Runs skinning and blend shapes as compute dispatches on two built-in shaders. A provider must be
 * installed first; without one both entry points return without dispatching. AcquireShader loads a
 * shader and its property ids on first use and keeps them in process-wide state behind a mutex,
 * after which the entry points set the parameters, pick a kernel from the channel flags and
 * dispatch. Bone matrices travel separately: UpdateSkinBonesBuffer uploads a reference-counted
 * block and gives up one reference to it.
 */
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include <mutex>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The values index both the name table below and the resolved ids, so enum and table must keep the
// same order.
enum SkinningProperty
{
    kBones,
    kSourceVBO,
    kSourceSkin,
    kMeshVertsOut,
    kSkinVertCount,
    kSkinningPropertyCount
};
const char* const kSkinningPropertyNames[kSkinningPropertyCount] = {"g_mBones", "g_SourceVBO", "g_SourceSkin",
                                                                    "g_MeshVertsOut", "g_VertCount"};

enum BlendShapeProperty
{
    kInOutVertices,
    kBlendShapeVertices,
    kFirstVert,
    kBlendVertCount,
    kWeight,
    kBlendShapePropertyCount
};
const char* const kBlendShapePropertyNames[kBlendShapePropertyCount] = {
    "inOutMeshVertices", "inBlendShapeVertices", "g_FirstVert", "g_VertCount", "g_Weight"};

// A built-in shader with the ids of its properties, both taken from the provider on first use.
template <int Count> struct BuiltinShaderSlot
{
    GfxComputeShaderAccess* shader = nullptr;
    bool idsResolved = false;
    int32_t ids[Count] = {};
};

struct ComputeShaderState
{
    std::mutex mutex;
    GfxComputeShaderProvider* provider = nullptr;
    BuiltinShaderSlot<kSkinningPropertyCount> skinning;
    BuiltinShaderSlot<kBlendShapePropertyCount> blendShape;
};

ComputeShaderState& GetState()
{
    // A function-local static is built on the first call, and the language makes that safe when
    // several threads arrive at once.
    static ComputeShaderState state;
    return state;
}

// Null while the resource is missing; a later call tries again.
template <int Count>
GfxComputeShaderAccess* AcquireShader(BuiltinShaderSlot<Count>& slot, const char* resource, const char* const* names,
                                      int32_t* outIDs)
{
    ComputeShaderState& state = GetState();
    // Held across loading and id lookup, so two threads cannot load the same slot twice. The
    // provider is called under this non-recursive lock and must not call back into
    // SetGfxComputeShaderProvider.
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.provider == nullptr)
        return nullptr;
    if (slot.shader == nullptr)
        slot.shader = state.provider->LoadBuiltinComputeShader(resource);
    if (slot.shader == nullptr)
        return nullptr;
    if (!slot.idsResolved)
    {
        for (int i = 0; i < Count; ++i)
            slot.ids[i] = state.provider->GetPropertyID(names[i]);
        slot.idsResolved = true;
    }
    // The ids are copied out under the lock, as a provider change may reset the slot once it is
    // released.
    for (int i = 0; i < Count; ++i)
        outIDs[i] = slot.ids[i];
    return slot.shader;
}

// Position is required; only normals (bit 1) and tangents (bit 2) may come with it.
bool IsSupportedChannelSet(uint32_t flags)
{
    // Flags 1, 3, 5 and 7 pass; 2 lacks the position and 9 carries a further channel.
    return (flags & ~6u) == 1u;
}

int32_t ThreadGroupCount(int32_t vertexCount)
{
    // Rounds up so that a partly filled last group still runs; the 64-bit sum cannot overflow for
    // large vertex counts.
    return int32_t((int64_t(vertexCount) + kSkinningThreadGroupSize - 1) / kSkinningThreadGroupSize);
}
} // namespace

void SetGfxComputeShaderProvider(GfxComputeShaderProvider* provider)
{
    ComputeShaderState& state = GetState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.provider = provider;
    // Shaders and ids belong to the provider that gave them, so both slots start empty for the new
    // one.
    state.skinning = BuiltinShaderSlot<kSkinningPropertyCount>();
    state.blendShape = BuiltinShaderSlot<kBlendShapePropertyCount>();
}

void SkinOnGPUCompute(const GPUSkinningInfo& skinning)
{
    int32_t ids[kSkinningPropertyCount];
    GfxComputeShaderAccess* shader =
        AcquireShader(GetState().skinning, "Internal-Skinning.compute", kSkinningPropertyNames, ids);
    if (shader == nullptr || !IsSupportedChannelSet(skinning.channelFlags))
        return;
    const int32_t vertexCount = skinning.vertexCount;
    shader->SetValueParam(ids[kSkinVertCount], &vertexCount, 4);
    // The bone count picks a block of four kernels and the normal and tangent bits the one inside
    // it: 4 bones with flags 7 give 2 * 4 + 3 = 11, 1 bone with flags 1 gives 0.
    const int32_t kernel = (skinning.bonesPerVertex >> 1) * 4 + int32_t((skinning.channelFlags >> 1) & 3);
    shader->SetBufferParam(kernel, ids[kBones], skinning.bones);
    shader->SetBufferParam(kernel, ids[kSourceVBO], skinning.sourceVertices);
    shader->SetBufferParam(kernel, ids[kSourceSkin], skinning.sourceSkin);
    shader->SetBufferParam(kernel, ids[kMeshVertsOut], skinning.destination);
    shader->Dispatch(kernel, ThreadGroupCount(vertexCount), 1, 1);
}

void ApplyBlendShapeCompute(const GPUBlendShapeInfo& blendShape, float weight)
{
    int32_t ids[kBlendShapePropertyCount];
    GfxComputeShaderAccess* shader =
        AcquireShader(GetState().blendShape, "Internal-BlendShape.compute", kBlendShapePropertyNames, ids);
    if (shader == nullptr || !IsSupportedChannelSet(blendShape.channelFlags))
        return;
    const int32_t firstVertex = blendShape.firstVertex;
    const int32_t vertexCount = blendShape.vertexCount;
    shader->SetValueParam(ids[kFirstVert], &firstVertex, 4);
    shader->SetValueParam(ids[kBlendVertCount], &vertexCount, 4);
    shader->SetValueParam(ids[kWeight], &weight, 4);
    const uint32_t flags = blendShape.channelFlags;
    // Position alone (flags 1) runs kernel 0, with normals (3) kernel 1, and with normals and
    // tangents (7) kernel 2.
    const int32_t kernel = (flags & 6u) == 6u ? 2 : int32_t((flags >> 1) & 1u);
    shader->SetBufferParam(kernel, ids[kInOutVertices], blendShape.vertices);
    shader->SetBufferParam(kernel, ids[kBlendShapeVertices], blendShape.blendShapeVertices);
    shader->Dispatch(kernel, ThreadGroupCount(vertexCount), 1, 1);
}

void ReleaseSkinBoneData(GPUSkinBoneData* data)
{
    // fetch_sub answers the count before the decrement, so 1 marks the last reference. The
    // acquire-release order makes the other holders' writes visible before the data is destroyed.
    if (data == nullptr || data->refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied out first because the label lives inside the object that the next line destroys.
    const MemLabelId label = data->label;
    data->~GPUSkinBoneData();
    VZ_FREE(label, data);
}

void UpdateSkinBonesBuffer(GfxDevice& device, GfxBuffer* bonesBuffer, GPUSkinBoneData* data)
{
    if (data == nullptr)
        return;
    // Work behind the fence has to finish before the matrices are read and before the reference is
    // dropped.
    if (!data->fence.IsEmpty())
        SyncFence(data->fence);
    // A negative bone count becomes size 0, and a size beyond 32 bits skips the upload instead of
    // being truncated by the cast.
    const uint64_t size = uint64_t(data->boneCount > 0 ? data->boneCount : 0) * sizeof(Matrix4x4f);
    if (bonesBuffer != nullptr && data->bones != nullptr && size != 0 && size <= 0xFFFFFFFFu)
        device.SetComputeBufferData(bonesBuffer, uint32_t(size), 0, data->bones);
    // Runs even when the upload was skipped: the call uses up one reference, so a caller needs
    // another of its own to keep using the data.
    ReleaseSkinBoneData(data);
}
