#pragma once
// The paint mask and its meter on an overlay canvas of the OpenGL ES UI scene: the surface covers the
// screen unless a size is given, the brush is 8 pixels square, and frames are driven by hand.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Game/GameImage.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/RevealProgressMeter.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Fixtures/DataTool/StoredShaderSupport.h"
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Transform.h"

// A subscriber to the meter's events that counts and keeps the last value.
struct GameRevealTests_Listener
{
    ScriptingObject header;
    int32_t calls;
    float last;
};
VO2ROD_DECLARE_CLASS(GameRevealTests_Listener);

// One colour from the material over whatever it covers: a progress material that reports a fixed byte.
const char kConstantJson[] = R"({
  "name": "Test/ConstantRed",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0},
    "programs": {"vertex": [{"file": "UnlitColor.glsl"}], "fragment": [{"file": "UnlitColor.glsl"}]}
  }]}]
})";

// A program file of the game's own shaders; false when it cannot be read.
bool LoadGameShaderFile(const std::string& file, std::vector<uint8_t>& bytes);

class RevealScene : public UISceneGLESTest
{
protected:
    RevealScene() { m_ExtraImages = {VUZ_GAME_IMAGE}; }

    void SetUp() override
    {
        UISceneGLESTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Input.reset(new TestInputManagerScope());
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0.0f, 1.0f);
        GameObject& surface = NewUIObject("Surface", &canvas, 0.0f, 1.0f);
        if (m_SurfaceWidth > 0.0f)
        {
            RectTransform& rect = *surface.QueryComponent<RectTransform>();
            rect.SetAnchorMin(Vector2f(0.5f, 0.5f));
            rect.SetAnchorMax(Vector2f(0.5f, 0.5f));
            rect.SetSizeDelta(Vector2f(m_SurfaceWidth, m_SurfaceHeight));
        }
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

    VuruzEngine_Material* NewMaterial(const std::string& json, bool (*load)(const std::string&, std::vector<uint8_t>&) = LoadGameShaderFile)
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

    // A surface of its own size in pixels, centred; zero: the screen.
    float m_SurfaceWidth = 0.0f;
    float m_SurfaceHeight = 0.0f;
    std::unique_ptr<TestInputManagerScope> m_Input;
    Game_PaintMaskCanvas* m_Mask = nullptr;
    Game_RevealProgressMeter* m_Meter = nullptr;
    int m_Fingers[16] = {};
};
