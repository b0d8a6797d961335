/*
 * Makes procedural draws on a recording device and compares the recorded draw calls, the logged
 * messages and, for direct draws, the frame statistics with expected results. The fixture installs
 * its own device as both the current and the real one and changes the global graphics caps, so
 * SetUp saves the caps and TearDown puts them back. Each table row sets its caps, clears the
 * recorded calls and makes one draw, which keeps rows independent of their order. Another test
 * reads the index bytes behind emulated quads.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Camera/DrawProcedural.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
class DrawProcedural : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedCaps = GetGraphicsCaps();
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
    }
    void TearDown() override
    {
        // The shared buffers go while this device is still installed; the device member itself is
        // destroyed only after TearDown.
        device.DeleteSharedBuffers();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        GetGraphicsCapsForUpdate() = savedCaps;
    }
    static void SetCaps(bool instancing, bool indirect, bool nativeQuads, bool indices32)
    {
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        // Both bits are cleared before either is set, so a bit left by the previous row cannot
        // carry over; the other shader caps keep their values.
        caps.shaderCaps &= ~((1u << 11) | (1u << 14));
        caps.shaderCaps |= (instancing ? 1u << 11 : 0u) | (indirect ? 1u << 14 : 0u);
        caps.hasNativeQuads = nativeQuads;
        caps.has32BitIndexBuffer = indices32;
    }
    // The draw calls in order, with their arguments.
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        // Only names that start with Draw count, so other calls the device records do not disturb
        // the comparison.
        for (const RecordedGfxCall& call : device.GetCalls())
            if (call.name.find("Draw") == 0)
                draws.push_back(call.name + "(" + call.arguments + ")");
        return draws;
    }

    GraphicsCaps savedCaps;
    RecordingGfxDevice device;
};
} // namespace

TEST_F(DrawProcedural, DirectDrawsNativelyOrEmulatesQuadsOrRefuses)
{
    const std::string tooMany = "Too much quads for DrawProcedural (platform does not support 32bits index buffer)";
    const std::string instanced = "Can't do instanced Graphics.DrawProcedural";
    struct Case
    {
        GfxPrimitiveType topology;
        int32_t vertices, instances;
        bool instancing, nativeQuads, indices32, hullActive;
        std::string draw, error;
        int64_t statVertices;
    };
    // Six quad vertices hold 6 / 4 = 1 whole quad, hence 6 indices, while the statistics count 6 *
    // 2 instances = 12. With 65536 vertices the highest index is 65535, which 16 bits still hold;
    // 65540 vertices make 16385 quads and 98310 indices, which need 32 bits or are refused. An
    // active hull shader lets quads through natively without the cap.
    const Case cases[] = {
        {kPrimitiveTriangles, 9, 1, false, false, false, false, "DrawNullGeometry(0,9,1)", "", 9},
        {kPrimitiveQuads, 8, 3, true, true, false, false, "DrawNullGeometry(2,8,3)", "", 24},
        {kPrimitiveQuads, 8, 1, false, false, false, true, "DrawNullGeometry(2,8,1)", "", 8},
        // Remaining vertices are dropped from the indices but still counted.
        {kPrimitiveQuads, 6, 2, true, false, false, false, "DrawIndexedNullGeometry(0,ptr,6,2,0)", "", 12},
        {kPrimitiveQuads, 65536, 1, false, false, false, false, "DrawIndexedNullGeometry(0,ptr,98304,1,0)", "", 65536},
        {kPrimitiveQuads, 65540, 1, false, false, true, false, "DrawIndexedNullGeometry(0,ptr,98310,1,0)", "", 65540},
        {kPrimitiveQuads, 65540, 1, false, false, false, false, "", tooMany, 0},
        {kPrimitiveQuads, 3, 1, false, false, false, false, "", "", 0},
        {kPrimitiveTriangles, 3, 0, false, false, false, false, "DrawNullGeometry(0,3,0)", "", 0},
        {kPrimitiveTriangles, 3, 2, false, true, true, false, "", instanced, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.draw + c.error + " " + std::to_string(c.vertices));
        SetCaps(c.instancing, false, c.nativeQuads, c.indices32);
        device.shaderActive[kShaderHull] = c.hullActive;
        device.ClearCalls();
        device.GetFrameStatsForUpdate().ResetFrame();
        CommandBufferLogRecorder log;
        DrawProceduralCore(c.topology, c.vertices, c.instances);
        // An empty string in the row means nothing may be drawn or logged. Three quad vertices
        // leave both empty: they make no quad, and that is no error.
        EXPECT_EQ(c.draw.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.draw}, Draws());
        EXPECT_EQ(c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}, log.messages);
        EXPECT_EQ(c.statVertices, device.GetFrameStats().draws.vertices);
        // A draw of zero instances still counts as one call, with no vertices.
        EXPECT_EQ(c.draw.empty() ? 0 : 1, device.GetFrameStats().draws.drawCalls);
    }
}

TEST_F(DrawProcedural, EmulatedQuadsUseTheSharedIndexPattern)
{
    SetCaps(false, false, false, true);
    DrawProceduralCore(kPrimitiveQuads, 65540, 1);
    const auto* buffer = static_cast<const RecordingGfxBuffer*>(device.GetQuadIndexBuffer(16385));
    ASSERT_NE(nullptr, buffer);
    ASSERT_GE(buffer->bytes.size(), 16385u * 6 * 4);
    const uint32_t* indices = reinterpret_cast<const uint32_t*>(buffer->bytes.data());
    // Vertex 65536 is the first that 16 bits cannot hold, so the last quad proves 32-bit indices:
    // 65536, 65537, 65538, then 65536, 65538, 65539.
    const uint32_t last = 16384 * 4;
    const std::vector<uint32_t> lastQuad(indices + 16384 * 6, indices + 16385 * 6);
    EXPECT_EQ((std::vector<uint32_t>{last, last + 1, last + 2, last, last + 2, last + 3}), lastQuad);
}

TEST_F(DrawProcedural, IndirectDrawRefusesWhatTheDeviceCannotDo)
{
    RecordingGfxBuffer arguments(GfxBufferDesc{});
    struct Case
    {
        bool instancing, indirect, nativeQuads;
        GfxPrimitiveType topology;
        GfxBuffer* buffer;
        std::string draw, error;
    };
    // Missing instancing is refused with the same message as missing indirect support. Quads are
    // not emulated here: without native support they are refused, although SetCaps turns 32-bit
    // indices on for each row.
    const Case cases[] = {
        {true, true, false, kPrimitiveTriangles, &arguments, "DrawNullGeometryIndirect(0,ptr,16)", ""},
        {true, true, true, kPrimitiveQuads, &arguments, "DrawNullGeometryIndirect(2,ptr,16)", ""},
        {true, false, true, kPrimitiveTriangles, &arguments, "", "Can't do indirect Graphics.DrawProcedural"},
        {false, true, true, kPrimitiveTriangles, &arguments, "", "Can't do indirect Graphics.DrawProcedural"},
        {true, true, true, kPrimitiveTriangles, nullptr, "", "Graphics.DrawProceduralIndirect with invalid buffer"},
        {true, true, false, kPrimitiveQuads, &arguments, "",
         "DrawProceduralIndirect can't draw quads if platform does not support quad topology"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.draw + c.error);
        SetCaps(c.instancing, c.indirect, c.nativeQuads, true);
        device.ClearCalls();
        CommandBufferLogRecorder log;
        DrawProceduralIndirectCore(c.topology, c.buffer, 16);
        EXPECT_EQ(c.draw.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.draw}, Draws());
        EXPECT_EQ(c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}, log.messages);
    }
}
