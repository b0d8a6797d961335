/*
 * Tests the input field's helper classes on their own: a validator that rewrites text, the
 * scrollbar's event handler and the caret graphic. The validator class is registered with the
 * scripting runtime, so calls made on its base type reach Shouting_Validate. The other two tests
 * build UI objects under the fixture's canvas and check the state left by events and by a graphic
 * rebuild.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/InputValidator.h"
#include "Typeset/ScrollbarEventHandler.h"
#include "Typeset/SelectionCaret.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/VertexHelper.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "VuruzEngine/CoreModule/Mesh.h"

namespace
{
// Refuses digits; anything else goes in upper case at the position, which moves past it.
struct TypesetInputTests_ShoutingValidator
{
    Typeset_TYP_InputValidator base;
};

// Works through the caller's references: on acceptance both the string and the position are
// replaced, on refusal neither is touched and the result is character 0. The position must lie
// between 0 and the text's length, because it is used directly as an insertion point.
System_Char Shouting_Validate(TypesetInputTests_ShoutingValidator*, ScriptingString** text, int32_t* pos,
                              System_Char ch)
{
    if (ch.m_value >= '0' && ch.m_value <= '9')
        return System_Char{0};
    const uint16_t upper = ch.m_value >= 'a' && ch.m_value <= 'z' ? static_cast<uint16_t>(ch.m_value - 32) : ch.m_value;
    // The edit is made on a copy of the UTF-16 units, and a new managed string then takes the
    // place of the caller's reference.
    std::u16string units(reinterpret_cast<const char16_t*>(scripting_string_chars(*text)),
                         scripting_string_length(*text));
    units.insert(units.begin() + *pos, static_cast<char16_t>(upper));
    *text = scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(units.data()), units.size());
    *pos += 1;
    return System_Char{upper};
}
} // namespace

// The & in the signature marks the by-reference parameters that the function receives as pointers.
// The name, signature and virtual flag together make this an override of the base class's
// Validate.
VO2ROD_CLASS_BEGIN(TypesetInputTests_ShoutingValidator, VUZ_TEST_IMAGE, "TypesetInputTests", "ShoutingValidator",
                   VO2ROD_DEF(Typeset_TYP_InputValidator), kTypeAttrPublic)
    VO2ROD_METHOD("Validate", Shouting_Validate, "System.Char", "System.String&,System.Int32&,System.Char",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
class InputHelpersTest : public TypesetUITest
{
protected:
    static std::string Utf8(ScriptingString* s) { return scripting_string_to_utf8(s); }
};

TEST_F(InputHelpersTest, AValidatorAssetRewritesTheTextAndPositionThroughItsOverride)
{
    // The dispatch needs no native side, so the managed instance alone will do.
    auto* validator = reinterpret_cast<Typeset_TYP_InputValidator*>(
        vo2rod_collections::NewObject<TypesetInputTests_ShoutingValidator>(
            VO2ROD_CLASS(TypesetInputTests_ShoutingValidator)));
    ScriptingString* text = scripting_string_new("ac");
    int32_t pos = 1;
    // 'b' (98) becomes 'B' (66) and goes in at index 1 of "ac", giving "aBc" with the position
    // moved to 2. The refused '7' below starts from that state.
    EXPECT_EQ('B', TYP_InputValidator_Validate(validator, &text, &pos, System_Char{'b'}).m_value);
    EXPECT_EQ("aBc", Utf8(text));
    EXPECT_EQ(2, pos);
    EXPECT_EQ(0, TYP_InputValidator_Validate(validator, &text, &pos, System_Char{'7'}).m_value);
    EXPECT_EQ("aBc", Utf8(text)) << "a refused character leaves the text";
    EXPECT_EQ(2, pos);
}

TEST_F(InputHelpersTest, TheScrollbarHandlerFollowsSelectAndDeselectAndAClickOnlyLogs)
{
    GameObject& go = NewUIObject("Scrollbar", nullptr, &m_Canvas->GetGameObject());
    auto* handler = Add<Typeset_TYP_ScrollbarEventHandler>(go, VO2ROD_CLASS(Typeset_TYP_ScrollbarEventHandler));
    VuruzEngine_GameObject* target = reinterpret_cast<VuruzEngine_GameObject*>(Wrap(&go));
    EXPECT_FALSE(handler->isSelected);
    // Capturing starts after the handler is built, so the count at the end covers just the three
    // events sent below.
    CapturedLogRecords log;
    EXPECT_TRUE(UIExecute(target, BaseEventData_New(nullptr), ExecuteEvents_get_selectHandler()));
    EXPECT_TRUE(handler->isSelected);
    EXPECT_TRUE(UIExecute(target, PointerEventData_New(nullptr), ExecuteEvents_get_pointerClickHandler()));
    EXPECT_TRUE(handler->isSelected) << "a click leaves the selection";
    EXPECT_TRUE(UIExecute(target, BaseEventData_New(nullptr), ExecuteEvents_get_deselectHandler()));
    EXPECT_FALSE(handler->isSelected);
    EXPECT_EQ(3u, log.Records().size()) << "one message per event";
}

// Tells the two graphics apart by vertex count: the shared mesh is filled with 8 vertices, which a
// caret rebuild must keep and an image rebuild must replace with the 4 of its quad.
TEST_F(InputHelpersTest, ACaretRebuildLeavesTheMeshItsOwnerWroteWhereAnImageRewritesIt)
{
    GameObject& go = NewUIObject("Caret", "CanvasRenderer", &m_Canvas->GetGameObject());
    auto* caret = Add<Typeset_TYP_SelectionCaret>(go, VO2ROD_CLASS(Typeset_TYP_SelectionCaret));
    VuruzEngine_UI_Image* image = NewImage(nullptr);
    VuruzEngine_Mesh* mesh = Graphic_get_workerMesh();
    struct Row
    {
        VuruzEngine_UI_Graphic* graphic;
        int32_t vertices;
    };
    const Row rows[] = {{&caret->base.base, 8}, {&image->base.base, 4}};
    for (const Row& row : rows)
    {
        VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
        for (int32_t i = 0; i < 8; ++i)
            VertexHelper_AddVert(vh, VuruzEngine_Vector3{float(i), 0.0f, 0.0f}, VuruzEngine_Color32{255, 255, 255, 255},
                                 VuruzEngine_Vector2{0.0f, 0.0f});
        // Both rows use the same worker mesh, so it is refilled each time; otherwise a row would
        // start from what the previous rebuild left.
        VertexHelper_FillMesh(vh, mesh);
        // Rebuild regenerates geometry in the pre-render step only for a graphic marked dirty.
        // Without this call the caret row could pass merely because nothing was rebuilt.
        Graphic_SetVerticesDirty(row.graphic);
        Graphic_Rebuild(row.graphic, kPreRender);
        EXPECT_EQ(row.vertices, Mesh_get_vertexCount(mesh));
    }
}
} // namespace
