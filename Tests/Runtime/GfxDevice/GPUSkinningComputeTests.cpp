/*
 * Tests compute skinning, compute blend shapes and the upload of bone matrices without a GPU. A
 * fake provider hands out two fake shaders that record the values, buffers and dispatches they
 * receive, and the tests compare those records with the kernel, group count and bindings they
 * expect. The provider is registered globally for the length of a test. The upload test uses a
 * real job queue and a recording device instead, because it is about waiting for a job's fence and
 * about who frees the shared bone record.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
struct Dispatch
{
    int32_t kernel, x, y, z;
};

class FakeComputeShader : public GfxComputeShaderAccess
{
public:
    void SetValueParam(int32_t nameID, const void* data, uint32_t size) override
    {
        // Integers and the float weight are both four bytes wide and are stored as raw bits, so
        // the weight has to be copied back into a float before it is compared. Any other size
        // fails the test and returns before the copy.
        ASSERT_EQ(4u, size);
        int32_t value = 0;
        std::memcpy(&value, data, 4);
        values.push_back({nameID, value});
    }
    void SetBufferParam(int32_t kernel, int32_t nameID, GfxBuffer* buffer) override
    {
        buffers.push_back({kernel, nameID, buffer});
    }
    void Dispatch(int32_t kernel, int32_t x, int32_t y, int32_t z) override { dispatches.push_back({kernel, x, y, z}); }

    struct Value
    {
        int32_t id, value;
    };
    struct Binding
    {
        int32_t kernel, id;
        GfxBuffer* buffer;
    };
    std::vector<Value> values;
    std::vector<Binding> buffers;
    // The leading :: is needed because the member function Dispatch hides the struct of the same
    // name inside this class.
    std::vector<::Dispatch> dispatches;
};

// Ids are 100 + the position of the name in the order asked; shaders exist while present is set.
class FakeProvider : public GfxComputeShaderProvider
{
public:
    GfxComputeShaderAccess* LoadBuiltinComputeShader(const char* resourceName) override
    {
        loads.push_back(resourceName);
        if (!present)
            return nullptr;
        return std::string(resourceName) == "Internal-Skinning.compute" ? &skinning : &blendShape;
    }
    // The first name asked gets 100, the second 101. A name asked twice would get a second id
    // while IdOf goes on returning the first, so the binding checks rely on ids being looked up
    // once per provider.
    int32_t GetPropertyID(const char* name) override
    {
        names.push_back(name);
        return int32_t(100 + names.size() - 1);
    }
    int32_t IdOf(const char* name) const
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int32_t(100 + i);
        return -1;
    }

    bool present = true;
    std::vector<std::string> loads;
    std::vector<std::string> names;
    FakeComputeShader skinning, blendShape;
};

class SkinningComputeTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxComputeShaderProvider(&provider); }
    // The provider is a member of the fixture and dies with it, so the global pointer has to be
    // cleared first.
    void TearDown() override { SetGfxComputeShaderProvider(nullptr); }
    FakeProvider provider;
};

// The result is an identity to compare, not memory: FakeBuffer(2) is address 32 and must not be
// dereferenced.
GfxBuffer* FakeBuffer(uintptr_t n)
{
    return reinterpret_cast<GfxBuffer*>(n * 16);
}

TEST_F(SkinningComputeTest, SkinningPicksTheKernelAndOneGroupPer64Vertices)
{
    struct Case
    {
        int32_t vertexCount, bonesPerVertex;
        uint32_t flags;
        int32_t kernel, groups;
    };
    // Groups are the vertex count divided by 64, rounded up: 65 gives 2 and 200 gives 4. The
    // kernels fit a layout of four per bone count, starting at 0, 4 and 8 for 1, 2 and 4 bones,
    // with flags 1, 3, 5 and 7 adding 0 to 3. So 4 bones with flags 5 give 8 + 2 = 10.
    const Case cases[] = {{65, 4, 1, 8, 2}, {64, 4, 1, 8, 1}, {1, 2, 7, 7, 1}, {128, 1, 3, 1, 2}, {200, 4, 5, 10, 4}};
    for (const Case& c : cases)
    {
        // Assigning a fresh object empties the records but keeps the address, so a shader pointer
        // obtained in an earlier round still refers to this shader.
        provider.skinning = FakeComputeShader();
        GPUSkinningInfo info;
        info.sourceVertices = FakeBuffer(1);
        info.sourceSkin = FakeBuffer(2);
        info.bones = FakeBuffer(3);
        info.destination = FakeBuffer(4);
        info.vertexCount = c.vertexCount;
        info.bonesPerVertex = c.bonesPerVertex;
        info.channelFlags = c.flags;
        SkinOnGPUCompute(info);
        ASSERT_EQ(1u, provider.skinning.dispatches.size()) << c.vertexCount;
        const Dispatch& d = provider.skinning.dispatches[0];
        EXPECT_EQ(c.kernel, d.kernel);
        EXPECT_EQ(c.groups, d.x);
        EXPECT_EQ(1, d.y);
        EXPECT_EQ(1, d.z);
        ASSERT_EQ(1u, provider.skinning.values.size());
        EXPECT_EQ(provider.IdOf("g_VertCount"), provider.skinning.values[0].id);
        EXPECT_EQ(c.vertexCount, provider.skinning.values[0].value);
        const char* names[4] = {"g_mBones", "g_SourceVBO", "g_SourceSkin", "g_MeshVertsOut"};
        GfxBuffer* expected[4] = {info.bones, info.sourceVertices, info.sourceSkin, info.destination};
        ASSERT_EQ(4u, provider.skinning.buffers.size());
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(c.kernel, provider.skinning.buffers[i].kernel);
            EXPECT_EQ(provider.IdOf(names[i]), provider.skinning.buffers[i].id);
            EXPECT_EQ(expected[i], provider.skinning.buffers[i].buffer);
        }
    }
}

TEST_F(SkinningComputeTest, BlendShapesPickTheirKernelAndSetTheirValues)
{
    struct Case
    {
        uint32_t flags;
        int32_t kernel;
    };
    // Blend shapes have three kernels here, not four: flags 5 select kernel 0 just as flags 1 do,
    // and bit 4 matters only together with bit 2.
    const Case cases[] = {{7, 2}, {3, 1}, {5, 0}, {1, 0}};
    for (const Case& c : cases)
    {
        provider.blendShape = FakeComputeShader();
        GPUBlendShapeInfo info;
        info.vertices = FakeBuffer(5);
        info.blendShapeVertices = FakeBuffer(6);
        info.firstVertex = 10;
        info.vertexCount = 65;
        info.channelFlags = c.flags;
        ApplyBlendShapeCompute(info, 0.5f);
        ASSERT_EQ(1u, provider.blendShape.dispatches.size());
        EXPECT_EQ(c.kernel, provider.blendShape.dispatches[0].kernel);
        EXPECT_EQ(2, provider.blendShape.dispatches[0].x);
        ASSERT_EQ(3u, provider.blendShape.values.size());
        EXPECT_EQ(10, provider.blendShape.values[0].value);
        EXPECT_EQ(65, provider.blendShape.values[1].value);
        float weight = 0.0f;
        std::memcpy(&weight, &provider.blendShape.values[2].value, 4);
        EXPECT_EQ(0.5f, weight);
        EXPECT_EQ(provider.IdOf("g_Weight"), provider.blendShape.values[2].id);
        ASSERT_EQ(2u, provider.blendShape.buffers.size());
        EXPECT_EQ(provider.IdOf("inOutMeshVertices"), provider.blendShape.buffers[0].id);
        EXPECT_EQ(info.blendShapeVertices, provider.blendShape.buffers[1].buffer);
    }
}

TEST_F(SkinningComputeTest, UnsupportedChannelsAndMissingShadersDoNothing)
{
    // 0 and 6 lack bit 1, while 9 and 17 carry a bit above 7. The vertex count is not zero, so the
    // flags alone must stop the call, and they must do so before a value is set.
    for (uint32_t flags : {0u, 9u, 6u, 17u})
    {
        GPUSkinningInfo skin;
        skin.vertexCount = 10;
        skin.channelFlags = flags;
        SkinOnGPUCompute(skin);
        GPUBlendShapeInfo blend;
        blend.vertexCount = 10;
        blend.channelFlags = flags;
        ApplyBlendShapeCompute(blend, 1.0f);
    }
    EXPECT_TRUE(provider.skinning.dispatches.empty());
    EXPECT_TRUE(provider.skinning.values.empty());
    EXPECT_TRUE(provider.blendShape.dispatches.empty());

    // A missing resource is looked up again on the next call.
    SetGfxComputeShaderProvider(&provider);
    provider.present = false;
    GPUSkinningInfo skin;
    skin.vertexCount = 10;
    skin.channelFlags = 1;
    SkinOnGPUCompute(skin);
    EXPECT_TRUE(provider.skinning.dispatches.empty());
    provider.present = true;
    SkinOnGPUCompute(skin);
    EXPECT_EQ(1u, provider.skinning.dispatches.size());
}

// Copies what SetComputeBufferData uploads.
class UploadCapturingDevice : public RecordingGfxDevice
{
public:
    void SetComputeBufferData(GfxBuffer* buffer, uint32_t size, uint32_t offset, const void* data) override
    {
        RecordingGfxDevice::SetComputeBufferData(buffer, size, offset, data);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // The bytes are copied because the bone record may be freed as soon as the upload returns.
        // Assigning replaces the previous upload, so this holds the latest one.
        uploaded.assign(bytes, bytes + size);
    }
    std::vector<uint8_t> uploaded;
};

GPUSkinBoneData* MakeBoneData(int32_t boneCount)
{
    // The record and its matrices share one block, so freeing the record frees both. Three bones
    // need the record size plus 3 * 64 bytes. The matrices hold no values until FillBones has run.
    const size_t size = sizeof(GPUSkinBoneData) + sizeof(Matrix4x4f) * size_t(boneCount);
    void* block = VZ_MALLOC_ALIGNED(kMemTempAlloc, size, 16);
    GPUSkinBoneData* data = new (block) GPUSkinBoneData();
    data->label = kMemTempAlloc;
    data->bones = reinterpret_cast<Matrix4x4f*>(static_cast<uint8_t*>(block) + sizeof(GPUSkinBoneData));
    data->boneCount = boneCount;
    return data;
}

void FillBones(void* userData)
{
    // Elements are numbered through all bones, so element 5 of bone 2 is 37 and the uploaded
    // floats must read 0, 1, 2 and so on.
    GPUSkinBoneData* data = static_cast<GPUSkinBoneData*>(userData);
    for (int32_t b = 0; b < data->boneCount; ++b)
        for (int i = 0; i < 16; ++i)
            data->bones[b].m_Data[i] = float(b * 16 + i);
}

TEST(SkinBonesBufferTest, UploadWaitsForTheBoneJobAndTheLastReferenceFrees)
{
    CreateJobQueue("SkinBones", "Worker", 1);
    UploadCapturingDevice device;
    GPUSkinBoneData* data = MakeBoneData(3);
    // Two holders are set up for two updates. The first must leave one reference; the second drops
    // the last one, after which data must not be touched.
    data->refCount.store(2);
    ScheduleJob(data->fence, &FillBones, data);
    UpdateSkinBonesBuffer(device, FakeBuffer(7), data);
    ASSERT_EQ(3u * 64u, device.uploaded.size());
    for (int i = 0; i < 48; ++i)
    {
        float value = 0.0f;
        std::memcpy(&value, device.uploaded.data() + i * 4, 4);
        EXPECT_EQ(float(i), value);
    }
    EXPECT_EQ(1, data->refCount.load());
    // The second holder's upload frees the record (the leak checker sees it otherwise).
    UpdateSkinBonesBuffer(device, FakeBuffer(7), data);
    DestroyJobQueue();
}
} // namespace
