#include "Tests/Platform/Metal/MetalTestFixture.h"

#include "Platform/Metal/MetalBundle.h"

#include <cstring>
#include <functional>

namespace
{
// A pass on an RGBA8 target and a pipeline reading Float3 positions with a stride of 12 from buffer 0.
class MetalDrawValidationTest : public MetalTest
{
public:
    void SetUp() override
    {
        MetalTest::SetUp();
        Prepare();
    }

    void Prepare()
    {
        Device().ClearDrawRecords();
        m_Pipeline = MTLRenderPipelineDescriptor();
        m_Target = NewTexture(MTLPixelFormatRGBA8Unorm, 8, 8);
        m_Vertices = Device().newBufferWithLength(36, 0); // three vertices
        m_Indices = Device().newBufferWithLength(8, 0);
        const uint16_t indices[4] = {0, 1, 2, 0xffff};
        std::memcpy(m_Indices->contents(), indices, sizeof(indices));
        auto library = Device().newLibraryWithSource(
            "vertex float4 vs_main(uint id [[vertex_id]]) { return 0; }\n"
            "fragment half4 fs_main() { return 0; }\n",
            nullptr, nullptr);
        ASSERT_TRUE(library);
        m_Pipeline.vertexFunction = library->newFunctionWithName("vs_main");
        m_Pipeline.fragmentFunction = library->newFunctionWithName("fs_main");
        m_Pipeline.colorAttachments[0]->pixelFormat = MTLPixelFormatRGBA8Unorm;
        m_Pipeline.vertexDescriptor = std::make_shared<MTLVertexDescriptor>();
        m_Pipeline.vertexDescriptor->attributes[0]->format = 30; // Float3
        m_Pipeline.vertexDescriptor->layouts[0]->stride = 12;
    }

    std::shared_ptr<MTLRenderCommandEncoder> Begin()
    {
        MTLRenderPassDescriptor pass;
        pass.colorAttachments[0]->texture = m_Target;
        pass.colorAttachments[0]->storeAction = MTLStoreActionStore;
        m_CommandBuffer = Device().newCommandQueue()->commandBuffer();
        auto encoder = m_CommandBuffer->renderCommandEncoderWithDescriptor(pass);
        std::string error;
        auto pipeline = Device().newRenderPipelineStateWithDescriptor(m_Pipeline, &error);
        EXPECT_TRUE(pipeline) << error;
        encoder->setRenderPipelineState(pipeline);
        encoder->setVertexBuffer(m_Vertices, 0, 0);
        return encoder;
    }

