/*
 * Registers small script classes whose OnGUI carries a GUITarget attribute with displays, a bare
 * one or none, and checks the display mask found for each. A single table drives the test: every
 * row asks the attribute lookup for a method by name, and the OnGUI rows also ask the GUI module
 * what it keeps for the class. Displays are bits, so the two answers differ only where no display
 * was listed.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassBuilder.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/VuruzEngine/IMGUIModule/ManagedGUITestFixture.h"
#include "VuruzEngine/IMGUIModule/GUITargetAttribute.h"

// Behaviours as compiled scripts would declare them:
//   class OnDisplayOne { [GUITarget(1)] void OnGUI(); }
//   class OnDisplaysZeroAndTwo { [GUITarget(0, 2)] public void OnGUI(); }
//   class EveryDisplay { [GUITarget] void OnGUI(); }
//   class Unmarked { void OnGUI(); }
//   class InheritsDisplayOne : OnDisplaysZeroAndTwo { }
namespace
{
// The scripts have no fields, so one layout serves them all; the typedefs exist to give each
// registered class its own name.
struct GUITargetTests_Script
{
    ScriptingObject header;
};
typedef GUITargetTests_Script GUITargetTests_OnDisplayOne;
typedef GUITargetTests_Script GUITargetTests_OnDisplaysZeroAndTwo;
typedef GUITargetTests_Script GUITargetTests_EveryDisplay;
typedef GUITargetTests_Script GUITargetTests_Unmarked;
typedef GUITargetTests_Script GUITargetTests_Inherits;

// Empty, because only the method's presence and its attributes matter here.
void OnGUI(GUITargetTests_Script*)
{
}
} // namespace

// The attribute call is the variadic part so that the comma in a list such as {0, 2} does not
// split it into separate macro arguments. It names no method and follows directly after OnGUI is
// added. A script without an attribute passes (void)0 to keep the statement valid.
#define VUZ_GUI_TARGET_SCRIPT(S, name, access, ...)                                                        \
    VO2ROD_CLASS_BEGIN(S, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngineTests", name, VO2ROD_DEF(System_Object),     \
                       kTypeAttrPublic)                                                                    \
        VO2ROD_METHOD("OnGUI", OnGUI, "System.Void", "", access);                                          \
        __VA_ARGS__;                                                                                       \
    VO2ROD_CLASS_END()

VUZ_GUI_TARGET_SCRIPT(GUITargetTests_OnDisplayOne, "OnDisplayOne", kMethodAttrPrivate,
                      builder.MethodAttribute("VuruzEngine.GUITargetAttribute", {1}))
VUZ_GUI_TARGET_SCRIPT(GUITargetTests_OnDisplaysZeroAndTwo, "OnDisplaysZeroAndTwo", kMethodAttrPublic,
                      builder.MethodAttribute("VuruzEngine.GUITargetAttribute", {0, 2}))
VUZ_GUI_TARGET_SCRIPT(GUITargetTests_EveryDisplay, "EveryDisplay", kMethodAttrPrivate,
                      builder.MethodAttribute("VuruzEngine.GUITargetAttribute"))
VUZ_GUI_TARGET_SCRIPT(GUITargetTests_Unmarked, "Unmarked", kMethodAttrPrivate, (void)0)

VO2ROD_CLASS_BEGIN(GUITargetTests_Inherits, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngineTests", "InheritsDisplays",
                   VO2ROD_DEF(GUITargetTests_OnDisplaysZeroAndTwo), kTypeAttrPublic)
VO2ROD_CLASS_END()

namespace
{
class GUITargetTest : public ManagedGUITest
{
};

// The engine asks for "OnGUI" of the script class; a mask of -1 or none runs on display 0 only.
TEST_F(GUITargetTest, TheAttributeOfAnOnGUINamesTheDisplaysItRunsFor)
{
    // Display n is bit n: {1} gives 1 << 1 = 0x2, and {0, 2} gives 0x1 | 0x4 = 0x5. The inheriting
    // class declares no OnGUI and must get its base's mask. A bare attribute, no attribute and a
    // method the class lacks all answer -1.
    const struct
    {
        ScriptingClass* script;
        const char* method;
        int32_t answer;
        int32_t displays; // as the module keeps it for the behaviour
    } cases[] = {
        {VO2ROD_CLASS(GUITargetTests_OnDisplayOne), "OnGUI", 0x2, 0x2},
        {VO2ROD_CLASS(GUITargetTests_OnDisplaysZeroAndTwo), "OnGUI", 0x5, 0x5},
        {VO2ROD_CLASS(GUITargetTests_Inherits), "OnGUI", 0x5, 0x5},
        {VO2ROD_CLASS(GUITargetTests_EveryDisplay), "OnGUI", -1, 0x1},
        {VO2ROD_CLASS(GUITargetTests_Unmarked), "OnGUI", -1, 0x1},
        {VO2ROD_CLASS(GUITargetTests_OnDisplayOne), "Update", -1, 0x1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(scripting_class_get_name(c.script));
        EXPECT_EQ(c.answer, GUITargetAttribute_GetGUITargetAttrValue(scripting_class_get_type_object(c.script),
                                                                     scripting_string_new(c.method)));
        // HasOnGUI takes just the class, so the Update row is checked through the attribute lookup
        // alone.
        if (std::string(c.method) == "OnGUI")
        {
            EXPECT_EQ(c.displays, m_Module.HasOnGUI(c.script));
        }
    }
}
} // namespace
