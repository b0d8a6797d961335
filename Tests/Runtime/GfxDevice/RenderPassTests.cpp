/*
 * Drives render passes, render target validation and surface creation against a recording device,
 * then compares the recorded calls, target setups and log messages with what each layout should
 * produce. A test builds a RenderPassLayout from surfaces and index lists, starts it with
 * BeginRenderPass, steps with NextSubPass and closes with EndRenderPass. Each subpass that starts
 * yields one SetRenderTargets call, whose load and store actions are derived from the whole pass.
 * The current subpass index lives in the device and is -1 outside a pass. Surfaces made through
 * the fixture's helpers are released by its destructor.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/GfxDeviceState.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// A device with surfaces it frees itself; attachments are described in a few words.
class RenderPassTest : public ::testing::Test
{
public:
    // The destructor body runs before the members are destroyed, so the device is still alive
    // while it releases the surfaces. A test that destroys a surface itself must keep it out of
    // the list, or it would be destroyed twice.
    ~RenderPassTest() override
    {
        for (RenderSurfaceBase* surface : surfaces)
            device.DestroyRenderSurface(surface);
    }

    RenderSurfaceBase* Color(int32_t width, int32_t height, int32_t samples = 1)
    {
        // The texture ID is computed before the push, so the first surface of a test gets 100 and
        // the second 101. Depth surfaces count in the same sequence, and the input binding test
        // relies on these numbers.
        surfaces.push_back(device.CreateRenderColorSurface(TextureID(100 + static_cast<uint32_t>(surfaces.size())),
                                                           width, height, samples, 1, 2, GraphicsFormat(8), 0));
        return surfaces.back();
    }
    RenderSurfaceBase* Depth(int32_t width, int32_t height, int32_t samples = 1)
    {
        surfaces.push_back(device.CreateRenderDepthSurface(TextureID(100 + static_cast<uint32_t>(surfaces.size())),
                                                           width, height, samples, 2, 1, 0));
        return surfaces.back();
    }
    static RenderPassAttachment Attach(RenderSurfaceBase* surface, int32_t load, int32_t store)
    {
        RenderPassAttachment attachment;
        attachment.surface = surface;
        attachment.loadAction = load;
        attachment.storeAction = store;
        return attachment;
    }
    // The numbers are indices into the attachments of the pass, not surfaces. The order of the
    // inputs matters, because the position of an input decides which input texture name it is
    // bound to.
    static SubPassLayout Subpass(std::vector<int32_t> colors, std::vector<int32_t> inputs = {})
    {
        SubPassLayout subpass;
        for (int32_t c : colors)
            subpass.colors.push_back(c);
        for (int32_t i : inputs)
            subpass.inputs.push_back(i);
        return subpass;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const TestLogRecorder::Entry& entry : log.Entries())
            messages.push_back(entry.message);
        return messages;
    }

    TestLogRecorder log;
    RecordingGfxDevice device;
    std::vector<RenderSurfaceBase*> surfaces;
};

// Every layout here must be rejected with exactly one error before any render target is set. Each
// case breaks one rule and keeps the rest of the layout plausible, so the message identifies the
// check that fired.
TEST_F(RenderPassTest, InvalidPassesLogTheirErrorAndStayOutsideAPass)
{
    struct Case
    {
        const char* message;
        // The fixture is passed in so that a case can create its surfaces on the device when it
        // runs, not when the table is built.
        std::function<void(RenderPassTest&, RenderPassLayout&)> build;
    };
    const std::vector<Case> cases = {
        {"BeginRenderPass: No attachments specified",
         [](RenderPassTest&, RenderPassLayout& pass) { pass.subpasses.push_back(Subpass({})); }},
        {"BeginRenderPass: No subpasses specified",
         [](RenderPassTest& t, RenderPassLayout& pass) { pass.attachments.push_back(Attach(t.Color(4, 4), 0, 0)); }},
        {"BeginRenderPass: Attachment surface == NULL",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(4, 4), 0, 0));
             // The only subpass uses attachment 0, yet the null surface in attachment 1 is still
             // reported: attachments are checked even when no subpass refers to them.
             pass.attachments.push_back(Attach(nullptr, 0, 0));
             pass.subpasses.push_back(Subpass({0}));
         }},
        {"BeginRenderPass: Attachment resolutions must match: (512x512) vs (256x256) in attachment 1",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(512, 512), 0, 0));
             // The message puts the size of attachment 0 first and then the size and index of the
             // attachment that differs.
             pass.attachments.push_back(Attach(t.Color(256, 256), 0, 0));
             pass.subpasses.push_back(Subpass({0, 1}));
         }},
        {"BeginRenderPass: Attachment AA sample counts must match",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(64, 64, 4), 0, 0));
             pass.attachments.push_back(Attach(t.Color(64, 64, 1), 0, 0));
             pass.subpasses.push_back(Subpass({0, 1}));
         }},
        {"BeginRenderPass: Cannot use color surface as depth attachment",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(64, 64), 0, 0));
             pass.depthAttachment = 0;
             pass.subpasses.push_back(Subpass({0}));
         }},
        {"BeginRenderPass: Cannot use depth surface as color attachment",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(64, 64), 0, 0));
             // This depth surface sits at index 1 of the colour list while depthAttachment is left
             // at its default, so the colour use is what gets rejected.
             pass.attachments.push_back(Attach(t.Depth(64, 64), 0, 0));
             pass.subpasses.push_back(Subpass({0, 1}));
         }},
        // Indices past the attachment array would be read out of bounds.
        {"BeginRenderPass: Attachment index out of range",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(64, 64), 0, 0));
             // With one attachment the only valid index is 0. The colour index is fine here and
             // the input index 3 is not, so input lists are range checked as well.
             pass.subpasses.push_back(Subpass({0}, {3}));
         }},
        {"BeginRenderPass: Attachment index out of range",
         [](RenderPassTest& t, RenderPassLayout& pass)
         {
             pass.attachments.push_back(Attach(t.Color(64, 64), 0, 0));
             // An index equal to the attachment count is the first invalid one, which pins the
             // upper bound of the check.
             pass.depthAttachment = 1;
             pass.subpasses.push_back(Subpass({0}));
         }},
    };
    for (const Case& c : cases)
    {
        RenderPassLayout pass;
        c.build(*this, pass);
        // Taken after the build step, as is the clearing of calls, so that creating the surfaces
        // cannot disturb the counts checked below.
        const size_t logged = log.Entries().size();
        device.ClearCalls();
        BeginRenderPass(device, pass);
        ASSERT_EQ(logged + 1, log.Entries().size()) << c.message;
        EXPECT_EQ(c.message, log.Entries().back().message);
        // Masking leaves room for other mode bits to be set next to the error bits.
        EXPECT_EQ(kLogModeError, log.Entries().back().mode & kLogModeError);
        EXPECT_EQ(-1, device.GetCurrentSubPassIndex()) << c.message;
        EXPECT_EQ(0u, device.CountCalls("SetRenderTargets")) << c.message;
    }
}

TEST_F(RenderPassTest, AttachmentsWithoutASizeAreNotCompared)
{
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(512, 512), 0, 0));
    pass.attachments.push_back(Attach(Color(0, 0), 0, 0));
    // One zero dimension is enough to exempt a surface. The exemption covers the sample count too,
    // since 8 samples next to 1 would otherwise be an error.
    pass.attachments.push_back(Attach(Color(128, 0, 8), 0, 0));
    pass.subpasses.push_back(Subpass({0, 1, 2}));
    BeginRenderPass(device, pass);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(0, device.GetCurrentSubPassIndex());
    EXPECT_EQ(1u, device.CountCalls("SetRenderTargets"));
}

// Actions declared for the whole pass have to be translated for each subpass. Contents that a
// later subpass writes over or reads must be stored, and a subpass that uses an attachment again
// must load it, whatever the attachment itself declares. The declared load action applies at the
// first use and the declared store action at the last.
TEST_F(RenderPassTest, ActionsKeepWhatLaterSubpassesNeed)
{
    RenderPassLayout pass;
    // 0: cleared, written in 0 and 1. 1: don't-care store, written in 0 and 1.
    // 2: don't-care store, written in 0 only but read as an input in 1. 3: the depth attachment.
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceClear, kSurfaceStore));
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoadDontCare, kSurfaceStoreDontCare));
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStoreDontCare));
    pass.attachments.push_back(Attach(Depth(64, 64), kSurfaceClear, kSurfaceStoreDontCare));
    pass.depthAttachment = 3;
    pass.subpasses.push_back(Subpass({0, 1, 2}));
    pass.subpasses.push_back(Subpass({0, 1}, {2}));
    BeginRenderPass(device, pass);
    NextSubPass(device);
    EndRenderPass(device);
    EXPECT_TRUE(log.Entries().empty());

    ASSERT_EQ(2u, device.renderTargetSetups.size());
    const RenderTargetsDesc& first = device.renderTargetSetups[0];
    const RenderTargetsDesc& second = device.renderTargetSetups[1];
    ASSERT_EQ(3u, first.colorCount);
    EXPECT_EQ(pass.attachments[2].surface, first.color[2]);
    EXPECT_EQ(kSurfaceClear, first.colorLoadAction[0]);
    EXPECT_EQ(kSurfaceLoadDontCare, first.colorLoadAction[1]);
    // Attachment 1 declares a don't-care store, but subpass 1 writes to it again, so subpass 0 has
    // to store it.
    EXPECT_EQ(kSurfaceStore, first.colorStoreAction[1]);
    // Being read as an input in subpass 1 counts as a later use just as a write does.
    EXPECT_EQ(kSurfaceStore, first.colorStoreAction[2]);
    EXPECT_EQ(kSurfaceClear, first.depthLoadAction);
    // The depth attachment belongs to the whole pass rather than to one subpass, so it is kept
    // between the two.
    EXPECT_EQ(kSurfaceStore, first.depthStoreAction);
    EXPECT_EQ(kRenderTargetsFromRenderPass, first.flags);

    ASSERT_EQ(2u, second.colorCount);
    // Clearing again here would wipe what subpass 0 drew, so the declared clear turns into a load.
    EXPECT_EQ(kSurfaceLoad, second.colorLoadAction[0]);
    EXPECT_EQ(kSurfaceLoad, second.colorLoadAction[1]);
    EXPECT_EQ(kSurfaceStore, second.colorStoreAction[0]);
    // No subpass follows, so the declared don't-care store finally takes effect.
    EXPECT_EQ(kSurfaceStoreDontCare, second.colorStoreAction[1]);
    EXPECT_EQ(kSurfaceLoad, second.depthLoadAction);
    EXPECT_EQ(kSurfaceStoreDontCare, second.depthStoreAction);
    // Only the first subpass clears (colour and depth with stencil).
    ASSERT_EQ(1u, device.CountCalls("Clear"));
    // A position of 0 means the argument text starts with 7, which combines the 1 seen for a
    // colour-only clear and the 6 seen for a depth and stencil clear in the tests below.
    EXPECT_EQ(0u, device.FindCall("Clear")->arguments.find("7,"));
}

TEST_F(RenderPassTest, TheLaterClearedAttachmentGivesTheClearColour)
{
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceClear, kSurfaceStore));
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceClear, kSurfaceStore));
    pass.attachments.push_back(Attach(Depth(64, 64), kSurfaceLoad, kSurfaceStore));
    pass.attachments[0].clearValue[0] = 0.25f;
    // The two colours are not merged: the red 0.25 of attachment 0 is lost and the result is (0,
    // 0.5, 0, 0), taken entirely from attachment 1.
    pass.attachments[1].clearValue[1] = 0.5f;
    pass.depthAttachment = 2;
    pass.subpasses.push_back(Subpass({0, 1}));
    // A nonzero flag on the subpass adds kRenderTargetsSubPassFlag to the flags of its target
    // setup.
    pass.subpasses.back().flag = 1;
    BeginRenderPass(device, pass);
    ASSERT_EQ(1u, device.clearColors.size());
    EXPECT_EQ(ColorRGBAf(0.0f, 0.5f, 0.0f, 0.0f), device.clearColors[0]);
    // The recorder writes the colour as empty braces, so the text proves only the clear flags,
    // depth and stencil; the colour itself is checked through clearColors. The depth attachment
    // loads, hence flag 1 alone.
    EXPECT_EQ("1,{},0,0", device.FindCall("Clear")->arguments);
    ASSERT_EQ(1u, device.renderTargetSetups.size());
    EXPECT_EQ(kRenderTargetsFromRenderPass | kRenderTargetsSubPassFlag, device.renderTargetSetups[0].flags);
}

TEST_F(RenderPassTest, ADepthClearCarriesDepthAndStencil)
{
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStore));
    pass.attachments.push_back(Attach(Depth(64, 64), kSurfaceClear, kSurfaceStore));
    pass.attachments[1].clearValue[0] = 0.75f;
    SetRenderPassClearStencil(pass.attachments[1], 5);
    pass.depthAttachment = 1;
    pass.subpasses.push_back(Subpass({0}));
    BeginRenderPass(device, pass);
    // The colour attachment loads, so only the depth and stencil flags are set. Depth 0.75 comes
    // from clearValue[0] and stencil 5 from the value set by SetRenderPassClearStencil.
    EXPECT_EQ("6,{},0.75,5", device.FindCall("Clear")->arguments);
}

TEST_F(RenderPassTest, TheFirstColourAttachmentSelectsMipFaceAndSlice)
{
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStore));
    // Mip, face and slice share one packed field. The values check that a negative face keeps its
    // sign and that a slice above 65535 is not cut to 16 bits.
    pass.attachments[0].target = PackRenderPassTarget(3, -1, 70000);
    pass.subpasses.push_back(Subpass({0}));
    pass.subpasses.push_back(Subpass({}));
    BeginRenderPass(device, pass);
    NextSubPass(device);
    ASSERT_EQ(2u, device.renderTargetSetups.size());
    EXPECT_EQ(3, device.renderTargetSetups[0].mipLevel);
    EXPECT_EQ(-1, device.renderTargetSetups[0].cubemapFace);
    EXPECT_EQ(70000, device.renderTargetSetups[0].depthSlice);
    // Without a colour attachment: 0, 0, 0.
    EXPECT_EQ(0, device.renderTargetSetups[1].cubemapFace);

    int32_t mip, face, slice;
    // The round trip also has to preserve negative values in the mip and slice positions.
    UnpackRenderPassTarget(PackRenderPassTarget(-2, 5, -7), mip, face, slice);
    EXPECT_EQ(-2, mip);
    EXPECT_EQ(5, face);
    EXPECT_EQ(-7, slice);
}

// Misplaced steps log a message and leave the render targets alone. The first two calls come
// before any pass has begun.
TEST_F(RenderPassTest, SubpassStepsOutsideOrPastThePassOnlyLog)
{
    NextSubPass(device);
    EndRenderPass(device);
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStore));
    pass.subpasses.push_back(Subpass({0}));
    BeginRenderPass(device, pass);
    NextSubPass(device);
    // Stepping past the only subpass still advances the index from 0 to 1 without a new target
    // setup. The pass counts as open, so EndRenderPass can close it normally and bring the index
    // back to -1.
    EXPECT_EQ(1, device.GetCurrentSubPassIndex());
    EndRenderPass(device);
    EXPECT_EQ(-1, device.GetCurrentSubPassIndex());
    const std::vector<std::string> expected = {"NextSubPass: Not inside a renderpass",
                                               "EndRenderPass: Not inside a renderpass",
                                               "NextSubPass: Already at the last subpass"};
    EXPECT_EQ(expected, Messages());
    EXPECT_EQ(1u, device.CountCalls("SetRenderTargets"));
    // The EndRenderPass call made outside a pass never reached the device's implementation; only
    // the real one did.
    EXPECT_EQ(1u, device.CountCalls("EndRenderPassImpl"));
}

TEST_F(RenderPassTest, ResolvesRunAtTheEndOfThePass)
{
    RenderSurfaceBase* msaaColor = Color(64, 64, 4);
    RenderSurfaceBase* msaaDepth = Depth(64, 64, 4);
    // Has the same 4 samples as the others, so the pass is accepted, but no resolve surface, which
    // produces the error expected at the end.
    RenderSurfaceBase* single = Color(64, 64, 4);
    msaaColor->resolveSurface = Color(64, 64);
    msaaDepth->resolveSurface = Color(64, 64);
    RenderSurfaceBase* singleSample = Color(128, 128);
    singleSample->resolveSurface = Color(128, 128);

    RenderPassLayout pass;
    pass.attachments.push_back(Attach(msaaColor, kSurfaceLoad, kSurfaceResolve));
    pass.attachments.push_back(Attach(single, kSurfaceLoad, kSurfaceStoreAndResolve));
    pass.attachments.push_back(Attach(msaaDepth, kSurfaceLoad, kSurfaceStoreAndResolve));
    pass.depthAttachment = 2;
    pass.subpasses.push_back(Subpass({0, 1}));
    BeginRenderPass(device, pass);
    // Resolving waits for the end: the subpass stores.
    EXPECT_EQ(kSurfaceStore, device.renderTargetSetups[0].colorStoreAction[0]);
    EXPECT_EQ(kSurfaceStore, device.renderTargetSetups[0].depthStoreAction);
    EXPECT_EQ(0u, device.CountCalls("ResolveColorSurface"));
    EndRenderPass(device);
    // Three attachments ask for a resolve: the first colour one succeeds, the second lacks a
    // target and only logs, and the depth one goes through the separate depth call.
    EXPECT_EQ(1u, device.CountCalls("ResolveColorSurface"));
    EXPECT_EQ(1u, device.CountCalls("ResolveDepthIntoTexture"));
    EXPECT_EQ(std::vector<std::string>{"Error: Attempting to resolve render surface with no resolve target specified."},
              Messages());

    // A single-sample surface cannot be resolved.
    pass.attachments.clear();
    pass.attachments.push_back(Attach(singleSample, kSurfaceLoad, kSurfaceResolve));
    // The layout is reused with a single attachment, so the old depth index 2 and colour list {0,
    // 1} would be out of range. A depth index of -1 means no depth attachment.
    pass.depthAttachment = -1;
    pass.subpasses[0] = Subpass({0});
    BeginRenderPass(device, pass);
    EndRenderPass(device);
    EXPECT_EQ("Error: Attempting to resolve a render surface that isn't antialiased.", Messages().back());
    EXPECT_EQ(1u, device.CountCalls("ResolveColorSurface"));
}

// A made-up address that serves only as a recognisable value; the code here compares it and must
// not dereference it.
Texture* const kFakeRenderTexture = reinterpret_cast<Texture*>(0x1000);
// Outlives a single test, because the plain function pointers below have no fixture to write to. A
// test that uses it clears it first.
std::vector<std::string> s_BoundInputs;

Texture* FindFakeRenderTexture(TextureID id)
{
    return id.m_ID != 0 ? kFakeRenderTexture : nullptr;
}

void RecordGlobalTexture(const char* name, Texture* texture, TextureID id)
{
    s_BoundInputs.push_back(std::string(name) + " " + std::to_string(id.m_ID) +
                            (texture == kFakeRenderTexture ? " found" : " missing"));
}

TEST_F(RenderPassTest, InputsAreBoundAsFramebufferFetchTextures)
{
    s_BoundInputs.clear();
    SetFramebufferFetchInputServices(&FindFakeRenderTexture, &RecordGlobalTexture);
    RenderPassLayout pass;
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStore));
    pass.attachments.push_back(Attach(Color(64, 64), kSurfaceLoad, kSurfaceStore));
    pass.subpasses.push_back(Subpass({0}));
    // The list position picks the input name and the value picks the attachment: input 0 is
    // attachment 1 with texture 101, and input 1 is attachment 0 with texture 100.
    pass.subpasses.push_back(Subpass({}, {1, 0}));
    BeginRenderPass(device, pass);
    EXPECT_TRUE(s_BoundInputs.empty());
    NextSubPass(device);
    // The services are global, so they are removed before the checks to keep later tests from
    // calling these functions.
    SetFramebufferFetchInputServices(nullptr, nullptr);
    const std::vector<std::string> expected = {"_VuruzFBInput0 101 found", "_VuruzFBInput1 100 found"};
    EXPECT_EQ(expected, s_BoundInputs);
}

// A surface of the wrong kind in either slot must stop the setup before the device sees it, while
// a valid setup is passed on and its face, mip and slice end up in the device state.
TEST_F(RenderPassTest, RenderTargetSetupsAreValidatedBeforeTheDevice)
{
    RenderTargetsDesc setup;
    setup.colorCount = 1;
    setup.color[0] = Depth(32, 32);
    ValidateRenderTargetSetup(device, setup);
    setup.color[0] = Color(32, 32);
    setup.depth = Color(32, 32);
    ValidateRenderTargetSetup(device, setup);
    const std::vector<std::string> expected = {"SetRenderTargets: Cannot set a depth surface as a color render target",
                                               "SetRenderTargets: Cannot set a color surface as a depth render target"};
    EXPECT_EQ(expected, Messages());
    EXPECT_EQ(0u, device.CountCalls("SetRenderTargets"));

    setup.depth = Depth(32, 32);
    setup.cubemapFace = 4;
    setup.mipLevel = 2;
    setup.depthSlice = 1;
    // Reset first, so that the dirty flag found below must have been set by the valid setup.
    device.SetStateDirty(false);
    ValidateRenderTargetSetup(device, setup);
    EXPECT_EQ(1u, device.CountCalls("SetRenderTargets"));
    EXPECT_TRUE(device.IsStateDirty());
    GfxDeviceState state;
    device.SaveDeviceState(state);
    EXPECT_EQ(4, state.activeCubeFace);
    EXPECT_EQ(2, state.activeMipLevel);
    EXPECT_EQ(1, state.activeDepthSlice);
}

TEST_F(RenderPassTest, SurfacesStartAsTheirFlagsSay)
{
    RenderSurfaceBase* memoryless =
        device.CreateRenderColorSurface(TextureID(7), 40, 20, 2, 1, 2, GraphicsFormat(8), kSurfaceMemoryless);
    surfaces.push_back(memoryless);
    EXPECT_EQ(kSurfaceLoadDontCare, memoryless->loadAction);
    EXPECT_EQ(kSurfaceStoreDontCare, memoryless->storeAction);
    EXPECT_EQ(40, memoryless->scaledWidth);
    EXPECT_EQ(20, memoryless->scaledHeight);
    EXPECT_EQ(2, memoryless->samples);
    EXPECT_EQ(0, memoryless->mipCount);

    RenderSurfaceBase* mipped =
        device.CreateRenderColorSurface(TextureID(8), 64, 16, 1, 1, 2, GraphicsFormat(8), kSurfaceHasMipMaps);
    surfaces.push_back(mipped);
    // The chain follows the larger side: 64, 32, 16, 8, 4, 2, 1 makes 7 levels although the height
    // is only 16.
    EXPECT_EQ(7, mipped->mipCount);
    EXPECT_EQ(kSurfaceLoadDontCare, mipped->loadAction);
    EXPECT_EQ(kSurfaceStore, mipped->storeAction);
    // Volumes count their depth too.
    RenderSurfaceBase* volume =
        device.CreateRenderColorSurface(TextureID(9), 4, 4, 1, 32, 3, GraphicsFormat(8), kSurfaceHasMipMaps);
    surfaces.push_back(volume);
    // The depth of 32 is the largest extent, giving 32, 16, 8, 4, 2, 1; a flat 4x4 surface would
    // have only 3 levels.
    EXPECT_EQ(6, volume->mipCount);
}

// Creation registers a surface with the process-wide scale manager only if it is flagged as
// scalable, is not exempted as depth and was created successfully. These surfaces stay out of the
// fixture's list because the test destroys them itself.
TEST_F(RenderPassTest, OnlyCreatedScalableSurfacesFollowTheScale)
{
    RenderBufferScaleManager& manager = GetRenderBufferScaleManager();
    RenderSurfaceBase* scaled =
        device.CreateRenderColorSurface(TextureID(1), 8, 8, 1, 1, 2, GraphicsFormat(8), kSurfaceDynamicallyScalable);
    RenderSurfaceBase* fixedDepth = device.CreateRenderDepthSurface(
        TextureID(2), 8, 8, 1, 2, 1, kSurfaceDynamicallyScalable | kSurfaceDepthNotScaled);
    RenderSurfaceBase* scaledDepth =
        device.CreateRenderDepthSurface(TextureID(3), 8, 8, 1, 2, 1, kSurfaceDynamicallyScalable);
    device.failSurfaceCreation = true;
    // A failed creation still returns a surface object, marked with kSurfaceCreateFailed, and it
    // has to be destroyed like the others.
    RenderSurfaceBase* failed =
        device.CreateRenderColorSurface(TextureID(4), 8, 8, 1, 1, 2, GraphicsFormat(8), kSurfaceDynamicallyScalable);
    device.failSurfaceCreation = false;
    EXPECT_TRUE(manager.IsRegistered(scaled));
    EXPECT_FALSE(manager.IsRegistered(fixedDepth));
    EXPECT_TRUE(manager.IsRegistered(scaledDepth));
    EXPECT_FALSE(manager.IsRegistered(failed));
    EXPECT_NE(0u, failed->flags & kSurfaceCreateFailed);

    device.ClearCalls();
    // The clone is a separate surface with the source's size and kind but its own texture ID, and
    // it is registered in its own right.
    RenderSurfaceBase* clone = device.CloneRenderSurface(TextureID(77), *scaled);
    EXPECT_NE(scaled, clone);
    EXPECT_EQ(77u, clone->textureID.m_ID);
    EXPECT_EQ(8, clone->width);
    EXPECT_TRUE(clone->colorSurface);
    EXPECT_TRUE(manager.IsRegistered(clone));
    ASSERT_NE(nullptr, device.FindCall("SetRenderSurfaceTextureID"));
    EXPECT_EQ("ptr,1", device.FindCall("SetRenderSurfaceTextureID")->arguments);

    for (RenderSurfaceBase* surface : {scaled, fixedDepth, scaledDepth, failed, clone})
        device.DestroyRenderSurface(surface);
    // Destroying a surface must also unregister it, or the process-wide manager would keep a
    // pointer to it after this test.
    EXPECT_FALSE(manager.IsRegistered(scaled));
    EXPECT_FALSE(manager.IsRegistered(clone));
    EXPECT_EQ(5u, device.CountCalls("DestroyRenderSurfacePlatform"));
}
} // namespace