    std::shared_ptr<MTLTexture> m_Target;
    std::shared_ptr<MTLBuffer> m_Vertices, m_Indices;
    MTLRenderPipelineDescriptor m_Pipeline;
    std::shared_ptr<MTLCommandBuffer> m_CommandBuffer;
};

TEST_F(MetalDrawValidationTest, DrawsInsideTheirBuffersAreRecordedWithTheirState)
{
    auto encoder = Begin();
    encoder->setCullMode(MTLCullModeBack);
    encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
    encoder->drawIndexedPrimitives(MTLPrimitiveTypeTriangleStrip, 4, MTLIndexTypeUInt16, m_Indices, 0, 2);
    encoder->endEncoding();
    const std::vector<MTLDrawRecord> records = Device().GetDrawRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(MTLDrawRecord::kDraw, records[0].kind);
    EXPECT_EQ(3u, records[0].vertexCount);
    EXPECT_EQ(MTLCullModeBack, records[0].cullMode);
    EXPECT_EQ(1u, records[0].vertexBufferCount);
    EXPECT_EQ(MTLDrawRecord::kDrawIndexed, records[1].kind);
    EXPECT_EQ(4u, records[1].indexCount);
    EXPECT_EQ(2u, records[1].instanceCount);
    EXPECT_EQ(records[0].pipelineKey, records[1].pipelineKey);
    EXPECT_NE(std::string::npos, records[0].pipelineKey.find("vs_main/fs_main"));
    EXPECT_EQ(8.0, records[0].viewport.width);
}

TEST_F(MetalDrawValidationTest, FaultyDrawsFailValidationAndAreNotRecorded)
{
    struct Case
    {
        const char* name;
        std::function<void(MetalDrawValidationTest&)> change; // before the pass
        std::function<void(MTLRenderCommandEncoder&, MetalDrawValidationTest&)> draw;
        const char* expected;
    };
    typedef MetalDrawValidationTest T;
    const Case cases[] = {
        {"a fourth vertex past the buffer", nullptr,
            [](MTLRenderCommandEncoder& e, T&) { e.drawPrimitives(MTLPrimitiveTypeTriangle, 1, 3); }, "vertex buffer 0"},
        {"a vertex range that wraps past 2^32", nullptr,
            [](MTLRenderCommandEncoder& e, T&) { e.drawPrimitives(MTLPrimitiveTypeTriangle, 0xffffffffu, 2); },
            "vertex buffer 0"},
        {"an index naming vertex 3", nullptr,
            [](MTLRenderCommandEncoder& e, T& t) {
                const uint16_t indices[3] = {0, 3, 1};
                std::memcpy(t.m_Indices->contents(), indices, sizeof(indices));
                e.drawIndexedPrimitives(MTLPrimitiveTypeTriangle, 3, MTLIndexTypeUInt16, t.m_Indices, 0);
            },
            "vertex buffer 0"},
        {"indices past the index buffer", nullptr,
            [](MTLRenderCommandEncoder& e, T& t) {
                e.drawIndexedPrimitives(MTLPrimitiveTypeTriangle, 3, MTLIndexTypeUInt16, t.m_Indices, 4);
            },
            "outside a buffer of 8"},
        {"a pipeline for BGRA8 on an RGBA8 pass",
            [](T& t) { t.m_Pipeline.colorAttachments[0]->pixelFormat = MTLPixelFormatBGRA8Unorm; },
            [](MTLRenderCommandEncoder& e, T&) { e.drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3); },
            "colour 0 attachment format 70 differs from the pipeline's 80"},
        {"a pipeline with a depth format on a pass without depth",
            [](T& t) { t.m_Pipeline.depthAttachmentPixelFormat = MTLPixelFormatDepth32Float; },
            [](MTLRenderCommandEncoder& e, T&) { e.drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3); }, "depth attachment"},
        {"a 4-sample pipeline on a 1-sample pass", [](T& t) { t.m_Pipeline.sampleCount = 4; },
            [](MTLRenderCommandEncoder& e, T&) { e.drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3); }, "sample count"},
        {"a draw after endEncoding", nullptr,
            [](MTLRenderCommandEncoder& e, T&) {
                e.endEncoding();
                e.drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
            },
            "encoder has ended"},
    };
    for (const Case& c : cases)
    {
        Prepare();
        if (c.change)
            c.change(*this);
        auto encoder = Begin();
        c.draw(*encoder, *this);
        if (encoder->IsOpen())
            encoder->endEncoding();
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(1u, messages.size()) << c.name;
        EXPECT_NE(std::string::npos, messages[0].find(c.expected)) << c.name << ": " << messages[0];
        EXPECT_TRUE(Device().GetDrawRecords().empty()) << c.name;
    }
}

TEST_F(MetalDrawValidationTest, SecondEncoderWhileOneIsOpenAndCommitWithAnOpenEncoderFail)
{
    auto encoder = Begin();
    EXPECT_EQ(nullptr, m_CommandBuffer->blitCommandEncoder());
    m_CommandBuffer->commit();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("another encoder is still open"));
    EXPECT_NE(std::string::npos, messages[1].find("an encoder is still open"));
    encoder->endEncoding();
}

