// A managed image under a stencil mask, drawn on the OpenGL ES device (Mesa, surfaceless) with the
// built-in "UI/Default" shader and read back.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/GLESSceneDevice.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/BuiltinResourceObjects.h"
#include "Tests/Runtime/Graphics/Sprite/BuiltinResourceFile.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Effects/Shadow.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/StencilMaterial.h"

namespace
{
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// Objects made outside a loaded scene draw as those of the default scene.
uint64_t DefaultSceneMask(Vuruz::Component*)
{
    return 1ull << 63;
}

class UIMaskGLESTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Screen.Start(kWidth, kHeight);
        m_Device = m_Screen.Get();
        ASSERT_NE(nullptr, m_Device);
        InstallInternalCallTable();
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        static const bool s_ClassesInitialized = []
        {
            FinalizeEngineMessages();
            TypeManager::Get().CallInitializeClass();
            GetMessageHandler().SetRootType(&TypeRecords::Object);
            GetMessageHandler().Initialize();
            return true;
        }();
        (void)s_ClassesInitialized;
        ASSERT_NE(nullptr, UI::GetCanvasManager());
        InitScreenManager(new FixedScreen(kWidth, kHeight));
        m_SavedHierarchy = GetTransformHierarchyHooks();
        TransformHierarchyHooks hierarchy = m_SavedHierarchy;
        hierarchy.getRootSceneMask = &DefaultSceneMask;
        SetTransformHierarchyHooks(hierarchy);
        // The graphics without an image draw the white texture.
        InitializeBuiltinTextures();
        BuiltinShaderResources shaders;
        MakeBuiltinShaders(shaders, 4);
        const std::string path = m_Folder / "vuruz default resources";
        std::string error;
        ASSERT_TRUE(WriteBuiltinShaderResources(path, shaders, &error)) << error;
        UseBuiltinResourceFile(path, m_MadePersistentManager);
        m_UsesBuiltinResources = true;
        // The canvas finds its default material's shader by name, as a bundle's shader list holds it.
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        m_Mapper->AddShader(BuiltinResourceInstanceID(kBuiltinUIDefaultShaderLocalID),
                            core::string(kBuiltinUIDefaultShaderName));
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll"},
                                                 {0, 2, 2, 2, 0}));
        m_PlayMode.Start();
    }
    void TearDown() override
    {
        StencilMaterial_ClearAll();
        for (int32_t id : m_Roots)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        m_PlayMode.Stop();
        DestroyTestMonoManager();
        if (m_Mapper != nullptr)
        {
            SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
            DeleteObject(m_Mapper);
        }
        if (m_UsesBuiltinResources)
            StopUsingBuiltinResourceFile(m_MadePersistentManager);
        CleanupBuiltinTextures();
        SetTransformHierarchyHooks(m_SavedHierarchy);
        ReleaseScreenManager();
        m_Screen.Stop();
    }

    // An object stretched over the fraction (xMin, xMax) of its parent's width, at full height.
    GameObject& NewUIObject(const char* name, GameObject* parent, float xMin, float xMax)
    {
        GameObject& go = parent == nullptr ? CreateGameObject(name, "RectTransform", "Canvas", nullptr)
                                           : CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
        RectTransform& rect = *go.QueryComponent<RectTransform>();
        if (parent == nullptr)
        {
            go.QueryComponent<UI::Canvas>()->SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
            m_Roots.push_back(go.GetInstanceID());
            return go;
        }
        rect.SetParent(parent->QueryComponent<RectTransform>(), false);
        rect.SetAnchorMin(Vector2f(xMin, 0.0f));
        rect.SetAnchorMax(Vector2f(xMax, 1.0f));
        rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
        rect.SetAnchoredPosition(Vector2f(0.0f, 0.0f));
        return go;
    }
    template <typename T> static T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(AddScriptComponent(gameObject, klass));
    }
    // A white masking image over the left half of the target and, under it, a red image over the
    // whole target.
    VuruzEngine_UI_Mask* MaskedScene(GameObject** child = nullptr)
    {
        GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
        GameObject& maskObject = NewUIObject("Mask", &canvas, 0.0f, 0.5f);
        Add<VuruzEngine_UI_Image>(maskObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
        VuruzEngine_UI_Mask* mask = Add<VuruzEngine_UI_Mask>(maskObject, VO2ROD_CLASS(VuruzEngine_UI_Mask));
        GameObject& red = NewUIObject("Red", &maskObject, 0.0f, 2.0f);
        VuruzEngine_UI_Image* image = Add<VuruzEngine_UI_Image>(red, VO2ROD_CLASS(VuruzEngine_UI_Image));
        Graphic_set_color(&image->base.base, VuruzEngine_Color{1.0f, 0.0f, 0.0f, 1.0f});
        if (child != nullptr)
            *child = &red;
        return mask;
    }

    // The canvases' layout, the managed rebuild, then the overlays over a blue clear.
    void DrawFrame()
    {
        UI::CanvasManager& canvases = *UI::GetCanvasManager();
        canvases.UpdateCanvasRectTransforms();
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        canvases.UpdateCanvases();
        ASSERT_NE(nullptr, GetPlayerFrameServices().updateAllRenderers);
        GetPlayerFrameServices().updateAllRenderers();
        canvases.EmitGeometryForCameras(UI::CanvasManager::kOnScreenCameras | UI::CanvasManager::kOffScreenCameras, -1);
        m_Device->BeginFrame();
        m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
        GetRenderManager().RenderCameras(0);
        canvases.RenderOverlays(0);
        m_Device->EndFrame();
    }
    std::vector<int> Pixel(int x, int y)
    {
        const std::vector<uint8_t> pixels = m_Screen.ReadBack();
        const size_t at = (size_t(y) * kWidth + x) * 4;
        return std::vector<int>(pixels.begin() + at, pixels.begin() + at + 3);
    }
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* where)
    {
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(expected[c], actual[c], 2) << where << ", channel " << c;
    }

    GfxDeviceGLES* m_Device = nullptr;

