/*
 * Checks how RenderBufferScaleManager talks to the current GfxDevice: which frame records it hands
 * over, and when it scales a registered surface. The fixture makes a recording device current
 * before each test body, so a manager built inside the body sends its calls there and the test
 * reads them back from two lists. The vertical sync count reaches the manager through a function
 * pointer that returns a variable of this file. Managers have to be built after SetUp, since the
 * constructor already calls the device.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"

namespace
{
// Value-initialises the result, so numbers come back as zero and pointers as null. It also
// compiles for void, where returning void() is legal, so the same macro body serves operations
// without a result.
template <class T> T Nothing()
{
    return T();
}

// A device that only remembers what the scale manager hands it.
class ScaleRecordingDevice : public GfxDevice
{
public:
    ScaleRecordingDevice() : GfxDevice(kMemGfxDevice) {}

    // Answers nothing for every operation without a base body; parameters go unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GFX_DEVICE_OPERATION_PURE(result, name, parameters)                                                            \
    result name parameters override                                                                                    \
    {                                                                                                                  \
        return Nothing<result>();                                                                                      \
    }
#define GFX_DEVICE_OPERATION_EMPTY(result, name, parameters)
#define GFX_DEVICE_OPERATION_BASE(result, name, parameters)
// The body column is pasted onto the macro name: an entry marked PURE becomes an override that
// returns Nothing, while EMPTY and BASE expand to no code and leave the inherited body in place.
#define GFX_DEVICE_OPERATION(body, path, result, name, parameters, arguments)                                          \
    GFX_DEVICE_OPERATION_##body(result, name, parameters)
#include "Runtime/GfxDevice/GfxDeviceOperations.inc"
#undef GFX_DEVICE_OPERATION
#undef GFX_DEVICE_OPERATION_PURE
#undef GFX_DEVICE_OPERATION_EMPTY
#undef GFX_DEVICE_OPERATION_BASE
#pragma GCC diagnostic pop

    struct ScaleCall
    {
        RenderSurfaceBase* surface;
        float widthScale;
        float heightScale;
    };

    void SetBufferScaleFrameData(void* frameData) override
    {
        frameDataCalls.push_back(frameData);
    }
    void ScaleRenderSurface(RenderSurfaceBase* surface, float widthScale, float heightScale) override
    {
        scaleCalls.push_back({surface, widthScale, heightScale});
    }

    std::vector<void*> frameDataCalls;
    std::vector<ScaleCall> scaleCalls;
};

// Shared by the tests here and not reset between them, so a test that checks the count assigns it
// first.
int32_t s_VSyncCount = 0;
int32_t CurrentVSyncCount()
{
    return s_VSyncCount;
}

// Installs the device as the current one for one test.
class RenderBufferScaleManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = IsGfxDevice() ? &GetGfxDevice() : nullptr;
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // The global has to be switched back before the fixture's device member is destroyed, or
        // it would point at a dead object.
        SetGfxDevice(previous);
        SetQualityVSyncCountFunction(nullptr);
    }

    ScaleRecordingDevice device;
    GfxDevice* previous = nullptr;
    RenderSurfaceBase surfaceA = {};
    RenderSurfaceBase surfaceB = {};
};
} // namespace

TEST_F(RenderBufferScaleManagerTest, ConstructionHandsTheFirstRecordToTheDevice)
{
    s_VSyncCount = 2;
    // Installed before the manager is built, because the constructor fills record 0 and reads the
    // count while doing so.
    SetQualityVSyncCountFunction(&CurrentVSyncCount);
    RenderBufferScaleManager manager;
    ASSERT_EQ(device.frameDataCalls.size(), 1u);
    const auto* first = static_cast<RenderBufferScaleFrameData*>(device.frameDataCalls[0]);
    EXPECT_EQ(first->widthScale, 1.0f);
    EXPECT_EQ(first->heightScale, 1.0f);
    EXPECT_EQ(first->vSyncCount, 2);
    EXPECT_EQ(manager.GetWidthScale(), 1.0f);
    EXPECT_EQ(manager.GetHeightScale(), 1.0f);
}

TEST_F(RenderBufferScaleManagerTest, FrameRecordsCycleThroughARingOfThree)
{
    RenderBufferScaleManager manager;
    auto* record0 = static_cast<RenderBufferScaleFrameData*>(device.frameDataCalls.at(0));
    // Construction filled record 0; the next four calls fill 1, 2, 0, 1.
    RenderBufferScaleFrameData* filled[4];
    for (int i = 0; i < 4; ++i)
    {
        s_VSyncCount = 10 + i;
        SetQualityVSyncCountFunction(&CurrentVSyncCount);
        filled[i] = manager.NextFrameData();
        EXPECT_EQ(filled[i]->vSyncCount, 10 + i);
    }
    // The counts 10, 11, 12 and 13 land in records 1, 2, 0 and 1, so filled[0] and filled[3] are
    // the same record and its 10 has been overwritten by 13.
    EXPECT_EQ(filled[0], record0 + 1);
    EXPECT_EQ(filled[1], record0 + 2);
    EXPECT_EQ(filled[2], record0);
    EXPECT_EQ(filled[3], record0 + 1);
    // The record the device may still be reading keeps its values until its turn comes again.
    EXPECT_EQ(filled[1]->vSyncCount, 11);
}

TEST_F(RenderBufferScaleManagerTest, UnscaledSurfacesNeverReachTheDevice)
{
    RenderBufferScaleManager manager;
    manager.RegisterSurface(&surfaceA);
    // Registering twice keeps a single entry: the first unregister of this surface returns true
    // and the next returns false.
    manager.RegisterSurface(&surfaceA);
    EXPECT_TRUE(manager.IsRegistered(&surfaceA));
    EXPECT_FALSE(manager.UnregisterSurface(&surfaceB, true));
    EXPECT_TRUE(manager.UnregisterSurface(&surfaceA, true));
    EXPECT_FALSE(manager.UnregisterSurface(&surfaceA, true));
    EXPECT_TRUE(device.scaleCalls.empty());
}

TEST_F(RenderBufferScaleManagerTest, ScaledSurfacesAreScaledAndRestored)
{
    RenderBufferScaleManager manager(0.5f, 0.75f);
    manager.RegisterSurface(&surfaceA);
    ASSERT_EQ(device.scaleCalls.size(), 1u);
    EXPECT_EQ(device.scaleCalls[0].surface, &surfaceA);
    EXPECT_EQ(device.scaleCalls[0].widthScale, 0.5f);
    EXPECT_EQ(device.scaleCalls[0].heightScale, 0.75f);

    EXPECT_TRUE(manager.UnregisterSurface(&surfaceA, true));
    ASSERT_EQ(device.scaleCalls.size(), 2u);
    EXPECT_EQ(device.scaleCalls[1].widthScale, 1.0f);
    EXPECT_EQ(device.scaleCalls[1].heightScale, 1.0f);

    manager.RegisterSurface(&surfaceB);
    // Passing false skips the restore: the three calls are scaling A, restoring A and scaling B,
    // with no fourth for B.
    EXPECT_TRUE(manager.UnregisterSurface(&surfaceB, false));
    EXPECT_EQ(device.scaleCalls.size(), 3u);
}

TEST_F(RenderBufferScaleManagerTest, ProcessWideInstanceIsCreatedOnce)
{
    InitRenderBufferScaleManager();
    RenderBufferScaleManager& instance = GetRenderBufferScaleManager();
    EXPECT_EQ(&GetRenderBufferScaleManager(), &instance);
    EXPECT_EQ(instance.GetWidthScale(), 1.0f);
}
