/*
 * Exercises canvas texts from creation through queued or forced regeneration to the meshes,
 * materials and canvas renderer they end up with. The fixture builds on the world text fixture, so
 * both kinds of text share one synthetic font and one settings object, and it adds an overlay
 * canvas as the default parent. Tests either let the will-render-canvases pass drain the rebuild
 * queue or call a regeneration function directly, then read the text info arrays or material
 * properties. Many of them write fields straight into the text and then call the step that would
 * normally follow, so the order of those two matters. Materials created along the way are handed
 * to m_Made.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/LineInfo.h"
#include "Typeset/MaterialManager.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/TextInfo.h"
#include "Typeset/SubMeshUI.h"
#include "Typeset/TypesetUI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
// Render mode given to NewCanvas for the fixture's canvas. The depth test sets it against a canvas
// made with mode 2.
constexpr int32_t kOverlay = 0;

// Canvas texts over the world text's synthetic font and settings, on an overlay canvas.
class CanvasTextTest : public WorldTextTest
{
protected:
    // Extends the world text set-up with the default rectangle size and the canvas. The size is
    // stored before a test creates its first canvas text, so a new text can pick it up from the
    // settings.
    void SetUp() override
    {
        WorldTextTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // checked here. Without the return, the next line would go on to use m_Settings after a
        // failed set-up.
        if (HasFatalFailure())
            return;
        m_Settings->canvasTextRectSize = VuruzEngine_Vector2{200.0f, 100.0f};
        m_Canvas = &NewCanvas("Canvas", kOverlay);
    }
    GameObject& CanvasObject() { return m_Canvas->GetGameObject(); }
    // The fixture holds the native canvas, while scripting calls such as Canvas_set_scaleFactor
    // take the managed object, hence the wrapping.
    VuruzEngine_Canvas* ManagedCanvas() { return reinterpret_cast<VuruzEngine_Canvas*>(Wrap(m_Canvas)); }
    // Creates the object under the given parent, or under the fixture's canvas when parent is
    // null, then adds the script and sets the string through the normal setter. Nothing is laid
    // out here: the character count stays 0 until a regeneration runs. Pass made to receive the
    // game object, for instance to hang children under it.
    Typeset_TypesetUI* NewCanvasText(const char* text, GameObject* parent = nullptr, GameObject** made = nullptr)
    {
        GameObject& go = NewUIObject("Canvas Text", nullptr, parent != nullptr ? parent : &CanvasObject());
        if (made != nullptr)
            *made = &go;
        auto* ui = reinterpret_cast<Typeset_TypesetUI*>(AddScript(go, VO2ROD_CLASS(Typeset_TypesetUI)));
        TYP_Text_set_text(&ui->base, scripting_string_new(text));
        return ui;
    }
    static Typeset_TYP_TextInfo* Info(Typeset_TYP_Text* text) { return text->m_textInfo; }
    // Scans the graphic rebuild queue for this exact pointer. The layout rebuild queue is not
    // looked at, so false says nothing about a pending layout rebuild.
    static bool IsQueued(void* text)
    {
        VuruzEngine_UI_UniqueList* queue = CanvasUpdateRegistry_get_instance()->m_GraphicRebuildQueue;
        for (int32_t i = 0; i < UniqueList_get_Count(queue); ++i)
            if (UniqueList_get_Item(queue, i) == text)
                return true;
        return false;
    }
    // The untyped pointer is reinterpreted without a check, so the caller must pass a component
    // that derives from Behaviour.
    static void SetEnabled(void* component, bool enabled)
    {
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(component), enabled);
    }
    // Number of stencil materials the manager currently holds. The list is static and outlives a
    // single text, so tests compare it with a count taken beforehand instead of with a fixed
    // number.
    static int32_t StencilRecords()
    {
        // The static fields are filled by the class initializer. It has to run before the list is
        // read, because a test may get here before anything else has touched the manager.
        scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_MaterialManager));
        return List_get_Count(VO2ROD_STATICS(Typeset_TYP_MaterialManager)->m_StencilMaterials);
    }

    // Describes a material property found by its position in the shader property table. Just the
    // first component takes x, the other three are 0: a colour made with 1.0f therefore starts as
    // r 1, g 0, b 0, a 0, which the colour test relies on.
    static TestShaderProperty Property(int32_t position, int32_t type, float x = 0.0f)
    {
        return TestShaderProperty{TYP_ShaderUtilities_PropertyName(position), type, x, 0.0f, 0.0f, 0.0f};
    }
    // Float property whose position indexes the table behind TYP_ShaderUtilities_Name, not the one
    // Property uses. The kTYPShaderName_ constants belong here and the kTYPShaderID_ constants
    // belong to Property.
    static TestShaderProperty Named(int32_t namePosition, float value)
    {
        return TestShaderProperty{TYP_ShaderUtilities_Name(namePosition), SerializedProperty::kFloat, value, 0, 0, 0};
    }
    static float Value(VuruzEngine_Material* material, int32_t namePosition)
    {
        return Material_GetFloat(material, scripting_string_new(TYP_ShaderUtilities_Name(namePosition)));
    }
    // Copies the pointers into a managed array of the same length and order. The position is the
    // material slot, and null entries are kept so that tests can pass a slot without a material.
    static ScriptingArray* Materials(const std::vector<VuruzEngine_Material*>& materials)
    {
        ScriptingArray* array =
            scripting_array_new(VO2ROD_CLASS(VuruzEngine_Material), sizeof(VuruzEngine_Material*), materials.size());
        std::copy(materials.begin(), materials.end(), vo2rod_collections::Elements<VuruzEngine_Material*>(array));
        return array;
    }
    // Engine identity of an object. Comparing ids asks whether two references name the same engine
    // object, without requiring the two pointers to be equal.
    static int32_t Id(void* object) { return EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(object)); }
    // A canvas text laid out as "a", a fallback glyph, "b": material 0 the font's, material 1 drawn by child 1.
    void MakeTextWithFallback()
    {
        // The fallback font must be in the font's list before the text is regenerated, since the
        // Greek letter gets its glyph, and with it the second material, during that layout.
        m_Fallback = MakeSyntheticFallbackFont(m_Made);
        List_Add(m_Font->fallbackFontAssets, m_Fallback);
        m_Text = NewCanvasText("a\u03b1b");
        TypesetUI_RegenerateNow(m_Text);
        m_Child = TypesetUI_SubMeshAt(m_Text, 1);
        // A fatal assertion ends this helper but not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would carry on with a null child.
        ASSERT_NE(nullptr, m_Child);
    }

    UI::Canvas* m_Canvas = nullptr;
    // This pointer and the two below stay null until MakeTextWithFallback has run.
    Typeset_TYP_FontAsset* m_Fallback = nullptr;
    Typeset_TypesetUI* m_Text = nullptr;
    Typeset_TYP_SubMeshUI* m_Child = nullptr;
};

// The default font is removed before the text is created, because start-up is when the text looks
// for one. The text then stays un-awake: the render pass lays out nothing, and switching it off
// and on does not put it in the rebuild queue.
TEST_F(CanvasTextTest, WithoutAFontAtStartUpTheTextWarnsOnceAndNeverDraws)
{
    m_Settings->defaultFontAsset = nullptr;
    TestLogRecorder log;
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    EXPECT_FALSE(text->base.m_isAwake);
    EXPECT_EQ(1u, log.Count("Please assign a font asset"));
    Canvas_SendWillRenderCanvases();
    EXPECT_EQ(0, Info(&text->base)->characterCount);
    EXPECT_EQ(0, Mesh_get_vertexCount(text->base.m_mesh));
    SetEnabled(text, false);
    SetEnabled(text, true);
    EXPECT_FALSE(IsQueued(text)) << "enabling does nothing";
}

// Creating the text lays nothing out, so the count of 0 after the first call shows that the
// disabled text was skipped. The second call differs just in its flag and produces the five
// characters of "Hello".
TEST_F(CanvasTextTest, RegeneratingNowSkipsAnInactiveTextUnlessTheFlagSaysOtherwise)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    SetEnabled(text, false);
    TypesetUI_RegenerateNow(text);
    EXPECT_EQ(0, Info(&text->base)->characterCount);
    EXPECT_EQ(0, Mesh_get_vertexCount(text->base.m_mesh));
    TypesetUI_RegenerateNowEvenIfInactive(text, true);
    EXPECT_EQ(5, Info(&text->base)->characterCount);
}

// Two setters run between the render passes, yet the old layout of 5 characters stays readable
// until the next pass. That pass lays out "Hi" with 2 characters and takes the text off the queue.
TEST_F(CanvasTextTest, AChangeIsQueuedOnceAndRegeneratedAtThePreRenderStage)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    Canvas_SendWillRenderCanvases();
    EXPECT_EQ(5, Info(&text->base)->characterCount);
    TYP_Text_set_text(&text->base, scripting_string_new("Hi"));
    TYP_Text_set_fontSize(&text->base, 12.0f);
    EXPECT_TRUE(IsQueued(text));
    EXPECT_EQ(5, Info(&text->base)->characterCount) << "nothing is laid out in a setter";
    Canvas_SendWillRenderCanvases();
    EXPECT_EQ(2, Info(&text->base)->characterCount);
    EXPECT_FALSE(IsQueued(text));
}

// The renderer draws with the font's material, not the graphic's default one.
TEST_F(CanvasTextTest, TheRendererTakesTheFontsMaterial)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello", nullptr);
    // Writing the field does not notify the renderer, so UpdateMaterial is called by hand to push
    // the material across.
    text->base.m_fontSharedMaterial = MakeTypesetTestMaterial("Font", {}, m_Made);
    TypesetUI_UpdateMaterial(text);
    VuruzEngine_CanvasRenderer* renderer = TypesetUI_get_canvasRenderer(text);
    EXPECT_EQ(1, CanvasRenderer_get_materialCount(renderer));
    EXPECT_EQ(text->base.m_fontSharedMaterial, CanvasRenderer_GetMaterial(renderer, 0));
}

TEST_F(CanvasTextTest, UnderAMaskTheTextRendersWithAStencilMaterialReleasedOnceOnDisable)
{
    GameObject& holder = NewUIObject("Mask", nullptr, &CanvasObject());
    AddScript(holder, VO2ROD_CLASS(VuruzEngine_UI_Image));
    AddScript(holder, VO2ROD_CLASS(VuruzEngine_UI_Mask));
    // Counted after the mask exists and before the text does, so a record made for the mask itself
    // is already in the baseline and the difference of 1 belongs to the text.
    const int32_t before = StencilRecords();
    Typeset_TypesetUI* text = NewCanvasText("Hello", &holder);
    // A shader with the UI's stencil reference, as the text shaders have.
    text->base.m_fontSharedMaterial = MakeTypesetTestMaterial(
        "Stencil", {{TYP_ShaderUtilities_PropertyName(kTYPShaderID_StencilID), SerializedProperty::kFloat, 0, 0, 0, 0}},
        m_Made);
    // Asking for the masked material creates the stencil variant, stores it in m_MaskMaterial and
    // adds one record. Disabling the text gives the record back and clears the field.
    VuruzEngine_Material* rendered = TypesetUI_GetMaskedMaterial(text, text->base.m_fontSharedMaterial);
    EXPECT_NE(text->base.m_fontSharedMaterial, rendered);
    EXPECT_EQ(rendered, text->base.base.m_MaskMaterial);
    EXPECT_EQ(before + 1, StencilRecords());
    SetEnabled(text, false);
    EXPECT_EQ(nullptr, text->base.base.m_MaskMaterial);
    EXPECT_EQ(before, StencilRecords());
    // Calls the handler a second time on a text that is already disabled. The cleared
    // m_MaskMaterial leaves it nothing to release, so the record count must stay at the baseline.
    TypesetUI_OnDisable(text);
    EXPECT_EQ(before, StencilRecords()) << "nothing is released twice";
}

// Expected numbers for a rectangle 100 wide and 50 high: margins of 10 on both sides give a half
// width of (100 - 20) / 2 = 40 around 0. Negative margins count as 0, which leaves 50. A left
// margin of 20 alone gives 40 again, with the centre moved right by 20 / 2 = 10. The half height
// is 25 throughout.
TEST_F(CanvasTextTest, TheClipRectangleStaysInsidePositiveMarginsOnly)
{
    struct Case
    {
        VuruzEngine_Vector4 margin;
        float halfWidth;
        float centreX;
    };
    const Case cases[] = {{{10.0f, 0.0f, 10.0f, 0.0f}, 40.0f, 0.0f},
                          {{-10.0f, 0.0f, -10.0f, 0.0f}, 50.0f, 0.0f},
                          {{20.0f, 0.0f, 0.0f, 0.0f}, 40.0f, 10.0f}};
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    RectTransform_set_sizeDelta(TypesetUI_get_rectTransform(text), VuruzEngine_Vector2{100.0f, 50.0f});
    TypesetUI_TurnMaskingOn(text);
    VuruzEngine_Material* material = text->base.m_fontSharedMaterial;
    // With both softness values at 0, the expected clip values follow from the rectangle and the
    // margins alone.
    Material_SetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessX), 0.0f);
    Material_SetFloat(material, TYP_ShaderUtilities_ID(kTYPShaderID_MaskSoftnessY), 0.0f);
    for (const Case& c : cases)
    {
        text->base.m_margin = c.margin;
        TypesetUI_UpdateMask(text);
        const VuruzEngine_Vector4 clip = Material_GetVector(material, TYP_ShaderUtilities_ID(kTYPShaderID_ClipRect));
        EXPECT_FLOAT_EQ(c.halfWidth, clip.z) << c.margin.x;
        EXPECT_FLOAT_EQ(c.centreX, clip.x) << c.margin.x;
        EXPECT_FLOAT_EQ(25.0f, clip.w);
    }
}

// Lays out the same string as a world text and as a canvas text and compares characters and lines
// field by field. A change to one layout path that is not made in the other shows up here.
TEST_F(CanvasTextTest, TheCanvasLayoutEqualsTheOrthographicWorldLayout)
{
    const char* source = "Hello wide world\nand a second paragraph that wraps";
    Typeset_Typeset* world = NewWorldText(source);
    Typeset_TypesetUI* ui = NewCanvasText(source);
    Typeset_ForceMeshUpdate(world);
    TypesetUI_RegenerateNow(ui);
    Typeset_TYP_TextInfo* a = Info(&world->base);
    Typeset_TYP_TextInfo* b = Info(&ui->base);
    // The counts are fatal assertions because they bound the loops below: with unequal counts,
    // indexing both arrays by the same i could leave the shorter one.
    ASSERT_EQ(a->characterCount, b->characterCount);
    ASSERT_EQ(a->lineCount, b->lineCount);
    // The source has one line break, so two lines would appear without any wrapping. A third line
    // proves that wrapping took part in the comparison.
    ASSERT_GT(b->lineCount, 2) << "the second paragraph wraps";
    const Typeset_TYP_CharacterInfo* ca = TYP_TextInfo_Characters(a);
    const Typeset_TYP_CharacterInfo* cb = TYP_TextInfo_Characters(b);
    for (int32_t i = 0; i < a->characterCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ca[i].character, cb[i].character);
        EXPECT_EQ(ca[i].lineNumber, cb[i].lineNumber);
        EXPECT_EQ(ca[i].isVisible, cb[i].isVisible);
        EXPECT_FLOAT_EQ(ca[i].origin, cb[i].origin);
        EXPECT_FLOAT_EQ(ca[i].baseLine, cb[i].baseLine);
        EXPECT_FLOAT_EQ(ca[i].bottomLeft.x, cb[i].bottomLeft.x);
        EXPECT_FLOAT_EQ(ca[i].topRight.y, cb[i].topRight.y);
        EXPECT_FLOAT_EQ(ca[i].vertex_BL.position.x, cb[i].vertex_BL.position.x);
        EXPECT_FLOAT_EQ(ca[i].vertex_TR.position.y, cb[i].vertex_TR.position.y);
    }
    const auto* la = vo2rod_collections::Elements<Typeset_TYP_LineInfo>(a->lineInfo);
    const auto* lb = vo2rod_collections::Elements<Typeset_TYP_LineInfo>(b->lineInfo);
    for (int32_t i = 0; i < a->lineCount; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(la[i].firstCharacterIndex, lb[i].firstCharacterIndex);
        EXPECT_EQ(la[i].lastCharacterIndex, lb[i].lastCharacterIndex);
        EXPECT_FLOAT_EQ(la[i].ascender, lb[i].ascender);
        EXPECT_FLOAT_EQ(la[i].baseline, lb[i].baseline);
        EXPECT_FLOAT_EQ(la[i].maxAdvance, lb[i].maxAdvance);
    }
}

// The second UV set carries the distance field scale in y. With a scale factor of 2, a record
// scale of 0.5 and a lossy scale of 2 would give 0.5 * 2 / 2 = 0.5 on the four corners of the
// glyph.
TEST_F(CanvasTextTest, OnAnOverlayCanvasTheDistanceFieldScaleIsDividedByTheScaleFactor)
{
    Canvas_set_scaleFactor(ManagedCanvas(), 2.0f);
    Typeset_TypesetUI* text = NewCanvasText("A");
    TypesetUI_RegenerateNow(text);
    const Typeset_TYP_CharacterInfo& record = TYP_TextInfo_Characters(Info(&text->base))[0];
    const float lossyY =
        Transform_get_lossyScale(reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(text))).y;
    const auto* uv2 = vo2rod_collections::Elements<VuruzEngine_Vector2>(TYP_TextInfo_Meshes(Info(&text->base))[0].uvs2);
    // A record scale of 0 would make both sides of the comparison 0 and let it pass without
    // testing anything.
    ASSERT_GT(record.scale, 0.0f);
    for (int32_t v = 0; v < 4; ++v)
        EXPECT_FLOAT_EQ(record.scale * lossyY / 2.0f, uv2[v].y) << v;
}

// The margin's x is the left inset and its y the top inset. In a 200 by 100 rectangle centred on
// its pivot, the top edge at 50 puts the first ascender at 30, and the left edge at -100 puts the
// first pen of both lines at -90.
TEST_F(CanvasTextTest, TopLeftMarginsMoveTheFirstLineDownAndEveryPenIn)
{
    Typeset_TypesetUI* text = NewCanvasText("Hi\nthere");
    text->base.m_margin = VuruzEngine_Vector4{10.0f, 20.0f, 0.0f, 0.0f};
    // The margin was written straight into the field, so the inner size has to be recomputed
    // before the layout uses it.
    TypesetUI_UpdateInnerSize(text);
    TypesetUI_RegenerateNow(text);
    const VuruzEngine_Rect rect = RectTransform_get_rect(TypesetUI_get_rectTransform(text));
    Typeset_TYP_TextInfo* info = Info(&text->base);
    const auto* lines = vo2rod_collections::Elements<Typeset_TYP_LineInfo>(info->lineInfo);
    ASSERT_EQ(2, info->lineCount);
    EXPECT_FLOAT_EQ(rect.y + rect.height - 20.0f, lines[0].ascender);
    const Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(info);
    for (int32_t line = 0; line < 2; ++line)
        EXPECT_FLOAT_EQ(rect.x + 10.0f, records[lines[line].firstCharacterIndex].origin) << line;
}

// The limit affects drawing, not layout: six characters are still counted and keep their quads,
// but the last three have their corners at zero. Vertex positions therefore stay tied to the
// character order, with the quad of "d" starting at vertex 3 * 4 = 12.
TEST_F(CanvasTextTest, CharactersBeyondTheShownLimitKeepDegenerateQuads)
{
    Typeset_TypesetUI* text = NewCanvasText("abcdef");
    text->base.m_maxVisibleCharacters = 3;
    TypesetUI_RegenerateNow(text);
    Typeset_TYP_TextInfo* info = Info(&text->base);
    EXPECT_EQ(6, info->characterCount);
    const auto* vertices = vo2rod_collections::Elements<VuruzEngine_Vector3>(TYP_TextInfo_Meshes(info)[0].vertices);
    int32_t drawn = 0;
    int32_t degenerate = 0;
    for (int32_t quad = 0; quad < 6; ++quad)
    {
        bool zero = true;
        // A quad counts as degenerate when its four corners are at zero in x and y. One corner at
        // the origin is not enough, since a drawn glyph may touch it.
        for (int32_t v = 0; v < 4; ++v)
            zero = zero && vertices[quad * 4 + v].x == 0.0f && vertices[quad * 4 + v].y == 0.0f;
        ++(zero ? degenerate : drawn);
    }
    EXPECT_EQ(3, drawn);
    EXPECT_EQ(3, degenerate);
}

TEST_F(CanvasTextTest, ChildrenFoundAtStartUpBeyondTheEightSlotsAreAllKept)
{
    GameObject* made = nullptr;
    Typeset_TypesetUI* first = NewCanvasText("x", nullptr, &made);
    for (int32_t i = 0; i < 9; ++i)
    {
        GameObject& child = NewUIObject("Sub", nullptr, made);
        AddScript(child, VO2ROD_CLASS(Typeset_TYP_SubMeshUI));
    }
    // The children were added after the text had started, so start-up is run again by hand to make
    // it collect them.
    TypesetUI_Awake(first);
    // Slot 0 stands for the text's own material and children begin at 1, so nine children need ten
    // slots. The check is fatal because the loop below reads up to index 9.
    ASSERT_GE(TypesetUI_SubMeshSlots(first), 10);
    for (int32_t k = 1; k <= 9; ++k)
        EXPECT_NE(nullptr, TypesetUI_SubMeshAt(first, k)) << k;
}

// The colours and the outline width change the text's own instance; the font's material, which
// every other text of the font draws with, keeps its values.
TEST_F(CanvasTextTest, FaceAndOutlineColoursGoIntoTheTextsInstanceNotTheFontsMaterial)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    VuruzEngine_Material* fontMaterial =
        MakeTypesetTestMaterial("Coloured",
                                {Property(kTYPShaderID_FaceColor, SerializedProperty::kColor, 1.0f),
                                 Property(kTYPShaderID_OutlineColor, SerializedProperty::kColor, 1.0f)},
                                m_Made);
    text->base.m_fontSharedMaterial = fontMaterial;
    const int32_t face = TYP_ShaderUtilities_ID(kTYPShaderID_FaceColor);
    const int32_t outline = TYP_ShaderUtilities_ID(kTYPShaderID_OutlineColor);
    const VuruzEngine_Color before = Material_GetColor(fontMaterial, face);
    const VuruzEngine_Color outlineBefore = Material_GetColor(fontMaterial, outline);

    TYP_Text_set_faceColor(&text->base, VuruzEngine_Color32{255, 0, 51, 255});
    VuruzEngine_Material* instance = text->base.m_fontMaterial;
    ASSERT_NE(nullptr, instance);
    // The setter made this instance, not the test, so it is added to m_Made by hand like the
    // materials the test creates itself.
    TrackTestObject(instance, m_Made);
    EXPECT_NE(Id(fontMaterial), Id(instance));
    EXPECT_EQ(instance, text->base.m_fontSharedMaterial);
    const VuruzEngine_Color written = Material_GetColor(instance, face);
    EXPECT_FLOAT_EQ(1.0f, written.r);
    EXPECT_FLOAT_EQ(0.0f, written.g);
    // 51 / 255 = 0.2, the byte colour converted to a float.
    EXPECT_FLOAT_EQ(0.2f, written.b);
    // Blue is compared because it tells the two materials apart: the font's starts at 0 and the
    // instance now has 0.2. Red is 1 in both and would hide a write to the wrong material.
    EXPECT_FLOAT_EQ(before.b, Material_GetColor(fontMaterial, face).b) << "the font's material is untouched";

    TYP_Text_set_outlineColor(&text->base, VuruzEngine_Color32{0, 255, 0, 128});
    EXPECT_EQ(instance, text->base.m_fontMaterial) << "the second colour reuses the instance";
    EXPECT_FLOAT_EQ(128.0f / 255.0f, Material_GetColor(instance, outline).a);
    EXPECT_FLOAT_EQ(outlineBefore.a, Material_GetColor(fontMaterial, outline).a);
    EXPECT_EQ(0, TYP_Text_get_faceColor(&text->base).g) << "the getter reads the instance";
}

TEST_F(CanvasTextTest, TheOutlineWidthIsClampedOntoADrawnInstanceAndWidensThePadding)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    DistanceFieldValues values;
    values.outlineWidth = 0.0f;
    VuruzEngine_Material* fontMaterial = MakeDistanceFieldTestMaterial(values, m_Made);
    text->base.m_fontSharedMaterial = fontMaterial;
    // Stores the padding for an outline width of 0 as the baseline that the last check compares
    // against.
    text->base.m_padding = TypesetUI_ComputePadding(text);
    const float unpadded = text->base.m_padding;
    const int32_t width = TYP_ShaderUtilities_ID(kTYPShaderID_OutlineWidth);
    // Widths are clamped to the range 0 to 1, so 1.5 is stored as 1 and -0.5 as 0. The order
    // matters: the last case leaves 0.25 on the instance, and the padding check after the loop
    // needs a width above 0.
    const struct
    {
        float given;
        float stored;
    } cases[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        TYP_Text_set_outlineWidth(&text->base, c.given);
        ASSERT_NE(nullptr, text->base.m_fontMaterial);
        EXPECT_FLOAT_EQ(c.stored, Material_GetFloat(text->base.m_fontMaterial, width)) << c.given;
    }
    TrackTestObject(text->base.m_fontMaterial, m_Made);
    EXPECT_FLOAT_EQ(0.0f, Material_GetFloat(fontMaterial, width));
    EXPECT_EQ(text->base.m_fontMaterial, CanvasRenderer_GetMaterial(TypesetUI_get_canvasRenderer(text), 0))
        << "the renderer draws the instance";
    EXPECT_GT(text->base.m_padding, unpadded);
}

// With neither a shared material nor an instance there is nothing to copy, so the setters must
// return without creating one. Both fields are cleared because either could otherwise serve as the
// source.
TEST_F(CanvasTextTest, AMaterialSetterWithoutAnyMaterialChangesNothing)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    text->base.m_fontSharedMaterial = nullptr;
    text->base.m_fontMaterial = nullptr;
    TYP_Text_set_faceColor(&text->base, VuruzEngine_Color32{1, 2, 3, 4});
    TYP_Text_set_outlineWidth(&text->base, 0.5f);
    EXPECT_EQ(nullptr, text->base.m_fontMaterial);
    EXPECT_EQ(nullptr, text->base.m_fontSharedMaterial);
}

// Screen-space overlay canvases draw without a depth test; a text asks for that on any canvas.
TEST_F(CanvasTextTest, TheDepthTestIsOffOnAnOverlayCanvasOrForAnOverlayText)
{
    UI::Canvas& worldCanvas = NewCanvas("World Canvas", 2);
    GameObject& loose = NewUIObject("No Canvas", nullptr, nullptr);
    // The materials start at 7, a value that neither outcome writes, so an untouched property can
    // be told from a written 0 or 4. The last row shows that a text without a canvas is left alone
    // even when it is marked as overlay.
    const struct
    {
        GameObject* parent;
        bool isOverlay;
        float depthTest;
    } cases[] = {{&CanvasObject(), false, 0.0f},
                 {&CanvasObject(), true, 0.0f},
                 {&worldCanvas.GetGameObject(), false, 4.0f},
                 {&worldCanvas.GetGameObject(), true, 0.0f},
                 {&loose, true, 7.0f}};
    for (const auto& c : cases)
    {
        Typeset_TypesetUI* text = NewCanvasText("Hello", c.parent);
        text->base.m_fontSharedMaterial =
            MakeTypesetTestMaterial("Depth", {Named(kTYPShaderName_ZTestMode, 7.0f)}, m_Made);
        // Clears the stored canvas so that the result comes from looking it up again through the
        // text's parents.
        text->m_canvas = nullptr;
        text->base.m_isOverlay = c.isOverlay;
        TypesetUI_ApplyDepthTest(text);
        EXPECT_FLOAT_EQ(c.depthTest, Value(text->base.m_fontSharedMaterial, kTYPShaderName_ZTestMode))
            << (c.parent == &loose ? "no canvas" : "") << " overlay text " << c.isOverlay;
    }
    // Repeats the overlay text on the world canvas through the public setter, which has to apply
    // the depth test itself. The loop above set the flag directly and made that call by hand.
    Typeset_TypesetUI* text = NewCanvasText("Hello", &worldCanvas.GetGameObject());
    text->base.m_fontSharedMaterial = MakeTypesetTestMaterial("Depth", {Named(kTYPShaderName_ZTestMode, 7.0f)}, m_Made);
    TYP_Text_set_isOverlay(&text->base, true);
    EXPECT_FLOAT_EQ(0.0f, Value(text->base.m_fontSharedMaterial, kTYPShaderName_ZTestMode)) << "through the setter";
}

// Turning culling on writes 2 and turning it off writes 0. Both materials start at 7, so a
// material the setter missed would fail the first pair of checks. The text is read through its
// material for rendering, the child through its shared material.
TEST_F(CanvasTextTest, CullingReachesTheMaterialsForRenderingOfTheTextAndItsSubMeshes)
{
    ASSERT_NO_FATAL_FAILURE(MakeTextWithFallback());
    m_Text->base.m_fontSharedMaterial = MakeTypesetTestMaterial("Own", {Named(kTYPShaderName_CullMode, 7.0f)}, m_Made);
    m_Child->m_sharedMaterial = MakeTypesetTestMaterial("Child", {Named(kTYPShaderName_CullMode, 7.0f)}, m_Made);
    TYP_Text_set_enableCulling(&m_Text->base, true);
    EXPECT_FLOAT_EQ(2.0f, Value(TypesetUI_get_materialForRendering(m_Text), kTYPShaderName_CullMode));
    EXPECT_FLOAT_EQ(2.0f, Value(m_Child->m_sharedMaterial, kTYPShaderName_CullMode));
    TYP_Text_set_enableCulling(&m_Text->base, false);
    EXPECT_FLOAT_EQ(0.0f, Value(TypesetUI_get_materialForRendering(m_Text), kTYPShaderName_CullMode));
    EXPECT_FLOAT_EQ(0.0f, Value(m_Child->m_sharedMaterial, kTYPShaderName_CullMode));
}

// Starts from 7 so that both branches must write: 0 for an orthographic text, 0.875 otherwise.
// Both passes use one material, so the second also shows that the filter comes back after having
// been 0.
TEST_F(CanvasTextTest, ThePerspectiveFilterIsOffForAnOrthographicText)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    text->base.m_fontSharedMaterial = MakeTypesetTestMaterial(
        "Perspective", {Property(kTYPShaderID_PerspectiveFilter, SerializedProperty::kFloat, 7.0f)}, m_Made);
    const int32_t filter = TYP_ShaderUtilities_ID(kTYPShaderID_PerspectiveFilter);
    for (bool orthographic : {true, false})
    {
        text->base.m_isOrthographic = orthographic;
        TypesetUI_ApplyPerspectiveFilter(text);
        EXPECT_FLOAT_EQ(orthographic ? 0.0f : 0.875f, Material_GetFloat(text->base.m_fontSharedMaterial, filter));
    }
}

// The environment angles turn the reflection: 90 degrees about y takes x to -z.
TEST_F(CanvasTextTest, TheEnvironmentRotationBecomesTheMatrixOnlyWithAnEnvironmentMap)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    VuruzEngine_Material* material =
        MakeTypesetTestMaterial("Reflective",
                                {Property(kTYPShaderID_EnvMap, SerializedProperty::kTexture),
                                 Property(kTYPShaderID_EnvMatrixRotation, SerializedProperty::kVector)},
                                m_Made);
    text->base.m_fontSharedMaterial = material;
    // The first three components are the angles in degrees. The 33 in the fourth is not an angle,
    // and the expected matrix shows no trace of it.
    Material_SetVector(material, TYP_ShaderUtilities_ID(kTYPShaderID_EnvMatrixRotation),
                       VuruzEngine_Vector4{0.0f, 90.0f, 0.0f, 33.0f});
    Material_SetTexture(material, TYP_ShaderUtilities_ID(kTYPShaderID_EnvMap), nullptr);
    const VuruzEngine_Matrix4x4 untouched = text->m_EnvMapMatrix;
    TypesetUI_ApplyEnvRotation(text);
    EXPECT_EQ(0, std::memcmp(&untouched, &text->m_EnvMapMatrix, sizeof untouched)) << "no map, no matrix";

    // The atlas merely serves as a texture that is not null, since the presence of a map is what
    // lets the matrix be built.
    Material_SetTexture(material, TYP_ShaderUtilities_ID(kTYPShaderID_EnvMap),
                        reinterpret_cast<VuruzEngine_Texture*>(m_Font->atlas));
    TypesetUI_ApplyEnvRotation(text);
    const VuruzEngine_Vector3 x =
        Matrix4x4_MultiplyPoint3x4(&text->m_EnvMapMatrix, VuruzEngine_Vector3{1.0f, 0.0f, 0.0f});
    // A small tolerance is needed because the cosine of 90 degrees does not come out as exactly 0
    // in float arithmetic.
    EXPECT_NEAR(0.0f, x.x, 1e-6f);
    EXPECT_NEAR(0.0f, x.y, 1e-6f);
    EXPECT_NEAR(-1.0f, x.z, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, text->m_EnvMapMatrix.e33) << "no translation, unit scale";
}

// Slot 0 is the text's material and slot 1 the child's. Reading the shared list creates no
// instances, whereas reading the instance list makes one for each slot and puts that array in
// place of the shared list. The shared entries are therefore checked first.
TEST_F(CanvasTextTest, TheSharedMaterialListsNameTheTextsAndEachSubMeshsMaterial)
{
    ASSERT_NO_FATAL_FAILURE(MakeTextWithFallback());
    ASSERT_EQ(2, Info(&m_Text->base)->materialCount);
    ScriptingArray* shared = TYP_Text_get_fontSharedMaterials(&m_Text->base);
    ASSERT_EQ(2u, shared->length);
    auto* entries = vo2rod_collections::Elements<VuruzEngine_Material*>(shared);
    EXPECT_EQ(m_Text->base.m_fontSharedMaterial, entries[0]);
    EXPECT_EQ(Id(m_Fallback->base.material), Id(entries[1]));
    EXPECT_EQ(shared, TYP_Text_get_fontSharedMaterials(&m_Text->base)) << "the list is kept while the count holds";

    ScriptingArray* copies = TYP_Text_get_fontMaterials(&m_Text->base);
    ASSERT_EQ(2u, copies->length);
    auto* instances = vo2rod_collections::Elements<VuruzEngine_Material*>(copies);
    // Reading the list created both instances, so they are added to m_Made here.
    for (int32_t i = 0; i < 2; ++i)
        TrackTestObject(instances[i], m_Made);
    EXPECT_EQ(m_Text->base.m_fontMaterial, instances[0]);
    EXPECT_EQ(m_Child->m_material, instances[1]);
    EXPECT_NE(Id(m_Fallback->base.material), Id(instances[1]));
    EXPECT_EQ(copies, m_Text->base.m_fontSharedMaterials) << "the instances become the shared list";
}

// Only a material of the same atlas replaces a slot's; a sub-mesh that draws a material of its own keeps it.
TEST_F(CanvasTextTest, SettingTheSharedMaterialsTakesOnlyMaterialsOfTheSlotsAtlas)
{
    ASSERT_NO_FATAL_FAILURE(MakeTextWithFallback());
    const int32_t mainTex = TYP_ShaderUtilities_ID(kTYPShaderID_MainTex);
    // Builds a material whose main texture is the given font's atlas, which is what decides
    // whether it fits a slot.
    auto withAtlas = [&](const char* name, Typeset_TYP_FontAsset* font)
    {
        VuruzEngine_Material* material = MakeTypesetTestMaterial(name, {}, m_Made);
        Material_SetTexture(material, mainTex, reinterpret_cast<VuruzEngine_Texture*>(font->atlas));
        return material;
    };
    // Lets the child accept replacements, so that the refusals below can come from the atlas check
    // and not from the child keeping a material of its own.
    m_Child->m_isDefaultMaterial = true;
    VuruzEngine_Material* original = m_Text->base.m_fontSharedMaterial;
    VuruzEngine_Material* originalChild = m_Child->m_sharedMaterial;
    // Crossed atlases, a null entry and one without a texture: none of them fits.
    TYP_Text_set_fontSharedMaterials(&m_Text->base, Materials({withAtlas("Crossed", m_Fallback), nullptr}));
    TYP_Text_set_fontSharedMaterials(
        &m_Text->base, Materials({MakeTypesetTestMaterial("Blank", {}, m_Made), withAtlas("Crossed", m_Font)}));
    EXPECT_EQ(original, m_Text->base.m_fontSharedMaterial);
    EXPECT_EQ(originalChild, m_Child->m_sharedMaterial);

    VuruzEngine_Material* own = withAtlas("Own", m_Font);
    VuruzEngine_Material* childs = withAtlas("Childs", m_Fallback);
    // The same two fitting materials are now set twice with just this flag changed. Slot 0 takes
    // its material the first time, while the child waits until the flag is true again.
    m_Child->m_isDefaultMaterial = false;
    TYP_Text_set_fontSharedMaterials(&m_Text->base, Materials({own, childs}));
    EXPECT_EQ(own, m_Text->base.m_fontSharedMaterial);
    EXPECT_EQ(originalChild, m_Child->m_sharedMaterial) << "a sub-mesh of its own material keeps it";
    m_Child->m_isDefaultMaterial = true;
    TYP_Text_set_fontSharedMaterials(&m_Text->base, Materials({own, childs}));
    EXPECT_EQ(childs, m_Child->m_sharedMaterial);
    EXPECT_EQ(childs, vo2rod_collections::Elements<VuruzEngine_Material*>(m_Text->base.m_fontSharedMaterials)[1]);
}

// The child draws the fallback font's material itself: asking the graphic for it would have made an
// instance, of a null material while the child was being added.
TEST_F(CanvasTextTest, AFallbackGlyphGetsAChildThatDrawsTheFallbackFontsMaterial)
{
    // The three characters are "a", the Greek letter and "b". The middle one comes from the
    // fallback font, and that is what makes the child exist.
    ASSERT_NO_FATAL_FAILURE(MakeTextWithFallback());
    EXPECT_EQ(3, Info(&m_Text->base)->characterCount);
    EXPECT_EQ(nullptr, m_Child->m_material) << "no instance was made";
    EXPECT_EQ(Id(m_Fallback->base.material),
              Id(CanvasRenderer_GetMaterial(TYP_SubMeshUI_get_canvasRenderer(m_Child), 0)));
}
// A sprite animation changes a mesh's vertices and hands it back through the base's geometry slot;
// the canvas text must take it with bounds that follow the new vertices.
TEST_F(CanvasTextTest, AMeshHandedBackThroughTheGeometrySlotGetsItsBoundsRecalculated)
{
    ASSERT_NO_FATAL_FAILURE(MakeTextWithFallback());
    VuruzEngine_Mesh* mesh = TYP_SubMeshUI_get_mesh(m_Child);
    ASSERT_NE(nullptr, mesh);
    // Plants bounds that are far away and have no size. If the call below kept them, the centre
    // checks and the extent check would all fail.
    Mesh_set_bounds(mesh, VuruzEngine_Bounds{{1000.0f, 1000.0f, 1000.0f}, {0.0f, 0.0f, 0.0f}});
    // Looks the method up on the base class by name and argument count and calls it through the
    // object's virtual slot, as a caller that knows just the base type would. The final 1 is the
    // child's material index.
    UI_VIRTUAL(void (*)(Typeset_TYP_Text*, VuruzEngine_Mesh*, int32_t), &m_Text->base, VO2ROD_CLASS(Typeset_TYP_Text),
               "UpdateGeometry", 2)(&m_Text->base, mesh, 1);
    const VuruzEngine_Bounds bounds = Mesh_get_bounds(mesh);
    // The default rectangle is 200 by 100, so bounds recalculated from the child's glyph must have
    // their centre well inside these limits, far from the planted 1000.
    EXPECT_LT(std::fabs(bounds.m_Center.x), 200.0f);
    EXPECT_LT(std::fabs(bounds.m_Center.y), 100.0f);
    EXPECT_GT(bounds.m_Extent.x, 0.0f);
}
} // namespace
