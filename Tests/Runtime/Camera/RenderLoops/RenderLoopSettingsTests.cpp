/*
 * Checks how stencil states for mask interaction, memoryless depth, the camera's HDR format and
 * motion vectors follow from settings and device capabilities. The fixture puts freshly reset
 * player and graphics settings into the manager context, and the tests edit those objects directly
 * before calling the function under test. Results are read from return values or from calls noted
 * by a recording device. Settings pointers, the depth flag and the format hook live outside the
 * fixture, so teardown has to clear them for the next test.
 */
#include <atomic>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/CameraTargetFormats.h"
#include "Runtime/Camera/RenderLoops/MaskInteractionStencil.h"
#include "Runtime/Camera/RenderLoops/MemorylessDepthFlag.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
// Player and graphics settings as managers of the current context, on top of the loop fixture.
class RenderLoopSettingsTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because it installs the recording device and starts pass
        // application; TearDown mirrors this by calling the base last.
        RenderLoopTest::SetUp();
        Object* player = Produce(PlayerSettings::GetStaticType(), PlayerSettings::GetStaticType(), 0, kMemDefault,
                                 kCreateObjectDefault);
        // Resetting before registration means a test starts from the default field values and only
        // has to set what it checks.
        player->ResetFields();
        m_Player = static_cast<PlayerSettings*>(player);
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, m_Player);
        Object* graphics = Produce(GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0,
                                   kMemDefault, kCreateObjectDefault);
        graphics->ResetFields();
        m_Graphics = static_cast<GraphicsSettings*>(graphics);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, m_Graphics);
        CreateAutoMemorylessDepthFlag();
    }
    void TearDown() override
    {
        DestroyAutoMemorylessDepthFlag();
        SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
        SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
        // The capabilities outlive the test, so a hook set by one test would otherwise keep
        // answering format queries in the next.
        GetGraphicsCapsForUpdate().isFormatSupported = nullptr;
        RenderLoopTest::TearDown();
    }

    PlayerSettings* m_Player = nullptr;
    GraphicsSettings* m_Graphics = nullptr;
};

// Keeps a copy of the last stencil description requested, since the recorded call list is not
// where the tests look up its fields. The call is still forwarded, so it is recorded and yields a
// state as usual.
class StencilCapturingDevice : public RecordingGfxDevice
{
public:
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        lastStencil = state;
        return RecordingGfxDevice::CreateStencilState(state);
    }
    GfxStencilState lastStencil;
};

// The capability hook is a free function without a context argument, so its list of renderable
// formats sits at namespace scope. There is room for four formats; a longer case list would write
// past the end.
uint32_t s_RenderableFormats[4];
size_t s_RenderableFormatCount = 0;
bool RenderableListed(GraphicsFormat format, int32_t usage, bool)
{
    // Any other usage is refused, so a format counts as supported only when asked about as a
    // render target.
    if (usage != GraphicsCaps::kFormatUsageRender)
        return false;
    for (size_t i = 0; i < s_RenderableFormatCount; ++i)
        if (s_RenderableFormats[i] == static_cast<uint32_t>(format))
            return true;
    return false;
}
} // namespace

TEST_F(RenderLoopSettingsTest, MaskInteractionOutsideTheThreeModesMakesNoState)
{
    // The valid modes are 0 to 2, so these are the values just past either end.
    for (int32_t mode : {3, -1})
    {
        // Cleared per mode so that the count of zero speaks for this call alone.
        m_Device.ClearCalls();
        EXPECT_EQ(nullptr, CreateMaskInteractionStencilState(mode));
        EXPECT_EQ(0u, m_Device.CountCalls("CreateStencilState"));
    }
}

TEST_F(RenderLoopSettingsTest, MaskInteractionModesDifferOnlyInTheirCompareAndBindWithReferenceOne)
{
    struct Case
    {
        int32_t mode;
        uint8_t enabled;
        uint8_t writeMask;
        uint8_t comparison;
    };
    // Mode 0 leaves the stencil test disabled with a full write mask. Modes 1 and 2 enable it with
    // write mask 0, so they test the buffer without changing it, and differ only in comparison:
    // less-or-equal against greater.
    const Case cases[] = {{0, 0, 255, kFuncAlways}, {1, 1, 0, kFuncLEqual}, {2, 1, 0, kFuncGreater}};
    StencilCapturingDevice device;
    SetGfxDevice(&device);
    for (const Case& c : cases)
    {
        // The returned state is ignored; the description is read from what the device was handed.
        CreateMaskInteractionStencilState(c.mode);
        const GfxStencilState& state = device.lastStencil;
        EXPECT_EQ(c.enabled, state.enabled) << c.mode;
        EXPECT_EQ(255, state.readMask) << c.mode;
        EXPECT_EQ(c.writeMask, state.writeMask) << c.mode;
        for (const GfxStencilFaceState* face : {&state.front, &state.back})
        {
            EXPECT_EQ(c.comparison, face->comparison) << c.mode;
            EXPECT_EQ(kStencilOpKeep, face->passOperation);
            EXPECT_EQ(kStencilOpKeep, face->failOperation);
            EXPECT_EQ(kStencilOpKeep, face->depthFailOperation);
        }
    }
    // A null state is enough here, as only the bind is checked: the record "null,1" is the state
    // followed by reference value 1.
    SetMaskInteractionStencilState(device, nullptr);
    const RecordedGfxCall* call = device.FindCall("SetStencilState");
    ASSERT_NE(nullptr, call);
    EXPECT_EQ("null,1", call->arguments);
    // The local device dies with this scope, so the fixture's device is made current again.
    SetGfxDevice(&m_Device);
}

