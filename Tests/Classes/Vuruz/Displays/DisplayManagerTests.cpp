/*
 * Checks how the main display turns a requested size into surface sizes, when it rebuilds its
 * buffers, and how screens fill the engine's slots, all without a graphics API. The fixture
 * registers a backend that only counts under a number of its own and selects that number, so the
 * display's work lands in the counters. A counting size function shows when the display list is
 * read again. The last test needs none of this and calls the sample count function alone.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Tests/Classes/Vuruz/Displays/DisplayTestSupport.h"

namespace
{
// Used both to register the backend and as the selected API; the two must agree, or the display
// would not reach the counting backend.
const int32_t kTestAPI = 3;

// Counts the rebuilds a display asks for.
class CountingBackend : public DisplaySurfaceBackend
{
public:
    // Made on the heap and handed to the display, which gives it back through FreeSurface to be
    // deleted.
    VuruzDisplaySurfaceBase* InitRendering(DisplayConnection&) override { return new VuruzDisplaySurfaceBase(); }
    void FreeSurface(VuruzDisplaySurfaceBase* surface) override { delete surface; }
    bool MultisamplingSupported() const override { return true; }
    // Turns true with the first system surface and stays true, since destroying one does not lower
    // the count.
    bool HasSystemSurface(const VuruzDisplaySurfaceBase*) const override { return system > 0; }
    void CreateSystemSurface(VuruzDisplaySurfaceBase*) override { ++system; }
    void DestroySystemSurface(VuruzDisplaySurfaceBase*) override {}
    void CreateRenderingSurface(VuruzDisplaySurfaceBase*) override { ++rendering; }
    void DestroyRenderingSurface(VuruzDisplaySurfaceBase*) override {}
    void CreateSharedDepthbuffer(VuruzDisplaySurfaceBase*) override { ++depth; }
    void DestroySharedDepthbuffer(VuruzDisplaySurfaceBase*) override {}
    void CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase*) override { ++engine; }
    void DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase*) override {}
    void PreparePresent(VuruzDisplaySurfaceBase*) override {}
    void Present(VuruzDisplaySurfaceBase*) override {}

    int Total() const { return system + rendering + depth + engine; }
    // Creations since the fixture was built, not live objects: the destroy methods are empty, so
    // the numbers only grow.
    int system = 0, rendering = 0, depth = 0, engine = 0;
};

// Outside the fixture because the free function below cannot reach a member; SetUp sets it back to
// zero for each test.
int s_SizeReads = 0;
void CountingSystemSize(void*, int32_t& width, int32_t& height)
{
    ++s_SizeReads;
    width = height = 1;
}

class DisplayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDisplaySurfaceBackend(kTestAPI, &backend);
        ResetDisplayListCache();
        s_SizeReads = 0;
        SetDisplaySystemSizeFunction(&CountingSystemSize);
        window = new Window(CGRectMake(0, 0, 375, 812));
        view = new View(CGRectMake(0, 0, 375, 812));
        // Points times scale give the system size in pixels: 375 * 3 = 1125 and 812 * 3 = 2436.
        view->SetContentScaleFactor(3.0);
        DisplayManager::Initialize();
        main = DisplayManager::Instance()->mainDisplay();
        main->createWithWindow(window, view);
    }
    // External screens are disconnected while the manager still exists. The manager then goes
    // before the view and window it was given, and while the backend is still registered to take
    // its surfaces back.
    void TearDown() override
    {
        for (Screen* screen : external)
            Screen::Disconnect(screen);
        DisplayManager::DestroyForTests();
        view->Release();
        window->Release();
        SetDisplaySystemSizeFunction(nullptr);
        ResetDisplayListCache();
        RegisterDisplaySurfaceBackend(kTestAPI, nullptr);
    }

    SelectedAPIScope api{kTestAPI};
    CountingBackend backend;
    Window* window = nullptr;
    View* view = nullptr;
    DisplayConnection* main = nullptr;
    // Screens still connected. TearDown disconnects each one, so a test that disconnects a screen
    // itself must also erase it here.
    std::vector<Screen*> external;
};

TEST_F(DisplayManagerTest, ANonPositiveRenderingSizeTakesTheSystemSizeEachDimensionOnItsOwn)
{
    // Width -1 falls back to the system's 1125, while 600 is kept as it is; the height is not
    // adjusted to keep the view's proportions.
    main->recreateSurface(Params(1, -1, 600));
    const VuruzDisplaySurfaceBase* surface = main->surface();
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(kTestAPI, surface->api);
    EXPECT_EQ(1125u, surface->systemWidth);
    EXPECT_EQ(2436u, surface->systemHeight);
    EXPECT_EQ(1125u, surface->targetWidth);
    EXPECT_EQ(600u, surface->targetHeight);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}),
              (std::vector<int>{backend.system, backend.rendering, backend.depth, backend.engine}));
}

TEST_F(DisplayManagerTest, UnchangedParametersRebuildNothingButStillMarkTheDisplayStale)
{
    DisplayManager::Instance()->updateDisplayListCacheInVuruz();
    main->recreateSurface(Params(2, 640, 480));
    // Brings the list up to date after the first request, so a further size read can only come
    // from the second one. The baselines are taken after this.
    ASSERT_NE(nullptr, GetDisplayInfo(0));
    const int builds = backend.Total();
    const int reads = s_SizeReads;
    main->recreateSurface(Params(2, 640, 480));
    EXPECT_EQ(builds, backend.Total());
    ASSERT_NE(nullptr, GetDisplayInfo(0));
    // One more read, although no buffer was built: the repeated request alone made the list stale.
    EXPECT_EQ(reads + 1, s_SizeReads);
    // A new sample count rebuilds the rendering surface and the depth buffer, not the system one.
    main->recreateSurface(Params(4, 640, 480));
    // The order is system, rendering, depth, engine. The engine's buffers wrap the others, so they
    // are made again too.
    EXPECT_EQ((std::vector<int>{1, 2, 2, 2}),
              (std::vector<int>{backend.system, backend.rendering, backend.depth, backend.engine}));
}

TEST_F(DisplayManagerTest, ARequestedResolutionWaitsForThePresent)
{
    main->recreateSurface(Params(1, -1, -1));
    // Only noted at this point: the surface keeps its 1125 pixels of width until present() applies
    // the 300 by 200.
    main->requestRenderingResolution(CGSize{300, 200});
    EXPECT_EQ(1125u, main->surface()->targetWidth);
    main->present();
    EXPECT_EQ(300u, main->surface()->targetWidth);
    EXPECT_EQ(200u, main->surface()->targetHeight);
}

TEST_F(DisplayManagerTest, NineScreensPassEightToTheEngineMainFirst)
{
    // Eight external screens and the main one make nine, one more than the slots. Slot i holds
    // external[i - 1], so external[7] has none.
    for (int i = 0; i < 8; ++i)
        external.push_back(Screen::ConnectExternal(CGRectMake(0, 0, 1920, 1080), 1.0));
    EXPECT_EQ(9u, DisplayManager::Instance()->displayCount());
    ASSERT_EQ(8, GetDisplaySlotCount());
    EXPECT_EQ(static_cast<void*>(&Screen::GetMain()), GetDisplayInfo(0)->handle);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(static_cast<void*>(external[size_t(i - 1)]), GetDisplayInfo(i)->handle);
    // A disconnected screen's slot goes to the one that was left out.
    Screen::Disconnect(external[2]);
    // Keeps TearDown from disconnecting this screen again, and leaves back() as the screen that
    // had no slot.
    external.erase(external.begin() + 2);
    EXPECT_EQ(8u, DisplayManager::Instance()->displayCount());
    // external[2] held slot 3, and the last screen takes exactly that slot; the screens behind it
    // do not move up.
    EXPECT_EQ(static_cast<void*>(external.back()), GetDisplayInfo(3)->handle);
}

TEST(DesiredMSAASampleCountTest, WithoutQualitySettingsTheDefaultIsClampedToOneToFour)
{
    struct Case
    {
        int32_t requested;
        int32_t expected;
    };
    // 8 is cut to 4, 0 and -1 are raised to 1, and 2 and 4 lie inside the range and come back
    // unchanged.
    for (const Case& test : {Case{8, 4}, Case{0, 1}, Case{-1, 1}, Case{2, 2}, Case{4, 4}})
        EXPECT_EQ(test.expected, iPhonePlayerDesiredMSAASampleCount(test.requested)) << test.requested;
}
} // namespace
