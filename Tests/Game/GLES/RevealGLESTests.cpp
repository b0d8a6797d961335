// The paint mask and its progress meter on the OpenGL ES device (Mesa, surfaceless): brush stamps go
// into a real render texture, and the meter reads its one pixel back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/GLES/RevealScene.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"

namespace
{
// TEST_F takes the suite name from the fixture's name, so this alias gives these tests their own
// suite name while the scene class keeps a neutral one.
typedef RevealScene RevealGLESTest;
} // namespace

TEST_F(RevealGLESTest, AFilledMaskCompletesOnceOnTheFirstPaintingFrame)
{
    GameRevealTests_Listener* progress = ListenToProgress();
    GameRevealTests_Listener* completed = ListenToCompletion();
    PaintMaskCanvas_FillMask(m_Mask);
    Touch(0, kTouchBegan, 20.0f, 20.0f);
    Frame();
    EXPECT_EQ(0, progress->calls) << "a finger that has only touched down does not paint yet";
    // No new event is needed: the finger stays down, and this second frame is the first that
    // paints. Frame updates the canvas before the meter, so the meter measures in that same frame.
    Frame();
    EXPECT_TRUE(PaintMaskCanvas_get_IsPainting(m_Mask));
    EXPECT_EQ(1, progress->calls);
    EXPECT_EQ(1.0f, progress->last);
    EXPECT_EQ(1, completed->calls);
    EXPECT_EQ(1.0f, completed->last);
    Frame();
    EXPECT_EQ(1, progress->calls) << "measuring stops after completion";
    // Reset arms the meter again while the finger is still painting, so the next frame measures
    // once more and completes a second time.
    RevealProgressMeter_Reset(m_Meter);
    Frame();
    EXPECT_EQ(2, progress->calls);
    EXPECT_EQ(2, completed->calls);
}

TEST_F(RevealGLESTest, WithoutAProgressSubscriberAFullRevealNeverCompletes)
{
    GameRevealTests_Listener* completed = ListenToCompletion();
    PaintMaskCanvas_FillMask(m_Mask);
    Touch(0, kTouchBegan, 20.0f, 20.0f);
    // The first of the four frames only registers the touch, so three painting frames pass without
    // completion.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(1.0f, RevealProgressMeter_get_Revealed(m_Meter));
    EXPECT_EQ(0, completed->calls);
    // Still armed: the first frame with a subscriber completes.
    GameRevealTests_Listener* progress = ListenToProgress();
    Frame();
    EXPECT_EQ(1, progress->calls);
    EXPECT_EQ(1, completed->calls);
}

TEST_F(RevealGLESTest, AClearedMaskReadsZeroAndAFilledOneReadsOne)
{
    GameRevealTests_Listener* progress = ListenToProgress();
    PaintMaskCanvas_ClearMask(m_Mask);
    // Measure is called directly, so neither a finger nor a frame is needed for a reading.
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_EQ(0.0f, progress->last);
    EXPECT_EQ(0, PaintedTexels());
    PaintMaskCanvas_FillMask(m_Mask);
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_EQ(1.0f, progress->last);
}

TEST_F(RevealGLESTest, ARedByteOf254DoesNotComplete)
{
    GameRevealTests_Listener* progress = ListenToProgress();
    GameRevealTests_Listener* completed = ListenToCompletion();
    // Replaces the progress material with one of constant colour, so the byte read back is set by
    // the test and not by the mask. Its program file comes from the test fixtures, hence the other
    // loader.
    m_Mask->progressMaterial = NewMaterial(kConstantJson, LoadGLSLFixture);
    Material_SetColor(m_Mask->progressMaterial, scripting_string_new("_Color"),
                      VuruzEngine_Color{254.0f / 255.0f, 0.0f, 0.0f, 1.0f});
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_NEAR(254.0f / 255.0f, progress->last, 1e-6f);
    // Completion needs the full byte: 254 / 255 is about 0.996, which would pass for 1.00 if it
    // were rounded to two places.
    EXPECT_EQ(0, completed->calls);
    Material_SetColor(m_Mask->progressMaterial, scripting_string_new("_Color"), VuruzEngine_Color{1.0f, 0.0f, 0.0f, 1.0f});
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_EQ(1, completed->calls);
}

TEST_F(RevealGLESTest, AOnePixelMoveDrawsNothingAndTheNextSampleMeasuresFromTheStoredPoints)
{
    Touch(0, kTouchBegan, 40.0f, 40.0f);
    Frame();
    // Repeats the position of the touch-down, since that frame does not paint; this one gives the
    // first sample.
    Touch(0, kTouchMoved, 40.0f, 40.0f);
    Frame();
    EXPECT_GT(PaintedTexels(), 0) << "the first sample stamps";
    // Wipes the first stamp, so that whatever is painted below can come only from the later moves.
    PaintMaskCanvas_ClearMask(m_Mask);
    Touch(0, kTouchMoved, 41.0f, 40.0f);
    Frame();
    EXPECT_EQ(0, PaintedTexels()) << "one pixel at divisor 2";
    // The third sample connects back to the first: far enough to draw.
    Touch(0, kTouchMoved, 60.0f, 40.0f);
    Frame();
    EXPECT_GT(PaintedTexels(), 0);
}

