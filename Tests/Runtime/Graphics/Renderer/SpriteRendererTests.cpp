/*
 * Builds live sprite renderers and checks how an assigned sprite turns into bounds, render nodes,
 * shader properties, materials and stored bytes. The tests share a fixture that starts a job queue
 * and makes textureless sprites and fresh game objects; a typical test assigns a sprite by
 * instance ID, changes a property, then reads the result from the renderer or from a node queue. A
 * filled queue is cleared so that its nodes give their mesh references back. The graphics settings
 * pointer and the sprite node hooks are shared by the whole program, so the tests that set them
 * reset them before they end.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/SpriteRendererAnimationBinding.h"
#include "Runtime/Graphics/SpriteRendererNodeDraw.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Renderers/SpriteRendererWriter.h"

namespace
{
class SpriteRendererTest : public RendererTestBase
{
protected:
    // Sliced and tiled meshes are filled by jobs.
    void SetUp() override
    {
        // The queue comes up before the base fixture and goes down after it, so jobs have workers
        // for as long as anything of the base fixture exists.
        CreateJobQueue("Job", "Worker", 2);
        RendererTestBase::SetUp();
    }
    void TearDown() override
    {
        RendererTestBase::TearDown();
        DestroyJobQueue();
    }

    // A 64 x 32 texel sprite at 100 pixels per unit that draws without a texture.
    static Sprite& NewSprite(const Vector2f& pivot)
    {
        Sprite& sprite = *static_cast<Sprite*>(
            Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        // The natural size is the rect divided by the pixels per unit: 64 / 100 = 0.64 wide and 32
        // / 100 = 0.32 high. The border is all zero, so a test that needs nine slices has to
        // initialize its own sprite.
        sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, pivot, 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0), false,
                          100.0f, 0.0f, nullptr, nullptr, false);
        // The bit is or-ed in so the other settings packed into the same word by Initialize
        // survive, and it is set before AwakeFromLoad so that the awake already sees it.
        sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
        sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        return sprite;
    }

    // The null ends the list of component names. The tests add a renderer through its game object
    // because bounds in world space and node building need a transform beside it.
    static SpriteRenderer& NewRenderer()
    {
        GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        return *gameObject.QueryComponent<SpriteRenderer>();
    }

    // Returns the number of nodes made. It builds for the renderers in the scene rather than for a
    // chosen one, so a test that expects exactly one node creates exactly one renderer.
    static uint32_t BuildNodes(RenderNodeQueue& queue) { return BuildNodesOfAllRenderers(queue); }
};

// Extents are half sizes. The tolerance is absolute because values such as 0.32 have no exact
// float form; at 2.16, the largest value compared here, neighbouring floats are about 2.4e-7
// apart, which still fits within 1e-6.
void ExpectBox(const AABB& box, const Vector3f& center, const Vector3f& extent)
{
    EXPECT_NEAR(center.x, box.center.x, 1e-6f);
    EXPECT_NEAR(center.y, box.center.y, 1e-6f);
    EXPECT_NEAR(center.z, box.center.z, 1e-6f);
    EXPECT_NEAR(extent.x, box.extent.x, 1e-6f);
    EXPECT_NEAR(extent.y, box.extent.y, 1e-6f);
    EXPECT_NEAR(extent.z, box.extent.z, 1e-6f);
}
} // namespace

TEST_F(SpriteRendererTest, TheFirstSpriteSetsTheNaturalSizeAndBoundsAndLaterOnesKeepTheSize)
{
    SpriteRenderer& renderer = NewRenderer();
    // Without a sprite the box is empty in z as well; the 0.1 half depth appears only once there
    // is a sprite.
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    EXPECT_FALSE(renderer.WasSpriteAssigned());

    Sprite& sprite = NewSprite(Vector2f(0, 0));
    renderer.SetSprite(sprite.GetInstanceID());
    EXPECT_EQ(&sprite, renderer.GetCachedSprite());
    EXPECT_TRUE(renderer.WasSpriteAssigned());
    EXPECT_FLOAT_EQ(0.64f, renderer.GetSize().x);
    EXPECT_FLOAT_EQ(0.32f, renderer.GetSize().y);
    // Pivot (0, 0) puts the lower left corner at the local origin, so the box runs from 0 to 0.64
    // and from 0 to 0.32. Half of each is both the center and the extent.
    ExpectBox(renderer.localBounds, Vector3f(0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f));
    renderer.GetGameObject().QueryComponent<Transform>()->SetLocalPosition(Vector3f(1, 2, 0));
    AABB world;
    renderer.GetWorldAABB(world);
    // The position (1, 2) is added to the center, 0.32 + 1 and 0.16 + 2. The extent stays, since
    // the transform neither scales nor rotates.
    ExpectBox(world, Vector3f(1.32f, 2.16f, 0), Vector3f(0.32f, 0.16f, 0.1f));

    renderer.SetSize(Vector2f(3, 4));
    // This sprite's natural size is again 0.64 x 0.32, so taking the size from it would show up as
    // a change from 3 x 4.
    Sprite& second = NewSprite(Vector2f(0.5f, 0.5f));
    renderer.SetSprite(second.GetInstanceID());
    EXPECT_FLOAT_EQ(3.0f, renderer.GetSize().x);
    EXPECT_FLOAT_EQ(4.0f, renderer.GetSize().y);

    // ID 0 clears the sprite and also the assigned flag: the flag follows the current sprite and
    // does not remember that there once was one.
    renderer.SetSprite(0);
    EXPECT_EQ(nullptr, renderer.GetCachedSprite());
    EXPECT_FALSE(renderer.WasSpriteAssigned());
}

// On each axis the center is (0.5 - pivot) * size, negated when that axis is flipped, and the
// extent is size / 2. In the third case x gives (0.5 - 0.25) * 4 = 1, and y gives (0.5 - 1) * 2 =
// -1, which the y flip turns into 1.
TEST_F(SpriteRendererTest, SlicedAndTiledBoundsSitAroundThePivotAndFollowTheFlips)
{
    struct Case
    {
        Vector2f pivot;
        Vector2f size;
        int32_t drawMode;
        bool flipX;
        bool flipY;
        Vector3f center;
        Vector3f extent;
    };
    const Case cases[] = {
        {Vector2f(0.5f, 0.5f), Vector2f(2, 1), kSpriteDrawModeSliced, false, false, Vector3f(0, 0, 0),
         Vector3f(1, 0.5f, 0.1f)},
        {Vector2f(0, 0), Vector2f(2, 1), kSpriteDrawModeSliced, true, false, Vector3f(-1, 0.5f, 0),
         Vector3f(1, 0.5f, 0.1f)},
        {Vector2f(0.25f, 1), Vector2f(4, 2), kSpriteDrawModeTiled, false, true, Vector3f(1, 1, 0),
         Vector3f(2, 1, 0.1f)},
    };
    for (const Case& c : cases)
    {
        SpriteRenderer& renderer = NewRenderer();
        renderer.SetSprite(NewSprite(c.pivot).GetInstanceID());
        // The size has to follow the sprite: the first sprite assigned overwrites it with the
        // natural size.
        renderer.SetSize(c.size);
        renderer.SetFlipX(c.flipX);
        renderer.SetFlipY(c.flipY);
        // The draw mode is an argument, so the box is worked out for a mode the renderer itself
        // has not been switched to.
        const AABB box = renderer.CalculateLocalBounds(c.drawMode);
        ExpectBox(box, c.center, c.extent);
    }
}

TEST_F(SpriteRendererTest, ASpriteWithTwoSubmeshesWarnsAtEveryBuildAndMakesNoNode)
{
    SpriteRenderer& renderer = NewRenderer();
    Sprite& sprite = NewSprite(Vector2f(0, 0));
    renderer.SetSprite(sprite.GetInstanceID());
    ASSERT_TRUE(renderer.IsInScene());
    RenderNodeQueue queue(kMemTempJobAlloc);
    // Proves that the sprite builds a node while its mesh is intact, so the zero counts further
    // down can only come from the added submesh.
    ASSERT_EQ(1u, BuildNodes(queue));
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(static_cast<uint32_t>(kRendererSprite), node.GetRendererType());
    EXPECT_EQ(0x80008000u, static_cast<uint32_t>(node.sortingKey));
    // Rules out zero first, as otherwise the batch key check could pass with two unset values.
    EXPECT_NE(0u, sprite.GetSpriteID());
    EXPECT_EQ(sprite.GetSpriteID(), node.batchKey);
    EXPECT_EQ(renderer.GetInstanceID(), node.instanceID);
    // Clears the first node before the mesh is edited, so no queued node still refers to the data
    // being changed.
    queue.Clear(false);

    SharedMeshData& mesh = sprite.GetRenderDataForWrite().GetMeshDataForWrite();
    mesh.subMeshes.push_back(mesh.subMeshes[0]);
    // Drops earlier messages so that the count at the end covers just the two failing builds. It
    // must be 2: the warning is repeated per build, not given once per sprite.
    s_Logged.clear();
    EXPECT_EQ(0u, BuildNodes(queue));
    queue.Clear(false);
    EXPECT_EQ(0u, BuildNodes(queue));
    queue.Clear(false);
    EXPECT_EQ(2, CountLogged(kIncompleteSpriteMeshMessage));
}

// The float only says whether masking is on, so interactions 1 and 2 both give 1. Telling those
// two apart is left to the stencil state.
TEST_F(SpriteRendererTest, MaskInteractionAndTheSpriteLandInTheRendererProperties)
{
    static const FastPropertyName kMaskInteractionEnabled("_MaskInteractionEnabled");
    static const FastPropertyName kTexelSize("_MainTex_TexelSize");
    const int32_t interactions[] = {0, 1, 2};
    for (int32_t interaction : interactions)
    {
        SpriteRenderer& renderer = NewRenderer();
        renderer.SetSprite(NewSprite(Vector2f(0, 0)).GetInstanceID());
        renderer.SetMaskInteraction(interaction);
        // The block is read straight after the setters with no node build in between, so the
        // setters themselves must have brought it up to date.
        const ShaderPropertySheet* sheet = renderer.GetRendererPropertyBlock();
        ASSERT_NE(nullptr, sheet);
        const int index = sheet->FindPropertyIndex(kMaskInteractionEnabled, kSheetFloat);
        ASSERT_GE(index, 0);
        EXPECT_EQ(interaction != 0 ? 1.0f : 0.0f, sheet->GetFloat(index)) << interaction;
        // No texture: the texel size is all zero.
        const int texel = sheet->FindPropertyIndex(kTexelSize, kSheetVector);
        ASSERT_GE(texel, 0);
        EXPECT_EQ(0.0f, sheet->GetVector(texel).z);
    }
}

TEST_F(SpriteRendererTest, ConsistencyKeepsOneMaterialSlotAndTheSingleRendererPathRefusesMore)
{
    SpriteRenderer& renderer = NewRenderer();
    renderer.SetSprite(NewSprite(Vector2f(0, 0)).GetInstanceID());
    renderer.SetMaterialCount(2);
    RenderNodeQueue queue(kMemTempJobAlloc);
    // AddAsRenderNode is called directly here, without the build step that would size the queue,
    // so the one slot it fills has to exist beforehand.
    queue.ResizeNodes(1);
    // The cursor allocates from the queue's own pages, so what the node keeps there lives as long
    // as the queue's memory does.
    PageAllocatorCursor pages(queue.GetPages());
    const RenderNodeAddRequest request = {0.0f, 0, &pages, nullptr};
    // A refusal returns -1 and leaves the queue usable: after CheckConsistency cuts the slots to
    // one, the same request succeeds and returns node index 0.
    EXPECT_EQ(-1, renderer.AddAsRenderNode(queue, request));
    EXPECT_TRUE(Logged("has more than 1 material attached to its SpriteRenderer"));
    renderer.CheckConsistency();
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(0, renderer.AddAsRenderNode(queue, request));
    EXPECT_EQ(static_cast<uint32_t>(kRendererSprite), queue.GetNode(0).GetRendererType());
    // The node holds the sprite's mesh and buffers: its cleanup gives them back.
    queue.Clear(false);
}

TEST_F(SpriteRendererTest, ARendererAddedAtRunTimeGetsTheDefaultSpriteMaterial)
{
    // Without graphics settings there is no default to give.
    EXPECT_EQ(0, NewRenderer().GetMaterialInstanceID(0));

    Object* settingsObject = Produce(GraphicsSettings::GetStaticType(), GraphicsSettings::GetStaticType(), 0,
                                     kMemDefault, kCreateObjectDefault);
    settingsObject->ResetFields();
    GraphicsSettings& settings = *static_cast<GraphicsSettings*>(settingsObject);
    // The settings must be in the context before the renderer is created, because the default
    // material is picked up at creation and not looked up later.
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, &settings);
    // No material with this ID is made here. The test compares IDs only, so nothing has to be
    // loaded.
    settings.SetSpritesDefaultMaterial(4242);
    // No render pipeline is active, so the stored material is the default; asking for none gives 0.
    EXPECT_EQ(4242, settings.GetSpritesDefaultMaterial(false));
    EXPECT_EQ(0, settings.GetSpritesDefaultMaterial(true));
    SpriteRenderer& renderer = NewRenderer();
    EXPECT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(4242, renderer.GetMaterialInstanceID(0));
    // The pointer is taken out of the context before the object is destroyed, so the context never
    // points at freed memory.
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
    DestroySingleObject(settingsObject);
}

// Takes a description through three steps: the tool writes the bytes, the renderer reads them, and
// the renderer writes them again. The field checks show that the values arrive, and the final
// comparison covers the bytes not checked by name.
TEST_F(SpriteRendererTest, ADataToolRendererReadsBackWithItsReferencesAndRewritesByteForByte)
{
    // Declared first so that it lives through the whole test: its path IDs go into the
    // description, and the read has to turn them back into the instance IDs of the same two
    // objects.
    InstanceIDReferenceHooks hooks;
    Sprite& sprite = NewSprite(Vector2f(0, 0));
    Object& material = *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject,
                                kCreateObjectDefault);
    SpriteRendererDescription description;
    description.sprite = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(sprite)};
    description.material = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(material)};
    description.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    description.flipX = true;
    description.drawMode = kSpriteDrawModeSliced;
    description.size = Vector2f(2, 3);
    description.sortingOrder = -7;
    description.maskInteraction = 2;
    description.spriteSortPoint = 1;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeSpriteRendererBody(description, body, error)) << error;
    // The stored layout: 128 bytes of component and renderer fields, then the sprite renderer's 64.
    ASSERT_EQ(192u, body.bytes.size());
    // The offsets count from the start of the body, so a field added or resized earlier in the
    // layout shifts all the checks after it.
    EXPECT_EQ(0u, body.bytes[13]); // m_CastShadows
    // As a 16-bit value -7 is 65536 - 7 = 0xFFF9, so the low byte 0xF9 comes first and 0xFF
    // second. These two bytes end the first 128.
    EXPECT_EQ(0xF9u, body.bytes[126]); // m_SortingOrder -7, little-endian
    EXPECT_EQ(0xFFu, body.bytes[127]);
    // This is byte 28 of the sprite renderer's own part, 128 + 28. The draw mode follows at 160,
    // because the flip bytes are padded to a multiple of four.
    EXPECT_EQ(1u, body.bytes[156]);    // m_FlipX
    EXPECT_EQ(1u, body.bytes[160]);    // m_DrawMode
    EXPECT_EQ(2u, body.bytes[184]);    // m_MaskInteraction
    EXPECT_EQ(1u, body.bytes[188]);    // m_SpriteSortPoint

    SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(
        Produce(&TypeRecords::SpriteRenderer, &TypeRecords::SpriteRenderer, 0, kMemBaseObject, kCreateObjectDefault));
    // The return value is the number of bytes consumed. Equality with the body size shows that the
    // read neither stops early nor expects more.
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(renderer));
    EXPECT_EQ(sprite.GetInstanceID(), renderer.GetSpriteID());
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(material.GetInstanceID(), renderer.GetMaterialInstanceID(0));
    EXPECT_EQ(0.5f, renderer.GetColor().g);
    EXPECT_TRUE(renderer.GetFlipX());
    EXPECT_FALSE(renderer.GetFlipY());
    EXPECT_EQ(kSpriteDrawModeSliced, renderer.GetDrawMode());
    EXPECT_EQ(3.0f, renderer.GetSize().y);
    EXPECT_EQ(-7, renderer.GetSortingOrder());
    EXPECT_EQ(2, renderer.GetMaskInteraction());
    EXPECT_EQ(1, renderer.GetSpriteSortPoint());
    // Sprites neither cast nor receive shadows by default.
    EXPECT_EQ(0u, renderer.GetShadowCastingMode());
    EXPECT_FALSE(renderer.GetReceiveShadows());
    EXPECT_EQ(body.bytes, MakeObjectBody(renderer).bytes);
}

TEST_F(SpriteRendererTest, TheAnimationBindingTakesOnlyTheSpriteReferenceCurve)
{
    const SpriteRendererAnimationBinding binding;
    SpriteRendererBoundAttribute bound;
    // A binding needs both the exact, case-sensitive name and the reference flag. Each of these
    // two calls breaks one condition, and a refused call must leave the attribute at -1.
    EXPECT_FALSE(binding.GenerateBinding("m_Sprite", false, bound));
    EXPECT_FALSE(binding.GenerateBinding("m_sprite", true, bound));
    EXPECT_EQ(-1, bound.attribute);
    ASSERT_TRUE(binding.GenerateBinding("m_Sprite", true, bound));
    EXPECT_EQ(0, bound.attribute);
    EXPECT_EQ(&TypeRecords::Sprite, binding.GetPPtrValueType());

    SpriteRenderer& renderer = NewRenderer();
    // The test fills in the renderer by hand; the get and set calls below reach the component
    // through this pointer.
    bound.renderer = &renderer;
    EXPECT_EQ(0, binding.GetPPtrValue(bound));
    Sprite& sprite = NewSprite(Vector2f(0, 0));
    binding.SetPPtrValue(bound, sprite.GetInstanceID());
    EXPECT_EQ(sprite.GetInstanceID(), binding.GetPPtrValue(bound));
    EXPECT_EQ(&sprite, renderer.GetCachedSprite());
    // The sprite already shown changes nothing, not even a size set since.
    renderer.SetSize(Vector2f(5, 5));
    binding.SetPPtrValue(bound, sprite.GetInstanceID());
    EXPECT_FLOAT_EQ(5.0f, renderer.GetSize().x);
    // The binding carries a reference, so its float value reads as 0 even though a sprite is set.
    EXPECT_EQ(0.0f, binding.GetFloatValue(bound));
}

// The 64 x 32 texel sprite at 100 pixels per unit sizes the rect transform beside it and lends it
// its pivot; a renderer without a sprite gives the unit size and leaves the pivot.
TEST_F(SpriteRendererTest, ResettingARectTransformOnASpriteRendererTakesTheSpritesSizeAndPivot)
{
    // The sprite's pivot is unequal on both axes and differs from the (0.5, 0.5) expected without
    // a sprite, so a pivot that was not copied, or had x and y swapped, would fail.
    const struct
    {
        bool withSprite;
        Vector2f sizeDelta;
        Vector2f pivot;
    } cases[] = {{true, Vector2f(0.64f, 0.32f), Vector2f(0.25f, 0.75f)},
                 {false, Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.5f)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.withSprite ? "with a sprite" : "without a sprite");
        GameObject& gameObject = CreateGameObject("Panel", "RectTransform", "SpriteRenderer", nullptr);
        if (c.withSprite)
            gameObject.QueryComponent<SpriteRenderer>()->SetSprite(NewSprite(Vector2f(0.25f, 0.75f)).GetInstanceID());
        RectTransform& rect = *gameObject.QueryComponent<RectTransform>();

        // The sprite is assigned before this call because Reset reads the neighbouring renderer at
        // that moment.
        rect.Reset();

        EXPECT_NEAR(c.sizeDelta.x, rect.GetSizeDelta().x, 1e-6f);
        EXPECT_NEAR(c.sizeDelta.y, rect.GetSizeDelta().y, 1e-6f);
        EXPECT_NEAR(c.pivot.x, rect.GetPivot().x, 1e-6f);
        EXPECT_NEAR(c.pivot.y, rect.GetPivot().y, 1e-6f);
    }
}

TEST_F(SpriteRendererTest, SlicedRenderersDrawTheirOwnNineSliceMeshOnceItIsFilled)
{
    Sprite& sprite = *static_cast<Sprite*>(
        Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    // Borders of 16 texels at the sides and 8 at top and bottom leave a middle of 32 x 16, so all
    // nine cells have an area and none collapses.
    sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(16, 8, 16, 8), false, 100.0f, 0.0f, nullptr, nullptr, false);
    sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
    sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    SpriteRenderer& renderer = NewRenderer();
    renderer.SetSprite(sprite.GetInstanceID());
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    renderer.SetSize(Vector2f(2, 1));
    // The bounds follow the new size at once, while the mesh itself is not ready yet; culling data
    // and geometry are therefore not updated together.
    ExpectBox(renderer.localBounds, Vector3f(0, 0, 0), Vector3f(1, 0.5f, 0.1f));
    EXPECT_FALSE(renderer.IsGeometryReady());

    RenderNodeQueue queue(kMemTempJobAlloc);
    // The build is what gets the sliced mesh filled. The mesh belongs to the renderer and not to
    // the node, so it can still be read after the queue is cleared.
    ASSERT_EQ(1u, BuildNodes(queue));
    queue.Clear(false);
    const SpriteRenderData* drawn = renderer.GetRenderDataForDrawing();
    ASSERT_NE(&sprite.GetRenderData(), drawn);
    ASSERT_EQ(1u, drawn->GetMeshData().subMeshes.size());
    // Nine quads.
    EXPECT_EQ(54u, drawn->GetMeshData().GetIndexCount());

    // Back to simple: the sprite's own mesh again.
    renderer.SetDrawMode(kSpriteDrawModeSimple);
    EXPECT_EQ(&sprite.GetRenderData(), renderer.GetRenderDataForDrawing());
}

// The comparisons for 1 and 2 are exact opposites, so a pixel passes one or the other. With a
// reference of 1, for example, a stencil value of 1 passes less-or-equal and a value of 0 passes
// greater. The zero write mask keeps masked sprites from altering the mask they are tested
// against.
TEST_F(SpriteRendererTest, MaskInteractionStencilStatesCompareAgainstTheMaskWithoutWriting)
{
    struct Case
    {
        int32_t interaction;
        uint8_t enabled;
        uint8_t writeMask;
        uint8_t compare;
    };
    const Case cases[] = {{0, 0, 0xFF, kFuncAlways}, {1, 1, 0x00, kFuncLEqual}, {2, 1, 0x00, kFuncGreater}};
    for (const Case& c : cases)
    {
        const GfxStencilState state = GetSpriteMaskInteractionStencilDesc(c.interaction);
        EXPECT_EQ(c.enabled, state.enabled) << c.interaction;
        EXPECT_EQ(0xFF, state.readMask);
        EXPECT_EQ(c.writeMask, state.writeMask);
        EXPECT_EQ(c.compare, state.front.comparison);
        EXPECT_EQ(c.compare, state.back.comparison);
        EXPECT_EQ(kStencilOpKeep, state.front.passOperation);
        EXPECT_EQ(kStencilOpKeep, state.back.depthFailOperation);
    }
}

namespace
{
// What a sprite node's custom data holds, as the render data layer's hooks would keep it.
struct RecordedNodeData
{
    // Carries one reference on the mesh, which ReleaseRecordedNode gives back.
    SharedMeshData* mesh;
    ColorRGBAf color;
    bool flipX;
    bool flipY;
    int32_t stencilIndex;
};

// Adds no reference of its own: the mesh arrives with the one the node is to hold. The record lies
// in the queue's pages, so it is never freed singly and no destructor runs for it.
void* CreateRecordedNodeData(PageAllocatorCursor& pages, const SpriteRenderData&, SharedMeshData* mesh,
                             const ColorRGBAf& color, bool flipX, bool flipY, int32_t stencilIndex)
{
    RecordedNodeData* data = static_cast<RecordedNodeData*>(pages.Allocate(sizeof(RecordedNodeData)));
    *data = RecordedNodeData{mesh, color, flipX, flipY, stencilIndex};
    return data;
}

// Draws nothing; it exists so that the test can compare its address with the node's draw function.
void DrawRecordedNode(const RenderNodeQueue&, uint32_t, int32_t, void*) {}

// The cast holds only for nodes made by CreateRecordedNodeData, so the same hooks must stay set
// from the build until the queue is cleared.
void ReleaseRecordedNode(RenderNodeQueue& queue, uint32_t nodeIndex)
{
    static_cast<RecordedNodeData*>(queue.GetNodes()[nodeIndex].customData)->mesh->Release();
}
} // namespace

TEST_F(SpriteRendererTest, NodesHandTheirTintFlipsAndMaskToTheDrawAndGiveTheMeshBackOnRelease)
{
    SetSpriteRendererNodeHooks(
        SpriteRendererNodeHooks{&CreateRecordedNodeData, &DrawRecordedNode, nullptr, &ReleaseRecordedNode});
    SpriteRenderer& renderer = NewRenderer();
    Sprite& sprite = NewSprite(Vector2f(0, 0));
    renderer.SetSprite(sprite.GetInstanceID());
    renderer.SetFlipX(true);
    renderer.SetColor(ColorRGBAf(1, 0.5f, 0.25f, 0.75f));
    renderer.SetMaskInteraction(2);
    // Taken after the renderer is set up and before the build, so the difference measured later is
    // the node's share alone.
    const int32_t references = sprite.GetRenderData().GetMeshData().GetRefCount();

    RenderNodeQueue queue(kMemTempJobAlloc);
    ASSERT_EQ(1u, BuildNodes(queue));
    const RenderNode& node = queue.GetNode(0);
    ASSERT_NE(nullptr, node.customData);
    const RecordedNodeData& data = *static_cast<const RecordedNodeData*>(node.customData);
    EXPECT_EQ(&sprite.GetRenderData().GetMeshData(), data.mesh);
    EXPECT_TRUE(data.flipX);
    EXPECT_FALSE(data.flipY);
    EXPECT_EQ(0.5f, data.color.g);
    EXPECT_EQ(0.75f, data.color.a);
    EXPECT_EQ(2, data.stencilIndex);
    EXPECT_EQ(&DrawRecordedNode, node.drawNode);
    // Exactly one more reference: the node keeps the mesh alive on its own, even if the sprite
    // were to let go of it.
    EXPECT_EQ(references + 1, sprite.GetRenderData().GetMeshData().GetRefCount());
    // A flipped sprite keeps a flipped box: x runs from -0.64 to 0.
    EXPECT_NEAR(-0.32f, node.localAABB.center.x, 1e-6f);

    // Clearing runs the release hook and ends the life of the node and its data, so the references
    // taken above must not be used after it.
    queue.Clear(false);
    EXPECT_EQ(references, sprite.GetRenderData().GetMeshData().GetRefCount());
    // The standard hooks return only after the queue is empty, since a recorded node must be
    // released by the function that knows its layout.
    SetSpriteRendererNodeHooks(GetSpriteRendererNodeDrawHooks());
}

TEST_F(SpriteRendererTest, MaterialsAreReadyWhenEverySlotIsEmptyOrABuiltMaterial)
{
    SpriteRenderer& renderer = NewRenderer();
    renderer.SetMaterialCount(2);
    // The ID comes first and the slot second, so these two calls empty slots 0 and 1.
    renderer.SetMaterialInstanceID(0, 0);
    renderer.SetMaterialInstanceID(0, 1);
    // Empty slots do not hold a renderer back.
    EXPECT_TRUE(AreRendererMaterialsReady(renderer));
    Material& material = *static_cast<Material*>(
        Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
    material.ResetFields();
    renderer.SetMaterialInstanceID(material.GetInstanceID(), 1);
    // A material whose properties are not built yet is built on the main thread at its first use.
    EXPECT_FALSE(AreRendererMaterialsReady(renderer));
    // The shader is set before the shared data is requested, because the material's properties are
    // built from it.
    material.SetShaderReference(PPtr<Shader>(MakePlainTestShader("Test/Ready", 1).GetInstanceID()));
    // Called for its side effect: asking for the shared data builds the properties. The call hands
    // out a reference, which is released at once.
    material.GetSharedMaterialData()->Release();
    EXPECT_TRUE(AreRendererMaterialsReady(renderer));
    // An id that names no loaded object is a material still to be loaded.
    renderer.SetMaterialInstanceID(987654, 0);
    EXPECT_FALSE(AreRendererMaterialsReady(renderer));
    renderer.SetMaterialInstanceID(0, 0);
    EXPECT_TRUE(AreRendererMaterialsReady(renderer));
    DestroySingleObject(&material);
}
