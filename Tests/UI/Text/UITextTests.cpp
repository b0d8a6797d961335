/*
 * Follows a Text from its string and font data through the generated vertices to the mesh, and
 * checks which changes mark it dirty and how it reacts when its font's texture is rebuilt. The
 * fixture provides a canvas, fonts and texts, and a listener class whose static method counts
 * layout notices. A new text starts out dirty, so tests that watch the flags run Pass, which
 * performs the canvas update, before the change they care about. Others populate a mesh directly
 * and compare vertex counts. Teardown has a fixed order, since texts, generators and fonts depend
 * on each other.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/Text/DejaVuFontObject.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Widgets/WidgetTestSupport.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Text/FontData.h"
#include "UI/Text/FontUpdateTracker.h"
#include "UI/Text/Text.h"

namespace
{
// A class of the test image whose static method counts the layout notices it hears.
struct UITextTests_Listener
{
    // No further fields are needed: the one method is static and no instance is created here.
    ScriptingObject header;
};
// Shared by the tests in this file and therefore set back in SetUp.
int s_LayoutNotices = 0;
void Listener_Hear()
{
    ++s_LayoutNotices;
}
} // namespace

VO2ROD_CLASS_BEGIN(UITextTests_Listener, "UITextTests.dll", "UITextTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Hear", Listener_Hear, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
class UITextTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        if (HasFatalFailure())
            return;
        // Six names and six numbers that belong together by position. The last image holds the
        // listener class registered above.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll", "UITextTests.dll"},
                                                 {0, 2, 2, 2, 0, 0}));
        // Play mode runs before the canvas is made and is stopped in TearDown only after the
        // recorded objects have been destroyed.
        m_PlayMode.Start();
        m_Canvas = &NewCanvas("Canvas", 0);
        s_LayoutNotices = 0;
    }
    void TearDown() override
    {
        // Lets the registry work off what is still queued while the texts exist, so that no
        // rebuild is left waiting for one that is about to be destroyed.
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        // The generators' native halves would wait for finalizers the collector need not run.
        for (VuruzEngine_UI_Text* text : m_Texts)
            for (VuruzEngine_TextGenerator* generator : {text->m_TextGenerator, text->m_LayoutTextGenerator})
                if (generator != nullptr)
                    TextGenerator_Dispose(generator);
        // These are plain pointers to script objects whose native side goes next, so they are
        // dropped first.
        m_Texts.clear();
        // The texts go first, so that they leave the tracker while their fonts still live.
        for (int32_t id : m_Roots)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        m_Roots.clear();
        // Fonts come after the roots. Objects are kept by id and looked up here, so one that has
        // already gone is passed over instead of being destroyed twice.
        for (int32_t id : m_Objects)
            if (Object* object = InstanceIDToObjectMap::find(id))
                DestroyObjectChecked(object, false);
        m_PlayMode.Stop();
        UITest::TearDown();
    }

    // DejaVu Sans as a dynamic font of the size, or a font of fixed size without glyph data.
    VuruzEngine_Font* NewFont(bool dynamic, int32_t fontSize = 16)
    {
        TextRendering::Font* font = NewFontObject(fontSize, dynamic, m_Objects);
        // A fatal assertion is not possible in a function that returns a value, so a missing font
        // is reported here and handed on as null.
        EXPECT_NE(nullptr, font) << "DejaVu Sans is missing";
        return font != nullptr ? ManagedFontOf(*font) : nullptr;
    }
    // A 200 x 50 text on the canvas, or off any canvas.
    VuruzEngine_UI_Text* NewText(VuruzEngine_Font* font, const char* text, bool onCanvas = true)
    {
        GameObject& go = NewUIObject("Text", "CanvasRenderer", onCanvas ? &m_Canvas->GetGameObject() : nullptr);
        RectOf(go).SetSizeDelta(Vector2f(200.0f, 50.0f));
        auto* made = reinterpret_cast<VuruzEngine_UI_Text*>(AddScriptComponent(go, VO2ROD_CLASS(VuruzEngine_UI_Text)));
        // Font and string go through the setters, so the text comes back dirty and needs a Pass
        // before a test can watch for new changes.
        Text_set_font(made, font);
        Text_set_text(made, scripting_string_new(text));
        m_Texts.push_back(made);
        return made;
    }
    // Populates a fresh helper directly, outside the registry. This also makes the text's
    // generator lay out the current string.
    static int32_t MeshVertexCount(VuruzEngine_UI_Text* text)
    {
        VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
        Text_OnPopulateMesh(text, vh);
        return VertexHelper_get_currentVertexCount(vh);
    }
    // Populates nothing, so the count is that of the latest generation, even if the string has
    // changed since.
    static int32_t GeneratedVertexCount(VuruzEngine_UI_Text* text)
    {
        return List_get_Count(TextGenerator_get_verts(Text_get_textGenerator(text)));
    }
    static void Pass() { CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance()); }
    static bool VerticesDirty(VuruzEngine_UI_Text* text) { return text->base.base.m_VertsDirty; }
    // The target is null because Hear is static. The delegate replaces any callback that was set
    // before.
    static void ListenToLayout(VuruzEngine_UI_Text* text)
    {
        text->base.base.m_OnDirtyLayoutCallback = ManagedDelegate::Create(
            VO2ROD_CLASS(System_Action), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(UITextTests_Listener), "Hear", 0));
    }
    // The event is a static field of the Font class and is null while nobody listens, so null has
    // to count as 0 before the invocation list is asked.
    static uintptr_t RebuildSubscriptions()
    {
        auto* handlers = reinterpret_cast<System_MulticastDelegate*>(VO2ROD_STATICS(VuruzEngine_Font)->textureRebuilt);
        return handlers == nullptr ? 0 : ManagedDelegate::GetInvocationCount(handlers);
    }

    UI::Canvas* m_Canvas = nullptr;
    PlayModeManagers m_PlayMode;
    // Ids of the objects, fonts among them, that have to outlive the texts.
    std::vector<int32_t> m_Objects;
    std::vector<VuruzEngine_UI_Text*> m_Texts;
};

TEST_F(UITextTest, HelloDrawsAllButTheLastFourGeneratedVerticesAndTheEmptyStringDrawsNothing)
{
    VuruzEngine_UI_Text* text = NewText(NewFont(true), "Hello");
    // Five letters of four vertices each make 20; the generator itself holds 24, one more quad
    // that is left out of the mesh. The mesh has to be asked first, as that call does the
    // generating.
    EXPECT_EQ(20, MeshVertexCount(text));
    EXPECT_EQ(24, GeneratedVertexCount(text));
    Text_set_text(text, scripting_string_new(""));
    EXPECT_EQ(0, MeshVertexCount(text));
}

// A font of fixed size cannot be rendered at another one, so the settings carry 0 and the
// difference is made up by the scale.
TEST_F(UITextTest, AFixedSizeFontIsAskedForSizeZeroAndScaledToTheAskedSizeOnACanvas)
{
    VuruzEngine_Font* font = NewFont(false, 16);
    VuruzEngine_UI_Text* onCanvas = NewText(font, "Hi");
    VuruzEngine_UI_Text* offCanvas = NewText(font, "Hi", false);
    for (VuruzEngine_UI_Text* text : {onCanvas, offCanvas})
    {
        Text_set_fontSize(text, 30);
        const VuruzEngine_TextGenerationSettings settings =
            Text_GetGenerationSettings(text, VuruzEngine_Vector2{200.0f, 50.0f});
        EXPECT_EQ(0, settings.fontSize);
        EXPECT_EQ(0, settings.resizeTextMinSize);
        EXPECT_EQ(0, settings.resizeTextMaxSize);
    }
    // The font's own 16 divided by the requested 30, about 0.53. Without a canvas the scale stays
    // 1, whatever the sizes.
    EXPECT_FLOAT_EQ(16.0f / 30.0f, Text_get_pixelsPerUnit(onCanvas));
    EXPECT_FLOAT_EQ(1.0f, Text_get_pixelsPerUnit(offCanvas));
    VuruzEngine_UI_Text* dynamic = NewText(NewFont(true), "Hi");
    Text_set_fontSize(dynamic, 30);
    // A dynamic font gets the requested size itself. The extents are left at zero because only the
    // font size is looked at.
    EXPECT_EQ(30, Text_GetGenerationSettings(dynamic, VuruzEngine_Vector2{}).fontSize);
}

TEST_F(UITextTest, MeasuringLeavesTheDrawnLayoutAloneAndGrowsWithTheText)
{
    VuruzEngine_UI_Text* text = NewText(NewFont(true), "Hello");
    // Generates the drawn layout of "Hello", so that the last check can tell whether measuring has
    // touched it.
    ASSERT_EQ(20, MeshVertexCount(text));
    const float hello = Text_get_preferredWidth(text);
    Text_set_text(text, scripting_string_new("Hello Hello"));
    // The longer string holds the word twice plus a space, so it should be at least about twice as
    // wide; 1.8 leaves room for rounding.
    EXPECT_GT(Text_get_preferredWidth(text), 1.8f * hello);
    EXPECT_GT(Text_get_preferredHeight(text), 0.0f);
    // Still 24, where "Hello Hello" would have given more. Measuring works with the separate
    // layout generator.
    EXPECT_EQ(24, GeneratedVertexCount(text)) << "the drawn generator still holds \"Hello\"";
}

TEST_F(UITextTest, AnAnchorReadsAsItsPivotInTheRectangleAndAnUnknownOneAsTheLowerLeft)
{
    // Three rows from top to bottom, each from left to right, so anchor 4 is the centre at (0.5,
    // 0.5). The tenth entry, index 9, lies outside the known anchors and expects the fallback (0,
    // 0).
    const float expected[][2] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f},
                                 {0, 0}, {0.5f, 0}, {1, 0},    {0, 0}};
    for (int32_t anchor = 0; anchor < 10; ++anchor)
    {
        const VuruzEngine_Vector2 pivot = Text_GetTextAnchorPivot(anchor);
        EXPECT_EQ(expected[anchor][0], pivot.x) << anchor;
        EXPECT_EQ(expected[anchor][1], pivot.y) << anchor;
    }
}

TEST_F(UITextTest, EmptyingTheTextMarksOnlyTheVerticesAndEmptyAgainOrNullMarksNothing)
{
    VuruzEngine_UI_Text* text = NewText(NewFont(true), "Hello");
    ListenToLayout(text);
    // Clears the dirty state that NewText leaves behind. Without it the first check after the
    // change would hold trivially.
    Pass();
    Text_set_text(text, scripting_string_new(""));
    EXPECT_TRUE(VerticesDirty(text));
    EXPECT_EQ(0, s_LayoutNotices);
    Pass();
    Text_set_text(text, scripting_string_new(""));
    // Null counts as empty, so on an empty text it is no change.
    Text_set_text(text, nullptr);
    EXPECT_FALSE(VerticesDirty(text));
    // From empty to visible text both the vertices and the layout are affected, hence the first
    // notice.
    Text_set_text(text, scripting_string_new("World"));
    EXPECT_TRUE(VerticesDirty(text));
    EXPECT_EQ(1, s_LayoutNotices);
    Pass();
    // A new string object with the same characters: the setter has to compare the content, not the
    // reference.
    Text_set_text(text, scripting_string_new("World"));
    Text_set_fontSize(text, text->m_FontData->m_FontSize);
    EXPECT_FALSE(VerticesDirty(text));
    Text_set_alignByGeometry(text, true);
    EXPECT_TRUE(VerticesDirty(text));
    EXPECT_EQ(1, s_LayoutNotices) << "align by geometry leaves the layout";
}

TEST_F(UITextTest, ARebuildDuringItsOwnPopulationLeavesTheTextCleanAndAnyOtherInvalidatesAndDirtiesIt)
{
    VuruzEngine_Font* font = NewFont(true, 16);
    VuruzEngine_UI_Text* drawing = NewText(font, "");
    // Shares the font with the first text, so a rebuild of the texture concerns both. It serves as
    // the witness that one took place.
    VuruzEngine_UI_Text* other = NewText(font, "");
    Pass();
    ASSERT_FALSE(VerticesDirty(drawing));
    ASSERT_FALSE(VerticesDirty(other));
    // Written past the setters, which would dirty it: many glyphs at a large size outgrow the font's
    // fresh texture, which is rebuilt during the population.
    drawing->m_Text = scripting_string_new("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    drawing->m_FontData->m_FontSize = 60;
    drawing->m_FontData->m_HorizontalOverflow = 1;
    drawing->m_FontData->m_VerticalOverflow = 1;
    // Populating requests 62 different characters at size 60. The rebuild this forces is announced
    // in the middle of the call, to the very text that is being populated.
    EXPECT_GT(MeshVertexCount(drawing), 0);
    // Checked before the drawing text: had no rebuild happened, that one would be clean for the
    // wrong reason.
    EXPECT_TRUE(VerticesDirty(other)) << "no texture rebuild happened during the population";
    EXPECT_FALSE(VerticesDirty(drawing));
    EXPECT_TRUE(Text_get_textGenerator(drawing)->m_HasGenerated);
    // The same event, now outside any population. This time the text must throw away its generated
    // layout and ask for new vertices.
    Font_InvokeTextureRebuilt_Internal(font);
    EXPECT_TRUE(VerticesDirty(drawing));
    EXPECT_FALSE(Text_get_textGenerator(drawing)->m_HasGenerated);
}

TEST_F(UITextTest, DefaultFontDataAndTheSizesLoadingCorrects)
{
    const VuruzEngine_UI_FontData* d = FontData_get_defaultFontData();
    EXPECT_EQ(nullptr, d->m_Font);
    EXPECT_EQ(14, d->m_FontSize);
    EXPECT_EQ(10, d->m_MinSize);
    EXPECT_EQ(40, d->m_MaxSize);
    EXPECT_EQ(1.0f, d->m_LineSpacing);
    EXPECT_TRUE(d->m_RichText);
    EXPECT_FALSE(d->m_BestFit || d->m_AlignByGeometry);
    // The four values are joined with a bitwise or, so the result is 0 only if each of them is.
    EXPECT_EQ(0, d->m_FontStyle | d->m_Alignment | d->m_HorizontalOverflow | d->m_VerticalOverflow);
    // The size is held within 0 and 300 first, and the other two follow from it: the minimum lies
    // between 0 and the size, the maximum is at least the size. Thus 500, -3, 200 becomes 300, 0,
    // 300, and 20, 30, 10 becomes 20, 20, 20.
    const struct
    {
        int32_t size, min, max, wantSize, wantMin, wantMax;
    } cases[] = {
        {500, -3, 200, 300, 0, 300},
        {20, 30, 10, 20, 20, 20},
        {-5, 4, 4, 0, 0, 4},
    };
    for (const auto& c : cases)
    {
        VuruzEngine_UI_FontData* data = FontData_New();
        data->m_FontSize = c.size;
        data->m_MinSize = c.min;
        data->m_MaxSize = c.max;
        // The fields are written directly, as loading does, and the correction is then called by
        // hand.
        FontData_OnAfterDeserialize(data);
        EXPECT_EQ(c.wantSize, data->m_FontSize) << c.size;
        EXPECT_EQ(c.wantMin, data->m_MinSize) << c.size;
        EXPECT_EQ(c.wantMax, data->m_MaxSize) << c.size;
    }
}

TEST_F(UITextTest, TheFontEventIsSubscribedOnceWhileAnyTextIsTrackedAndLeftAfterTheLastRemoval)
{
    VuruzEngine_Font* a = NewFont(true);
    VuruzEngine_Font* b = NewFont(false);
    // The handler list is static, so the counts below mean something only if it starts out empty.
    // Fonts alone do not subscribe.
    ASSERT_EQ(0u, RebuildSubscriptions());
    VuruzEngine_UI_Text* texts[] = {NewText(a, "1"), NewText(a, "2"), NewText(b, "3")};
    // Already tracked through NewText. Tracking it again must not add a second subscription.
    FontUpdateTracker_TrackText(texts[0]);
    EXPECT_EQ(1u, RebuildSubscriptions());
    // Three, two and then one text remain tracked, and the count is 1 each time. The last one uses
    // the other font, so the subscription is not made per font.
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(1u, RebuildSubscriptions()) << "before removing text " << i;
        FontUpdateTracker_UntrackText(texts[i]);
    }
    EXPECT_EQ(0u, RebuildSubscriptions());
    // Untracked, the texts hear nothing of a rebuild.
    Pass();
    Font_InvokeTextureRebuilt_Internal(a);
    EXPECT_FALSE(VerticesDirty(texts[0]));
}
} // namespace
