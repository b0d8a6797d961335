// The paint mask and its progress meter on the OpenGL ES device (Mesa, surfaceless): brush stamps go
// into a real render texture, and the meter reads its one pixel back.
#include <gtest/gtest.h>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "Game/GameImage.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/RevealProgressMeter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include "Tests/Runtime/Input/TestInputManagerScope.h"
#include "Tests/Tools/DataTool/Shaders/StoredShaderSupport.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// A subscriber to the meter's events that counts and keeps the last value.
struct GameRevealTests_Listener
{
    ScriptingObject header;
    int32_t calls;
    float last;
};

void Listener_Heard(GameRevealTests_Listener* self, float fraction)
{
    ++self->calls;
    self->last = fraction;
}
} // namespace

VO2ROD_CLASS_BEGIN(GameRevealTests_Listener, VUZ_GAME_IMAGE, "GameRevealTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_FIELD(calls, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(last, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Heard", Listener_Heard, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// One colour from the material over whatever it covers: a progress material that reports a fixed byte.
const char kConstantJson[] = R"({
  "name": "Test/ConstantRed",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0},
    "programs": {"vertex": [{"file": "UnlitColor.glsl"}], "fragment": [{"file": "UnlitColor.glsl"}]}
  }]}]
})";

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return true;
}

bool LoadGameShaderFile(const std::string& file, std::vector<uint8_t>& bytes)
{
    return ReadFile(std::string(VURUZ_SOURCE_DIR) + "/Game/Shaders/" + file, bytes);
}

class RevealGLESTest : public UISceneGLESTest
{
protected:
    RevealGLESTest() { m_ExtraImages = {VUZ_GAME_IMAGE}; }

    void SetUp() override
    {
        UISceneGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Input.reset(new TestInputManagerScope());
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0.0f, 1.0f);
        GameObject& surface = NewUIObject("Surface", &canvas, 0.0f, 1.0f);
        m_Mask = Add<Game_PaintMaskCanvas>(surface, VO2ROD_CLASS(Game_PaintMaskCanvas));
        m_Mask->surface = reinterpret_cast<VuruzEngine_Transform*>(GetOrCreateScriptingWrapper(
            surface.QueryComponent<RectTransform>()));
        m_Mask->brushMaterial = NewMaterial("RevealBrush.json", LoadGameShaderFile);
        Material_set_mainTexture(m_Mask->brushMaterial, &Texture2D_get_whiteTexture()->base);
        VuruzEngine_Texture* brush = Material_get_mainTexture(m_Mask->brushMaterial);
        // An 8-pixel brush: 4 texels of the mask at the default divisor.
        m_Mask->brushScale = VuruzEngine_Vector2{8.0f / float(Texture_VirtualGetWidth(brush)),
                                                 8.0f / float(Texture_VirtualGetHeight(brush))};
        m_Mask->progressMaterial = NewMaterial("RevealProgress.json", LoadGameShaderFile);
        m_Mask->surfaceMaterial = NewMaterial("RevealSurface.json", LoadGameShaderFile);
        DrawFrame(); // lays the canvas out: the surface takes the screen's size
        PaintMaskCanvas_Start(m_Mask);
        ASSERT_NE(nullptr, m_Mask->mask);
        m_Meter = Add<Game_RevealProgressMeter>(surface, VO2ROD_CLASS(Game_RevealProgressMeter));
        m_Meter->mask = m_Mask;
        RevealProgressMeter_Start(m_Meter);
        Frame(); // the first update clears the mask
    }
    void TearDown() override
    {
        // What the scripts made goes with the device it lives on.
        if (m_Mask != nullptr)
            Forget({m_Mask->mask, m_Mask->stampMesh, m_Mask->strokeMesh, m_Mask->brushMaterial,
                    m_Mask->progressMaterial, m_Mask->surfaceMaterial});
        if (m_Meter != nullptr)
            Forget({m_Meter->target, m_Meter->readback, m_Meter->quad});
        m_Input.reset();
        UISceneGLESTest::TearDown();
    }

    void Forget(std::initializer_list<void*> objects)
    {
        for (void* object : objects)
            if (object != nullptr)
                m_Objects.push_back(EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(object)));
    }

    VuruzEngine_Material* NewMaterial(const std::string& json, bool (*load)(const std::string&, std::vector<uint8_t>&))
    {
        std::vector<uint8_t> text;
        std::string description = json;
        if (json.front() != '{')
        {
            EXPECT_TRUE(LoadGameShaderFile(json, text)) << json;
            description.assign(text.begin(), text.end());
        }
        Shader& shader = NewStoredShader(description, load);
        m_Objects.push_back(shader.GetInstanceID());
        auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
        Material_ctor(material, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
        return material;
    }

    // A listener and its delegate of the meter's handler type.
    std::pair<GameRevealTests_Listener*, System_MulticastDelegate*> NewListener()
    {
        auto* listener =
            vo2rod_collections::NewObject<GameRevealTests_Listener>(VO2ROD_CLASS(GameRevealTests_Listener));
        const ScriptingMethod* heard =
            scripting_class_get_method_from_name(VO2ROD_CLASS(GameRevealTests_Listener), "Heard", 1);
        auto* handler = reinterpret_cast<System_MulticastDelegate*>(ManagedDelegate::Create(
            VO2ROD_CLASS(Game_RevealProgressMeter_FractionHandler), &listener->header, heard));
        return {listener, handler};
    }
    GameRevealTests_Listener* ListenToProgress()
    {
        auto made = NewListener();
        RevealProgressMeter_add_progressChanged(m_Meter, made.second);
        return made.first;
    }
    GameRevealTests_Listener* ListenToCompletion()
    {
        auto made = NewListener();
        RevealProgressMeter_add_completed(m_Meter, made.second);
        return made.first;
    }

    // Finger events in screen pixels, committed by the next frame.
    void Touch(int32_t finger, int32_t phase, float x, float y)
    {
        TouchEvent event = {};
        event.deviceTouch = &m_Fingers[finger];
        event.phase = phase;
        event.positionX = x;
        event.positionY = y;
        event.tapCount = 1;
        GetTouchTable().AddEvent(event);
    }
    void Frame()
    {
        GetTimeManager().Update();
        GetTouchTable().Commit();
        PaintMaskCanvas_Update(m_Mask);
        RevealProgressMeter_Update(m_Meter);
    }

    // The mask's texels as red bytes, rows bottom first.
    std::vector<uint8_t> MaskReds()
    {
        VuruzEngine_RenderTexture* previous = RenderTexture_get_active();
        RenderTexture_set_active(m_Mask->mask);
        const int32_t width = RenderTexture_get_width(m_Mask->mask);
        const int32_t height = RenderTexture_get_height(m_Mask->mask);
        auto* pixels =
            reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
        Texture2D_ctor(pixels, width, height, 4, false, true);
        Texture2D_ReadPixels(pixels, VuruzEngine_Rect{0.0f, 0.0f, float(width), float(height)}, 0, 0);
        RenderTexture_set_active(previous);
        std::vector<uint8_t> reds;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                reds.push_back(uint8_t(Texture2D_GetPixel(pixels, x, y).r * 255.0f + 0.5f));
        EngineObject_DestroyImmediate(&pixels->base.base);
        return reds;
    }
    int32_t PaintedTexels()
    {
        int32_t painted = 0;
        for (uint8_t red : MaskReds())
            painted += red > 0 ? 1 : 0;
        return painted;
    }

    std::unique_ptr<TestInputManagerScope> m_Input;
    Game_PaintMaskCanvas* m_Mask = nullptr;
    Game_RevealProgressMeter* m_Meter = nullptr;
    int m_Fingers[16] = {};
};
} // namespace