TEST_F(MetalDrawValidationTest, PassesThatCannotRunFailValidation)
{
    auto memoryless = NewTexture(MTLPixelFormatRGBA8Unorm, 8, 8, 1, 1, MTLStorageModeMemoryless);
    auto other = NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4);
    struct Case
    {
        std::function<void(MTLRenderPassDescriptor&)> build;
        const char* expected;
    };
    const Case cases[] = {
        {[](MTLRenderPassDescriptor&) {}, "pass without attachments"},
        {[&](MTLRenderPassDescriptor& p) {
             p.colorAttachments[0]->texture = memoryless;
             p.colorAttachments[0]->storeAction = MTLStoreActionStore;
         },
            "memoryless"},
        {[&](MTLRenderPassDescriptor& p) {
             p.colorAttachments[0]->texture = m_Target;
             p.colorAttachments[1]->texture = other;
         },
            "size or sample count"},
        {[&](MTLRenderPassDescriptor& p) {
             p.colorAttachments[0]->texture = m_Target;
             p.colorAttachments[0]->storeAction = MTLStoreActionMultisampleResolve;
             p.colorAttachments[0]->resolveTexture = other;
         },
            "not multisampled"},
    };
    for (const Case& c : cases)
    {
        MTLRenderPassDescriptor pass;
        c.build(pass);
        auto commandBuffer = Device().newCommandQueue()->commandBuffer();
        commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        const std::vector<std::string> messages = TakeMessages();
        ASSERT_EQ(1u, messages.size()) << c.expected;
        EXPECT_NE(std::string::npos, messages[0].find(c.expected)) << messages[0];
    }
}

TEST_F(MetalDrawValidationTest, UnknownStoreActionMustBeDecidedBeforeThePassEnds)
{
    MTLRenderPassDescriptor pass;
    pass.colorAttachments[0]->texture = m_Target;
    pass.colorAttachments[0]->storeAction = MTLStoreActionUnknown;
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("left unknown"));
}

TEST_F(MetalTest, DispatchesKeepToTheThreadgroupLimit)
{
    m_Settings.maxThreadsPerThreadgroup = 256;
    auto library = Device().newLibraryWithSource("kernel void cs_main(uint id [[thread_position_in_grid]]) {}", nullptr, nullptr);
    ASSERT_TRUE(library);
    auto pipeline = Device().newComputePipelineStateWithFunction(library->newFunctionWithName("cs_main"), nullptr);
    ASSERT_TRUE(pipeline);
    EXPECT_EQ(256u, pipeline->maxTotalThreadsPerThreadgroup());
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    auto compute = commandBuffer->computeCommandEncoder();
    compute->setComputePipelineState(pipeline);
    compute->dispatchThreadgroups(MTLSize{4, 1, 1}, MTLSize{16, 16, 1});
    compute->dispatchThreadgroups(MTLSize{4, 1, 1}, MTLSize{16, 16, 2});
    compute->endEncoding();
    ASSERT_EQ(1u, TakeMessages().size());
    const std::vector<MTLDrawRecord> records = Device().GetDrawRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(MTLDrawRecord::kDispatch, records[0].kind);
    EXPECT_EQ("cs_main", records[0].pipelineKey);
}

TEST_F(MetalTest, SettingsAnswerTheDeviceQueries)
{
    m_Settings.name = "Test GPU";
    m_Settings.featureSets = {MTLFeatureSet_iOS_GPUFamily1_v3};
    m_Settings.sampleCounts = {1, 4};
    EXPECT_EQ("Test GPU", Device().name());
    EXPECT_TRUE(Device().supportsFeatureSet(MTLFeatureSet_iOS_GPUFamily1_v3));
    EXPECT_FALSE(Device().supportsFeatureSet(MTLFeatureSet_iOS_GPUFamily3_v1));
    EXPECT_TRUE(Device().supportsTextureSampleCount(4));
    EXPECT_FALSE(Device().supportsTextureSampleCount(2));
    EXPECT_EQ(nullptr, NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4, 1, 2));
    EXPECT_EQ(1u, TakeMessages().size());
    EXPECT_EQ(nullptr, Device().newBufferWithLength(0, 0));
    EXPECT_EQ(1u, TakeMessages().size());
}

TEST_F(MetalDrawValidationTest, OptionalMethodsAreRefusedWhereTheFrameworkLacksThem)
{
    MTLBundle& framework = MTLBundle::MetalFramework();
    framework.SetProtocolMethod("MTLRenderCommandEncoder", "setVertexBufferOffset:atIndex:", false);
    auto encoder = Begin();
    encoder->setVertexBufferOffset(12, 0);
    framework.Reset();
    encoder->setVertexBufferOffset(12, 0);
    encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 2);
    encoder->endEncoding();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("does not respond to setVertexBufferOffset"));
    EXPECT_EQ(1u, Device().GetDrawRecords().size());
}

