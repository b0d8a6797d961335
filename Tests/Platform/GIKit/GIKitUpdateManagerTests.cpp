/*
 * Drives the update manager through its command queue and reads the results from plain memory.
 * Most tests set an environment, add a system with an albedo and a texture to write to, solve, and
 * call Flush before looking at texels, because the queued work runs on the manager's own thread.
 * RecordingUpdater plays the texture, and AlbedoCommand builds the parameter commands that later
 * tests queue against a system's GUID. The last test follows the same lighting sum into a copied
 * buffer instead of a texture.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/KitRecords.h"
#include "Platform/GIKit/KitSystemFunctions.h"
#include "Platform/GIKit/UpdateManager.h"

namespace
{
// A texture area of width x height RGBA float texels whose rows are pitch bytes apart.
class RecordingUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    // Filled with 0xCD so that a write into the gap between a row's texels and the next row shows
    // up. The pitch may exceed width times 16 bytes.
    RecordingUpdater(int32_t width, int32_t height, uint32_t pitch)
        : m_Width(width), m_Height(height), m_Pitch(pitch), m_Bytes(size_t(pitch) * height, 0xCD)
    {
    }
    void Release() override {}
    void* GetTextureData(int32_t) override { return m_Bytes.data(); }
    int32_t GetRowPitch() override { return int32_t(m_Pitch); }
    int32_t GetSlicePitch() override { return 0; }
    int32_t GetLayerCount() override { return 1; }
    void EndUpdate() override { ++m_Unlocks; }
    void Reserved1() override {}
    void BeginUpdate() override {}
    void Reserved2() override {}
    bool IsFormat(int32_t format) override { return format == Enlighten::kGpuTextureFormatRGBA32F; }
    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }

    float Texel(int32_t x, int32_t y, int c) const
    {
        float value;
        // The offset is y * pitch + x * 16 + c * 4: with a pitch of 48, channel 3 of texel (1, 2)
        // sits at 96 + 16 + 12 = 124.
        std::memcpy(&value, m_Bytes.data() + size_t(y) * m_Pitch + size_t(x) * 16 + size_t(c) * 4, 4);
        return value;
    }

    int32_t m_Width, m_Height;
    uint32_t m_Pitch;
    std::vector<uint8_t> m_Bytes;
    int m_Unlocks = 0;
};

TEST(GIKitUpdateManager, ASolveWritesEnvironmentTimesAlbedoThroughTheRowPitch)
{
    // Two texels take 32 bytes, so a pitch of 48 leaves a 16-byte gap per row. Both updaters sit
    // outside the inner block and so outlive the manager that was given their addresses.
    RecordingUpdater first(2, 3, 48), second(1, 1, 16);
    {
        Enlighten::UpdateManager manager;
        // The two texels average to 0.5 in red, green and blue. Times albedo A this gives 0.25,
        // 0.5 and 1.0.
        std::vector<float> environment = {1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f};
        manager.SetEnvironment(environment.data(), 2);
        // Copied into the command: changing the caller's texels afterwards changes nothing.
        environment.assign(environment.size(), 100.0f);
        const float albedoA[3] = {0.5f, 1.0f, 2.0f};
        const float albedoB[3] = {1.0f, 1.0f, 1.0f};
        manager.AddSystem(1, albedoA, &first);
        manager.AddSystem(2, albedoB, &second);
        manager.Solve();
        manager.Flush();
        EXPECT_EQ(1u, manager.GetSolveCount());
    }
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
        {
            EXPECT_EQ(0.25f, first.Texel(x, y, 0));
            EXPECT_EQ(0.5f, first.Texel(x, y, 1));
            EXPECT_EQ(1.0f, first.Texel(x, y, 2));
            EXPECT_EQ(1.0f, first.Texel(x, y, 3));
        }
    // The 16 bytes past each row's texels belong to someone else.
    EXPECT_EQ(0xCD, first.m_Bytes[32]);
    // Row 1 starts at 48, so this is byte 95, the last one of that row's gap.
    EXPECT_EQ(0xCD, first.m_Bytes[48 + 47]);
    EXPECT_EQ(0.5f, second.Texel(0, 0, 0));
    EXPECT_EQ(1, first.m_Unlocks);
}

TEST(GIKitUpdateManager, CommandsRunInQueueOrderAndWorkerPropertiesNeedAPositiveFifthValue)
{
    RecordingUpdater target(1, 1, 16);
    Enlighten::UpdateManager manager;
    const int32_t refused[5] = {1, 2, 3, 4, 0};
    const int32_t taken[5] = {1, 2, 3, 4, 1};
    EXPECT_FALSE(manager.SetWorkerProperties(refused));
    EXPECT_TRUE(manager.SetWorkerProperties(taken));
    // More commands than the ring holds: the queue waits for room and keeps the order.
    const float albedo[3] = {1.0f, 1.0f, 1.0f};
    manager.AddSystem(7, albedo, &target);
    for (int i = 0; i < 600; ++i)
    {
        const float environment[4] = {float(i), 0.0f, 0.0f, 1.0f};
        manager.SetEnvironment(environment, 1);
        manager.Solve();
    }
    // Queued like the rest, so solve 601 finds no system: it is counted, but the texel keeps 599
    // from the last loop turn and the unlock count stays at 600.
    manager.RemoveSystem(7);
    manager.Solve();
    manager.Flush();
    EXPECT_EQ(601u, manager.GetSolveCount());
    EXPECT_EQ(599.0f, target.Texel(0, 0, 0));
    EXPECT_EQ(600, target.m_Unlocks);
}

// The stand-in takes a system's albedo from the first three bytes of its albedo buffer.
Enlighten::SetParameterCommand<Enlighten::CpuSystem, Enlighten::SystemAlbedoData> AlbedoCommand(uint64_t id,
                                                                                                 const uint8_t* buffer)
{
    Enlighten::SystemAlbedoData data;
    // Only the pointer is stored here, so the caller's bytes have to stay alive until the command
    // has run.
    data.albedoBuffer = buffer;
    Geo::GeoGuid guid;
    guid.words[0] = id;
    return {guid, data, &Enlighten::CpuSystem::SetAlbedoData};
}

// System 1 under a white environment, its texel recorded.
class GIKitSetParameter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const float environment[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        m_Manager.SetEnvironment(environment, 1);
        m_Manager.AddSystem(1, kWhite, &m_Target);
    }
    static constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    // Declared ahead of the manager, so it is destroyed after it and the address given to
    // AddSystem stays valid for the manager's whole life.
    RecordingUpdater m_Target{1, 1, 16};
    Enlighten::UpdateManager m_Manager;
};

TEST_F(GIKitSetParameter, CommandsRunInQueueOrderAndSkipTargetsGoneByThen)
{
    m_Manager.AddSystem(2, kWhite, nullptr);
    // This removal is queued ahead of the green command for system 2, so that command finds no
    // target when its turn comes and is skipped.
    m_Manager.RemoveSystem(2);
    const uint8_t red[4] = {255, 0, 51, 255};
    const uint8_t green[4] = {0, 255, 0, 255};
    ASSERT_TRUE(m_Manager.IsCommandThreadRunning());
    const uint64_t first = m_Manager.QueueSetParameter(AlbedoCommand(1, red));
    EXPECT_NE(0u, first);
    m_Manager.QueueSetParameter(AlbedoCommand(2, green));
    m_Manager.Solve();
    // Queued after the solve: it sees red.
    m_Manager.QueueSetParameter(AlbedoCommand(1, green));
    m_Manager.WaitForCommand(first);
    m_Manager.Flush();
    EXPECT_EQ(1.0f, m_Target.Texel(0, 0, 0));
    EXPECT_EQ(0.0f, m_Target.Texel(0, 0, 1));
    EXPECT_FLOAT_EQ(0.2f, m_Target.Texel(0, 0, 2));
    EXPECT_FALSE(m_Manager.HasSystem(Geo::GeoGuid{{2, 0}}));
    // A number no command of this manager has is not waited for.
    m_Manager.WaitForCommand(first + 1000);
}

TEST_F(GIKitSetParameter, WithoutItsCommandThreadACommandRunsBeforeItReturns)
{
    m_Manager.StopWorker();
    EXPECT_FALSE(m_Manager.IsCommandThreadRunning());
    const uint8_t blue[4] = {0, 0, 255, 255};
    // Zero means the command already ran in place and has no number to wait for. The solve below
    // needs no Flush either.
    EXPECT_EQ(0u, m_Manager.QueueSetParameter(AlbedoCommand(1, blue)));
    m_Manager.Solve();
    EXPECT_EQ(0.0f, m_Target.Texel(0, 0, 0));
    EXPECT_EQ(1.0f, m_Target.Texel(0, 0, 2));
}

TEST(GIKitUpdateManager, AnInputLightingCopyHoldsEachPointLitByEnvironmentTimesAlbedo)
{
    // Three points of 16 bytes; the GUID is the header's first 16 bytes.
    float positions[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    Enlighten::InputWorkspace workspace = {};
    workspace.header[0] = 0x42;
    workspace.blocks[0].m_DataStart = positions;
    workspace.blocks[0].m_Length = sizeof(positions);
    // 48 bytes at 16 per point make 3; a null workspace gives -1.
    EXPECT_EQ(3, Enlighten::GetNumberOfPointsInInputWorkspace(&workspace));
    EXPECT_EQ(-1, Enlighten::GetNumberOfPointsInInputWorkspace(nullptr));

    Enlighten::UpdateManager manager;
    const float environment[4] = {0.5f, 1.0f, 2.0f, 1.0f};
    manager.SetEnvironment(environment, 1);
    Enlighten::CpuSystem* system = manager.AllocateSystem(&workspace, nullptr, 0);
    ASSERT_TRUE(manager.AddSystem(system));
    const uint8_t albedo[4] = {255, 0, 51, 255};
    manager.QueueSetParameter(AlbedoCommand(0x42, albedo));
    // The copy stores its result through this variable's address when the command runs, so the
    // variable must outlive the command and is read only after Flush.
    Enlighten::InputLightingBuffer* lighting = nullptr;
    manager.CopyInputLightingBuffer(system->m_Guid, &lighting);
    // Set to null by a copy for a GUID the manager does not hold.
    Enlighten::InputLightingBuffer* none = reinterpret_cast<Enlighten::InputLightingBuffer*>(&workspace);
    manager.CopyInputLightingBuffer(Geo::GeoGuid{{0x43, 0}}, &none);
    manager.Flush();
    ASSERT_NE(nullptr, lighting);
    EXPECT_EQ(nullptr, none);

    Enlighten::InputWorkspaceDebugPoint point;
    // Index 2 is the last of three points. Its colour is 0.5 * 1, 1 * 0 and 2 * 0.2 = 0.4, and
    // index 3 is refused.
    ASSERT_TRUE(Enlighten::GetInputWorkspaceLitDebugPoint(&workspace, &point, 2, lighting));
    EXPECT_EQ((std::vector<float>{7, 8, 9}), std::vector<float>(point.position, point.position + 3));
    EXPECT_EQ(0.5f, point.litColour[0]);
    EXPECT_EQ(0.0f, point.litColour[1]);
    EXPECT_FLOAT_EQ(0.4f, point.litColour[2]);
    EXPECT_EQ(1.0f, point.litColour[3]);
    EXPECT_FALSE(Enlighten::GetInputWorkspaceLitDebugPoint(&workspace, &point, 3, lighting));
    // The copy belongs to the caller, who frees it with the Geo allocator.
    Geo::AlignedFree(lighting, "inputBuffer");
}
} // namespace
