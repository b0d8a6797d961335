#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Tests/Runtime/Camera/RenderLoops/GLES/GLESSceneDevice.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"

class GfxDeviceGLES;
class ScriptMapper;

// Managed UI graphics on overlay canvases drawn on the OpenGL ES device (Mesa, surfaceless) with the
// built-in "UI/Default" shader and read back, in play mode.
class UISceneGLESTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override;
    void TearDown() override;

    // An object stretched over the fraction (xMin, xMax) of its parent's width, at full height; without
    // a parent, an overlay canvas.
    GameObject& NewUIObject(const char* name, GameObject* parent, float xMin, float xMax);
    template <typename T> static T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(AddScriptComponent(gameObject, klass));
    }
    // The canvases' layout, the managed rebuild, then the overlays over a blue clear.
    void DrawFrame();
    std::vector<int> Pixel(int x, int y);
    static void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* where);

    GfxDeviceGLES* m_Device = nullptr;
    std::vector<int32_t> m_Objects;
    // Further managed images the test program links (a derived fixture's constructor names them).
    std::vector<std::string> m_ExtraImages;

private:
    GLESSceneDevice m_Screen;
    // The built-in resource file is written here.
    std::string m_Folder;
    bool m_MadePersistentManager = false;
    bool m_UsesBuiltinResources = false;
    PlayModeManagers m_PlayMode;
    ScriptMapper* m_Mapper = nullptr;
    TransformHierarchyHooks m_SavedHierarchy;
    std::vector<int32_t> m_Roots;
};