TEST_F(MetalDrawValidationTest, PatchFunctionsDeclareTheirPatchAndOnlyDrawPatches)
{
    auto library = Device().newLibraryWithSource(
        "struct CP { float4 p [[attribute(0)]]; half2 uv [[attribute(3)]]; };\n"
        "struct PatchIn { patch_control_point<CP> points; float3 n [[attribute(1)]]; };\n"
        "[[patch(triangle, 3)]] vertex float4 ds(PatchIn patch [[stage_in]], float3 bary [[position_in_patch]]) { return 0; }\n",
        nullptr, nullptr);
    ASSERT_TRUE(library);
    auto function = library->newFunctionWithName("ds");
    ASSERT_TRUE(function);
    EXPECT_EQ(MTLPatchTypeTriangle, function->patchType());
    EXPECT_EQ(3, function->patchControlPointCount());
    const std::vector<MTLAttribute>& attributes = function->stageInputAttributes();
    ASSERT_EQ(3u, attributes.size());
    struct Expected
    {
        const char* name;
        uint32_t index, type;
        bool controlPoint;
    };
    const Expected expected[] = {{"p", 0, 6, true}, {"uv", 3, 17, true}, {"n", 1, 5, false}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i].name, attributes[i].name);
        EXPECT_EQ(expected[i].index, attributes[i].attributeIndex);
        EXPECT_EQ(expected[i].type, attributes[i].attributeType);
        EXPECT_EQ(expected[i].controlPoint, attributes[i].patchControlPointData);
        EXPECT_EQ(!expected[i].controlPoint, attributes[i].patchData);
    }
    EXPECT_EQ(MTLPatchTypeNone, m_Pipeline.vertexFunction->patchType());

    // Above the device's maximum factor the pipeline is refused.
    m_Pipeline.vertexFunction = function;
    m_Pipeline.vertexDescriptor.reset();
    m_Pipeline.maxTessellationFactor = 32;
    std::string error;
    EXPECT_FALSE(Device().newRenderPipelineStateWithDescriptor(m_Pipeline, &error));
    EXPECT_NE(std::string::npos, error.find("tessellation factor"));

    // Per-patch factors: 8 bytes for each triangle patch drawn.
    m_Pipeline.maxTessellationFactor = 16;
    m_Pipeline.tessellationFactorStepFunction = MTLTessellationFactorStepFunctionPerPatch;
    auto factors = Device().newBufferWithLength(32, 0);
    struct Case
    {
        const char* name;
        bool setFactors;
        uint32_t controlPoints, patches;
        bool plainDraw;
        const char* expected; // null: recorded
    };
    const Case cases[] = {
        {"four patches in 32 bytes", true, 3, 4, false, nullptr},
        {"a fifth patch past the factors", true, 3, 5, false, "drawPatches"},
        {"no factor buffer", false, 3, 1, false, "no tessellation factor buffer"},
        {"control points the function does not have", true, 4, 1, false, "control-point count"},
        {"vertices through a tessellation pipeline", true, 3, 1, true, "draws only patches"},
    };
    for (const Case& test : cases)
    {
        Device().ClearDrawRecords();
        auto encoder = Begin();
        if (test.setFactors)
            encoder->setTessellationFactorBuffer(factors, 0, 0);
        if (test.plainDraw)
            encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
        else
            encoder->drawPatches(test.controlPoints, 0, test.patches, nullptr, 0, 1, 0);
        encoder->endEncoding();
        const std::vector<std::string> messages = TakeMessages();
        if (test.expected == nullptr)
        {
            EXPECT_TRUE(messages.empty()) << test.name;
            ASSERT_EQ(1u, Device().GetDrawRecords().size()) << test.name;
            EXPECT_EQ(MTLDrawRecord::kDrawPatches, Device().GetDrawRecords()[0].kind);
            EXPECT_EQ(test.patches, Device().GetDrawRecords()[0].patchCount);
        }
        else
        {
            ASSERT_EQ(1u, messages.size()) << test.name;
            EXPECT_NE(std::string::npos, messages[0].find(test.expected)) << test.name << ": " << messages[0];
            EXPECT_TRUE(Device().GetDrawRecords().empty()) << test.name;
        }
    }
}
} // namespace
