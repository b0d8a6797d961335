/*
 * Checks the mesh effects and the raw image by counting and comparing the vertices they produce.
 * Most effect tests build an image's quad in a vertex helper and hand it straight to one effect,
 * which leaves the canvas pass out of it; others run a whole pass to see what gets dirty, queued
 * and written to the worker mesh. A plain quad has 4 vertices, but the shadow and outline results
 * are made of triangles, 6 vertices for each quad, with the copies ahead of the source. The raw
 * image tests follow the choice of texture and the sizing to the texture.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/UI/Widgets/WidgetTestFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/VertexHelper.h"
#include "UI/Effects/Outline.h"
#include "UI/Effects/PositionAsUV1.h"
#include "UI/Effects/RawImage.h"
#include "UI/Effects/Shadow.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/PooledList.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/UniqueList.h"
#include "VuruzEngine/UIModule/UIVertexListPool.h"

// An effect whose vertex pass always throws.
struct UIEffectsTests_ThrowingEffect
{
    // The base is the only member, so a pointer to the effect can be cast to its base class or to
    // a scripting object.
    VuruzEngine_UI_BaseMeshEffect base;
};

namespace
{
// Chains to the base constructor; the effect adds no state of its own.
void ThrowingEffect_ctor(UIEffectsTests_ThrowingEffect* self)
{
    BaseMeshEffect_ctor(&self->base);
}

// Fails before touching the helper, so the caller is left holding whatever it took for the call.
void ThrowingEffect_ModifyMesh(UIEffectsTests_ThrowingEffect*, VuruzEngine_UI_VertexHelper*)
{
    RaiseCorlibException("System", "InvalidOperationException", "effect failed");
}
} // namespace

// Only the vertex helper form of ModifyMesh is overridden. The mesh form is inherited, and it is
// the inherited one that the throwing test calls.
VO2ROD_CLASS_BEGIN(UIEffectsTests_ThrowingEffect, VUZ_UI_LIBRARY_IMAGE, "UIEffectsTests", "ThrowingEffect",
                   VO2ROD_DEF(VuruzEngine_UI_BaseMeshEffect), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", ThrowingEffect_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("ModifyMesh", ThrowingEffect_ModifyMesh, "System.Void", "VuruzEngine.UI.VertexHelper",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
class UIEffectsTest : public UIWidgetTestBase
{
protected:
    // Hides the base fixture's function of the same name and returns its texture as the managed
    // type the raw image calls take.
    VuruzEngine_Texture* NewTexture(int32_t width, int32_t height)
    {
        return reinterpret_cast<VuruzEngine_Texture*>(UIWidgetTestBase::NewTexture(width, height));
    }
    // The image's quad after the effect, as the graphic's mesh generation hands it over.
    static VuruzEngine_UI_VertexHelper* Modified(VuruzEngine_UI_Image* image, void* effect)
    {
        VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
        Image_OnPopulateMesh(image, vh);
        // The effect is called whether or not it is enabled, so a disabled one has to leave the
        // mesh alone by itself.
        IMeshModifier_ModifyMesh(static_cast<ScriptingObject*>(effect), vh);
        return vh;
    }
    // Returns a copy, so later changes to the helper do not affect a vertex already read.
    static VuruzEngine_UIVertex Vertex(VuruzEngine_UI_VertexHelper* vh, int32_t i)
    {
        VuruzEngine_UIVertex v{};
        VertexHelper_ReadVertex(vh, &v, i);
        return v;
    }
    // The queue belongs to the registry instance that all graphics share, so tests run a pass to
    // drain it before counting.
    static VuruzEngine_UI_UniqueList* GraphicQueue()
    {
        return CanvasUpdateRegistry_get_instance()->m_GraphicRebuildQueue;
    }
    // Takes an untyped pointer so that any effect can be passed; the cast is unchecked, so it has
    // to be a behaviour.
    static void SetEnabled(void* behaviour, bool enabled)
    {
        Behaviour_set_enabled(static_cast<VuruzEngine_Behaviour*>(behaviour), enabled);
    }
};

TEST_F(UIEffectsTest, AShadowCopiesTheQuadBehindItAndAnOutlineFourTimesOncePerDiagonal)
{
    GameObject* go = nullptr;
    VuruzEngine_UI_Image* image = NewImage(nullptr, &go);
    auto* shadow = Add<VuruzEngine_UI_Shadow>(*go, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    Shadow_set_effectDistance(shadow, VuruzEngine_Vector2{3.0f, -2.0f});
    VuruzEngine_UI_VertexHelper* vh = Modified(image, shadow);
    // 6 vertices of the copy and 6 of the source: the copy is at 0 to 5 and its source at 6 to 11,
    // hence the offset of 6 below.
    ASSERT_EQ(12, VertexHelper_get_currentVertexCount(vh));
    for (int32_t i = 0; i < 6; ++i)
    {
        const VuruzEngine_UIVertex copy = Vertex(vh, i), source = Vertex(vh, i + 6);
        EXPECT_FLOAT_EQ(source.position.x + 3.0f, copy.position.x) << i;
        EXPECT_FLOAT_EQ(source.position.y - 2.0f, copy.position.y) << i;
        EXPECT_EQ(255, source.color.a) << "the source is drawn last, unchanged";
        // Half of 255 is 127.5, which is cut to 127.
        EXPECT_EQ(127, copy.color.a) << "half of the source's alpha";
        EXPECT_EQ(0, copy.color.r);
    }
    SetEnabled(shadow, false);
    auto* outline = Add<VuruzEngine_UI_Outline>(*go, VO2ROD_CLASS(VuruzEngine_UI_Outline));
    vh = Modified(image, outline);
    // Four copies of 6 and the source's 6, which start at 24.
    ASSERT_EQ(30, VertexHelper_get_currentVertexCount(vh));
    // The signs of the distance (1, -1), in the order of the passes. Pass 2, for example, starts
    // at vertex 12 and is moved by (-1, -1).
    const float offsets[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    for (int32_t pass = 0; pass < 4; ++pass)
    {
        const VuruzEngine_UIVertex copy = Vertex(vh, pass * 6), source = Vertex(vh, 24);
        EXPECT_FLOAT_EQ(source.position.x + offsets[pass][0], copy.position.x) << pass;
        EXPECT_FLOAT_EQ(source.position.y + offsets[pass][1], copy.position.y) << pass;
    }
}

TEST_F(UIEffectsTest, TheMeshFormRunsTheEffectOverTheMeshAndWritesItBack)
{
    GameObject* go = nullptr;
    VuruzEngine_UI_Image* image = NewImage(nullptr, &go);
    auto* outline = Add<VuruzEngine_UI_Outline>(*go, VO2ROD_CLASS(VuruzEngine_UI_Outline));
    VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
    Image_OnPopulateMesh(image, vh);
    VuruzEngine_Mesh* mesh = Graphic_get_workerMesh();
    // The mesh form starts from a mesh, so the plain quad is written there first. The effect then
    // has to replace its 4 vertices with 30.
    VertexHelper_FillMesh(vh, mesh);
    IMeshModifier_ModifyMesh(reinterpret_cast<ScriptingObject*>(outline), mesh);
    EXPECT_EQ(30, Mesh_get_vertexCount(mesh));
}

TEST_F(UIEffectsTest, AThrowingEffectStillGivesTheMeshHelpersListsBackAndPassesTheErrorOn)
{
    GameObject* go = nullptr;
    NewImage(nullptr, &go);
    auto* effect = Add<UIEffectsTests_ThrowingEffect>(*go, VO2ROD_CLASS(UIEffectsTests_ThrowingEffect));
    // One pool of position lists stands for those the helper takes.
    VuruzEngine_UI_ReusePool* positions = PooledList<VuruzEngine_Vector3>::Pool();
    // The pool is shared by everything that uses such lists, so the test compares with the count
    // before the call and not with zero.
    const int32_t active = ReusePool_get_activeCount(positions);
    // The mesh argument picks the inherited form, which reaches the throwing override through its
    // helper.
    EXPECT_THROW(IMeshModifier_ModifyMesh(reinterpret_cast<ScriptingObject*>(effect), Graphic_get_workerMesh()),
                 ManagedException);
    EXPECT_EQ(active, ReusePool_get_activeCount(positions));
}

TEST_F(UIEffectsTest, InactiveShadowsLeaveTheMeshButAnInactivePositionAsUV1StillWritesUV1)
{
    GameObject* go = nullptr;
    VuruzEngine_UI_Image* image = NewImage(nullptr, &go);
    const ScriptingClassPtr kinds[] = {VO2ROD_CLASS(VuruzEngine_UI_Shadow), VO2ROD_CLASS(VuruzEngine_UI_Outline)};
    for (ScriptingClassPtr kind : kinds)
    {
        // Each effect stays on the object, but only the one handed to Modified runs, so the second
        // round is not affected by the first.
        void* effect = Add<void>(*go, kind);
        SetEnabled(effect, false);
        // 4 means that the quad was not even turned into triangles, which would have made it 6.
        EXPECT_EQ(4, VertexHelper_get_currentVertexCount(Modified(image, effect))) << scripting_class_get_name(kind);
    }
    auto* uv1 = Add<VuruzEngine_UI_PositionAsUV1>(*go, VO2ROD_CLASS(VuruzEngine_UI_PositionAsUV1));
    // Disabled like the shadows above, yet the loop below expects its output.
    SetEnabled(uv1, false);
    VuruzEngine_UI_VertexHelper* vh = Modified(image, uv1);
    ASSERT_EQ(4, VertexHelper_get_currentVertexCount(vh));
    for (int32_t i = 0; i < 4; ++i)
    {
        const VuruzEngine_UIVertex v = Vertex(vh, i);
        EXPECT_EQ(v.position.x, v.uv1.x) << i;
        EXPECT_EQ(v.position.y, v.uv1.y) << i;
    }
}

// Calls the copying step directly with one vertex and no offset, so that only the alpha varies.
TEST_F(UIEffectsTest, TheShadowAlphaScalesWithTheVertexAlphaRoundedDownUnlessTheGraphicAlphaIsOff)
{
    GameObject* go = nullptr;
    NewImage(nullptr, &go);
    auto* shadow = Add<VuruzEngine_UI_Shadow>(*go, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    const struct
    {
        uint8_t vertexAlpha;
        bool useGraphicAlpha;
        // With the effect's alpha at 128, a vertex alpha of 255 gives 128 and one of 100 gives 128
        // x 100 / 255 = 50.2, cut to 50. With the graphic's alpha off, the vertex alpha has no
        // part and 128 stays.
        uint8_t expected;
    } cases[] = {{255, true, 128}, {100, true, 50}, {100, false, 128}};
    for (const auto& c : cases)
    {
        Shadow_set_useGraphicAlpha(shadow, c.useGraphicAlpha);
        ManagedList<VuruzEngine_UIVertex>* verts = PooledList<VuruzEngine_UIVertex>::Get();
        VuruzEngine_UIVertex v = UIVertex_get_simpleVert();
        v.color.a = c.vertexAlpha;
        List_Add(verts, v);
        // The range 0 to 1 covers the single vertex. Afterwards the shadow is at index 0 and the
        // source, unchanged, at index 1.
        Shadow_ApplyShadowZeroAlloc(shadow, verts, VuruzEngine_Color32{0, 0, 0, 128}, 0, 1, 0.0f, 0.0f);
        ASSERT_EQ(2, List_get_Count(verts));
        EXPECT_EQ(c.expected, List_get_Item(verts, 0).color.a) << int(c.vertexAlpha) << " " << c.useGraphicAlpha;
        EXPECT_EQ(c.vertexAlpha, List_get_Item(verts, 1).color.a);
        PooledList<VuruzEngine_UIVertex>::Release(verts);
    }
}

TEST_F(UIEffectsTest, TheDistanceIsClampedAndOnlyAChangedDistanceDirtiesWhileAnyColourDoes)
{
    GameObject* go = nullptr;
    VuruzEngine_UI_Image* image = NewImage(nullptr, &go);
    auto* shadow = Add<VuruzEngine_UI_Shadow>(*go, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    // Each axis is limited to 600 either way and keeps its sign.
    Shadow_set_effectDistance(shadow, VuruzEngine_Vector2{1000.0f, -2000.0f});
    EXPECT_EQ(600.0f, Shadow_get_effectDistance(shadow).x);
    EXPECT_EQ(-600.0f, Shadow_get_effectDistance(shadow).y);
    // Setting the distance has already dirtied the vertices; the pass clears the flag so that the
    // next check sees only the second call.
    Pass();
    // 700 is cut to 600, so the result equals the stored (600, -600).
    Shadow_set_effectDistance(shadow, VuruzEngine_Vector2{700.0f, -600.0f});
    EXPECT_FALSE(image->base.base.m_VertsDirty) << "clamped to the distance it has";
    // The same colour again still dirties the graphic, unlike the distance.
    Shadow_set_effectColor(shadow, Shadow_get_effectColor(shadow));
    EXPECT_TRUE(image->base.base.m_VertsDirty);
}

TEST_F(UIEffectsTest, EnablingOrDisablingAnEffectQueuesOneRebuildOfItsGraphic)
{
    GameObject* go = nullptr;
    VuruzEngine_UI_Image* image = NewImage(nullptr, &go);
    // The new image is itself waiting for a rebuild; without this pass its entry could not be told
    // from the effect's.
    Pass();
    ASSERT_EQ(0, UniqueList_get_Count(GraphicQueue()));
    // Adding the component also enables it, and that is what queues the image.
    auto* shadow = Add<VuruzEngine_UI_Shadow>(*go, VO2ROD_CLASS(VuruzEngine_UI_Shadow));
    ASSERT_EQ(1, UniqueList_get_Count(GraphicQueue()));
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(image), UniqueList_get_Item(GraphicQueue(), 0));
    Pass();
    // The mesh holds what the pass generated for the test's image: 6 shadow vertices and 6 of the
    // source.
    EXPECT_EQ(12, Mesh_get_vertexCount(Graphic_get_workerMesh()));
    SetEnabled(shadow, false);
    ASSERT_EQ(1, UniqueList_get_Count(GraphicQueue()));
    Pass();
    EXPECT_EQ(4, Mesh_get_vertexCount(Graphic_get_workerMesh())) << "the shadow's copies are gone";
}

TEST_F(UIEffectsTest, ARawImageFallsBackToItsMaterialsTextureThenWhite)
{
    GameObject& go = NewUIObject("Raw", "CanvasRenderer", &m_Canvas->GetGameObject());
    auto* raw = Add<VuruzEngine_UI_RawImage>(go, VO2ROD_CLASS(VuruzEngine_UI_RawImage));
    // Neither a texture of its own nor a material has been set.
    EXPECT_EQ(reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture()), RawImage_get_mainTexture(raw));
    VuruzEngine_Material* material = NewBuiltinUIMaterial(m_Objects);
    VuruzEngine_Texture* materialTexture = NewTexture(8, 8);
    Material_set_mainTexture(material, materialTexture);
    Graphic_set_material(&raw->base.base, material);
    EXPECT_EQ(materialTexture, RawImage_get_mainTexture(raw));
    VuruzEngine_Texture* own = NewTexture(4, 4);
    RawImage_set_texture(raw, own);
    // The material is still set, so this shows that the image's own texture comes first.
    EXPECT_EQ(own, RawImage_get_mainTexture(raw));
}

TEST_F(UIEffectsTest, NativeSizeIsTheTexturesSizeOverTheUVRectWithTheAnchorsCollapsed)
{
    GameObject& go = NewUIObject("Raw", "CanvasRenderer", &m_Canvas->GetGameObject());
    RectTransform& rect = RectOf(go);
    rect.SetAnchorMin(Vector2f(0.2f, 0.3f));
    rect.SetAnchorMax(Vector2f(0.8f, 0.9f));
    auto* raw = Add<VuruzEngine_UI_RawImage>(go, VO2ROD_CLASS(VuruzEngine_UI_RawImage));
    RawImage_set_texture(raw, NewTexture(256, 128));
    // Half of the texture on each axis: 256 x 0.5 by 128 x 0.5 gives the 128 by 64 expected below.
    RawImage_set_uvRect(raw, VuruzEngine_Rect{0.0f, 0.0f, 0.5f, 0.5f});
    RawImage_SetNativeSize(raw);
    EXPECT_EQ(Vector2f(128.0f, 64.0f), rect.GetSizeDelta());
    // The upper anchor has moved onto the lower one. With the two together, the size delta is the
    // full size and no longer depends on the parent.
    EXPECT_EQ(Vector2f(0.2f, 0.3f), rect.GetAnchorMax());
    VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
    RawImage_OnPopulateMesh(raw, vh);
    ASSERT_EQ(4, VertexHelper_get_currentVertexCount(vh));
    // Vertex 2 is the corner with the largest coordinates: the UV rect ends at 0.5, and half of
    // the 128 width lies to the right of the pivot.
    EXPECT_FLOAT_EQ(0.5f, Vertex(vh, 2).uv0.x);
    EXPECT_FLOAT_EQ(0.5f, Vertex(vh, 2).uv0.y);
    EXPECT_FLOAT_EQ(64.0f, Vertex(vh, 2).position.x);
}
} // namespace
