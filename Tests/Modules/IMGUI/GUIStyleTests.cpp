/*
 * Checks how a GUIStyle picks a look, places and measures its content, and draws through a
 * recording device, along with the clip texture and rectangle helper that go with it. The first
 * fixture installs the device, a shader mapper and built-in textures; the second builds on it with
 * a running text engine and a real font. Tests that draw read the result back from the vertex data
 * kept by the CountingDynamicVBO. That list grows with each draw, so a test clears it, or allows
 * for what it already holds, before relying on a draw's index.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fixtures/GfxDevice/CountingDynamicVBO.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Modules/IMGUI/GUIContent.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IIMGUI.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Modules/IMGUI/IMGUITestSupport.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Modules/TextRendering/Public/Font.h"
#include "Modules/TextRendering/Public/FontImpl.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Modules/TextRendering/Public/TextMeshGeneratorCache.h"

namespace
{
// A display state over the recording device, with textures to give the looks backgrounds.
class GUIStyleTest : public GUIStateTest
{
protected:
    // Order matters here. The device goes in before anything that may create shaders or textures,
    // and the mapper has to be in the context and know the clip shader by name before the built-in
    // textures and the tests' drawing rely on either.
    void SetUp() override
    {
        GUIStateTest::SetUp();
        // VBO() casts the device's dynamic VBO without a check, so this factory has to be
        // installed before anyone asks for it.
        m_Device.SetDynamicVBOFactory(&CountingDynamicVBO::Create);
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        SetMetalGpuProgramFactory(&MakeEmptyGpuProgram);
        InitializePassApplication();
        m_Mapper = static_cast<ScriptMapper*>(
            Produce(&TypeRecords::ScriptMapper, &TypeRecords::ScriptMapper, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kScriptMapper, m_Mapper);
        const char* clip = "Hidden/Internal-GUITextureClip";
        m_Mapper->AddShader(MakePlainTestShader(clip, 1).GetInstanceID(), core::string(clip));
        InitializeBuiltinTextures();
        SetGUIScreenSize(0.0f, 0.0f);
    }
    // Undoes SetUp while keeping pointers from dangling: the context lets go of the mapper before
    // the objects are deleted, and the current device stays installed until they are gone.
    // m_Device is a member, so it outlives all of this.
    void TearDown() override
    {
        CleanupBuiltinTextures();
        SetManagerPtrInContext(ManagerContext::kScriptMapper, nullptr);
        CleanupPassApplication();
        SetMetalGpuProgramFactory(nullptr);
        SetRealGfxDevice(nullptr);
        // The GUI resources keep objects such as the clip texture between calls, so they are
        // forgotten before DeleteAllObjects; otherwise a later test could be handed a deleted one.
        ForgetGUIResources();
        DeleteAllObjects();
        SetGfxDevice(nullptr);
        GUIStateTest::TearDown();
    }

    // Returns the instance ID and not the pointer, because a look's background and a content's
    // image are both set by ID. A failed InitTexture is reported but does not stop the test, and
    // the ID is still returned.
    int32_t NewTexture(int32_t width, int32_t height)
    {
        Object* object =
            Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        object->ResetFields();
        EXPECT_TRUE(static_cast<Texture2D*>(object)->InitTexture(width, height, kTexFormatRGBA32));
        return object->GetInstanceID();
    }

    // The cast is unchecked and is valid only because SetUp installed CountingDynamicVBO::Create
    // as the factory.
    CountingDynamicVBO& VBO() { return *static_cast<CountingDynamicVBO*>(m_Device.GetDynamicVBO()); }
    // The bounds of one recorded quad or nine-slice, in GUI coordinates.
    Rectf DrawnBounds(size_t draw)
    {
        // at() throws on an index that was not recorded, so tests assert the number of draws
        // before they ask for bounds.
        const CountingDynamicVBO::Draw& d = VBO().draws.at(draw);
        // The recorded bytes are read as GUIVertex, so this may only be used on draws with that
        // vertex layout and at least one vertex.
        const GUIVertex* v = reinterpret_cast<const GUIVertex*>(d.vertices.data());
        // Starting from the first vertex and not from zero matters: an image spanning x 5 to 15
        // would otherwise get bounds that start at 0.
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (uint32_t i = 1; i < d.vertexCount; ++i)
        {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
        }
        return Rectf{x0, y0, x1 - x0, y1 - y0};
    }

    RecordingGfxDevice m_Device;
    ScriptMapper* m_Mapper = nullptr;
};

// Probes the middle of each edge and two opposite inner corners. Texels 0 and 15 are transparent
// while 1 and 14 are opaque, so the ring is exactly one texel wide.
TEST_F(GUIStyleTest, ClipTextureIsOpaqueInsideATransparentRing)
{
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    // A second call has to give the same texture, not a new one.
    EXPECT_EQ(clip, GetGUIClipTexture());
    EXPECT_STREQ("VuruzGUIClip", clip->GetName());
    EXPECT_EQ(kTexFormatAlpha8, clip->GetTextureFormat());
    ImageReference image;
    ASSERT_TRUE(clip->GetWritableImageReference(image, 0, 0));
    // Indexing the row by x works because the format is Alpha8, one byte per texel.
    auto texel = [&](int x, int y) { return image.GetRowPtr(y)[x]; };
    EXPECT_EQ(0, texel(0, 7));
    EXPECT_EQ(0, texel(15, 7));
    EXPECT_EQ(0, texel(7, 0));
    EXPECT_EQ(0, texel(7, 15));
    EXPECT_EQ(255, texel(1, 1));
    EXPECT_EQ(255, texel(14, 14));
}

// SelectState takes hover, active, on and focus in that order. Only the normal and active looks
// have a background here, so any other wanted look has to fall back.
TEST_F(GUIStyleTest, OnlyLooksWithABackgroundAreChosen)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].background = NewTexture(4, 4);
    style.m_States[GUIStyle::kActive].background = NewTexture(4, 4);
    // Hover alone gives normal because the hover look has no background. Active alone also gives
    // normal: the pressed look needs the mouse over the control as well, which only the last case
    // has.
    struct Case
    {
        bool hover, active;
        int32_t look;
    } cases[] = {{false, false, GUIStyle::kNormal},
                 {true, false, GUIStyle::kNormal},
                 {false, true, GUIStyle::kNormal},
                 {true, true, GUIStyle::kActive}};
    for (const Case& c : cases)
        EXPECT_EQ(c.look, style.SelectState(*m_State, c.hover, c.active, false, false)) << c.hover << c.active;
    // The same hover and active flags that chose the active look a moment ago give normal once the
    // GUI is disabled.
    m_State->m_Enabled = 0;
    EXPECT_EQ(GUIStyle::kNormal, style.SelectState(*m_State, true, true, false, false));
}

TEST_F(GUIStyleTest, FocusFallsBackToHoverAndDisabledOnShowsOnNormal)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].background = NewTexture(4, 4);
    style.m_States[GUIStyle::kHover].background = NewTexture(4, 4);
    // Focus is the only flag set and no focused look has a background, so the hover look stands in
    // although the mouse is not over the control.
    EXPECT_EQ(GUIStyle::kHover, style.SelectState(*m_State, false, false, false, true));
    style.m_States[GUIStyle::kOnActive].background = NewTexture(4, 4);
    m_State->m_Enabled = 0;
    // The on-active look has a background but a disabled GUI may not use it, and on-normal has
    // none yet, so the choice drops to plain normal. Giving on-normal a background below changes
    // the answer, and enabling the GUI then lets on-active win.
    EXPECT_EQ(GUIStyle::kNormal, style.SelectState(*m_State, true, true, true, false));
    style.m_States[GUIStyle::kOnNormal].background = NewTexture(4, 4);
    EXPECT_EQ(GUIStyle::kOnNormal, style.SelectState(*m_State, true, true, true, false));
    m_State->m_Enabled = 1;
    EXPECT_EQ(GUIStyle::kOnActive, style.SelectState(*m_State, true, true, true, false));
}

// A 64 by 64 image is fitted without text. Beside text the height decides, so 10/64 gives 10 by
// 10; above text the width decides, so 20/64 gives 20 by 20; alone, the smaller of 32/64 and
// 100/64 gives 32 by 32.
TEST_F(GUIStyleTest, ImagesShrinkToTheContentHeight)
{
    GUIStyle style;
    struct Case
    {
        int32_t position;
        Rectf contentRect;
        Rectf image;
        Vector2f total;
    } cases[] = {
        {GUIStyle::kImageLeft, {0, 0, 200, 10}, {0, 0, 10, 10}, {10, 10}},
        {GUIStyle::kImageAbove, {0, 0, 20, 200}, {0, 0, 20, 20}, {20, 20}},
        // Image only may grow no larger than it is, but shrinks with the tighter side.
        {GUIStyle::kImageOnly, {5, 5, 32, 100}, {5, 5, 32, 32}, {32, 32}},
    };
    for (const Case& c : cases)
    {
        style.m_ImagePosition = c.position;
        // The text size is zero, and the expected total for the image on the left is then 10 wide,
        // without the one-pixel gap that separates an image from real text.
        const GUIContentPlacement placed = style.PlaceContent(c.contentRect, Vector2f(64, 64), Vector2f(0, 0));
        // Exact comparison works because these scales are fractions of 64, which floats hold
        // without rounding.
        EXPECT_EQ(c.image.x, placed.image.x) << c.position;
        EXPECT_EQ(c.image.y, placed.image.y) << c.position;
        EXPECT_EQ(c.image.width, placed.image.width) << c.position;
        EXPECT_EQ(c.image.height, placed.image.height) << c.position;
        EXPECT_EQ(c.total.x, placed.total.x) << c.position;
        EXPECT_EQ(c.total.y, placed.total.y) << c.position;
    }
}

// The image shrinks to 10 by 10, so image, gap and text take 10 + 1 + 30 = 41 of 100 pixels. Half
// of the remaining 59 is 29.5, and the row is expected to start on the whole pixel 30. The text
// follows at 30 + 10 + 1 = 41, and its height of 8 is centred in 10 at y 1.
TEST_F(GUIStyleTest, TextGoesOnePixelRightOfTheImageAndAlignmentCentres)
{
    GUIStyle style;
    style.m_Alignment = 4;
    const GUIContentPlacement placed = style.PlaceContent(Rectf{0, 0, 100, 10}, Vector2f(64, 64), Vector2f(30, 8));
    EXPECT_FLOAT_EQ(30.0f, placed.image.x);
    EXPECT_FLOAT_EQ(10.0f, placed.image.width);
    EXPECT_FLOAT_EQ(41.0f, placed.text.x);
    EXPECT_FLOAT_EQ(1.0f, placed.text.y);
}

TEST_F(GUIStyleTest, MeasuringScalesImagesIntoTheLimits)
{
    GUIStyle style;
    GUIContent content;
    content.image = NewTexture(100, 50);
    // The offsets are left, right, top and bottom, so padding adds 2 + 3 = 5 to the width and 4 +
    // 5 = 9 to the height.
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{2, 3, 4, 5};
    // A limit applies to the image before padding, and zero means no limit on that side. The 100
    // by 50 image keeps its proportions: a height limit of 40 and a width limit of 80 both give 80
    // by 40. A text-only style ignores the image, which leaves just the padding.
    struct Case
    {
        int32_t position;
        Vector2f limit, size;
    } cases[] = {{GUIStyle::kImageAbove, {0, 40}, {80 + 5, 40 + 9}},
                 {GUIStyle::kImageLeft, {80, 0}, {80 + 5, 40 + 9}},
                 {GUIStyle::kImageLeft, {0, 0}, {100 + 5, 50 + 9}},
                 {GUIStyle::kTextOnly, {0, 0}, {5, 9}}};
    for (const Case& c : cases)
    {
        style.m_ImagePosition = c.position;
        const Vector2f size = style.CalcSizeWithConstraints(content, c.limit);
        EXPECT_FLOAT_EQ(c.size.x, size.x) << c.position << " " << c.limit.x;
        EXPECT_FLOAT_EQ(c.size.y, size.y) << c.position << " " << c.limit.x;
    }
    // The style is still text-only from the last case, so the padding alone would make it 5 wide;
    // the fixed width of 7 replaces that.
    style.m_FixedWidth = 7;
    style.m_FixedHeight = 9;
    EXPECT_FLOAT_EQ(7.0f, style.CalcSize(content).x);
    EXPECT_FLOAT_EQ(9.0f, style.CalcHeight(content, 50.0f));
}

TEST_F(GUIStyleTest, AnotherHotControlTakesHoverButTheMouseIsStillUsed)
{
    GUIStyle style;
    GUIContent content;
    content.tooltip = "tip";
    m_Event->m_Type = kGUIEventRepaint;
    SetMouse(15, 15);
    Clips().BeginOnGUI(*m_Event);
    // Control 9 is hot while control 3 is drawn. The mouse at 15, 15 lies inside the rectangle, so
    // the draw still marks the mouse as used and sets the mouse tooltip.
    GetSharedGUIState().m_HotControl = 9;
    style.DrawWithControlID(*m_State, Rectf{10, 10, 20, 20}, content, 3, false);
    EXPECT_EQ(1, m_State->m_CanvasGUIState.m_IsMouseUsed);
    ASSERT_NE(nullptr, m_State->m_MouseTooltip);
    EXPECT_EQ(u"tip", *m_State->m_MouseTooltip);
    // Control 3 does not hold the keyboard focus, so the tooltip is set for the mouse only.
    EXPECT_EQ(nullptr, m_State->m_KeyboardTooltip);

    // Both results of the first draw are reset by hand, so that whatever is found below can only
    // come from the second.
    m_State->m_CanvasGUIState.m_IsMouseUsed = 0;
    m_State->m_MouseTooltip.reset();
    // The rectangle starts at 10 and is 20 wide, so x 30 is the first position that no longer
    // counts as inside.
    SetMouse(30, 15); // right edge is outside
    Clips().BeginOnGUI(*m_Event);
    style.DrawWithControlID(*m_State, Rectf{10, 10, 20, 20}, content, 3, false);
    EXPECT_EQ(0, m_State->m_CanvasGUIState.m_IsMouseUsed);
    EXPECT_EQ(nullptr, m_State->m_MouseTooltip);
}

TEST_F(GUIStyleTest, ADrawnImageShrinksToTheContentHeightWithTheBackgroundUnderIt)
{
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].background = NewTexture(4, 4);
    style.m_Offsets[GUIStyle::kOverflow] = RectOffset{1, 2, 3, 4};
    GUIContent content;
    content.image = NewTexture(64, 64);
    VBO().draws.clear();
    style.Draw(*m_State, Rectf{5, 5, 200, 10}, content, GUIStyleDrawFlags{false, false, false, false});
    ASSERT_EQ(2u, VBO().draws.size());
    const Rectf background = DrawnBounds(0);
    // Overflow widens the background beyond the rectangle: x is 5 - 1, y is 5 - 3, the width 200 +
    // 1 + 2 and the height 10 + 3 + 4.
    EXPECT_EQ(4.0f, background.x);
    EXPECT_EQ(2.0f, background.y);
    EXPECT_EQ(203.0f, background.width);
    EXPECT_EQ(17.0f, background.height);
    const Rectf image = DrawnBounds(1);
    // Overflow does not move the content. The image starts at the rectangle's own corner and
    // shrinks from 64 to the height of 10.
    EXPECT_EQ(5.0f, image.x);
    EXPECT_EQ(5.0f, image.y);
    EXPECT_EQ(10.0f, image.width);
    EXPECT_EQ(10.0f, image.height);

    // A fixed width wins over the rectangle's.
    style.m_FixedWidth = 50;
    // An ID of 0 means no image, so only the background is drawn. Its width is then the fixed 50
    // plus the overflow of 1 + 2.
    content.image = 0;
    VBO().draws.clear();
    style.Draw(*m_State, Rectf{5, 5, 200, 10}, content, GUIStyleDrawFlags{false, false, false, false});
    ASSERT_EQ(1u, VBO().draws.size());
    EXPECT_EQ(53.0f, DrawnBounds(0).width);
}

// The caret is expected at x 0, not at the rectangle's left edge of -10. The first rectangle ends
// at -10 + 5 = -5, so 0 is past its edge and the caret moves to -1; the second ends at 40 and
// leaves it at 0.
TEST_F(GUIStyleTest, ACaretAtTheEndPastTheRightEdgeMovesOnePixelLeft)
{
    GUIStyle style;
    const GUIContent empty;
    const ColorRGBAf white(1, 1, 1, 1);
    const GUIStyleDrawFlags focus{false, false, false, true};
    struct Case
    {
        Rectf rect;
        float x;
    } cases[] = {{{-10, 0, 5, 20}, -1.0f}, {{-10, 0, 50, 20}, 0.0f}};
    for (const Case& c : cases)
    {
        VBO().draws.clear();
        style.DrawWithTextSelection(*m_State, c.rect, empty, focus, false, 0, 0, white, white);
        ASSERT_EQ(1u, VBO().draws.size());
        EXPECT_EQ(c.x, DrawnBounds(0).x) << c.rect.width;
        EXPECT_EQ(1.0f, DrawnBounds(0).width);
    }
    // Without keyboard focus, or with the GUI disabled, there is no caret.
    VBO().draws.clear();
    style.DrawWithTextSelection(*m_State, cases[0].rect, empty, GUIStyleDrawFlags{}, false, 0, 0, white, white);
    m_State->m_Enabled = 0;
    style.DrawWithTextSelection(*m_State, cases[0].rect, empty, focus, false, 0, 0, white, white);
    // The list was cleared before the first of the two draws and not between them, so this one
    // check covers both the missing focus and the disabled GUI.
    EXPECT_TRUE(VBO().draws.empty());
}

// RectIntersect changes its first argument. The overlap of a runs from 5 to 10 and from 2 to 5,
// which gives 5 by 3. For b the overlap would be 10 - 20 = -10 on both sides, and it has to come
// out as 0 and not as a negative size.
TEST_F(GUIStyleTest, RectIntersectKeepsEmptySizesAtZero)
{
    Rectf a{0, 0, 10, 10};
    RectIntersect(a, Rectf{5, 2, 10, 3});
    EXPECT_EQ(5.0f, a.x);
    EXPECT_EQ(2.0f, a.y);
    EXPECT_EQ(5.0f, a.width);
    EXPECT_EQ(3.0f, a.height);
    Rectf b{0, 0, 10, 10};
    RectIntersect(b, Rectf{20, 20, 5, 5});
    EXPECT_EQ(0.0f, b.width);
    EXPECT_EQ(0.0f, b.height);
}
} // namespace

namespace
{
// The text engine running, with a DejaVu font as the GUI's default font: every glyph the tests use is
// in it, so no system font is looked up.
class GUIStyleTextTest : public GUIStyleTest
{
protected:
    void SetUp() override
    {
        GUIStyleTest::SetUp();
        // The glyph atlas needs a format the device can sample.
        ResetGraphicsCaps();
        // Every format gets the sample and linear bits, so it does not matter which one the glyph
        // atlas picks.
        for (uint32_t& usage : GetGraphicsCapsForUpdate().formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        TextRendering::Font::InitializeClass();
        TextRendering::TextMeshGeneratorCache::Start();
        Object* object = Produce(TextRendering::Font::GetStaticType(), TextRendering::Font::GetStaticType(), 0,
                                 kMemFont, kCreateObjectDefault);
        object->ResetFields();
        auto& font = static_cast<TextRendering::Font&>(*object);
        Object* texture = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
        texture->ResetFields();
        font.m_Texture = static_cast<Texture2D*>(texture);
        font.m_FontSize = 16;
        TextRendering::FontImpl& impl = font.GetImpl();
        // This constant marks the font as dynamic, so its glyphs come from the font data assigned
        // below.
        impl.m_ConvertCase = TextRendering::Font::kDynamicFont;
        std::ifstream in(VURUZ_DEJAVU_DIR "/DejaVuSans.ttf", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened yields an empty vector. The assertion then leaves SetUp
        // before the font becomes the default, and the test body is skipped, but TearDown still
        // runs.
        ASSERT_FALSE(data.empty());
        impl.m_FontData.assign(data.data(), data.data() + data.size());
        impl.m_FontNames.push_back(core::string("DejaVu Sans"));
        // Comes after the size, data and names are filled in, because loading works from those
        // fields.
        font.AwakeFromLoad(kAwakeFromLoadDidLoad);
        GUIStyle::SetDefaultFont(&font);
    }
    // The default font is cleared before the base TearDown deletes the font object, and the Font
    // class is cleaned up only once no fonts are left. Resetting the caps last drops the format
    // bits that SetUp added.
    void TearDown() override
    {
        GUIStyle::SetDefaultFont(nullptr);
        TextRendering::TextMeshGeneratorCache::Stop();
        GUIStyleTest::TearDown();
        TextRendering::Font::CleanupClass();
        ResetGraphicsCaps();
    }
    static GUIContent Text(const char* text)
    {
        GUIContent content;
        content.text = text;
        return content;
    }
};

TEST_F(GUIStyleTextTest, TextMeasuresWiderForMoreCharacters)
{
    GUIStyle style;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{3, 4, 0, 0};
    ASSERT_NE(nullptr, style.GetFont());
    const Vector2f one = style.CalcSize(Text("W"));
    const Vector2f two = style.CalcSize(Text("WW"));
    // The padding alone is 3 + 4 = 7 wide, so anything above 7 shows that the glyph itself was
    // measured.
    EXPECT_GT(one.x, 7.0f);
    EXPECT_GT(two.x, one.x);
    EXPECT_GT(one.y, 0.0f);
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(Text("WW"), minWidth, maxWidth);
    // Text that has no need to wrap is as wide as its greatest width, so both ways of measuring
    // have to agree.
    EXPECT_FLOAT_EQ(two.x, maxWidth);
    EXPECT_GT(style.CalcHeight(Text("W"), 100.0f), 0.0f);
}

TEST_F(GUIStyleTextTest, CursorPositionsAndIndicesRoundTrip)
{
    GUIStyle style;
    style.m_Offsets[GUIStyle::kPadding] = RectOffset{5, 0, 2, 0};
    const Rectf rect{10, 20, 200, 30};
    const GUIContent text = Text("abc");
    const Vector2f start = style.GetCursorPixelPosition(rect, text, 0);
    // The caret before the first character sits at the rectangle's corner plus the padding: 10 + 5
    // and 20 + 2.
    EXPECT_FLOAT_EQ(15.0f, start.x);
    EXPECT_FLOAT_EQ(22.0f, start.y);
    Vector2f previous = start;
    for (int32_t index = 1; index <= 3; ++index)
    {
        const Vector2f p = style.GetCursorPixelPosition(rect, text, index);
        EXPECT_GT(p.x, previous.x) << index;
        // The probe is half a pixel right of the caret and one below it, which is near enough to
        // map back to the same index. Index 3 is the position after the last character.
        EXPECT_EQ(index, style.GetCursorStringIndex(rect, text, p + Vector2f(0.5f, 1.0f))) << index;
        previous = p;
    }
    // The content offset moves the caret along with the text, from 15 to 19.
    style.m_ContentOffset = Vector2f(4, 0);
    EXPECT_FLOAT_EQ(19.0f, style.GetCursorPixelPosition(rect, text, 0).x);
}

TEST_F(GUIStyleTextTest, DrawnTextAddsOneDrawAfterTheBackground)
{
    const char* textShader = "Hidden/Internal-GUITextureClipText";
    // The base fixture registers only the clip shader, so the text shader has to be added before
    // text is drawn.
    m_Mapper->AddShader(MakePlainTestShader(textShader, 1).GetInstanceID(), core::string(textShader));
    GUIStyle style;
    style.m_States[GUIStyle::kNormal].background = NewTexture(4, 4);
    style.Draw(*m_State, Rectf{0, 0, 100, 20}, GUIContent(), GUIStyleDrawFlags{false, false, false, false});
    // The number of draws a background takes is measured, not assumed. The list is not cleared
    // before the second draw, so it ends up with two backgrounds and one text draw.
    const size_t background = VBO().draws.size();
    style.Draw(*m_State, Rectf{0, 0, 100, 20}, Text("Hi"), GUIStyleDrawFlags{false, false, false, false});
    ASSERT_EQ(2 * background + 1, VBO().draws.size());
    // Two glyph quads.
    EXPECT_EQ(8u, VBO().draws.back().vertexCount);
}
} // namespace
