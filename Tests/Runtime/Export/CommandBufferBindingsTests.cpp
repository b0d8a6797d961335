#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"

namespace
{
// A buffer made through the binding, owned by a wrapper as the managed CommandBuffer owns it.
class CommandBufferHandle
{
public:
    CommandBufferHandle()
        : m_Buffer(reinterpret_cast<RenderingCommandBuffer*>(InternalCalls::Rendering_CommandBuffer_InitBuffer())),
          m_Wrapper(m_Buffer)
    {
    }
    ~CommandBufferHandle() { InternalCalls::Rendering_CommandBuffer_ReleaseBuffer(m_Wrapper.Get()); }
    CommandBufferHandle(const CommandBufferHandle&) = delete;
    CommandBufferHandle& operator=(const CommandBufferHandle&) = delete;

    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }
    const RenderingCommandBuffer& Buffer() const { return *m_Buffer; }

private:
    RenderingCommandBuffer* m_Buffer;
    NativePointerWrapper m_Wrapper;
};
} // namespace

TEST_F(ValueBindingsTest, CommandBufferDrawMeshWithoutAMeshRaisesAndRecordsNothing)
{
    CommandBufferHandle buffer;
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const RaisedException raised = RaisedBy(
        [&]
        {
            InternalCalls::Rendering_CommandBuffer_Internal_DrawMesh_Injected(buffer.Wrapper(), nullptr, &matrix,
                                                                              nullptr, 0, -1, nullptr);
        });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("mesh", raised.parameter);
    EXPECT_EQ(0u, buffer.Buffer().GetStream().GetUsedSize());
    EXPECT_TRUE(buffer.Buffer().GetNodeRequests().empty());
    EXPECT_TRUE(buffer.Buffer().GetMaterialIDs().empty());
}

TEST_F(ValueBindingsTest, CommandBufferClearRenderTargetTurnsItsSwitchesIntoClearFlags)
{
    const struct
    {
        bool clearDepth;
        bool clearColor;
        uint32_t flags;
    } cases[] = {
        {false, false, 0u},
        {false, true, 1u},
        {true, false, 6u},
        {true, true, 7u},
    };
    for (const auto& c : cases)
    {
        CommandBufferHandle buffer;
        ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
        InternalCalls::Rendering_CommandBuffer_ClearRenderTarget_Injected(buffer.Wrapper(), c.clearDepth, c.clearColor,
                                                                          &color, 0.5f);
        const uint8_t* data = buffer.Buffer().GetStream().GetData();
        ASSERT_EQ(32u, buffer.Buffer().GetStream().GetUsedSize());
        int32_t id;
        uint32_t flags;
        float depth;
        int32_t stencil;
        std::memcpy(&id, data, 4);
        std::memcpy(&flags, data + 4 + 16, 4);
        std::memcpy(&depth, data + 4 + 20, 4);
        std::memcpy(&stencil, data + 4 + 24, 4);
        EXPECT_EQ(kClearRenderTarget, id);
        EXPECT_EQ(c.flags, flags) << c.clearDepth << c.clearColor;
        EXPECT_EQ(0.5f, depth);
        EXPECT_EQ(0, stencil);
    }
}

TEST_F(ValueBindingsTest, ExecutingAMissingOrDisposedBufferBlamesTheArgument)
{
    NativePointerWrapper disposed(nullptr);
    for (ScriptingObjectPtr buffer : {static_cast<ScriptingObjectPtr>(nullptr), disposed.Get()})
    {
        const RaisedException raised = RaisedBy([&] { InternalCalls::Graphics_ExecuteCommandBuffer(buffer); });
        EXPECT_EQ("System.ArgumentNullException", raised.klass);
        EXPECT_EQ("buffer", raised.parameter);
    }
}
