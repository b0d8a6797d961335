/*
 * Exercises sprite masks from their setters to the render nodes they produce. A mask gives a back
 * node that raises the stencil and a front node that lowers it, and the sorting range decides
 * where the two fall in the queue. The tests check those keys, the references nodes hold on the
 * sprite's mesh, the rules that keep the range ordered, and the serialized layout. Tests that use
 * sorting layers call UseTagManager before they set a layer, and the fixture restores the earlier
 * manager.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/CoreString.h"
#include "Tests/Fixtures/Renderers/RendererNodeBuilding.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Renderers/SpriteMaskWriter.h"

namespace
{
// The job queue is created before the base fixture is set up and destroyed after it is torn down,
// so jobs can run during both.
class SpriteMaskTest : public RendererTestBase
{
protected:
    void SetUp() override
    {
        CreateJobQueue("Job", "Worker", 2);
        RendererTestBase::SetUp();
    }
    void TearDown() override
    {
        // A non-null m_Tags means that this test replaced the manager, and the earlier one goes
        // back before the base fixture is torn down.
        if (m_Tags != nullptr)
            SetManagerPtrInContext(ManagerContext::kTagManager, m_PreviousTags);
        RendererTestBase::TearDown();
        DestroyJobQueue();
    }

    // A 64 x 32 texel sprite at 100 pixels per unit that draws without a texture.
    static Sprite& NewSprite()
    {
        Sprite& sprite = *static_cast<Sprite*>(
            Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100.0f, 0.0f, nullptr, nullptr, false);
        // Set before AwakeFromLoad, so the sprite is already allowed to draw without a texture
        // when it wakes. No texture is passed to Initialize.
        sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
        sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        return sprite;
    }

    // The null pointer ends the list of component names.
    static SpriteMask& NewMask()
    {
        GameObject& gameObject = CreateGameObject("Mask", "Transform", "SpriteMask", nullptr);
        return *gameObject.QueryComponent<SpriteMask>();
    }

    // Call it once per test at most: a second call would save the first test manager as the
    // previous one, and TearDown would then restore the wrong object.
    void UseTagManager()
    {
        m_Tags = &NewTagManagerWithThreeLayers();
        m_PreviousTags = GetManagerPtrFromContext(ManagerContext::kTagManager);
        SetManagerPtrInContext(ManagerContext::kTagManager, m_Tags);
    }

    // Narrowing to 32 bits keeps the layer and order key and drops the sorting group bits in the
    // upper half. Entry 0 is the back end and entry 1 the front end.
    static uint32_t Key(const SpriteMask& mask, int32_t entry)
    {
        return static_cast<uint32_t>(mask.GetSortingData(entry));
    }

    TagManager* m_Tags = nullptr;
    Object* m_PreviousTags = nullptr;
};
} // namespace

// Without a custom range the mask is raised before everything and lowered after everything; the
// two nodes hold the sprite's records until the queue lets them go.
TEST_F(SpriteMaskTest, WithoutACustomRangeTheBackNodeSortsFirstAndTheFrontNodeLast)
{
    SpriteMask& mask = NewMask();
    Sprite& sprite = NewSprite();
    mask.SetSprite(sprite.GetInstanceID());
    ASSERT_TRUE(mask.IsInScene());
    // Taken after the sprite is assigned, so that the differences below come from the nodes alone.
    const int32_t references = sprite.GetRenderData().GetMeshData().GetRefCount();

    RenderNodeQueue queue(kMemTempJobAlloc);
    ASSERT_EQ(2u, BuildNodesOfAllRenderers(queue));
    struct Expected
    {
        uint32_t key;
        uint8_t increment;
    };
    // The lowest key goes with the node that increments and the highest with the one that
    // decrements, so whatever sorts between them is drawn while the stencil is raised.
    const Expected expected[] = {{0u, 1}, {0xFFFFFFFFu, 0}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const RenderNode& node = queue.GetNode(i);
        EXPECT_EQ(static_cast<uint32_t>(kRendererSpriteMask), node.GetRendererType());
        EXPECT_EQ(expected[i].key, static_cast<uint32_t>(node.sortingKey));
        // Group ID 0xFFFFF in the upper 20 bits and group order 0 in the lower 12, which is the
        // value for a mask in no sorting group.
        EXPECT_EQ(0xFFFFF000u, node.sortingGroup);
        ASSERT_NE(nullptr, node.customData);
        const SpriteMaskNodeData& data = *static_cast<const SpriteMaskNodeData*>(node.customData);
        EXPECT_EQ(expected[i].increment, data.increment);
        EXPECT_EQ(&sprite.GetRenderData().GetMeshData(), data.mesh);
        EXPECT_EQ(&SpriteMask::RenderMaskNode, node.drawNode);
        EXPECT_EQ(mask.GetInstanceID(), node.instanceID);
    }
    // One mesh reference per node. Clearing the queue runs the nodes' cleanup, which gives both
    // back.
    EXPECT_EQ(references + 2, sprite.GetRenderData().GetMeshData().GetRefCount());
    queue.Clear(false);
    EXPECT_EQ(references, sprite.GetRenderData().GetMeshData().GetRefCount());

    // The one-renderer path gives the front node only.
    RenderNodeQueue single(kMemTempJobAlloc);
    // The slot has to exist first, because AddAsRenderNode fills a node and returns its index,
    // here 0. The cursor takes the node's data from this queue's own pages.
    single.ResizeNodes(1);
    PageAllocatorCursor pages(single.GetPages());
    const RenderNodeAddRequest request = {0.0f, 0, &pages, nullptr};
    ASSERT_EQ(0, mask.AddAsRenderNode(single, request));
    EXPECT_EQ(0xFFFFFFFFu, static_cast<uint32_t>(single.GetNode(0).sortingKey));
    EXPECT_EQ(0, static_cast<const SpriteMaskNodeData*>(single.GetNode(0).customData)->increment);
    // Called by hand for the one node, after which the count must be back at the starting value.
    SpriteMask::CleanupMaskNode(single, 0);
    EXPECT_EQ(references, sprite.GetRenderData().GetMeshData().GetRefCount());
}

TEST_F(SpriteMaskTest, AMaskWithoutASpriteMakesNoNodesAndSetsNoProperties)
{
    SpriteMask& mask = NewMask();
    RenderNodeQueue queue(kMemTempJobAlloc);
    EXPECT_EQ(0u, BuildNodesOfAllRenderers(queue));
    queue.Clear(false);
    // Started after the clear, since the pages go with the nodes.
    PageAllocatorCursor pages(queue.GetPages());
    queue.ResizeNodes(1);
    // -1 is the answer when there is nothing to draw, so a caller must check it before using it as
    // an index.
    EXPECT_EQ(-1, mask.AddAsRenderNode(queue, RenderNodeAddRequest{0.0f, 0, &pages, nullptr}));
    mask.SetupMaterialProperties();
    EXPECT_EQ(nullptr, mask.GetRendererPropertyBlock());

    // A destroyed sprite leaves the mask without nodes until another resolves.
    Sprite& sprite = NewSprite();
    mask.SetSprite(sprite.GetInstanceID());
    static const FastPropertyName kCutoff("_Cutoff");
    ASSERT_NE(nullptr, mask.GetRendererPropertyBlock());
    const ShaderPropertySheet& sheet = *mask.GetRendererPropertyBlock();
    const int cutoff = sheet.FindPropertyIndex(kCutoff, kSheetFloat);
    ASSERT_GE(cutoff, 0);
    // The cutoff was not set in this test, so 0.2 is the mask's default reaching the property
    // block.
    EXPECT_EQ(0.2f, sheet.GetFloat(cutoff));
    EXPECT_GE(sheet.FindTexture(FastPropertyName("_MainTex")), 0);
    // The sprite object still exists here; the call only makes the mask drop its cached pointer,
    // as a real destruction would have to.
    mask.OnSpriteDestroyed();
    EXPECT_EQ(nullptr, mask.GetCachedSprite());
    EXPECT_EQ(0u, BuildNodesOfAllRenderers(queue));
    queue.Clear(false);
}

// The range's keys, and the back end pulled in front of the front end by every setter.
TEST_F(SpriteMaskTest, TheCustomRangeKeysKeepTheBackEndAtOrBeforeTheFrontEnd)
{
    UseTagManager();
    SpriteMask& mask = NewMask();
    mask.SetCustomRangeActive(true);
    mask.SetSortingLayerID(SpriteMask::kFrontEnd, 0);
    mask.SetSortingOrder(SpriteMask::kFrontEnd, 5);
    mask.SetSortingLayerID(SpriteMask::kBackEnd, 0);
    mask.SetSortingOrder(SpriteMask::kBackEnd, 10);
    EXPECT_EQ(5, mask.GetSortingOrder(SpriteMask::kBackEnd));
    // Layer 0 plus 0x8000 fills the high half and order 5 plus 0x8000 the low half. The back order
    // of 10 lay behind the front's 5 on the same layer, so it was lowered to 5 and both keys are
    // equal.
    EXPECT_EQ(0x80008005u, Key(mask, 0));
    EXPECT_EQ(0x80008005u, Key(mask, 1));

    // A back layer sorting after the front one is brought to it, with the smaller order.
    mask.SetSortingOrder(SpriteMask::kBackEnd, 3);
    // ID 99 sorts after the front's layer, so the back end falls back to that layer and keeps the
    // smaller of the orders 3 and 5.
    mask.SetSortingLayerID(SpriteMask::kBackEnd, 99);
    EXPECT_EQ(mask.GetSortingLayer(SpriteMask::kFrontEnd), mask.GetSortingLayer(SpriteMask::kBackEnd));
    EXPECT_EQ(3, mask.GetSortingOrder(SpriteMask::kBackEnd));
    mask.SetSortingLayerID(SpriteMask::kFrontEnd, 99);
    mask.SetSortingLayerID(SpriteMask::kBackEnd, 77);
    // Order 20 is above the front's 5 but stays, because layer 77 already sorts before layer 99
    // and orders only matter within one layer. 0x8000 plus 20 gives the 0x8014 below.
    mask.SetSortingOrder(SpriteMask::kBackEnd, 20);
    const uint32_t front = Key(mask, 1);
    const uint32_t back = Key(mask, 0);
    EXPECT_LT(back, front);
    EXPECT_EQ(0x8014u, back & 0xFFFFu);
    EXPECT_EQ(0x8005u, front & 0xFFFFu);

    // Off again: the whole queue.
    mask.SetCustomRangeActive(false);
    EXPECT_EQ(0u, Key(mask, 0));
    EXPECT_EQ(0xFFFFFFFFu, Key(mask, 1));
    // The group bits stay as the registry set them.
    mask.SetSortingGroupID(1, 42);
    mask.SetSortingGroupOrder(1, 7);
    // 42 << 12 | 7 is 0x2A007 in the upper 32 bits, and the lower 32 still hold the key for the
    // whole queue.
    EXPECT_EQ((uint64_t(42u << 12 | 7u) << 32) | 0xFFFFFFFFull, mask.GetSortingData(1));
    // Entry 0 was not given a group, so its ID is still all ones in 20 bits.
    EXPECT_EQ(0xFFFFFu, mask.GetSortingGroupID(0));
}

TEST_F(SpriteMaskTest, AnUnknownLayerIDLogsTheIDAndTheEndAndChangesNothing)
{
    UseTagManager();
    SpriteMask& mask = NewMask();
    mask.SetCustomRangeActive(true);
    // A known layer other than the default goes in first, so a failed call that reset the front
    // end would show up as a changed key.
    mask.SetSortingLayerID(SpriteMask::kFrontEnd, 99);
    const uint32_t front = Key(mask, 1);
    const uint32_t back = Key(mask, 0);
    struct Case
    {
        SpriteMask::End end;
        int32_t node;
    };
    for (const Case& c : {Case{SpriteMask::kFrontEnd, 1}, Case{SpriteMask::kBackEnd, 0}})
    {
        // Cleared for each end, so the count of one belongs to this call.
        s_Logged.clear();
        mask.SetSortingLayerID(c.end, 4);
        const std::string expected =
            "Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list). "
            "UniqueID : 4 Node : " +
            std::to_string(c.node);
        EXPECT_EQ(1, CountLogged(expected.c_str())) << c.node;
        EXPECT_EQ(front, Key(mask, 1));
        EXPECT_EQ(back, Key(mask, 0));
    }
}

TEST_F(SpriteMaskTest, ConsistencyClampsTheCutoffAndOrdersTheRange)
{
    struct Case
    {
        float cutoff;
        float expected;
    };
    // One value below the range, one inside it and one above it: the outer two are brought to 0
    // and 1.
    const Case cases[] = {{-0.5f, 0.0f}, {0.4f, 0.4f}, {1.5f, 1.0f}};
    SpriteMask& mask = NewMask();
    for (const Case& c : cases)
    {
        mask.SetMaskAlphaCutoff(c.cutoff);
        mask.CheckConsistency();
        EXPECT_EQ(c.expected, mask.GetMaskAlphaCutoff()) << c.cutoff;
    }
    mask.SetCustomRangeActive(true);
    // Stores front layer 2 with order 1 and back layer 5 with order 9, an order of ends that the
    // setters would have corrected. CheckConsistency has to pull the back end to layer 2 and order
    // 1 by itself.
    mask.SetStoredRange(2, 1, 5, 9);
    mask.CheckConsistency();
    EXPECT_EQ(2, mask.GetSortingLayer(SpriteMask::kBackEnd));
    EXPECT_EQ(1, mask.GetSortingOrder(SpriteMask::kBackEnd));
}

TEST_F(SpriteMaskTest, TheStencilStatesCountUpAndDownWhereverTheSpriteDraws)
{
    for (const bool increment : {true, false})
    {
        SCOPED_TRACE(increment);
        const GfxStencilState state = SpriteMask::GetStencilDesc(increment);
        EXPECT_EQ(1, state.enabled);
        EXPECT_EQ(0xFF, state.readMask);
        EXPECT_EQ(0xFF, state.writeMask);
        for (const GfxStencilFaceState& face : {state.front, state.back})
        {
            EXPECT_EQ(8, face.comparison);
            // The pass operation is the one field that differs between the two states. Both faces
            // must agree, so that the count does not depend on which way a triangle faces.
            EXPECT_EQ(increment ? 3 : 4, face.passOperation);
            EXPECT_EQ(0, face.failOperation);
            EXPECT_EQ(0, face.depthFailOperation);
        }
    }
}

TEST_F(SpriteMaskTest, ADataToolMaskReadsBackWithItsReferencesAndRewritesByteForByte)
{
    // Kept in scope to the end, because the read and the rewrite below both deal with object
    // references.
    InstanceIDReferenceHooks hooks;
    Sprite& sprite = NewSprite();
    Object& material =
        *Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault);
    SpriteMaskDescription description;
    description.sprite = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(sprite)};
    description.material = LocalSerializedObjectIdentifier{0, InstanceIDReferenceHooks::PathIDOf(material)};
    description.maskAlphaCutoff = 0.5f;
    description.customRange = true;
    description.frontSortingLayer = 0;
    description.frontSortingOrder = 6;
    description.backSortingLayer = 0;
    description.backSortingOrder = -2;
    description.spriteSortPoint = 1;
    ObjectBody body;
    std::string error;
    ASSERT_TRUE(MakeSpriteMaskBody(description, body, error)) << error;
    // 128 bytes of component and renderer fields, then the mask's: the reference, the cutoff, four
    // 16-bit sorting fields, the flag (aligned) and the sort point.
    ASSERT_EQ(128u + 12 + 4 + 8 + 4 + 4, body.bytes.size());
    // The four 16-bit fields start at 128 + 12 + 4 = 144: two layers, then the front order at 148
    // and the back order at 150. Values are little endian, so the first byte of -2 (0xFFFE) is
    // 0xFE.
    EXPECT_EQ(6u, body.bytes[128 + 16 + 4]);    // m_FrontSortingOrder
    EXPECT_EQ(0xFEu, body.bytes[128 + 16 + 6]); // m_BackSortingOrder -2
    EXPECT_EQ(1u, body.bytes[128 + 24]);        // m_IsCustomRangeActive
    EXPECT_EQ(1u, body.bytes[128 + 28]);        // m_SpriteSortPoint

    SpriteMask& mask = *static_cast<SpriteMask*>(
        Produce(&TypeRecords::SpriteMask, &TypeRecords::SpriteMask, 0, kMemBaseObject, kCreateObjectDefault));
    // The count of bytes read must equal the whole body, so a field missing from either side shows
    // up even where the values happen to match.
    EXPECT_EQ(body.bytes.size(), StoredBytes(body.bytes).ReadBinary(mask));
    EXPECT_EQ(sprite.GetInstanceID(), mask.GetSpriteID());
    ASSERT_EQ(1, mask.GetMaterialCount());
    EXPECT_EQ(material.GetInstanceID(), mask.GetMaterialInstanceID(0));
    EXPECT_EQ(0.5f, mask.GetMaskAlphaCutoff());
    EXPECT_TRUE(mask.IsCustomRangeActive());
    EXPECT_EQ(6, mask.GetSortingOrder(SpriteMask::kFrontEnd));
    EXPECT_EQ(-2, mask.GetSortingOrder(SpriteMask::kBackEnd));
    EXPECT_EQ(1, mask.GetSpriteSortPoint());
    // Writing the loaded mask again covers the fields that have no check of their own above.
    EXPECT_EQ(body.bytes, MakeObjectBody(mask).bytes);
}
