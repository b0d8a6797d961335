/*
 * Checks what the command-buffer bindings write into the native buffer, how they refuse null or
 * disposed objects, and how a failed read-back reaches a managed delegate. CommandBufferHandle
 * keeps one buffer alive and gives out both views of it: the wrapper for calling bindings and the
 * native object for inspecting the recorded bytes. For read-backs, a managed listener class is
 * declared here with native methods that append the delivered request to s_Delivered, which the
 * test compares with the log.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Camera/CommandBufferResourceCommands.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "VuruzEngine/CoreModule/AsyncGPUReadbackRequest.h"

namespace
{
// A buffer made through the binding, owned by a wrapper as the managed CommandBuffer owns it.
class CommandBufferHandle
{
public:
    // The wrapper is built from m_Buffer, so m_Buffer must stay declared before m_Wrapper: members
    // are initialised in order of declaration, not in the order of this list.
    CommandBufferHandle()
        : m_Buffer(reinterpret_cast<RenderingCommandBuffer*>(InternalCalls::Rendering_CommandBuffer_InitBuffer())),
          m_Wrapper(m_Buffer)
    {
    }
    // The destructor's body runs before the members are destroyed, so the wrapper is still valid
    // for the releasing call.
    ~CommandBufferHandle() { InternalCalls::Rendering_CommandBuffer_ReleaseBuffer(m_Wrapper.Get()); }
    // A copy would release the same buffer a second time.
    CommandBufferHandle(const CommandBufferHandle&) = delete;
    CommandBufferHandle& operator=(const CommandBufferHandle&) = delete;

    ScriptingObjectPtr Wrapper() { return m_Wrapper.Get(); }
    const RenderingCommandBuffer& Buffer() const { return *m_Buffer; }

private:
    RenderingCommandBuffer* m_Buffer;
    NativePointerWrapper m_Wrapper;
};

// Shared by both listener methods and not reset by them; the test empties it before the first
// delegate and after each one.
std::vector<VuruzEngine_Rendering_AsyncGPUReadbackRequest> s_Delivered;
void ReadbackListener_Done(ScriptingObject*, VuruzEngine_Rendering_AsyncGPUReadbackRequest request)
{
    s_Delivered.push_back(request);
}
void ReadbackListener_Fail(ScriptingObject*, VuruzEngine_Rendering_AsyncGPUReadbackRequest request)
{
    // Recorded before the exception is raised, since nothing after the raise would run. The test
    // can thus tell a delegate that was called and threw from one that was never called.
    s_Delivered.push_back(request);
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", "no pixels"));
}
} // namespace

struct CommandBufferBindingsTests_ReadbackListener
{
    // Managed objects begin with this header; the listener adds no fields of its own.
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(CommandBufferBindingsTests_ReadbackListener);
// The method names registered here are the ones NewReadbackDelegate looks up, so a renamed method
// has to change in both places.
VO2ROD_CLASS_BEGIN(CommandBufferBindingsTests_ReadbackListener, VUZ_BEHAVIOUR_TEST_IMAGE, "CommandBufferBindingsTests",
                   "ReadbackListener", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Done", ReadbackListener_Done, "System.Void", "VuruzEngine.Rendering.AsyncGPUReadbackRequest",
                  kMethodAttrPublic);
    VO2ROD_METHOD("Fail", ReadbackListener_Fail, "System.Void", "VuruzEngine.Rendering.AsyncGPUReadbackRequest",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
ScriptingObjectPtr NewReadbackDelegate(const char* method)
{
    ScriptingObject* listener = scripting_object_new(VO2ROD_CLASS(CommandBufferBindingsTests_ReadbackListener));
    // A parameter count of -1 finds the method by name alone.
    const ScriptingMethod* found =
        scripting_class_get_method_from_name(VO2ROD_CLASS(CommandBufferBindingsTests_ReadbackListener), method, -1);
    return reinterpret_cast<ScriptingObjectPtr>(ManagedDelegate::Create(VO2ROD_CLASS(System_Action), listener, found));
}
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
    // The null mesh has to be refused before anything is written. The byte stream, the node
    // requests and the material IDs are separate stores, so each one is checked for leftovers.
    EXPECT_EQ(0u, buffer.Buffer().GetStream().GetUsedSize());
    EXPECT_TRUE(buffer.Buffer().GetNodeRequests().empty());
    EXPECT_TRUE(buffer.Buffer().GetMaterialIDs().empty());
}

TEST_F(ValueBindingsTest, CommandBufferClearRenderTargetTurnsItsSwitchesIntoClearFlags)
{
    // Colour contributes 1 and depth contributes 6, that is two bits, 2 and 4; both switches
    // together give 7.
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
        // A new buffer for each case makes the command start at offset 0 and keeps the used size
        // at one command.
        CommandBufferHandle buffer;
        ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
        InternalCalls::Rendering_CommandBuffer_ClearRenderTarget_Injected(buffer.Wrapper(), c.clearDepth, c.clearColor,
                                                                          &color, 0.5f);
        const uint8_t* data = buffer.Buffer().GetStream().GetData();
        // The command is a 4-byte ID and a 28-byte payload: colour at offset 4, flags at 20, depth
        // at 24 and stencil at 28, which makes 32 bytes. A change to the payload's layout must be
        // followed in the offsets below.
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
    // A null reference and a wrapper whose native pointer is null must raise the same exception.
    // The buffer is a plain argument of this call, so its own name is reported.
    for (ScriptingObjectPtr buffer : {static_cast<ScriptingObjectPtr>(nullptr), disposed.Get()})
    {
        const RaisedException raised = RaisedBy([&] { InternalCalls::Graphics_ExecuteCommandBuffer(buffer); });
        EXPECT_EQ("System.ArgumentNullException", raised.klass);
        EXPECT_EQ("buffer", raised.parameter);
    }
}

// The engine's start-up installs the delegates' caller: a read-back that fails at once calls its
// delegate with the invalid request there, and what the delegate throws is logged, not thrown on.
TEST_F(ValueBindingsTest, AReadbackCallsItsManagedDelegateWithTheRequest)
{
    RunStaticInitializers();
    s_Delivered.clear();
    for (const char* method : {"Done", "Fail"})
    {
        TestLogRecorder log;
        ReadbackBufferCommand command{nullptr, 4, 0, NewReadbackDelegate(method)};
        ExecuteReadbackBuffer(command);
        // The delegate has run by the time ExecuteReadbackBuffer returns, so there is no update to
        // pump or wait for.
        ASSERT_EQ(1u, s_Delivered.size()) << method;
        EXPECT_EQ(0, s_Delivered[0].m_Ptr);
        EXPECT_EQ(0, s_Delivered[0].m_Version);
        const std::vector<TestLogRecorder::Entry> entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ("AsyncGPUReadback - ComputeBuffer is NULL", entries[0].message);
        size_t thrown = 0;
        // Exceptions are counted by log mode and not by text: "Fail" adds one such entry after the
        // read-back's own error, "Done" adds none.
        for (const TestLogRecorder::Entry& entry : entries)
            thrown += entry.mode == kManagedExceptionLogMode ? 1 : 0;
        EXPECT_EQ(std::string(method) == "Fail" ? 1u : 0u, thrown) << method;
        // Without this, the second delegate would find two requests and miss the expected count of
        // 1.
        s_Delivered.clear();
    }
    CleanupAsyncReadbackManager();
}
