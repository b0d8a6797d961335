#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/metal/MetalStateCaches.h"

namespace
{
class GfxDeviceMetalStatesTest : public MetalDeviceTest
{
protected:
    ConsoleCapture m_Console;
};

GfxStencilState Stencil(uint8_t frontFunc, uint8_t backFunc)
{
    GfxStencilState state = {};
    state.enabled = 1;
    state.readMask = 0x0F;
    state.writeMask = 0xF0;
    state.front = {frontFunc, 2, 1, 3};
    state.back = {backFunc, 0, 0, 0};
    return state;
}
} // namespace

TEST_F(GfxDeviceMetalStatesTest, CompareFunctionsMirrorForTheReversedDepth)
{
    const uint32_t depth[9] = {7, 0, 4, 2, 6, 1, 5, 3, 7};
    const uint32_t stencil[9] = {7, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int value = 0; value < 9; ++value)
    {
        EXPECT_EQ(depth[value], GetMetalDepthCompareFunction(value)) << value;
        EXPECT_EQ(stencil[value], GetMetalStencilCompareFunction(value)) << value;
    }
    // Out of the table: as 0.
    EXPECT_EQ(7u, GetMetalDepthCompareFunction(9));
    EXPECT_EQ(7u, GetMetalDepthCompareFunction(-1));
    EXPECT_EQ(0u, GetMetalStencilOperation(200));
}

TEST_F(GfxDeviceMetalStatesTest, DepthCompareLessBecomesGreaterInTheStateObject)
{
    GfxDeviceMetal& device = Device();
    const GfxDepthState depthState = {1, 2};
    const GfxStencilState stencilState = Stencil(0, 3);
    DepthStencilKey key;
    key.depth = device.CreateDepthState(depthState);
    key.stencil = device.CreateStencilState(stencilState);
    key.hasDepth = 1;
    key.hasStencil = 1;
    MTLDepthStencilState* state = GetDepthStencilStateMetal(key);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(MTLCompareFunctionGreater, state->DepthCompareFunction());
    EXPECT_TRUE(state->DepthWriteEnabled());
    EXPECT_EQ(nullptr, state->FrontFaceStencil());
    ASSERT_NE(nullptr, state->BackFaceStencil());
    EXPECT_EQ(MTLCompareFunctionEqual, state->BackFaceStencil()->stencilCompareFunction);
    EXPECT_EQ(0x0Fu, state->BackFaceStencil()->readMask);
    EXPECT_EQ("DepthState", state->label());
    EXPECT_EQ(state, GetDepthStencilStateMetal(key));

    // Without a depth attachment nothing is written.
    key.hasDepth = 0;
    EXPECT_FALSE(GetDepthStencilStateMetal(key)->DepthWriteEnabled());
}

TEST_F(GfxDeviceMetalStatesTest, OldSystemsSwapStencilFacesWhenFlipped)
{
    Shell().osVersion = 80000;
    GfxDeviceMetal& device = Device();
    ASSERT_TRUE(GetGraphicsCapsMetal().metalSwapStencilFaces);
    DepthStencilKey key;
    key.stencil = device.CreateStencilState(Stencil(2, 0));
    key.hasStencil = 1;
    key.flip = 1;
    MTLDepthStencilState* state = GetDepthStencilStateMetal(key);
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(nullptr, state->FrontFaceStencil());
    ASSERT_NE(nullptr, state->BackFaceStencil());
    EXPECT_EQ(MTLCompareFunctionLess, state->BackFaceStencil()->stencilCompareFunction);
}

TEST_F(GfxDeviceMetalStatesTest, EqualRecordsShareOneObjectAndSettingItAgainDirtiesNothing)
{
    GfxDeviceMetal& device = Device();
    const GfxDepthState a = {1, 4};
    const GfxDepthState b = {1, 4};
    const GfxDepthState c = {0, 4};
    DeviceDepthState* first = device.CreateDepthState(a);
    EXPECT_EQ(first, device.CreateDepthState(b));
    EXPECT_NE(first, device.CreateDepthState(c));
    EXPECT_EQ(4, first->sourceState.depthFunc);

    GfxRasterState raster = {};
    raster.cullMode = 2;
    EXPECT_EQ(device.CreateRasterState(raster), device.CreateRasterState(raster));
    GfxBlendState blend = {};
    blend.targets[0].writeMask = 15;
    EXPECT_EQ(device.CreateBlendState(blend), device.CreateBlendState(blend));

    device.SetDepthState(first);
    device.ClearStateDirtyFlags();
    device.SetDepthState(first);
    EXPECT_FALSE(device.IsDepthStencilStateDirty());
    device.SetDepthState(device.CreateDepthState(c));
    EXPECT_TRUE(device.IsDepthStencilStateDirty());
}

