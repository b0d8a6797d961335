#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GPUSkinningCompute.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The shader system's side as far as the device needs it: one Metal compute program for every kernel.
class MetalComputeShader : public GfxComputeShaderAccess, public GfxComputeShaderProvider
{
public:
    explicit MetalComputeShader(GfxDevice& device) : m_Device(device)
    {
        const std::string source = "kernel void computeMain(uint id [[thread_position_in_grid]]) {}";
        std::vector<uint8_t> blob(source.begin(), source.end());
        const uint32_t groupSize[3] = {64, 1, 1};
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(groupSize);
        blob.insert(blob.end(), bytes, bytes + sizeof(groupSize));
        m_Device.CreateComputeProgram(m_Program, "Skinning", blob.data(), uint32_t(blob.size()));
    }
    ~MetalComputeShader() override { m_Device.DestroyComputeProgram(m_Program); }

    GfxComputeShaderAccess* LoadBuiltinComputeShader(const char*) override { return this; }
    int32_t GetPropertyID(const char*) override { return 0; }
    void SetValueParam(int32_t, const void*, uint32_t) override {}
    void SetBufferParam(int32_t, int32_t, GfxBuffer*) override {}
    void Dispatch(int32_t, int32_t x, int32_t y, int32_t z) override { m_Device.DispatchComputeProgram(m_Program, x, y, z); }

    bool HasProgram() const { return m_Program.object != nullptr; }

private:
    GfxDevice& m_Device;
    ComputeProgramHandle m_Program;
};

class GfxDeviceMetalSkinningTest : public MetalDeviceTest
{
};

TEST_F(GfxDeviceMetalSkinningTest, SkinningDispatchesOneGroupPer64Vertices)
{
    Device();
    MetalComputeShader shader(Device());
    ASSERT_TRUE(shader.HasProgram());
    SetGfxComputeShaderProvider(&shader);
    for (int32_t vertices : {65, 64})
    {
        MetalDevice().ClearDrawRecords();
        GPUSkinningInfo info;
        info.vertexCount = vertices;
        info.bonesPerVertex = 4;
        info.channelFlags = 1;
        Device().SkinOnGPUWithCompute(info);
        const std::vector<MTLDrawRecord> records = MetalDevice().GetDrawRecords();
        ASSERT_EQ(1u, records.size()) << vertices;
        EXPECT_EQ(MTLDrawRecord::kDispatch, records[0].kind);
        EXPECT_EQ(vertices > 64 ? 2u : 1u, records[0].threadgroups.width);
        EXPECT_EQ(1u, records[0].threadgroups.height);
    }
    SetGfxComputeShaderProvider(nullptr);
}

TEST_F(GfxDeviceMetalSkinningTest, QuadIndexBufferAbove16BitIndicesNeeds32BitSupport)
{
    Device();
    GetGraphicsCapsForUpdate().has32BitIndexBuffer = false;
    EXPECT_EQ(nullptr, Device().GetQuadIndexBuffer(20000));
    GfxBuffer* small = Device().GetQuadIndexBuffer(100);
    ASSERT_NE(nullptr, small);
    const uint8_t* bytes = static_cast<BufferMetal*>(small)->GetData();
    ASSERT_NE(nullptr, bytes);
    uint16_t quad[6];
    std::memcpy(quad, bytes + 16383 * 12, sizeof(quad));
    EXPECT_EQ(65532u, quad[0]);
    EXPECT_EQ(65535u, quad[5]);

    GetGraphicsCapsForUpdate().has32BitIndexBuffer = true;
    GfxBuffer* large = Device().GetQuadIndexBuffer(20000);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(20000u * 24u, large->GetDesc().size);
}
} // namespace
