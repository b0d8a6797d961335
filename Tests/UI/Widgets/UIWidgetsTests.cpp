/*
 * Checks the meshes that images build, the stencil state that masks give to materials, and culling
 * by a rect mask. The mesh tests configure an image and fill a fresh vertex helper directly, so
 * they need no canvas update. The stencil tests build a chain of nested masks and read the state
 * back from the materials the masks and graphics return. Those materials come from one list shared
 * between tests, which is emptied after each. Only the culling test depends on a full canvas
 * update.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Widgets/WidgetTestFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/RectMask2D.h"
#include "UI/Widgets/StencilMaterial.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/TextRenderingModule/TextGenerator.h"

namespace
{
// A quad's corners from the lower left, clockwise.
struct Quad
{
    // The fill test walks these as eight consecutive floats starting at x0, so they must stay
    // plain floats in x, y order with nothing between them.
    float x0, y0, x1, y1, x2, y2, x3, y3;
};

class UIWidgetsTest : public UIWidgetTestBase
{
protected:
    void TearDown() override
    {
        // The list of stencil copies outlives a test, and one test asserts exact entry counts in
        // it. It is emptied before the base teardown, which ends play mode.
        StencilMaterial_ClearAll();
        UIWidgetTestBase::TearDown();
    }

    // A sprite of a size x size texture with the border, at one pixel per canvas unit.
    VuruzEngine_Sprite* NewSprite(float size, Vector4f border)
    {
        // At 100 pixels per unit a 64 pixel texture gives a preferred width of 64, which the
        // sliced test relies on. The border runs left, bottom, right, top.
        return Sprite_Create(NewTexture(int32_t(size), int32_t(size)), VuruzEngine_Rect{0, 0, size, size},
                             VuruzEngine_Vector2{0.5f, 0.5f}, 100.0f, 0, 0,
                             VuruzEngine_Vector4{border.x, border.y, border.z, border.w});
    }
    // The quads the image fills, as the corners of each.
    static std::vector<Quad> Quads(VuruzEngine_UI_Image* image)
    {
        // A new helper for each call keeps vertices of an earlier fill out of the result.
        VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
        Image_OnPopulateMesh(image, vh);
        std::vector<Quad> quads;
        // Four vertices make one quad: with 8 vertices the loop runs for i = 0 and 4 and stops at
        // 8. An empty mesh gives an empty vector.
        for (int32_t i = 0; i + 3 < VertexHelper_get_currentVertexCount(vh); i += 4)
        {
            VuruzEngine_UIVertex v[4]{};
            for (int32_t k = 0; k < 4; ++k)
                VertexHelper_ReadVertex(vh, &v[k], i + k);
            quads.push_back(Quad{v[0].position.x, v[0].position.y, v[1].position.x, v[1].position.y, v[2].position.x,
                                 v[2].position.y, v[3].position.x, v[3].position.y});
        }
        return quads;
    }
    static int32_t VertexCount(VuruzEngine_UI_Image* image)
    {
        // Counts the vertices themselves, so a quad shows up as 4 and a mesh with leftover
        // vertices would not be rounded down as in Quads.
        VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
        Image_OnPopulateMesh(image, vh);
        return VertexHelper_get_currentVertexCount(vh);
    }
    // The shader's ID goes into m_Objects, so the base teardown destroys it after the roots.
    VuruzEngine_Material* NewUIMaterial() { return NewBuiltinUIMaterial(m_Objects); }
    struct Stencil
    {
        // The expected values in the tests are brace lists in this order. StencilMaterial_Add
        // takes the color mask before the read and write masks, so the two lists are not
        // interchangeable.
        int ref, op, comp, read, write, color;
        bool operator==(const Stencil& o) const
        {
            return ref == o.ref && op == o.op && comp == o.comp && read == o.read && write == o.write && color == o.color;
        }
    };
    static Stencil StencilOf(VuruzEngine_Material* material)
    {
        // The properties are read as floats; the values compared here go no higher than 255, which
        // a float holds exactly.
        const auto get = [material](const char* name)
        { return static_cast<int>(Material_GetFloat(material, scripting_string_new(name))); };
        return Stencil{get(kUIStencilRefProperty),       get(kUIStencilOpProperty),
                       get(kUIStencilCompProperty),      get(kUIStencilReadMaskProperty),
                       get(kUIStencilWriteMaskProperty), get(kUIColorMaskProperty)};
    }
    // Images each under the last, the first on the canvas; every one but the last carries a mask.
    std::vector<VuruzEngine_UI_Image*> MaskChain(size_t masks, VuruzEngine_Material* material,
                                                 std::vector<VuruzEngine_UI_Mask*>& made)
    {
        // For masks = 2 this gives images 0, 1 and 2, with masks on 0 and 1. made[i] therefore
        // sits on images[i] and has exactly i masks above it, which lets the tests use the index
        // as the depth.
        std::vector<VuruzEngine_UI_Image*> images;
        GameObject* parent = nullptr;
        for (size_t i = 0; i <= masks; ++i)
        {
            GameObject* go = nullptr;
            images.push_back(NewImage(parent, &go));
            Graphic_set_material(&images.back()->base.base, material);
            if (i < masks)
                made.push_back(Add<VuruzEngine_UI_Mask>(*go, VO2ROD_CLASS(VuruzEngine_UI_Mask)));
            // The next image goes under this one, which makes the chain one level deeper on each
            // turn.
            parent = go;
        }
        return images;
    }

};

TEST_F(UIWidgetsTest, FillAmountIsClampedAndAQuarterHorizontalFillCoversTheLeftQuarter)
{
    // The image is 100 wide and centred, so its corners lie at -50 and 50 on both axes.
    VuruzEngine_UI_Image* image = NewImage(nullptr);
    Image_set_sprite(image, NewSprite(64, Vector4f(0, 0, 0, 0)));
    Image_set_type(image, kImageTypeFilled);
    Image_set_fillAmount(image, 1.5f);
    EXPECT_EQ(1.0f, Image_get_fillAmount(image));
    Image_set_fillAmount(image, -1.0f);
    EXPECT_EQ(0.0f, Image_get_fillAmount(image));
    // This runs before a fill method is chosen: an amount of 0 gives no vertices at all, not a
    // quad without area.
    EXPECT_EQ(0, VertexCount(image)) << "nothing below 0.001";
    Image_set_fillMethod(image, kFillMethodHorizontal);
    // A quarter of 100 is 25, so the right edge lands at -50 + 25 = -25 while the height stays
    // whole. Corner 0 is the lower left and corner 2 the upper right.
    Image_set_fillAmount(image, 0.25f);
    const std::vector<Quad> quads = Quads(image);
    ASSERT_EQ(1u, quads.size());
    EXPECT_FLOAT_EQ(-50.0f, quads[0].x0);
    EXPECT_FLOAT_EQ(-25.0f, quads[0].x2);
    EXPECT_FLOAT_EQ(-50.0f, quads[0].y0);
    EXPECT_FLOAT_EQ(50.0f, quads[0].y2);
}

TEST_F(UIWidgetsTest, AClockwiseFullCircleFillFromTheBottomDrawsWholeQuartersThenACutOne)
{
    const struct
    {
        // Each quarter of the circle takes 0.25 of the amount. 0.5 fills the lower left and upper
        // left quarters; 0.625 is two and a half quarters, so the third is cut at 45 degrees. That
        // cut passes through the corner (50, 50), which is why the last two corners of its quad
        // coincide.
        float amount;
        std::vector<Quad> quads;
    } cases[] = {
        {0.5f, {{-50, -50, -50, 0, 0, 0, 0, -50}, {-50, 0, -50, 50, 0, 50, 0, 0}}},
        // Half of the upper right quarter: the triangle from the centre up and across its top.
        {0.625f, {{-50, -50, -50, 0, 0, 0, 0, -50}, {-50, 0, -50, 50, 0, 50, 0, 0}, {0, 0, 0, 50, 50, 50, 50, 50}}},
    };
    VuruzEngine_UI_Image* image = NewImage(nullptr);
    Image_set_sprite(image, NewSprite(64, Vector4f(0, 0, 0, 0)));
    // Method, origin and direction are not set, so the test also pins their defaults: a full
    // circle, from the bottom, clockwise.
    Image_set_type(image, kImageTypeFilled);
    for (const auto& c : cases)
    {
        Image_set_fillAmount(image, c.amount);
        const std::vector<Quad> quads = Quads(image);
        // Has to stop the test on a mismatch, since the loop below indexes the expected quads by
        // the actual count.
        ASSERT_EQ(c.quads.size(), quads.size()) << c.amount;
        for (size_t i = 0; i < quads.size(); ++i)
        {
            const float* expected = &c.quads[i].x0;
            const float* actual = &quads[i].x0;
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR(expected[k], actual[k], 1e-3f) << c.amount << " quad " << i << " value " << k;
        }
    }
}

TEST_F(UIWidgetsTest, ASlicedImageWithoutItsCentreDrawsEightQuadsAndPrefersItsBorders)
{
    VuruzEngine_UI_Image* image = NewImage(nullptr);
    Image_set_sprite(image, NewSprite(64, Vector4f(10, 12, 14, 16)));
    Image_set_type(image, kImageTypeSliced);
    // Three columns by three rows are 9 quads, or 36 vertices; leaving out the centre removes 4 of
    // them.
    EXPECT_EQ(36, VertexCount(image));
    Image_set_fillCenter(image, false);
    EXPECT_EQ(32, VertexCount(image));
    // A sliced image prefers the room its borders take: 10 + 14 = 24 across and 12 + 16 = 28 up.
    // Drawn as simple, it goes back to the sprite's own 64.
    EXPECT_FLOAT_EQ(24.0f, Image_get_preferredWidth(image));
    EXPECT_FLOAT_EQ(28.0f, Image_get_preferredHeight(image));
    Image_set_type(image, kImageTypeSimple);
    EXPECT_FLOAT_EQ(64.0f, Image_get_preferredWidth(image));
}

TEST_F(UIWidgetsTest, BordersWiderThanTheImageShrinkUntilTheyMeet)
{
    VuruzEngine_UI_Image* image = NewImage(nullptr);
    // The borders ask for 100 + 100 = 200 in an image 100 wide, so each is scaled by 100 / 200 to
    // 50 and both end at x = 0.
    Image_set_sprite(image, NewSprite(256, Vector4f(100, 0, 100, 0)));
    Image_set_type(image, kImageTypeSliced);
    const std::vector<Quad> quads = Quads(image);
    // Columns and rows without any extent still produce their quads, which keeps the count at 9.
    // Quads 0 to 2 are the left column, 3 to 5 the middle and 6 to 8 the right.
    ASSERT_EQ(9u, quads.size());
    // Column by column: the middle column has no width.
    EXPECT_FLOAT_EQ(0.0f, quads[0].x2);
    EXPECT_FLOAT_EQ(0.0f, quads[3].x0);
    EXPECT_FLOAT_EQ(0.0f, quads[3].x2);
    EXPECT_FLOAT_EQ(50.0f, quads[6].x2);
}

TEST_F(UIWidgetsTest, AMaskOfDepthOneAndTwoWritesItsBitAndPopsBackToTheLevelAbove)
{
    VuruzEngine_Material* material = NewUIMaterial();
    std::vector<VuruzEngine_UI_Mask*> masks;
    MaskChain(3, material, masks);
    const struct
    {
        // A mask at depth d owns bit 1 << d and tests the bits below it. At depth 2 the bit is 4
        // and the bits below are 3: the reference is 4 | 3 = 7, the read mask 3 and the write mask
        // 7. The pop writes 3 under the same masks, which clears only bit 4. Depth 0 has nothing
        // to test, so it compares with always and its pop zeroes the stencil.
        size_t depth;
        Stencil mask, pop;
    } cases[] = {
        {0, {1, kUIStencilOpReplace, kUICompareAlways, 255, 255, 15}, {1, kUIStencilOpZero, kUICompareAlways, 255, 255, 0}},
        {1, {3, kUIStencilOpReplace, kUICompareEqual, 1, 3, 15}, {1, kUIStencilOpReplace, kUICompareEqual, 1, 3, 0}},
        {2, {7, kUIStencilOpReplace, kUICompareEqual, 3, 7, 15}, {3, kUIStencilOpReplace, kUICompareEqual, 3, 7, 0}},
    };
    for (const auto& c : cases)
    {
        VuruzEngine_UI_Mask* mask = masks[c.depth];
        // This comes before m_UnmaskMaterial is read, because the same call prepares the pop
        // material.
        VuruzEngine_Material* written = Mask_GetModifiedMaterial(mask, material);
        EXPECT_TRUE(StencilOf(written) == c.mask) << "mask at depth " << c.depth;
        EXPECT_TRUE(StencilOf(mask->m_UnmaskMaterial) == c.pop) << "pop at depth " << c.depth;
    }
    // Hiding the mask's graphic only turns off its color writes.
    Mask_set_showMaskGraphic(masks[0], false);
    EXPECT_EQ(0, StencilOf(Mask_GetModifiedMaterial(masks[0], material)).color);
}

TEST_F(UIWidgetsTest, AGraphicUnderOneMaskDrawsWhereTheStencilHoldsItsBit)
{
    VuruzEngine_Material* material = NewUIMaterial();
    std::vector<VuruzEngine_UI_Mask*> masks;
    std::vector<VuruzEngine_UI_Image*> images = MaskChain(2, material, masks);
    VuruzEngine_Material* underOne = MaskableGraphic_GetModifiedMaterial(&images[1]->base, material);
    EXPECT_TRUE(material == underOne) << "a graphic with an active mask leaves its material to the mask";
    // Two masks above give (1 << 2) - 1 = 3. The graphic draws where both bits are set, and its
    // write mask of 0 leaves the stencil as the masks made it.
    VuruzEngine_Material* underTwo = MaskableGraphic_GetModifiedMaterial(&images[2]->base, material);
    EXPECT_TRUE(StencilOf(underTwo) == (Stencil{3, kUIStencilOpKeep, kUICompareEqual, 3, 0, 15}));
    // The graphic remembers its depth from the query above and has to be told to count again. The
    // count is taken at the next query, by which time the lower mask is off and only bit 1
    // remains.
    MaskableGraphic_RecalculateMasking(&images[2]->base);
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(masks[1]), false);
    VuruzEngine_Material* underMaskOne = MaskableGraphic_GetModifiedMaterial(&images[2]->base, material);
    EXPECT_TRUE(StencilOf(underMaskOne) == (Stencil{1, kUIStencilOpKeep, kUICompareEqual, 1, 0, 15}));
}

TEST_F(UIWidgetsTest, EqualAddsShareOneCopyThatTheLastRemoveLetsGo)
{
    VuruzEngine_Material* material = NewUIMaterial();
    // A reference of 0 with every color channel on needs no altered state, so the base material
    // itself comes back and no entry is made.
    EXPECT_TRUE(material == StencilMaterial_Add(material, 0, kUIStencilOpKeep, kUICompareAlways, 15));
    EXPECT_EQ(0, List_get_Count(StencilMaterial_Entries()));
    // After the color mask of 15 come the read mask of 1 and the write mask of 0.
    VuruzEngine_Material* first = StencilMaterial_Add(material, 1, kUIStencilOpKeep, kUICompareEqual, 15, 1, 0);
    VuruzEngine_Material* second = StencilMaterial_Add(material, 1, kUIStencilOpKeep, kUICompareEqual, 15, 1, 0);
    EXPECT_TRUE(first == second);
    ASSERT_EQ(1, List_get_Count(StencilMaterial_Entries()));
    EXPECT_EQ(2, List_get_Item(StencilMaterial_Entries(), 0)->count);
    // The count falls from 2 to 1 and the entry stays, although first and second are the same
    // pointer. Each add needs its own remove.
    StencilMaterial_Remove(first);
    EXPECT_EQ(1, List_get_Count(StencilMaterial_Entries()));
    StencilMaterial_Remove(second);
    EXPECT_EQ(0, List_get_Count(StencilMaterial_Entries()));
}

TEST_F(UIWidgetsTest, EightMasksAboveAMaskLogTheDepthErrorAndWriteNoStencil)
{
    VuruzEngine_Material* material = NewUIMaterial();
    std::vector<VuruzEngine_UI_Mask*> masks;
    MaskChain(9, material, masks);
    // Capturing starts once the chain is built, so the single record comes from the query below.
    CapturedLogRecords log;
    // Depth 8 would need bit 1 << 8 = 256, which an 8-bit stencil does not have, so the material
    // comes back unchanged. Depth 7 is the last that fits: 128 | 127 = 255, testing 127.
    EXPECT_TRUE(material == Mask_GetModifiedMaterial(masks[8], material));
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("depth"));
    EXPECT_TRUE(StencilOf(Mask_GetModifiedMaterial(masks[7], material)) ==
                (Stencil{255, kUIStencilOpReplace, kUICompareEqual, 127, 255, 15}));
}
TEST_F(UIWidgetsTest, AGraphicWhollyOutsideARectMaskIsCulledAndNotRebuilt)
{
    GameObject& clipperObject = NewUIObject("Clipper", nullptr, &m_Canvas->GetGameObject());
    RectOf(clipperObject).SetSizeDelta(Vector2f(100.0f, 100.0f));
    Add<VuruzEngine_UI_RectMask2D>(clipperObject, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D));
    GameObject* insideObject = nullptr;
    GameObject* outsideObject = nullptr;
    VuruzEngine_UI_Image* inside = NewImage(&clipperObject, &insideObject);
    VuruzEngine_UI_Image* outside = NewImage(&clipperObject, &outsideObject);
    // Measured from the clipper's centre the image spans 450 to 550, while the clip rect ends at
    // 50. The other image covers the clip rect exactly.
    RectOf(*outsideObject).SetAnchoredPosition(Vector2f(500.0f, 0.0f));
    // Culling is decided before graphics are rebuilt in the same update, so the outside image is
    // skipped and stays dirty while the inside one is built.
    Pass();
    EXPECT_FALSE(insideObject->QueryComponent<UI::CanvasRenderer>()->GetCull());
    EXPECT_TRUE(outsideObject->QueryComponent<UI::CanvasRenderer>()->GetCull());
    EXPECT_FALSE(inside->base.base.m_VertsDirty);
    EXPECT_TRUE(outside->base.base.m_VertsDirty) << "a culled graphic keeps its geometry for later";
}
} // namespace