TEST_F(RevealGLESTest, AFilledMaskCompletesOnceOnTheFirstPaintingFrame)
{
    GameRevealTests_Listener* progress = ListenToProgress();
    GameRevealTests_Listener* completed = ListenToCompletion();
    PaintMaskCanvas_FillMask(m_Mask);
    Touch(0, kTouchBegan, 20.0f, 20.0f);
    Frame();
    EXPECT_EQ(0, progress->calls) << "a finger that has only touched down does not paint yet";
    Frame();
    EXPECT_TRUE(PaintMaskCanvas_get_IsPainting(m_Mask));
    EXPECT_EQ(1, progress->calls);
    EXPECT_EQ(1.0f, progress->last);
    EXPECT_EQ(1, completed->calls);
    EXPECT_EQ(1.0f, completed->last);
    Frame();
    EXPECT_EQ(1, progress->calls) << "measuring stops after completion";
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
    m_Mask->progressMaterial = NewMaterial(kConstantJson, LoadGLSLFixture);
    Material_SetColor(m_Mask->progressMaterial, scripting_string_new("_Color"),
                      VuruzEngine_Color{254.0f / 255.0f, 0.0f, 0.0f, 1.0f});
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_NEAR(254.0f / 255.0f, progress->last, 1e-6f);
    EXPECT_EQ(0, completed->calls);
    Material_SetColor(m_Mask->progressMaterial, scripting_string_new("_Color"), VuruzEngine_Color{1.0f, 0.0f, 0.0f, 1.0f});
    RevealProgressMeter_Measure(m_Meter);
    EXPECT_EQ(1, completed->calls);
}

TEST_F(RevealGLESTest, AOnePixelMoveDrawsNothingAndTheNextSampleMeasuresFromTheStoredPoints)
{
    Touch(0, kTouchBegan, 40.0f, 40.0f);
    Frame();
    Touch(0, kTouchMoved, 40.0f, 40.0f);
    Frame();
    EXPECT_GT(PaintedTexels(), 0) << "the first sample stamps";
    PaintMaskCanvas_ClearMask(m_Mask);
    Touch(0, kTouchMoved, 41.0f, 40.0f);
    Frame();
    EXPECT_EQ(0, PaintedTexels()) << "one pixel at divisor 2";
    // The third sample connects back to the first: far enough to draw.
    Touch(0, kTouchMoved, 60.0f, 40.0f);
    Frame();
    EXPECT_GT(PaintedTexels(), 0);
}

TEST_F(RevealGLESTest, FingersNineAndTwelveHaveNoSlotAndChangeNothing)
{
    // Fingers 0 to 8 hold still far off the picture, so that the next ones get IDs 9 to 12.
    for (int32_t finger = 0; finger < 13; ++finger)
    {
        const bool onPicture = finger == 9 || finger == 12;
        Touch(finger, kTouchBegan, onPicture ? 30.0f + finger : -500.0f, onPicture ? 30.0f : -500.0f);
    }
    Frame();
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
            const bool nearStroke = y >= 22 && y < 26 && x >= 2 && x < 30;
            if (!nearStroke)
            {
                EXPECT_EQ(0, reds[size_t(y) * width + x]) << "texel " << x << ", " << y;
            }
        }
    for (int32_t x = 3; x < 28; ++x)
        EXPECT_EQ(255, reds[size_t(24) * width + x]) << "along the stroke at " << x;
}
