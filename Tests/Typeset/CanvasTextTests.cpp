#include <gtest/gtest.h>
#include <cmath>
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
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/MaskableGraphic.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
constexpr int32_t kOverlay = 0;

// Canvas texts over the world text's synthetic font and settings, on an overlay canvas.
class CanvasTextTest : public WorldTextTest
{
protected:
    void SetUp() override
    {
        WorldTextTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Settings->canvasTextRectSize = VuruzEngine_Vector2{200.0f, 100.0f};
        m_Canvas = &NewCanvas("Canvas", kOverlay);
    }
    GameObject& CanvasObject() { return m_Canvas->GetGameObject(); }
    VuruzEngine_Canvas* ManagedCanvas() { return reinterpret_cast<VuruzEngine_Canvas*>(Wrap(m_Canvas)); }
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
    static bool IsQueued(void* text)
    {
        VuruzEngine_UI_UniqueList* queue = CanvasUpdateRegistry_get_instance()->m_GraphicRebuildQueue;
        for (int32_t i = 0; i < UniqueList_get_Count(queue); ++i)
            if (UniqueList_get_Item(queue, i) == text)
                return true;
        return false;
    }
    static void SetEnabled(void* component, bool enabled)
    {
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(component), enabled);
    }
    static int32_t StencilRecords()
    {
        scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_MaterialManager));
        return List_get_Count(VO2ROD_STATICS(Typeset_TYP_MaterialManager)->m_StencilMaterials);
    }

    UI::Canvas* m_Canvas = nullptr;
};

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

TEST_F(CanvasTextTest, RegeneratingNowSkipsAnInactiveTextUnlessTheFlagSaysOtherwise)
{
    Typeset_TypesetUI* text = NewCanvasText("Hello");
    SetEnabled(text, false);
    TypesetUI_ForceMeshUpdate(text);
    EXPECT_EQ(0, Info(&text->base)->characterCount);
    EXPECT_EQ(0, Mesh_get_vertexCount(text->base.m_mesh));
    TypesetUI_ForceMeshUpdate(text, true);
    EXPECT_EQ(5, Info(&text->base)->characterCount);
}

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
    const int32_t before = StencilRecords();
    Typeset_TypesetUI* text = NewCanvasText("Hello", &holder);
    // A shader with the UI's stencil reference, as the text shaders have.
    text->base.m_fontSharedMaterial = MakeTypesetTestMaterial(
        "Stencil", {{TYP_ShaderUtilities_PropertyName(kTYPShaderID_StencilID), SerializedProperty::kFloat, 0, 0, 0, 0}},
        m_Made);
    VuruzEngine_Material* rendered = TypesetUI_GetModifiedMaterial(text, text->base.m_fontSharedMaterial);
    EXPECT_NE(text->base.m_fontSharedMaterial, rendered);
    EXPECT_EQ(rendered, text->base.base.m_MaskMaterial);
    EXPECT_EQ(before + 1, StencilRecords());
    SetEnabled(text, false);
    EXPECT_EQ(nullptr, text->base.base.m_MaskMaterial);
    EXPECT_EQ(before, StencilRecords());
    TypesetUI_OnDisable(text);
    EXPECT_EQ(before, StencilRecords()) << "nothing is released twice";
}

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
    TypesetUI_EnableMasking(text);
    VuruzEngine_Material* material = text->base.m_fontSharedMaterial;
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

TEST_F(CanvasTextTest, TheCanvasLayoutEqualsTheOrthographicWorldLayout)
{
    const char* source = "Hello wide world\nand a second paragraph that wraps";
    Typeset_Typeset* world = NewWorldText(source);
    Typeset_TypesetUI* ui = NewCanvasText(source);
    Typeset_ForceMeshUpdate(world);
    TypesetUI_ForceMeshUpdate(ui);
    Typeset_TYP_TextInfo* a = Info(&world->base);
    Typeset_TYP_TextInfo* b = Info(&ui->base);
    ASSERT_EQ(a->characterCount, b->characterCount);
    ASSERT_EQ(a->lineCount, b->lineCount);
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

TEST_F(CanvasTextTest, OnAnOverlayCanvasTheDistanceFieldScaleIsDividedByTheScaleFactor)
{
    Canvas_set_scaleFactor(ManagedCanvas(), 2.0f);
    Typeset_TypesetUI* text = NewCanvasText("A");
    TypesetUI_ForceMeshUpdate(text);
    const Typeset_TYP_CharacterInfo& record = TYP_TextInfo_Characters(Info(&text->base))[0];
    const float lossyY =
        Transform_get_lossyScale(reinterpret_cast<VuruzEngine_Transform*>(TypesetUI_get_rectTransform(text))).y;
    const auto* uv2 = vo2rod_collections::Elements<VuruzEngine_Vector2>(TYP_TextInfo_Meshes(Info(&text->base))[0].uvs2);
    ASSERT_GT(record.scale, 0.0f);
    for (int32_t v = 0; v < 4; ++v)
        EXPECT_FLOAT_EQ(record.scale * lossyY / 2.0f, uv2[v].y) << v;
}

TEST_F(CanvasTextTest, TopLeftMarginsMoveTheFirstLineDownAndEveryPenIn)
{
    Typeset_TypesetUI* text = NewCanvasText("Hi\nthere");
    text->base.m_margin = VuruzEngine_Vector4{10.0f, 20.0f, 0.0f, 0.0f};
    TypesetUI_ComputeMarginSize(text);
    TypesetUI_ForceMeshUpdate(text);
    const VuruzEngine_Rect rect = RectTransform_get_rect(TypesetUI_get_rectTransform(text));
    Typeset_TYP_TextInfo* info = Info(&text->base);
    const auto* lines = vo2rod_collections::Elements<Typeset_TYP_LineInfo>(info->lineInfo);
    ASSERT_EQ(2, info->lineCount);
    EXPECT_FLOAT_EQ(rect.y + rect.height - 20.0f, lines[0].ascender);
    const Typeset_TYP_CharacterInfo* records = TYP_TextInfo_Characters(info);
    for (int32_t line = 0; line < 2; ++line)
        EXPECT_FLOAT_EQ(rect.x + 10.0f, records[lines[line].firstCharacterIndex].origin) << line;
}

TEST_F(CanvasTextTest, CharactersBeyondTheShownLimitKeepDegenerateQuads)
{
    Typeset_TypesetUI* text = NewCanvasText("abcdef");
    text->base.m_maxVisibleCharacters = 3;
    TypesetUI_ForceMeshUpdate(text);
    Typeset_TYP_TextInfo* info = Info(&text->base);
    EXPECT_EQ(6, info->characterCount);
    const auto* vertices = vo2rod_collections::Elements<VuruzEngine_Vector3>(TYP_TextInfo_Meshes(info)[0].vertices);
    int32_t drawn = 0;
    int32_t degenerate = 0;
    for (int32_t quad = 0; quad < 6; ++quad)
    {
        bool zero = true;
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
    TypesetUI_Awake(first);
    ASSERT_GE(TypesetUI_SubMeshSlots(first), 10);
    for (int32_t k = 1; k <= 9; ++k)
        EXPECT_NE(nullptr, TypesetUI_SubMeshAt(first, k)) << k;
}
} // namespace