private:
    GLESSceneDevice m_Screen;
    TemporaryFolder m_Folder;
    bool m_MadePersistentManager = false;
    bool m_UsesBuiltinResources = false;
    PlayModeManagers m_PlayMode;
    ScriptMapper* m_Mapper = nullptr;
    TransformHierarchyHooks m_SavedHierarchy;
    std::vector<int32_t> m_Roots;
};
} // namespace

TEST_F(UIMaskGLESTest, TheRedChildOfAMaskCoveringTheLeftHalfIsRedOnlyThere)
{
    MaskedScene();
    DrawFrame();
    ExpectNear({255, 0, 0}, Pixel(10, 48), "inside the mask");
    ExpectNear({255, 0, 0}, Pixel(60, 10), "inside the mask, near its edge");
    ExpectNear({0, 0, 255}, Pixel(70, 48), "right of the mask");
    ExpectNear({0, 0, 255}, Pixel(120, 80), "far right of the mask");
}

TEST_F(UIMaskGLESTest, AHiddenMaskGraphicDrawsNothingButStillMasks)
{
    GameObject* child = nullptr;
    VuruzEngine_UI_Mask* mask = MaskedScene(&child);
    Mask_set_showMaskGraphic(mask, false);
    DrawFrame();
    ExpectNear({255, 0, 0}, Pixel(10, 48), "inside the mask");
    ExpectNear({0, 0, 255}, Pixel(70, 48), "right of the mask");
    child->SetActive(false);
    DrawFrame();
    ExpectNear({0, 0, 255}, Pixel(10, 48), "the mask's own graphic");
}

TEST_F(UIMaskGLESTest, AShadowAddsDarkPixelsAtItsDistanceBesideAWhiteImage)
{
    GameObject& canvas = NewUIObject("Canvas", nullptr, 0, 1);
    GameObject& imageObject = NewUIObject("Image", &canvas, 0.25f, 0.5f);
    Add<VuruzEngine_UI_Image>(imageObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
    auto* shadow = Add<VuruzEngine_UI_Shadow>(imageObject, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    Shadow_set_effectColor(shadow, VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f});
    Shadow_set_effectDistance(shadow, VuruzEngine_Vector2{10.0f, 0.0f});
    DrawFrame();
    // The image covers x 32 to 64; its shadow 42 to 74, behind it.
    ExpectNear({255, 255, 255}, Pixel(48, 48), "the image over its shadow");
    ExpectNear({0, 0, 0}, Pixel(70, 48), "the shadow right of the image");
    ExpectNear({0, 0, 255}, Pixel(80, 48), "beyond the shadow");
    ExpectNear({0, 0, 255}, Pixel(20, 48), "left of the image");
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(shadow), false);
    DrawFrame();
    ExpectNear({0, 0, 255}, Pixel(70, 48), "the shadow switched off");
}
