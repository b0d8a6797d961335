/*
 * Drives the functions that refresh a system's albedo and emission and then hand the buffers to
 * the kit. They work on a GIAlbedoState whose pointers lead to members of the fixture, so a test
 * fills and reads the queues directly. A refresh calls the painting callback, which also moves the
 * fake clock, so time budgets give the same result on every run; a refreshed GUID goes from the
 * refresh queue to the apply queue. Tests with a real UpdateManager read the kit's system only
 * after a flush or after a refresh that had to wait for the kit.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/KitMaterialFunctions.h"
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Runtime/GI/Enlighten/GITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Two loaded systems, A and B, each with one renderer in the mapping; the meta pass is a stand-in
// that paints every output texel red and spends captureMs of the fake clock.
class GIAlbedoTest : public GIFilesTest
{
protected:
    void SetUp() override
    {
        GIFilesTest::SetUp();
        // The clock, cost and capture list are static because the services are plain callbacks
        // without access to the fixture. They outlive a test, so each one has to start by
        // resetting them.
        s_Now = 0.0;
        s_CaptureMs = 10.0;
        s_Captures.clear();
        for (const Hash128& hash : {m_A, m_B})
        {
            GISystemDescription system;
            system.hash = hash;
            system.outputWidth = 8;
            system.outputHeight = 4;
            ASSERT_TRUE(WriteSystem(system));
            const core::string base(m_Folder.c_str());
            ASSERT_TRUE(m_Store.LoadSystemInputWorkspace(base, hash));
            ASSERT_TRUE(m_Store.LoadSystemVisibility(base, hash));
            ASSERT_TRUE(m_Store.LoadSystemCoreData(base, hash));
            ASSERT_TRUE(m_Store.LoadSystemAlbedoWorkspace(base, hash));
            // The index ties the tables together: A becomes system 0 with renderer 100, B system 1
            // with renderer 101. The tests use these instance IDs as literals.
            const uint32_t index = uint32_t(m_Mapping.m_Renderers.size());
            m_Mapping.m_Renderers.push_back(
                {int32_t(100 + index), Vector4f(0.5f, 0.5f, 0.25f, 0.0f), int32_t(index), ToHash128Value(Hash128(7, index))});
            m_Mapping.m_Systems.push_back({index, 1, 0, 0, 0, ToHash128Value(hash), ToHash128Value(hash)});
        }
        // Comes after the loop so that the lookup is built with both renderers in place.
        m_Mapping.BuildRendererLookup();
        m_State.refreshQueue = &m_Refresh;
        m_State.applyQueue = &m_Apply;
        m_State.store = &m_Store;
        m_State.owner = this;
        // The lambda captures nothing and reaches the fixture through the owner pointer. A known
        // GUID is its own data hash here; once m_Registered is false every GUID gives a default
        // Hash128, which is how tests make a lookup fail.
        m_State.dataHashOf = [](const Hash128& guid, void* owner) {
            const GIAlbedoTest& test = *static_cast<GIAlbedoTest*>(owner);
            return test.m_Registered && (guid == test.m_A || guid == test.m_B) ? guid : Hash128();
        };
        m_State.albedoUpdateCounter = &m_Counter;
        m_State.mapping = &m_Mapping;
        GIAlbedoServices services;
        // One function serves both passes and tells them apart by the flags argument.
        services.renderAlbedo = &Paint;
        services.renderEmission = &Paint;
        services.nowMs = [] { return s_Now; };
        SetGIAlbedoServices(services);
    }
    void TearDown() override
    {
        SetGIAlbedoServices(GIAlbedoServices());
        m_Store.UnloadSystem(m_A);
        m_Store.UnloadSystem(m_B);
        GIFilesTest::TearDown();
    }

    struct CaptureCall
    {
        int32_t width, height;
        size_t entryCount;
        int32_t instanceID;
        int32_t downsample, dilation, flags;
        bool postProcess;
        const GIChartMap* chartMap;
    };
    // The output has half the given width and height: 8 x 4 is painted as 4 x 2, which is 8
    // texels. The first entry is read only when count is above zero, and the clock moves once per
    // call, so a refresh with two passes costs twice s_CaptureMs.
    static bool Paint(int32_t width, int32_t height, const GIMetaPassEntry* entries, size_t count, void* output,
                      int32_t downsample, int32_t dilation, int32_t flags, bool postProcess, const GIChartMap* charts)
    {
        s_Captures.push_back({width, height, count, count > 0 ? entries[0].instanceID : 0, downsample, dilation, flags,
                              postProcess, charts});
        s_Now += s_CaptureMs;
        const size_t texels = size_t(width / 2) * size_t(height / 2);
        // Albedo takes four bytes a texel and emission eight, four halves, so the 8 texels fill 32
        // or 64 bytes.
        if (flags == kGIMetaAlbedo)
        {
            const uint8_t red[4] = {255, 0, 0, 255};
            for (size_t i = 0; i < texels; ++i)
                std::memcpy(static_cast<uint8_t*>(output) + i * 4, red, 4);
        }
        else
            std::memset(output, 0x3c, texels * 8); // halves of about 1.06
        return true;
    }

    static double s_Now;
    static double s_CaptureMs;
    static std::vector<CaptureCall> s_Captures;

    const Hash128 m_A = HashOfBytes(0x10, 0x01);
    const Hash128 m_B = HashOfBytes(0x20, 0x02);
    bool m_Registered = true;
    RadiosityDataStore m_Store;
    EnlightenSceneMapping m_Mapping;
    std::vector<Hash128> m_Refresh;
    std::vector<Hash128> m_Apply;
    int32_t m_Counter = 0;
    GIAlbedoState m_State;
};
double GIAlbedoTest::s_Now = 0.0;
double GIAlbedoTest::s_CaptureMs = 10.0;
std::vector<GIAlbedoTest::CaptureCall> GIAlbedoTest::s_Captures;

// Renderer 101 belongs to B and is asked for first, yet the queue ends as A, B: it is kept in GUID
// order, not in order of arrival. A repeated request still returns true although nothing is added;
// the unknown 555 returns false and leaves the queue alone.
TEST_F(GIAlbedoTest, ARequestQueuesTheRenderersSystemOnce)
{
    EXPECT_TRUE(RequestRendererAlbedoUpdate(m_State, 101));
    EXPECT_TRUE(RequestRendererAlbedoUpdate(m_State, 101));
    EXPECT_TRUE(RequestRendererAlbedoUpdate(m_State, 100));
    EXPECT_FALSE(RequestRendererAlbedoUpdate(m_State, 555));
    EXPECT_EQ((std::vector<Hash128>{m_A, m_B}), m_Refresh);
}

// The result tells whether the call ended within its budget, not whether the queue is empty. The
// first call runs the clock from 0 to 10 and leaves B; the second runs it from 10 to 20, empties
// the queue and still returns false. The third finds no work, spends no time and returns true.
TEST_F(GIAlbedoTest, TheRefreshQueueDoesOneSystemAtLeastAndStopsAtTheBudget)
{
    m_Refresh = {m_A, m_B};
    // Each capture takes 10 ms of an 8 ms budget: one system per call, the smallest GUID first.
    EXPECT_FALSE(ProcessAlbedoRefreshQueue(m_State, 8));
    EXPECT_EQ((std::vector<Hash128>{m_B}), m_Refresh);
    EXPECT_EQ((std::vector<Hash128>{m_A}), m_Apply);
    // The queue ran empty, but the time is up all the same.
    EXPECT_FALSE(ProcessAlbedoRefreshQueue(m_State, 8));
    EXPECT_TRUE(m_Refresh.empty());
    EXPECT_EQ((std::vector<Hash128>{m_A, m_B}), m_Apply);
    EXPECT_TRUE(ProcessAlbedoRefreshQueue(m_State, 8));
}

TEST_F(GIAlbedoTest, WithTimeToSpareTheWholeQueueIsRefreshed)
{
    // Two captures of 1 ms use 2 of the 8 ms, so the budget never cuts the loop short.
    s_CaptureMs = 1.0;
    m_Refresh = {m_A, m_B};
    EXPECT_TRUE(ProcessAlbedoRefreshQueue(m_State, 8));
    EXPECT_EQ(2u, m_Apply.size());
}

TEST_F(GIAlbedoTest, ARefreshRendersAtTwiceTheOutputSizeAndFillsTheBuffers)
{
    // Turning realtime GI on adds the second capture, the emission; albedo is rendered first, and
    // the checks by index below rely on that order.
    m_State.realtimeGIEnabled = true;
    ASSERT_TRUE(RefreshSystemAlbedo(m_State, m_B, true));
    ASSERT_EQ(2u, s_Captures.size());
    RadiosityData& data = *m_Store.FindRadiosityData(m_B);
    for (const CaptureCall& call : s_Captures)
    {
        EXPECT_EQ(8, call.width);
        EXPECT_EQ(4, call.height);
        EXPECT_EQ(1u, call.entryCount);
        EXPECT_EQ(101, call.instanceID);
        EXPECT_EQ(1, call.downsample);
        EXPECT_EQ(1, call.dilation);
        EXPECT_TRUE(call.postProcess);
        EXPECT_EQ(data.chartMap, call.chartMap);
    }
    EXPECT_EQ(kGIMetaAlbedo, s_Captures[0].flags);
    EXPECT_EQ(kGIMetaEmissionBaked, s_Captures[1].flags);
    const uint8_t red[4] = {255, 0, 0, 255};
    // Offset 28 is the last of the 4 x 2 texels, so a buffer that was only partly filled would
    // fail here.
    EXPECT_EQ(0, std::memcmp(red, data.albedoTextureData + 7 * 4, 4));
    float albedo[3];
    ASSERT_TRUE(Enlighten::GetAlbedoBufferMean(data.albedoBuffer, albedo));
    EXPECT_EQ(1.0f, albedo[0]);
    EXPECT_EQ(0.0f, albedo[1]);
    float emission[3];
    ASSERT_TRUE(Enlighten::GetEmissiveBufferMean(data.emissiveBuffer, emission));
    EXPECT_GT(emission[0], 1.0f);
}

TEST_F(GIAlbedoTest, WithoutRealtimeGITheEmissionIsClearedNotRendered)
{
    RadiosityData& data = *m_Store.FindRadiosityData(m_A);
    // Filled with non-zero bytes first, since the later comparison with zeros would prove nothing
    // on a buffer that was already clear. The size is 4 x 2 texels of eight bytes, 64 in all.
    std::memset(data.GetEmissiveTextureData(), 0x3c, 4 * 2 * 8);
    ASSERT_TRUE(RefreshSystemAlbedo(m_State, m_A, false));
    EXPECT_EQ(1u, s_Captures.size());
    const std::vector<uint8_t> zero(4 * 2 * 8, 0);
    EXPECT_EQ(0, std::memcmp(zero.data(), data.emissiveTextureData, zero.size()));
}

TEST_F(GIAlbedoTest, AFailedRefreshIsDroppedWithoutAMessage)
{
    // Makes the data hash lookup fail. The GUID leaves the refresh queue anyway, unlike in the
    // apply queue, where a failing one stays. No capture ran, so the clock stood still and the
    // call returns true.
    m_Registered = false;
    m_Refresh = {m_A};
    TestLogRecorder log;
    EXPECT_TRUE(ProcessAlbedoRefreshQueue(m_State, 1000));
    EXPECT_TRUE(m_Refresh.empty());
    EXPECT_TRUE(m_Apply.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GIAlbedoTest, AnUnknownGuidIsReportedByItsDataHash)
{
    TestLogRecorder log;
    // The message shows the hash that dataHashOf returned, not the GUID 1, 2 passed in.
    EXPECT_FALSE(ApplyAlbedo(m_State, Hash128(1, 2)));
    EXPECT_EQ((std::vector<std::string>{"Failed to apply albedo. SystemCoreData 00000000000000000000000000000000 not found."}),
              log.Messages());
}

TEST_F(GIAlbedoTest, AMissingBufferNamesAllFour)
{
    // The system is loaded but was never refreshed, so its albedo buffer is still null. Applying
    // reports this and does not create the buffer, as the last check shows.
    RadiosityData& data = *m_Store.FindRadiosityData(m_A);
    TestLogRecorder log;
    EXPECT_FALSE(ApplyAlbedo(m_State, m_A));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ(0u, log.Messages()[0].find("ApplyAlbedo: missing buffer... albedo:"));
    EXPECT_EQ(nullptr, data.albedoBuffer);
}

TEST_F(GIAlbedoTest, IssuingHandsTheAlbedoToTheKitAndAsksForAFullUpdate)
{
    Enlighten::UpdateManager kit;
    Enlighten::CpuSystem* system = new Enlighten::CpuSystem(0);
    // The kit's system carries the same GUID bytes as A, which is what links the albedo to it.
    system->m_Guid = Geo::GeoGuid::FromBytes(m_A.u64);
    ASSERT_TRUE(kit.AddSystem(system));
    kit.Flush();
    // Set to zero so that the 1 found at the end can only come from issuing the albedo.
    kit.SetPendingUpdates(0);
    m_State.kit = &kit;
    ASSERT_TRUE(RefreshSystemAlbedo(m_State, m_A, false));
    m_Apply = {m_A};
    IssueAlbedoUpdates(m_State, 8);
    // The albedo travels as a queued command, so the system's fields are read only after this
    // flush.
    kit.Flush();
    EXPECT_TRUE(m_Apply.empty());
    EXPECT_EQ(1, m_Counter);
    EXPECT_EQ(1.0f, system->m_AlbedoAverage[0]);
    EXPECT_EQ(0.0f, system->m_AlbedoAverage[2]);
    EXPECT_EQ(1, system->m_PendingUpdates.load());
    EXPECT_TRUE(system->m_AlbedoChanged);
}

// Holds the kit's worker inside a solve until it is opened.
class GateUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    // The flag is set under the lock that the waiting side holds while testing it, so the wake-up
    // cannot be lost. It is never reset: once open, later updates pass straight through.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Open = true;
        m_Changed.notify_all();
    }
    void Release() override {}
    // One RGBA32F texel is four floats, which gives the row pitch of 16 bytes for a 1 x 1 texture.
    void* GetTextureData(int32_t) override { return m_Texel; }
    int32_t GetRowPitch() override { return 16; }
    int32_t GetSlicePitch() override { return 0; }
    int32_t GetLayerCount() override { return 1; }
    void EndUpdate() override {}
    void Reserved1() override {}
    // The predicate covers both a spurious wake-up and an Open that came before the wait.
    void BeginUpdate() override
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Open; });
    }
    void Reserved2() override {}
    bool IsFormat(int32_t format) override { return format == Enlighten::kGpuTextureFormatRGBA32F; }
    int32_t GetWidth() override { return 1; }
    int32_t GetHeight() override { return 1; }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Open = false;
    float m_Texel[4] = {};
};

TEST_F(GIAlbedoTest, BuffersHandedToTheKitAreNotRewrittenBeforeItsCommandHasRun)
{
    Enlighten::UpdateManager kit;
    Enlighten::CpuSystem* system = new Enlighten::CpuSystem(0);
    system->m_Guid = Geo::GeoGuid::FromBytes(m_A.u64);
    ASSERT_TRUE(kit.AddSystem(system));
    GateUpdater gate;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    kit.AddSystem(99, white, &gate);
    // Starts the solve that stops in the gate's BeginUpdate, so whatever is queued afterwards has
    // to wait for Open.
    kit.Solve();
    m_State.kit = &kit;
    ASSERT_TRUE(RefreshSystemAlbedo(m_State, m_A, false));
    // Queued behind the solve the gate holds.
    ASSERT_TRUE(ApplyAlbedo(m_State, m_A));
    // The gate is opened from another thread because this one is about to block in the second
    // refresh, which may not touch the buffers until the queued command has run.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    // No flush follows: the return of this call is itself the proof that the command ran, so the
    // system can be read at once. EXPECT is used while the thread is joinable, because an ASSERT
    // would return and destroy it, which terminates the process.
    EXPECT_TRUE(RefreshSystemAlbedo(m_State, m_A, false));
    EXPECT_TRUE(system->m_AlbedoChanged);
    EXPECT_EQ(1.0f, system->m_AlbedoAverage[0]);
    opener.join();
}

TEST_F(GIAlbedoTest, AGuidThatCannotBeAppliedStaysInFrontUntilTheBudgetIsSpent)
{
    m_Registered = false;
    m_Apply = {m_A, m_B};
    // Every reading of the fake clock moves it 3 ms: three tries fit in 8 ms.
    TestLogRecorder log;
    s_CaptureMs = 3.0;
    // Starts from the installed services so that only the clock is replaced. The new one uses
    // s_CaptureMs as its step: the readings after the first lie 3, 6 and 9 ms behind it, and the
    // third is past the 8 ms.
    GIAlbedoServices services = GetGIAlbedoServices();
    services.nowMs = [] { return s_Now += s_CaptureMs; };
    SetGIAlbedoServices(services);
    IssueAlbedoUpdates(m_State, 8);
    EXPECT_EQ((std::vector<Hash128>{m_A, m_B}), m_Apply);
    // The counter moves once for the call even though nothing was applied.
    EXPECT_EQ(1, m_Counter);
    size_t issued = 0;
    // Counts this one text only, since a failed apply also logs a message of its own.
    for (const std::string& message : log.Messages())
        issued += message == "Failed to issue albedo update.";
    EXPECT_EQ(3u, issued);
}

TEST_F(GIAlbedoTest, ANewEmissionColourReachesTheBufferWithoutRendering)
{
    EXPECT_FALSE(UpdateRendererEmission(m_State, 555, ColorRGBAf(1, 1, 1, 1)));
    // The colour is raised to the power 2.2 on its way into the buffer: 1 and 0 stay as they are
    // and can be compared exactly, while 2 becomes about 4.59. The system goes straight to the
    // apply queue, with no refresh in between.
    ASSERT_TRUE(UpdateRendererEmission(m_State, 100, ColorRGBAf(1.0f, 0.0f, 2.0f, 1.0f)));
    EXPECT_TRUE(s_Captures.empty());
    EXPECT_EQ((std::vector<Hash128>{m_A}), m_Apply);
    float emission[3];
    ASSERT_TRUE(Enlighten::GetEmissiveBufferMean(m_Store.FindRadiosityData(m_A)->emissiveBuffer, emission));
    EXPECT_EQ(1.0f, emission[0]);
    EXPECT_EQ(0.0f, emission[1]);
    EXPECT_NEAR(std::pow(2.0f, 2.2f), emission[2], 0.01f);
}
} // namespace
