#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/Graphics/RenderableFormats.h"

class Material;
class Shader;

// Counts its calls and runs an optional body.
class CountingPerformRender : public Camera::PerformRenderFunction
{
public:
    void operator()(Camera* camera, int32_t renderingPath, CullResults* results) override
    {
        ++calls;
        lastPath = renderingPath;
        if (body)
            body(*camera, *results);
    }
    int calls = 0;
    int32_t lastPath = -1;
    std::function<void(Camera&, CullResults&)> body;
};

// The recording device, keeping what the draws and projections carried.
class DrawCapturingDevice : public RecordingGfxDevice
{
public:
    struct Draw
    {
        uint32_t stride;
        uint32_t firstVertex;
        uint32_t vertexCount;
        bool indexed;
        uint32_t instanceCount;
        GfxPrimitiveType topology;
        uint32_t firstIndexByte;
        uint32_t indexCount;
    };
    void DrawBuffers(GfxBuffer* indexBuffer, GfxPrimitiveType topology, const VertexStreamSource* streams,
                     int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
                     VertexDeclaration* declaration) override
    {
        RecordingGfxDevice::DrawBuffers(indexBuffer, topology, streams, streamCount, ranges, rangeCount, declaration);
        for (int32_t i = 0; i < rangeCount; ++i)
            draws.push_back(Draw{streamCount > 0 ? streams[0].stride : 0u, ranges[i].firstVertex, ranges[i].vertexCount,
                                 indexBuffer != nullptr, ranges[i].instanceCount, topology, ranges[i].firstIndexByte,
                                 ranges[i].indexCount});
        worldAtDraw.push_back(GetWorldMatrix());
    }
    struct IndirectDraw
    {
        GfxBuffer* arguments;
        uint32_t offset;
        bool mesh;
    };
    void DrawBuffersIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                             VertexDeclaration* declaration, GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                             uint32_t argumentsOffset) override
    {
        RecordingGfxDevice::DrawBuffersIndirect(indexBuffer, streams, streamCount, declaration, topology,
                                                argumentsBuffer, argumentsOffset);
        indirectDraws.push_back(IndirectDraw{argumentsBuffer, argumentsOffset, true});
    }
    void DrawNullGeometryIndirect(GfxPrimitiveType topology, GfxBuffer* argumentsBuffer,
                                  uint32_t argumentsOffset) override
    {
        RecordingGfxDevice::DrawNullGeometryIndirect(topology, argumentsBuffer, argumentsOffset);
        indirectDraws.push_back(IndirectDraw{argumentsBuffer, argumentsOffset, false});
    }
    // The first per-instance block of every upload, as floats.
    void UploadInstanceBufferData(JobFence& fence, void* const* blocks, const int32_t* bufferIDs, const uint32_t* sizes,
                                  int32_t count) override
    {
        SyncFence(fence);
        if (count > 0)
        {
            const float* values = static_cast<const float*>(blocks[0]);
            instanceBlocks.emplace_back(values, values + sizes[0] / sizeof(float));
        }
        RecordingGfxDevice::UploadInstanceBufferData(fence, blocks, bufferIDs, sizes, count);
    }
    std::vector<std::vector<float>> instanceBlocks;
    std::vector<Matrix4x4f> worldAtDraw;
    std::vector<IndirectDraw> indirectDraws;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override
    {
        RecordingGfxDevice::SetProjectionMatrix(matrix);
        projections.push_back(matrix);
    }
    std::vector<Draw> draws;
    std::vector<Matrix4x4f> projections;
};

// Objects and messages set up, the recording device current, a 640 x 480 screen; the camera class
// answers "OnPreRender" and "OnPostRender" through the hooks below, which tests fill.
class CameraRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Camera& NewCamera(const char* name);
    // Results as the culling entry leaves them.
    static void MarkCulled(CullResults& results) { results.cullingDone = true; }
    // A shader of passCount plain passes (no programs) and a material made from it.
    Shader& MakeShader(const char* name, int passCount);
    Material& NewMaterial(Shader& shader);
    std::vector<std::string> Messages() const;
    size_t CountMessage(const std::string& text) const;

    DrawCapturingDevice device;
    ShaderPassContext context;
    std::vector<std::string> log;

public:
    static std::function<void(Camera&)> s_OnPreRender;
    static std::function<void(Camera&)> s_OnPostRender;
    static std::vector<std::string> s_Messages;
    static std::vector<std::string>* s_Log;
};