// The device, the built-in resources and the managed runtime go and come again between the scenes,
// as between two runs of the fixture in one program.
TEST_F(RevealGLESTest, ASecondSceneInTheSameProcessStillDrawsWithItsStoredShaders)
{
    for (int scene = 0; scene < 2; ++scene)
    {
        if (scene == 1)
        {
            // The fixture is cycled by hand. The test framework's own SetUp and TearDown still
            // enclose the body, so the calls stay paired.
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
        }
        // Made anew in each pass, because the listener and the meter of the previous scene belong
        // to a runtime that is gone.
        GameRevealTests_Listener* progress = ListenToProgress();
        Touch(0, kTouchBegan, 20.0f, 20.0f);
        Frame();
        Frame();
        Touch(0, kTouchEnded, 20.0f, 20.0f);
        Frame();
        // The 8-pixel brush covers 4 by 4 mask texels at 2 pixels per texel, hence 16; the frame
        // that ends the touch adds none.
        EXPECT_EQ(16, PaintedTexels()) << "one brush stamp in scene " << scene;
        EXPECT_GT(progress->last, 0.0f) << "scene " << scene;
        PaintMaskCanvas_FillMask(m_Mask);
        RevealProgressMeter_Measure(m_Meter);
        EXPECT_EQ(1.0f, progress->last) << "scene " << scene;
    }
}

TEST_F(RevealGLESTest, FingersNineAndTwelveHaveNoSlotAndChangeNothing)
{
    // Fingers 0 to 8 hold still far off the picture, so that the next ones get IDs 9 to 12.
    for (int32_t finger = 0; finger < 13; ++finger)
    {
        // Fingers 10 and 11 also stay off the picture; they are there only so that the last finger
        // gets ID 12.
        const bool onPicture = finger == 9 || finger == 12;
        Touch(finger, kTouchBegan, onPicture ? 30.0f + finger : -500.0f, onPicture ? 30.0f : -500.0f);
    }
    Frame();
    // The IDs follow from the order of arrival, so the test means something only if the table took
    // all 13 touches.
    ASSERT_EQ(13, GetTouchTable().GetTouchCount());
    for (int step = 1; step <= 3; ++step)
    {
        Touch(9, kTouchMoved, 30.0f + 10.0f * step, 30.0f);
        Touch(12, kTouchMoved, 30.0f, 30.0f + 10.0f * step);
        Frame();
    }
    EXPECT_EQ(0, PaintedTexels());
}

TEST_F(RevealGLESTest, AStrokeAcrossTheLeftHalfPaintsOnlyAlongIt)
{
    // Mask texels are 2 picture pixels; the brush covers 4 texels around each centre.
    Touch(0, kTouchBegan, 8.0f, 48.0f);
    Frame();
    // The first pass repeats the touch-down point to give the first sample. Multiples of 8 are
    // exact in float, so the loop does reach 56.
    for (float x = 8.0f; x <= 56.0f; x += 8.0f)
    {
        Touch(0, kTouchMoved, x, 48.0f);
        Frame();
    }
    Touch(0, kTouchEnded, 56.0f, 48.0f);
    Frame();
    EXPECT_FALSE(PaintMaskCanvas_get_IsPainting(m_Mask));
    const std::vector<uint8_t> reds = MaskReds();
    const int32_t width = RenderTexture_get_width(m_Mask->mask);
    const int32_t height = RenderTexture_get_height(m_Mask->mask);
    ASSERT_EQ(64, width);
    ASSERT_EQ(48, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Picture x from 8 to 56 is texel 4 to 28, and y 48 is texel 24. Two texels of brush
            // on each side give columns 2 to 29 and rows 22 to 25.
            const bool nearStroke = y >= 22 && y < 26 && x >= 2 && x < 30;
            if (!nearStroke)
            {
                EXPECT_EQ(0, reds[size_t(y) * width + x]) << "texel " << x << ", " << y;
            }
        }
    // Only the inner part of one row must be fully red; the texels at the stroke's rim are left
    // unchecked.
    for (int32_t x = 3; x < 28; ++x)
        EXPECT_EQ(255, reds[size_t(24) * width + x]) << "along the stroke at " << x;
}

namespace
{
// Read-backs seen on their way to the engine, with the pixels each asked for.
std::vector<float> s_ReadAreas;

void CountedReadPixels(ScriptingObjectPtr self, void* source, int32_t x, int32_t y, ScriptingBool mips)
{
    const float* rect = static_cast<const float*>(source);
    // The source points to a rectangle laid out as x, y, width, height, so the product is the
    // number of pixels asked for. The call is then passed on, so the meter still gets real data.
    s_ReadAreas.push_back(rect[2] * rect[3]);
    InternalCalls::Texture2D_ReadPixelsImpl_Injected(self, source, x, y, mips);
}
} // namespace

TEST_F(RevealGLESTest, EachPaintingFrameReadsBackOnePixelOnceAndIdleFramesNone)
{
    ListenToProgress();
    s_ReadAreas.clear();
    // Installed after SetUp, so earlier read-backs are not counted. MaskReds reads pixels as well,
    // so counting painted texels inside this test could add entries of its own.
    ScopedInternalCallSlot<Binding::Texture2D_ReadPixelsImpl_Injected> counted(&CountedReadPixels);
    Frame();
    EXPECT_TRUE(s_ReadAreas.empty()) << "no finger";
    Touch(0, kTouchBegan, 20.0f, 20.0f);
    Frame();
    for (int i = 1; i <= 3; ++i)
    {
        Touch(0, kTouchMoved, 20.0f + 10.0f * i, 20.0f);
        Frame();
        // After frame i the list must hold exactly i entries of area 1, which also shows that the
        // touch-down frame read nothing.
        EXPECT_EQ(std::vector<float>(size_t(i), 1.0f), s_ReadAreas) << "frame " << i;
    }
}
