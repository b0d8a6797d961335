/*
 * Builds a small engine around an OpenGL ES device so that managed UI can be drawn and its pixels
 * checked. SetUp brings up the device, scripting, the built-in shaders and play mode in dependency
 * order, and TearDown takes them down again. Tests build a tree with NewUIObject, call DrawFrame,
 * then sample the result with Pixel and ExpectNear. Canvas ids collected in m_Roots tell TearDown
 * what to destroy.
 */
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/UISceneGLESTest.h"
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Tests/Fixtures/Graphics/FixedScreen.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/Masks/BuiltinResourceObjects.h"
#include "Tests/Runtime/Graphics/Sprite/BuiltinResourceFile.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Widgets/StencilMaterial.h"

namespace
{
// Objects made outside a loaded scene draw as those of the default scene.
uint64_t DefaultSceneMask(Vuruz::Component*)
{
    return 1ull << 63;
}
} // namespace

void UISceneGLESTest::SetUp()
{
    m_Screen.Start(kWidth, kHeight);
    m_Device = m_Screen.Get();
    ASSERT_NE(nullptr, m_Device);
    InstallInternalCallTable();
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    // The type and message tables belong to the process, so the static initializer fills them for
    // the first test and later tests skip it.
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
    // Copying the current hooks and replacing one keeps the others working; TearDown puts the
    // saved set back.
    m_SavedHierarchy = GetTransformHierarchyHooks();
    TransformHierarchyHooks hierarchy = m_SavedHierarchy;
    hierarchy.getRootSceneMask = &DefaultSceneMask;
    SetTransformHierarchyHooks(hierarchy);
    // The graphics without an image draw the white texture.
    InitializeBuiltinTextures();
    BuiltinShaderResources shaders;
    MakeBuiltinShaders(shaders, 4);
    m_Folder = NewTemporaryFolder("vuruz-files");
    ASSERT_FALSE(m_Folder.empty());
    const std::string path = m_Folder + "/vuruz default resources";
    std::string error;
    ASSERT_TRUE(WriteBuiltinShaderResources(path, shaders, &error)) << error;
    UseBuiltinResourceFile(path, m_MadePersistentManager);
    // Set only once the file is in use, because TearDown also runs after a failed assertion in
    // SetUp and must not stop what never started.
    m_UsesBuiltinResources = true;
    // The canvas finds its default material's shader by name, as a bundle's shader list holds it.
    m_Mapper = static_cast<ScriptMapper*>(
        Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
    // The id comes from the persistent manager, so this has to follow UseBuiltinResourceFile.
    m_Mapper->AddShader(BuiltinResourceInstanceID(kBuiltinUIDefaultShaderLocalID),
                        core::string(kBuiltinUIDefaultShaderName));
    std::vector<std::string> images = {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                       "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                       "VuruzEngine.UI.dll"};
    std::vector<int32_t> types = {0, 2, 2, 2, 0};
    images.insert(images.end(), m_ExtraImages.begin(), m_ExtraImages.end());
    // The two lists run in parallel, and extra images get type 0: two of them make the types 0, 2,
    // 2, 2, 0, 0, 0.
    types.resize(images.size(), 0);
    ASSERT_NE(nullptr, CreateTestMonoManager(images, types));
    m_PlayMode.Start();
}

void UISceneGLESTest::TearDown()
{
    StencilMaterial_ClearAll();
    // Ids are kept instead of pointers, so an object that a test has already destroyed is simply
    // not found and is skipped.
    for (int32_t id : m_Roots)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    // Assets go after the graphics that use them.
    for (int32_t id : m_Objects)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    m_PlayMode.Stop();
    DestroyTestMonoManager();
    if (m_Mapper != nullptr)
    {
        // The context lets go of the mapper before it is deleted, so it never holds a dangling
        // pointer.
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        DeleteObject(m_Mapper);
    }
    if (m_UsesBuiltinResources)
        StopUsingBuiltinResourceFile(m_MadePersistentManager);
    CleanupBuiltinTextures();
    SetTransformHierarchyHooks(m_SavedHierarchy);
    ReleaseScreenManager();
    m_Screen.Stop();
    if (!m_Folder.empty())
        RemoveFolderTree(m_Folder);
    m_Folder.clear();
    m_Roots.clear();
    m_Objects.clear();
}

GameObject& UISceneGLESTest::NewUIObject(const char* name, GameObject* parent, float xMin, float xMax)
{
    GameObject& go = parent == nullptr ? CreateGameObject(name, "RectTransform", "Canvas", nullptr)
                                       : CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    RectTransform& rect = *go.QueryComponent<RectTransform>();
    if (parent == nullptr)
    {
        go.QueryComponent<UI::Canvas>()->SetRenderMode(UI::Canvas::kScreenSpaceOverlay);
        // Only canvases are recorded; child objects are expected to go with their root.
        m_Roots.push_back(go.GetInstanceID());
        return go;
    }
    rect.SetParent(parent->QueryComponent<RectTransform>(), false);
    rect.SetAnchorMin(Vector2f(xMin, 0.0f));
    rect.SetAnchorMax(Vector2f(xMax, 1.0f));
    // With no size delta or offset the rectangle is exactly the anchored area: 0.25 to 0.5 of a
    // 128 pixel canvas gives x 32 to 64.
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    rect.SetAnchoredPosition(Vector2f(0.0f, 0.0f));
    return go;
}

void UISceneGLESTest::DrawFrame()
{
    UI::CanvasManager& canvases = *UI::GetCanvasManager();
    // Each step feeds the next: the canvas rectangles give the layout its sizes, the managed
    // rebuild uses them, and the canvases then take up the rebuilt graphics before geometry is
    // emitted.
    canvases.UpdateCanvasRectTransforms();
    CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
    canvases.UpdateCanvases();
    ASSERT_NE(nullptr, GetPlayerFrameServices().updateAllRenderers);
    GetPlayerFrameServices().updateAllRenderers();
    canvases.EmitGeometryForCameras(UI::CanvasManager::kOnScreenCameras | UI::CanvasManager::kOffScreenCameras, -1);
    m_Device->BeginFrame();
    m_Device->Clear(kGfxClearAll, ColorRGBAf(0, 0, 1, 1), 1.0f, 0);
    GetRenderManager().RenderCameras(0);
    // Overlays come after the cameras so that they end up on top of the blue clear and anything a
    // camera drew.
    canvases.RenderOverlays(0);
    m_Device->EndFrame();
}

std::vector<int> UISceneGLESTest::Pixel(int x, int y)
{
    const std::vector<uint8_t> pixels = m_Screen.ReadBack();
    // Four bytes a pixel, row by row: (10, 48) starts at (48 * 128 + 10) * 4 = 24616. The
    // coordinates must lie inside the target, as nothing checks them, and alpha is left out of the
    // result.
    const size_t at = (size_t(y) * kWidth + x) * 4;
    return std::vector<int>(pixels.begin() + at, pixels.begin() + at + 3);
}

void UISceneGLESTest::ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* where)
{
    // The tolerance absorbs rounding in blending and colour conversion: for an expected 255, 253
    // passes and 252 fails.
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(expected[c], actual[c], 2) << where << ", channel " << c;
}
