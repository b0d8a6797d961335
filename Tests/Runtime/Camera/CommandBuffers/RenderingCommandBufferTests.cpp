/*
 * Records commands into a RenderingCommandBuffer and checks the exact bytes, side lists and
 * reference counts that result. Each command is a 4-byte id followed by its payload in one growing
 * stream. Materials, property sheets, render target ids and node requests sit in separate lists
 * that the payload refers to by index. The tests therefore compare a byte offset in the stream
 * with the matching list entry. Offsets are written as sums, so a change in a payload's layout
 * shows up as a failed read at a known field.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderCommandLayouts.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Camera/CommandBuffers/CommandBufferTestSupport.h"

namespace
{
// Owns the reference the buffer is created with and gives it back when the test's scope ends, also
// when an ASSERT leaves early. Tests that need the object itself rather than a call on it use the
// buffer member.
struct BufferHolder
{
    RenderingCommandBuffer* buffer = VZ_NEW(RenderingCommandBuffer, kMemRenderer)(kMemRenderer);
    ~BufferHolder() { buffer->Release(); }
    RenderingCommandBuffer* operator->() { return buffer; }
};

// Copies the bytes out instead of casting the pointer, since a field may lie at an offset that T's
// alignment does not allow. T must be trivially copyable, and offset plus sizeof(T) must stay
// inside the recorded bytes, as no bound is checked here.
template <typename T>
T ReadAt(const RenderingCommandBuffer& buffer, uint32_t offset)
{
    T value;
    std::memcpy(&value, buffer.GetStream().GetData() + offset, sizeof(T));
    return value;
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Row 0, column 3 is element 12 of the matrix in the stream, so tests find x at payload byte
    // 12 * 4 = 48.
    matrix.Get(0, 3) = x;
    return matrix;
}
} // namespace

TEST(RenderingCommandBuffer, NewBufferIsEmptyWithDefaultNameCapacityAndGraphicsQueue)
{
    BufferHolder buffer;
    EXPECT_EQ(0u, buffer->GetStream().GetUsedSize());
    EXPECT_EQ(256u, buffer->GetStream().GetCapacity());
    EXPECT_STREQ("Unnamed command buffer", buffer->GetName().c_str());
    EXPECT_EQ(kQueueGraphics, buffer->GetQueueType());
    EXPECT_EQ(1, buffer->GetRefCount());
}

TEST(RenderingCommandBuffer, DrawMeshThenSetRenderTargetLayOutTheirPayloads)
{
    BufferHolder buffer;
    buffer->AddDrawMesh(Translation(7.0f), nullptr, nullptr, 2, -1, nullptr);
    // 4 bytes of id and 80 of payload: 64 for the matrix, 4 for the material index, 2 each for
    // sub-mesh and pass, 4 each for the sheet and request indices.
    EXPECT_EQ(84u, buffer->GetStream().GetUsedSize());
    RenderTargetIdentifier target;
    target.builtinType = 2;
    target.nameID = 9;
    target.instanceID = 1234;
    target.mipLevel = 1;
    buffer->AddSetRenderTarget(target, 2, 3, 0, 1);
    // The second command starts right at 84, which is already a multiple of 4: id at 84, payload
    // at 88, and 28 payload bytes end at 116.
    EXPECT_EQ(116u, buffer->GetStream().GetUsedSize());

    EXPECT_EQ(kDrawMesh, ReadAt<int32_t>(*buffer.buffer, 0));
    EXPECT_EQ(7.0f, ReadAt<float>(*buffer.buffer, 4 + 12 * 4));
    EXPECT_EQ(0, ReadAt<int32_t>(*buffer.buffer, 4 + 64));   // material index
    EXPECT_EQ(2, ReadAt<int16_t>(*buffer.buffer, 4 + 68));   // sub-mesh
    EXPECT_EQ(-1, ReadAt<int16_t>(*buffer.buffer, 4 + 70));  // all passes
    EXPECT_EQ(-1, ReadAt<int32_t>(*buffer.buffer, 4 + 72));  // no sheet
    EXPECT_EQ(0, ReadAt<int32_t>(*buffer.buffer, 4 + 76));   // request index
    ASSERT_EQ(1u, buffer->GetMaterialIDs().size());
    // A null material still takes a list entry, with id 0, so the index in the payload refers to a
    // real slot.
    EXPECT_EQ(0, buffer->GetMaterialIDs()[0]);
    ASSERT_EQ(1u, buffer->GetNodeRequests().size());

    EXPECT_EQ(kSetRenderTarget, ReadAt<int32_t>(*buffer.buffer, 84));
    const SetRenderTargetCommand command = ReadAt<SetRenderTargetCommand>(*buffer.buffer, 88);
    EXPECT_EQ(0, command.targetIndex);
    EXPECT_EQ(2, command.identifier.builtinType);
    EXPECT_EQ(9, command.identifier.nameID);
    EXPECT_EQ(1, command.mipLevel);
    EXPECT_EQ(2, command.colorLoad);
    EXPECT_EQ(3, command.colorStore);
    EXPECT_EQ(0, command.depthLoad);
    EXPECT_EQ(1, command.depthStore);
    ASSERT_EQ(1u, buffer->GetRenderTargetIDs().size());
    // The instance id goes to the side list, and targetIndex 0 above is its position there.
    EXPECT_EQ(1234, buffer->GetRenderTargetIDs()[0]);
}

TEST(RenderingCommandBuffer, EightAlignedPayloadFollowsAPaddedId)
{
    BufferHolder buffer;
    const uint8_t invert = 1;
    // A one-byte payload leaves the stream at an odd size, which forces padding before the next
    // id.
    buffer->AddCommand(kInvertCulling, &invert, 1);  // id at 0, byte at 4: used 5
    CopyBufferCounterCommand copy = {};
    copy.destinationOffset = 12;
    buffer->AddCommand(kCopyBufferCounter, &copy, sizeof(copy));
    // The id goes to 8, its payload to 16 (8-aligned), so the stream ends at 40.
    EXPECT_EQ(kCopyBufferCounter, ReadAt<int32_t>(*buffer.buffer, 8));
    EXPECT_EQ(12u, ReadAt<uint32_t>(*buffer.buffer, 16 + 16));
    // Used size 5 rounds up to 8 for the id, which ends at 12. That rounds up to 16 for the
    // payload, whose 24 bytes end at 40.
    EXPECT_EQ(40u, buffer->GetStream().GetUsedSize());
}

TEST(RenderingCommandBuffer, GrowthAddsTheStepOrTheItemSizeWhenLarger)
{
    struct Case
    {
        int32_t floats;
        uint32_t capacity;
    };
    // 8 + 4n bytes of payload after a 4-byte id in a 256-byte stream.
    const Case cases[] = {{60, 256}, {62, 256 + 8192}, {3000, 256 + 8 + 12000}};
    // With 60 floats, 4 + 248 = 252 bytes fit in 256. With 62, 4 + 256 = 260 do not, and the 8192
    // step exceeds the 256-byte payload, giving 8448. With 3000, the 12008-byte payload exceeds
    // the step and is added instead, giving 12264.
    for (const Case& c : cases)
    {
        BufferHolder buffer;
        std::vector<uint8_t> payload(8 + 4 * c.floats, 0);
        // The float count sits at payload byte 4, so it is read back at stream offset 8, behind
        // the 4-byte id.
        std::memcpy(payload.data() + 4, &c.floats, 4);
        buffer->AddCommand(kGlobalFloatArray, payload.data(), static_cast<uint32_t>(payload.size()));
        EXPECT_EQ(c.capacity, buffer->GetStream().GetCapacity()) << c.floats;
        EXPECT_EQ(4u + payload.size(), buffer->GetStream().GetUsedSize());
        EXPECT_EQ(c.floats, ReadAt<int32_t>(*buffer.buffer, 8));
    }
}

TEST(RenderingCommandBuffer, ClearCommandsKeepsCapacityAndRestartsAtZero)
{
    BufferHolder buffer;
    for (int i = 0; i < 4; ++i)
        buffer->AddDrawMesh(Translation(float(i)), nullptr, nullptr, 0, 0, nullptr);
    const uint32_t capacity = buffer->GetStream().GetCapacity();
    // Three draws take 3 * 84 = 252 bytes and fit. The fourth needs 336 and makes the stream grow
    // once.
    EXPECT_EQ(256u + 8192u, capacity);
    buffer->ClearCommands();
    EXPECT_EQ(0u, buffer->GetStream().GetUsedSize());
    EXPECT_EQ(capacity, buffer->GetStream().GetCapacity());
    EXPECT_TRUE(buffer->GetNodeRequests().empty());
    EXPECT_TRUE(buffer->GetMaterialIDs().empty());

    buffer->AddDrawMesh(Translation(5.0f), nullptr, nullptr, 0, 0, nullptr);
    EXPECT_EQ(84u, buffer->GetStream().GetUsedSize());
    // The material and request indices start again from 0 because the lists were emptied together
    // with the stream. An index carried over from before the clear would point past the new lists.
    EXPECT_EQ(0, ReadAt<int32_t>(*buffer.buffer, 4 + 64));
    EXPECT_EQ(0, ReadAt<int32_t>(*buffer.buffer, 4 + 76));
    EXPECT_EQ(5.0f, ReadAt<float>(*buffer.buffer, 4 + 12 * 4));
}

TEST(RenderingCommandBuffer, IndexThatDoesNotFitSixteenBitsRecordsNothing)
{
    struct Case
    {
        int32_t subMesh;
        int32_t pass;
        const char* message;
    };
    // Sub-mesh and pass are stored as int16_t, so each value here lies outside -32768 to 32767 and
    // would change if it were narrowed.
    const Case cases[] = {
        {70000, 0, "RenderingCommandBuffer: sub-mesh index 70000 is out of range in DrawMesh"},
        {-40000, 0, "RenderingCommandBuffer: sub-mesh index -40000 is out of range in DrawMesh"},
        {0, 32768, "RenderingCommandBuffer: pass index 32768 is out of range in DrawMesh"},
    };
    for (const Case& c : cases)
    {
        BufferHolder buffer;
        ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemRenderer)(kMemRenderer);
        CommandBufferLogRecorder log;
        buffer->AddDrawMesh(Translation(1.0f), nullptr, nullptr, c.subMesh, c.pass, sheet);
        // The range check has to come before any list is touched: a refused draw leaves neither
        // stream bytes nor list entries behind.
        EXPECT_EQ(0u, buffer->GetStream().GetUsedSize());
        EXPECT_TRUE(buffer->GetPropertySheets().empty());
        EXPECT_TRUE(buffer->GetMaterialIDs().empty());
        EXPECT_TRUE(buffer->GetNodeRequests().empty());
        EXPECT_EQ(1, sheet->GetRefCount());
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ(c.message, log.messages[0]);
        sheet->Release();
    }
    BufferHolder buffer;
    // The two ends of the 16-bit range are still accepted and read back unchanged.
    buffer->AddDrawMesh(Translation(1.0f), nullptr, nullptr, 32767, -32768, nullptr);
    EXPECT_EQ(32767, ReadAt<int16_t>(*buffer.buffer, 4 + 68));
    EXPECT_EQ(-32768, ReadAt<int16_t>(*buffer.buffer, 4 + 70));
}

TEST(RenderingCommandBuffer, PropertyBlockIsSnapshottedAndCopiesShareSheets)
{
    BufferHolder buffer;
    ShaderPropertySheet* block = VZ_NEW(ShaderPropertySheet, kMemRenderer)(kMemRenderer);
    buffer->AddDrawMesh(Translation(1.0f), nullptr, nullptr, 0, 0, block);
    buffer->SetName("Shadows");
    buffer->SetQueueType(1);
    ASSERT_EQ(1u, buffer->GetPropertySheets().size());
    ShaderPropertySheet* snapshot = buffer->GetPropertySheets()[0];
    EXPECT_NE(block, snapshot);
    // The buffer made its own sheet and took no reference on the caller's block, so the caller may
    // release or change the block after recording.
    EXPECT_EQ(1, block->GetRefCount());
    EXPECT_EQ(0, ReadAt<int32_t>(*buffer.buffer, 4 + 72));
    block->Release();

    RenderingCommandBuffer* copy = RenderingCommandBuffer::CreateCopy(kMemRenderer, *buffer.buffer);
    // The copy adds a reference to the same snapshot rather than cloning it again: one for each
    // buffer.
    EXPECT_EQ(2, snapshot->GetRefCount());
    EXPECT_EQ(snapshot, copy->GetPropertySheets()[0]);
    // The name is carried over, but the queue type set to 1 on the source is not: the copy reports
    // the graphics queue.
    EXPECT_EQ(kQueueGraphics, copy->GetQueueType());
    EXPECT_STREQ("Shadows", copy->GetName().c_str());
    ASSERT_EQ(buffer->GetStream().GetUsedSize(), copy->GetStream().GetUsedSize());
    // The streams can match byte for byte because the payload names its sheet by index, and that
    // index means the same sheet in both buffers.
    EXPECT_EQ(0, std::memcmp(buffer->GetStream().GetData(), copy->GetStream().GetData(),
                             copy->GetStream().GetUsedSize()));
    copy->Release();
    EXPECT_EQ(1, snapshot->GetRefCount());
}

TEST(RenderingCommandBuffer, ClearRenderTargetPayload)
{
    BufferHolder buffer;
    buffer->AddClearRenderTarget(7, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 3, 0.5f);
    const ClearRenderTargetCommand clear = ReadAt<ClearRenderTargetCommand>(*buffer.buffer, 4);
    EXPECT_EQ(kClearRenderTarget, ReadAt<int32_t>(*buffer.buffer, 0));
    EXPECT_EQ(0.5f, clear.color.g);
    EXPECT_EQ(7u, clear.flags);
    EXPECT_EQ(0.5f, clear.depth);
    EXPECT_EQ(3, clear.stencil);
    // 4 bytes of id plus a 28-byte payload: four color floats, then flags, depth and stencil at 4
    // bytes each.
    EXPECT_EQ(32u, buffer->GetStream().GetUsedSize());
}
