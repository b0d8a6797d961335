#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

// The recording device, with state objects that are the descriptions it was given (one object per
// distinct description), so tests can read what pass application asked for.
class StateRecordingDevice : public RecordingGfxDevice
{
public:
    StateRecordingDevice() : RecordingGfxDevice(kGfxRendererMetal) {}
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetDepthState(const DeviceDepthState* state) override;

    static const GfxBlendState& Blend(const DeviceBlendState* state);
    static const GfxDepthState& Depth(const DeviceDepthState* state);
    static const GfxStencilState& Stencil(const DeviceStencilState* state);

    std::vector<std::unique_ptr<GfxBlendState>> blends;
    std::vector<std::unique_ptr<GfxDepthState>> depths;
    std::vector<std::unique_ptr<GfxStencilState>> stencils;
    std::vector<std::unique_ptr<GfxRasterState>> rasters;
    const DeviceDepthState* lastDepth = nullptr;
};

// Native classes registered, the built-in resource file ("vuruz default resources" from the data
// tool) in place, the state-recording Metal device current with a program factory whose programs
// fail while failPrograms is set, and pass application started. Objects a test makes are destroyed
// after it.
class ShaderObjectTest : public ::testing::Test
{
public:
    static bool failPrograms;

protected:
    void SetUp() override;
    void TearDown() override;

    // A shader made in code from the stored form, parsed as loading would.
    static Shader& MakeShader(const char* name, SerializedShader serialized);
    // A pass of a vertex and a fragment program; each stage gets one variant per keyword list
    // (an empty list is the variant without keywords).
    static SerializedPass Pass(const char* name, const std::vector<std::vector<const char*>>& vertexVariants = {{}},
                               const std::vector<std::vector<const char*>>& fragmentVariants = {{}});
    static SerializedSubShader SubShader(std::vector<SerializedPass> passes, int lod = 0);

    StateRecordingDevice m_Device;

private:
    std::set<int32_t> m_ObjectsBefore;
};
