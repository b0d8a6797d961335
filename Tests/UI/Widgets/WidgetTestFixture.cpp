/*
 * Sets up a managed runtime with the UI assemblies, play mode and one canvas for each widget test,
 * and takes them down again. Objects are created during the test and remembered by instance ID,
 * which teardown resolves while play mode still runs.
 */
#include "Tests/UI/Widgets/WidgetTestFixture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "UI/Core/CanvasUpdateRegistry.h"

void UIWidgetTestBase::SetUp()
{
    UITest::SetUp();
    // A fatal failure in the base setup only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure())
        return;
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                              "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                              "VuruzEngine.UI.dll"},
                                             {0, 2, 2, 2, 0}));
    // Released stencil copies go at the end of the frame.
    m_PlayMode.Start();
    m_Canvas = &NewCanvas("Canvas", 0);
}

void UIWidgetTestBase::TearDown()
{
    Pass();
    // While playing, so that the masks' released copies are destroyed as in the player.
    for (int32_t id : m_Roots)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    m_Roots.clear();
    // Looking the IDs up again skips objects that the test or the roots' destruction has already
    // removed.
    for (int32_t id : m_Objects)
        if (Object* object = InstanceIDToObjectMap::find(id))
            DestroyObjectChecked(object, false);
    m_PlayMode.Stop();
    UITest::TearDown();
}

VuruzEngine_UI_Image* UIWidgetTestBase::NewImage(GameObject* parent, GameObject** made)
{
    // The renderer is there before the Image component is added and awakes.
    GameObject& go = NewUIObject("Image", "CanvasRenderer", parent != nullptr ? parent : &m_Canvas->GetGameObject());
    RectOf(go).SetSizeDelta(Vector2f(100.0f, 100.0f));
    if (made != nullptr)
        *made = &go;
    return Add<VuruzEngine_UI_Image>(go, VO2ROD_CLASS(VuruzEngine_UI_Image));
}

VuruzEngine_Texture2D* UIWidgetTestBase::NewTexture(int32_t width, int32_t height)
{
    Texture2D& texture = *static_cast<Texture2D*>(
        Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    // Listed before the pixels are set up, so teardown finds the texture even if that fails.
    m_Objects.push_back(texture.GetInstanceID());
    EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
    return reinterpret_cast<VuruzEngine_Texture2D*>(Wrap(&texture));
}

void UIWidgetTestBase::Pass()
{
    CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
}
