#pragma once
#include <vector>
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include "UI/Widgets/Image.h"

// The managed UI library over an overlay canvas, in play mode. Objects listed in m_Objects go with
// the roots at the end, after one last canvas update.
class UIWidgetTestBase : public UITest
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T> static T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        return reinterpret_cast<T*>(AddScriptComponent(gameObject, klass));
    }
    // A 100 x 100 image centred on its parent (the canvas when none is given).
    VuruzEngine_UI_Image* NewImage(GameObject* parent, GameObject** made = nullptr);
    // A readable RGBA32 texture's managed wrapper.
    VuruzEngine_Texture2D* NewTexture(int32_t width, int32_t height);
    static void Pass();

    UI::Canvas* m_Canvas = nullptr;
    PlayModeManagers m_PlayMode;
    std::vector<int32_t> m_Objects;
};