TEST_F(RenderLoopSettingsTest, AutomaticMemorylessDepthStaysOffUntilTheNextSceneUnload)
{
    std::atomic<bool>* flag = GetAutoMemorylessDepthAllowed();
    ASSERT_NE(nullptr, flag);
    // Mode 2 is the one where the flag decides. It starts out allowed, so depth is memoryless at
    // first, yet never "always" memoryless.
    m_Player->framebufferDepthMemorylessMode = 2;
    EXPECT_TRUE(IsFramebufferDepthMemoryless(flag));
    EXPECT_FALSE(IsFramebufferDepthAlwaysMemoryless());
    SetAutoMemorylessDepthAllowed(flag, false);
    EXPECT_FALSE(IsFramebufferDepthMemoryless(flag));
    // Asked twice to show that a query does not re-arm the flag; only the scene unload below does.
    EXPECT_FALSE(IsFramebufferDepthMemoryless(flag));
    GetGlobalCallbacks().sceneUnloaded.Invoke(7);
    EXPECT_TRUE(IsFramebufferDepthMemoryless(flag));
}

TEST_F(RenderLoopSettingsTest, MemorylessModesNeverAndAlwaysIgnoreTheFlag)
{
    std::atomic<bool>* flag = GetAutoMemorylessDepthAllowed();
    struct Case
    {
        int32_t mode;
        bool memoryless;
        bool always;
    };
    // Modes 0 and 3 give false and mode 1 gives true, each tried with the flag both set and
    // cleared.
    const Case cases[] = {{0, false, false}, {1, true, true}, {3, false, false}};
    for (const Case& c : cases)
    {
        m_Player->framebufferDepthMemorylessMode = c.mode;
        for (bool value : {true, false})
        {
            SetAutoMemorylessDepthAllowed(flag, value);
            EXPECT_EQ(c.memoryless, IsFramebufferDepthMemoryless(flag)) << c.mode;
            EXPECT_EQ(c.always, IsFramebufferDepthAlwaysMemoryless()) << c.mode;
        }
    }
}

TEST_F(RenderLoopSettingsTest, MemorylessFlagShutdownTwiceFindsNothingTheSecondTime)
{
    DestroyAutoMemorylessDepthFlag();
    EXPECT_EQ(nullptr, GetAutoMemorylessDepthAllowed());
    // Destroying the flag must also unregister its callback, or a later scene unload would still
    // call it.
    EXPECT_FALSE(GetGlobalCallbacks().sceneUnloaded.IsRegistered(&ResetAutoMemorylessDepthOnSceneUnload));
    DestroyAutoMemorylessDepthFlag();
    EXPECT_EQ(nullptr, GetAutoMemorylessDepthAllowed());
    // Puts back the flag that SetUp created, so TearDown starts from its usual state.
    CreateAutoMemorylessDepthFlag();
}

TEST_F(RenderLoopSettingsTest, HDRFormatFollowsTheTierModeAndWhatTheDeviceRenders)
{
    struct Case
    {
        int32_t hdrMode;
        std::vector<uint32_t> renderable;
        bool skip1010102;
        int32_t expected;
    };
    // Rows one and three list the same two formats, so the mode alone changes the result from 22
    // to 2. Row two drops 74 and mode 2 falls back from 22 to 2. The last two rows differ only in
    // the skip argument, which turns 8 into 7.
    const Case cases[] = {
        {2, {74, 48}, false, 22},
        {2, {48}, false, 2},
        {1, {48, 74}, false, 2},
        {1, {75}, false, 8},
        {1, {75}, true, 7},
    };
    GetGraphicsCapsForUpdate().isFormatSupported = &RenderableListed;
    // Edits the settings of the tier the capabilities currently report; other tiers stay
    // untouched.
    TierGraphicsSettings& tier = m_Graphics->GetTierSettingsForUpdate(GetGraphicsCaps().graphicsTier);
    tier.useHDR = true;
    for (const Case& c : cases)
    {
        tier.hdrMode = c.hdrMode;
        s_RenderableFormatCount = c.renderable.size();
        for (size_t i = 0; i < c.renderable.size(); ++i)
            s_RenderableFormats[i] = c.renderable[i];
        EXPECT_EQ(c.expected, ChooseCameraHDRFormat(true, false, c.skip1010102)) << c.hdrMode;
    }
    // Without HDR asked the formats of the HDR modes are not considered.
    s_RenderableFormats[0] = 74;
    s_RenderableFormatCount = 1;
    tier.hdrMode = 2;
    // Mode 2 with 74 renderable gave 22 in the first row; with the first argument false the result
    // is 7.
    EXPECT_EQ(7, ChooseCameraHDRFormat(false, false, false));
}

// Either bit alone is refused, both together are accepted, and an extra depth-normals bit does not
// disturb the match.
TEST_F(RenderLoopSettingsTest, MotionVectorsNeedTheDepthBitToo)
{
    EXPECT_FALSE(CameraWantsMotionVectors(kDepthTextureModeMotionVectors));
    EXPECT_FALSE(CameraWantsMotionVectors(kDepthTextureModeDepth));
    EXPECT_TRUE(CameraWantsMotionVectors(kDepthTextureModeDepth | kDepthTextureModeMotionVectors));
    EXPECT_TRUE(CameraWantsMotionVectors(kDepthTextureModeDepth | kDepthTextureModeMotionVectors |
                                         kDepthTextureModeDepthNormals));
}
