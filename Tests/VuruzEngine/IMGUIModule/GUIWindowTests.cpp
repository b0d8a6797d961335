/*
 * Runs a window function that throws inside a GUI pass and checks which skin is current during the
 * call and after it. The function records the skin it sees, a catch inside the pass body records
 * the skin left behind, and the rethrown exception then takes the fixture's Pass through its
 * exception ending.
 */
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

// Window functions for the tests, as a script would declare them.
struct GUIWindowTestFunctions
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(GUIWindowTestFunctions);

namespace
{
VuruzEngine_GUISkin* s_SkinInsideWindow = nullptr;

void Throwing(int32_t)
{
    // Read before the raise, since nothing after it runs.
    s_SkinInsideWindow = GUI_get_skin();
    scripting_raise_exception(scripting_object_new(VO2ROD_CLASS(System_InvalidOperationException)));
}

class GUIWindowTest : public ManagedGUITest
{
protected:
    static VuruzEngine_GUI_WindowFunction* Function(const char* name)
    {
        // The 1 is the parameter count. The method is static, so the delegate below gets a null
        // target.
        ScriptingMethodPtr method = scripting_class_get_method_from_name(VO2ROD_CLASS(GUIWindowTestFunctions), name, 1);
        return reinterpret_cast<VuruzEngine_GUI_WindowFunction*>(
            ManagedDelegate::Create(VO2ROD_CLASS(VuruzEngine_GUI_WindowFunction), nullptr, method));
    }
};

TEST_F(GUIWindowTest, AWindowFunctionThatThrowsStillGetsItsOwnersSkinBack)
{
    VuruzEngine_GUISkin* windowSkin = MakeSkin();
    ASSERT_NE(nullptr, windowSkin);
    GUISkin_Apply(windowSkin);
    VuruzEngine_GUISkin* after = nullptr;
    s_SkinInsideWindow = nullptr;
    EXPECT_FALSE(Pass(kGUIEventRepaint, [&] {
        try
        {
            GUI_CallWindowDelegate(Function("Throwing"), 1, kInstanceID, windowSkin, 0, 0.0f, 0.0f,
                                   GUISkin_GetSlot(windowSkin, kSkinWindow));
        }
        catch (const ManagedException&)
        {
            // Read here because Pass ends the GUI once the exception reaches it, and the skin seen
            // after that would say nothing about the window call.
            after = GUI_get_skin();
            // Pass needs the exception to keep it in m_Thrown and to return false.
            throw;
        }
    }));
    EXPECT_EQ(windowSkin, s_SkinInsideWindow);
    EXPECT_EQ(m_Skin, after);
    ASSERT_NE(nullptr, m_Thrown);
    EXPECT_EQ(VO2ROD_CLASS(System_InvalidOperationException), scripting_object_get_class(m_Thrown));
}
} // namespace

VO2ROD_CLASS_BEGIN(GUIWindowTestFunctions, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngineTests", "GUIWindowTestFunctions",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Throwing", Throwing, "System.Void", "System.Int32", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