TEST_F(GfxDeviceMetalStatesTest, SeventeenthKeyGrowsTheCacheAndKeepsEarlierValues)
{
    GfxDeviceMetal& device = Device();
    std::vector<DeviceStencilState*> states;
    for (uint8_t i = 0; i < 16; ++i)
        states.push_back(device.CreateStencilState(Stencil(i % 9, i / 9)));
    EXPECT_EQ(32u, device.GetStateCaches().GetStencilBucketCount());
    states.push_back(device.CreateStencilState(Stencil(7, 7)));
    EXPECT_EQ(64u, device.GetStateCaches().GetStencilBucketCount());
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(states[i], device.CreateStencilState(Stencil(i % 9, i / 9))) << int(i);
}

TEST_F(GfxDeviceMetalStatesTest, ViewportOnTheBackBufferIsFlipped)
{
    // The test display is 100 pixels high.
    GfxDeviceMetal& device = Device();
    GfxRectInt rect;
    rect.x = 5;
    rect.y = 10;
    rect.width = 50;
    rect.height = 20;
    device.SetViewport(rect);
    const GfxRectInt stored = device.GetViewport();
    EXPECT_EQ(5, stored.x);
    EXPECT_EQ(70, stored.y);
    EXPECT_EQ(50, stored.width);
    EXPECT_EQ(20, stored.height);
}

TEST_F(GfxDeviceMetalStatesTest, DisabledScissorCoversTheWholeTarget)
{
    GfxDeviceMetal& device = Device();
    GfxRectInt rect;
    rect.x = 1;
    rect.y = 2;
    rect.width = 3;
    rect.height = 4;
    device.SetScissorRect(rect);
    EXPECT_TRUE(device.IsScissorEnabled());
    device.DisableScissor();
    EXPECT_FALSE(device.IsScissorEnabled());
    const GfxRectInt full = device.GetScissorRect();
    EXPECT_EQ(0, full.x);
    EXPECT_EQ(0, full.y);
    EXPECT_EQ(320, full.width);
    EXPECT_EQ(100, full.height);
}

TEST_F(GfxDeviceMetalStatesTest, StateChangesMarkWhatTheNextDrawSends)
{
    GfxDeviceMetal& device = Device();
    struct Case
    {
        const char* name;
        void (*change)(GfxDeviceMetal&);
        bool raster, depthStencil;
        bool onlyOnChange;
    };
    const Case cases[] = {
        {"wireframe", [](GfxDeviceMetal& d) { d.SetWireframe(true); }, true, false, true},
        {"backface", [](GfxDeviceMetal& d) { d.SetBackfaceMode(true); }, true, true, true},
        {"user backface", [](GfxDeviceMetal& d) { d.SetUserBackfaceMode(true); }, true, true, true},
        {"cull", [](GfxDeviceMetal& d) { d.SetForceCullMode(1); }, true, false, true},
        {"depth bias", [](GfxDeviceMetal& d) { d.SetGlobalDepthBias(1.0f, 2.0f); }, true, false, false},
        {"stencil ref", [](GfxDeviceMetal& d) { d.SetStencilState(nullptr, 5); }, false, true, true},
        {"invert", [](GfxDeviceMetal& d) { d.SetInvertProjectionMatrix(true); }, true, true, true},
        {"sRGB", [](GfxDeviceMetal& d) { d.SetSRGBWrite(true); }, false, false, true},
    };
    for (const Case& c : cases)
    {
        device.ClearStateDirtyFlags();
        c.change(device);
        EXPECT_EQ(c.raster, device.IsRasterStateDirty()) << c.name;
        EXPECT_EQ(c.depthStencil, device.IsDepthStencilStateDirty()) << c.name;
        // The same value again changes nothing; the depth bias is stored whatever it was.
        if (!c.onlyOnChange)
            continue;
        device.ClearStateDirtyFlags();
        c.change(device);
        EXPECT_FALSE(device.IsRasterStateDirty() || device.IsDepthStencilStateDirty()) << c.name;
    }
    EXPECT_TRUE(device.GetSRGBWrite());
    EXPECT_TRUE(device.GetWireframe());
}
