/*
 * Checks the process-wide tables through which native plug-ins meet the graphics code: the
 * interface registry, device events, rendering queries, shader compiler claims and the base frame
 * timing object. Lookups and registrations go through global accessors, so what one case leaves
 * behind is visible to the next. The cases therefore take back what they add, compare against
 * counts read beforehand, or run in a fresh process when they need the starting values.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/FrameTimingManager.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GraphicsPluginInterface.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/GfxDevice/ProfilerCallbacks.h"
#include "Runtime/GfxDevice/RenderingExtPluginList.h"
#include "Runtime/GfxDevice/VuruzShaderCompilerExtPluginConfigure.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fixtures/TestRun/FreshProcess.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Only the addresses of these two matter; they serve as two distinct interface pointers.
int s_First = 0;
int s_Second = 0;

TEST(PluginInterfaceRegistryTest, SplitAndRecordLookupsAgreeAndTheFirstRegistrationStays)
{
    PluginInterfaceRegistry* registry = GetPluginInterfaces();
    ASSERT_EQ(registry, GetPluginInterfaces());
    const PluginInterfaceGUID guid = {0x1111222233334444ull, 0x5555666677778888ull};
    // Differs in the low half alone, so finding nothing under it shows that both halves are
    // compared.
    const PluginInterfaceGUID lowDiffers = {guid.high, guid.low + 1};
    EXPECT_EQ(nullptr, registry->GetInterface(&guid));
    registry->RegisterInterfaceSplit(guid.high, guid.low, &s_First);
    // The second registration under the same identifier is ignored, through either form of the
    // call.
    registry->RegisterInterface(&guid, &s_Second);
    EXPECT_EQ(&s_First, registry->GetInterface(&guid));
    EXPECT_EQ(&s_First, registry->GetInterfaceSplit(guid.high, guid.low));
    EXPECT_EQ(nullptr, registry->GetInterface(&lowDiffers));
    // Unsigned ordering: a high half with the top bit set is its own key.
    registry->RegisterInterfaceSplit(0x8000000000000000ull, guid.low, &s_Second);
    EXPECT_EQ(&s_Second, registry->GetInterfaceSplit(0x8000000000000000ull, guid.low));
    EXPECT_EQ(&s_First, registry->GetInterfaceSplit(guid.high, guid.low));
}

// The lookup uses the identifier as literal numbers and the second registration uses the class
// constants. As both lead to the same table, the test also pins the values of the constants.
TEST(GraphicsPluginInterfaceTest, IsFoundByItsIdentifierAndKeepsItsFirstTable)
{
    RegisterGraphicsPluginInterface();
    GraphicsPluginInterface* graphics = static_cast<GraphicsPluginInterface*>(
        GetPluginInterfaces()->GetInterfaceSplit(0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull));
    ASSERT_EQ(&GetGraphicsPluginInterface(), graphics);
    GraphicsPluginInterface other = {};
    PluginInterfaceGUID guid = {GraphicsPluginInterface::kGUIDHigh, GraphicsPluginInterface::kGUIDLow};
    // The registry must not take this pointer, since the table is a local that ends with the test.
    GetPluginInterfaces()->RegisterInterface(&guid, &other);
    EXPECT_EQ(graphics, GetPluginInterfaces()->GetInterface(&guid));
}

TEST(GraphicsPluginInterfaceTest, RendererAndEventIDsStartAtTheirValues)
{
    // The values before any device or plug-in: the renderer and the id counter last for the process,
    // and other cases of the program raise device events and reserve ids.
    ExpectInFreshProcess(
        []
        {
            GraphicsPluginInterface& graphics = GetGraphicsPluginInterface();
            EXPECT_EQ(4, graphics.GetRenderer());
            EXPECT_EQ(12, graphics.ReserveEventIDRange(1));
            EXPECT_EQ(13, graphics.ReserveEventIDRange(1));
            // The answer is the counter after the requested count was added: 12 + 1 = 13 for the
            // call before, then 13 + 5 = 18.
            EXPECT_EQ(18, graphics.ReserveEventIDRange(5));

            SendGfxDeviceEventToPlugins(16, kGfxDeviceEventInitialize);
            EXPECT_EQ(16, graphics.GetRenderer());
            // Only the initialize event records the renderer, so a shutdown that names 11 leaves
            // 16 in place.
            SendGfxDeviceEventToPlugins(11, kGfxDeviceEventShutdown);
            EXPECT_EQ(16, graphics.GetRenderer());
        });
}

std::vector<std::string> s_Events;
int32_t s_RendererSeenAtEvent = 0;
void SecondDeviceCallback(int32_t eventType)
{
    s_Events.push_back("second " + std::to_string(eventType));
}
void FirstDeviceCallback(int32_t eventType)
{
    // Read inside the callback, so the value shows that the renderer was stored before the
    // callbacks ran.
    s_RendererSeenAtEvent = GetGraphicsPluginInterface().GetRenderer();
    s_Events.push_back("first " + std::to_string(eventType));
    // Removing a later callback from inside the dispatch must not skip or break the others.
    GetGraphicsPluginInterface().UnregisterDeviceEventCallback(&SecondDeviceCallback);
}
void ThirdDeviceCallback(int32_t eventType)
{
    s_Events.push_back("third " + std::to_string(eventType));
}

// The first callback removes the second before the dispatch reaches it, so no "second" entry
// appears, yet the third still runs in both events. The last event is sent after the other two are
// removed and adds nothing.
TEST(GraphicsPluginInterfaceTest, DeviceEventsRunCallbacksInOrderAfterRecordingTheRenderer)
{
    GraphicsPluginInterface& graphics = GetGraphicsPluginInterface();
    s_Events.clear();
    graphics.RegisterDeviceEventCallback(&FirstDeviceCallback);
    graphics.RegisterDeviceEventCallback(&SecondDeviceCallback);
    graphics.RegisterDeviceEventCallback(&ThirdDeviceCallback);
    SendGfxDeviceEventToPlugins(16, kGfxDeviceEventInitialize);
    SendGfxDeviceEventToPlugins(16, kGfxDeviceEventShutdown);
    graphics.UnregisterDeviceEventCallback(&FirstDeviceCallback);
    graphics.UnregisterDeviceEventCallback(&ThirdDeviceCallback);
    SendGfxDeviceEventToPlugins(16, kGfxDeviceEventShutdown);
    const std::vector<std::string> expected = {"first 0", "third 0", "first 1", "third 1"};
    EXPECT_EQ(expected, s_Events);
    EXPECT_EQ(16, s_RendererSeenAtEvent);
}

TEST(GraphicsPluginInterfaceTest, The129thDeviceCallbackIsRefused)
{
    TestLogRecorder log;
    CallbackArray<int32_t>& array = GetGlobalCallbacks().graphicsDeviceEvent;
    // Callbacks that are already registered count towards the limit, so the loop fills only the
    // slots left.
    const uint32_t before = array.GetCount();
    std::vector<uintptr_t> fillers;
    // Distinct function values that are never called: the array is not invoked here.
    for (uint32_t i = before; i < CallbackArrayBase::kMaxCallback; ++i)
    {
        // The spacing of 16 gives each slot its own value; a repeated one could not be told apart
        // when it is removed.
        fillers.push_back(0x1000 + i * 16);
        GetGraphicsPluginInterface().RegisterDeviceEventCallback(
            reinterpret_cast<GfxDeviceEventCallback>(fillers.back()));
    }
    EXPECT_TRUE(log.Entries().empty());
    GetGraphicsPluginInterface().RegisterDeviceEventCallback(&ThirdDeviceCallback);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Callback registration failed. Increase kMaxCallback.", log.Entries()[0].message);
    EXPECT_EQ(0x11, log.Entries()[0].mode & 0x11);
    EXPECT_FALSE(array.IsRegistered(&ThirdDeviceCallback));
    // The fillers must be gone before the next device event, which would otherwise jump to these
    // made-up addresses.
    for (uintptr_t filler : fillers)
        GetGraphicsPluginInterface().UnregisterDeviceEventCallback(reinterpret_cast<GfxDeviceEventCallback>(filler));
    EXPECT_EQ(before, array.GetCount());
}

bool s_QueryAnswer[2] = {};
int s_QueryCalls = 0;
bool FirstQuery(int32_t, int32_t)
{
    ++s_QueryCalls;
    return s_QueryAnswer[0];
}
bool SecondQuery(int32_t, int32_t)
{
    ++s_QueryCalls;
    return s_QueryAnswer[1];
}

// Mode 1 answers true if one plug-in does, and mode 0 answers true if none does. Both plug-ins are
// asked even when the first has settled the answer. Mode 2 asks them and still answers false, and
// mode 3 asks nobody.
TEST(RenderingExtPluginListTest, QueriesFollowTheirMode)
{
    EXPECT_FALSE(QueryRenderingExtPlugins(8, 1));
    // An empty list answers false in mode 0 too, although no plug-in said yes.
    EXPECT_FALSE(QueryRenderingExtPlugins(8, 0));
    dynamic_array<RenderingExtPlugin>& list = GetRenderingExtPluginList();
    list.push_back(RenderingExtPlugin{nullptr, nullptr, &FirstQuery});
    list.push_back(RenderingExtPlugin{nullptr, nullptr, &SecondQuery});
    struct Case
    {
        bool first, second;
        int32_t mode;
        bool answer;
        int calls;
    };
    const Case cases[] = {
        {false, false, 1, false, 2}, {false, true, 1, true, 2}, {false, false, 0, true, 2},
        {true, false, 0, false, 2},  {true, true, 2, false, 2}, {true, true, 3, false, 0},
    };
    for (const Case& c : cases)
    {
        s_QueryAnswer[0] = c.first;
        s_QueryAnswer[1] = c.second;
        s_QueryCalls = 0;
        EXPECT_EQ(c.answer, QueryRenderingExtPlugins(8, c.mode)) << c.mode;
        EXPECT_EQ(c.calls, s_QueryCalls) << c.mode;
    }
    // The list belongs to the process, so later queries would still call these two functions.
    list.clear();
}

// Derives the index from the length of the name: 3 letters give 3 * 40 = 120 and 8 letters give
// 320. Keyword types other than 1 get -1.
int32_t FakeKeywordIndex(const char* name, int32_t keywordType)
{
    return keywordType == 1 ? static_cast<int32_t>(std::string(name).size()) * 40 : -1;
}

TEST(ShaderCompilerExtPluginTest, ReservedKeywordsAndClaimedTypes)
{
    EXPECT_FALSE(AnyPluginClaimsVariantType(3));
    EXPECT_FALSE(AnyPluginClaimsProgramType(3));
    VuruzShaderCompilerExtPluginConfigure& configure = GetShaderCompilerExtPluginConfigure();
    SetShaderKeywordGetOrCreateFunction(&FakeKeywordIndex);
    configure.ReserveKeyword("ABC"); // index 120
    configure.ReserveKeyword(nullptr);
    configure.ReserveKeyword("ABCDEFGH"); // index 320: past the registry, ignored
    SetShaderKeywordGetOrCreateFunction(nullptr);
    ShaderKeywordSet set = {};
    EXPECT_FALSE(AnyReservedKeywordUsed(set));
    // Index 120 lies in the second 64-bit word, at bit 120 - 64 = 56.
    set.words[1] = uint64_t(1) << (120 - 64);
    EXPECT_TRUE(AnyReservedKeywordUsed(set));

    // The second value is the mask of program types and the third that of variant types, so this
    // entry claims program type 5 and variant type 3. Type 35 meets the same bit as 3, because 35
    // - 32 = 3.
    GetShaderCompilerExtPluginList().push_back(ShaderCompilerExtPlugin{{}, 1u << 5, 1u << 3});
    EXPECT_TRUE(AnyPluginClaimsVariantType(3));
    EXPECT_TRUE(AnyPluginClaimsVariantType(35));
    EXPECT_FALSE(AnyPluginClaimsVariantType(5));
    EXPECT_TRUE(AnyPluginClaimsProgramType(5));
    GetShaderCompilerExtPluginList().clear();
    configure.AddFirstMask(2);
    configure.AddFirstMask(4);
    // The masks add up, 2 | 4 = 6. Only these bits are compared, since the object is shared and
    // may hold others.
    EXPECT_EQ(6u, configure.GetFirstMask() & 6u);
}

// Request and capture may be called on the base object but leave the count, the rate and both
// frequencies at zero.
TEST(FrameTimingManagerTest, TheBaseCapturesNothing)
{
    FrameTimingManager manager;
    manager.RequestCapture();
    manager.CaptureFrameTimings();
    EXPECT_EQ(0, manager.GetCapturedCount());
    EXPECT_EQ(0.0f, manager.GetVSyncsPerSecond());
    EXPECT_EQ(0u, manager.GetTimerFrequencyA());
    EXPECT_EQ(0u, manager.GetTimerFrequencyB());
}

TEST(FrameTimingManagerTest, AReadbackTheDeviceRefusedKeepsItsFailedStatus)
{
    TestLogRecorder log;
    RecordingGfxDevice device;
    GfxAsyncReadbackData* data = device.CreateAsyncReadbackData();
    // The failed status is the largest 32-bit signed integer. The data comes from the device and
    // goes back to it for deletion.
    EXPECT_EQ(2147483647, data->status);
    device.DeleteAsyncReadbackData(data);
}
} // namespace
