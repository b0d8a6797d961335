/*
 * Builds small canvas hierarchies from real engine objects, runs the batching step and checks the
 * records, depths, nested-canvas order and batches that come out. The fixture holds one root
 * overlay canvas, plus one quad and one material that the elements share, so elements differ by
 * their place in the hierarchy and not by what they draw. A test shapes the hierarchy, calls
 * Update, which also waits for the batch job, and reads the results after that; a later change
 * needs another Update. The tests of the sorting cell and of the parent canvas read their values
 * straight after the setters.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
class CanvasRenderListTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        material = static_cast<Material*>(
            Produce(&TypeRecords::Material, &TypeRecords::Material, 0, kMemBaseObject, kCreateObjectDefault));
        quad = static_cast<Mesh*>(Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[4] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
        quad->SetVertices(positions, 4);
        // One submesh, which SetTriangles then fills as submesh 0. Its two triangles, 0-1-2 and
        // 0-2-3, share the diagonal from vertex 0 to vertex 2.
        quad->ResizeSubMeshes(1, false);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        quad->SetTriangles(0, kPrimitiveTriangles, indices, 6, true, 0);
        canvas = &NewCanvas("canvas", UI::Canvas::kScreenSpaceOverlay);
    }

    // An active element under parent drawing the quad with the shared material.
    UI::CanvasRenderer& Element(const char* name, GameObject& parent)
    {
        GameObject& go = NewUIObject(name, &parent);
        UI::CanvasRenderer& renderer = Add<UI::CanvasRenderer>(go);
        // The count comes before the material because a slot index at or past the count is
        // refused; slot 0 needs a count of at least 1.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        renderer.SetMesh(quad);
        // NewUIObject hands back an inactive object, so the renderer has its mesh and material
        // before it becomes active.
        go.SetActive(true);
        return renderer;
    }

    void Update()
    {
        // The batches are finished by a job. Reading records or batches before the wait below
        // could catch them half built.
        canvas->UpdateBatches(false);
        canvas->WaitForBatchJob();
    }

    std::vector<int> RecordKinds(UI::Canvas& c)
    {
        // 1 for a nested-canvas placeholder, 0 for a renderer's record.
        std::vector<int> kinds;
        for (const CanvasRenderRecord& record : c.GetRenderData().records)
            kinds.push_back(record.nestedCanvas);
        return kinds;
    }

    Material* material = nullptr;
    Mesh* quad = nullptr;
    UI::Canvas* canvas = nullptr;
};
} // namespace

TEST_F(CanvasRenderListTest, PopInstructionIsNumberedAfterEverythingBelowItsRenderer)
{
    UI::CanvasRenderer& parent = Element("parent", canvas->GetGameObject());
    parent.SetHasPopInstruction(true);
    parent.SetPopMaterialCount(1);
    parent.SetPopMaterial(material, 0);
    UI::CanvasRenderer& child = Element("child", parent.GetGameObject());
    UI::CanvasRenderer& sibling = Element("sibling", canvas->GetGameObject());
    Update();

    // Three renderers give four records, because the parent gets a second one for its pop
    // instruction. The order is parent 0, child 1, the parent's pop 2, sibling 3: the pop has to
    // follow the whole subtree and still come before the next sibling.
    EXPECT_EQ(4u, canvas->GetRenderData().records.size());
    EXPECT_EQ(0, parent.GetAbsoluteDepth());
    EXPECT_EQ(1, child.GetAbsoluteDepth());
    EXPECT_EQ(2, parent.GetPopLink().absoluteDepth);
    EXPECT_EQ(3, sibling.GetAbsoluteDepth());
    EXPECT_EQ(2, parent.GetPopLink().recordIndex);
}

TEST_F(CanvasRenderListTest, NestedCanvasDrawsWhereItsFirstElementIs)
{
    UI::CanvasRenderer& before = Element("before", canvas->GetGameObject());
    UI::Canvas& nested = NewCanvas("nested", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    // A renderer on the nested canvas's own object belongs to the nested canvas.
    UI::CanvasRenderer& inside = Add<UI::CanvasRenderer>(nested.GetGameObject());
    // Element would put the renderer on a child object, so this one, which sits on the canvas's
    // own object, is filled in by hand.
    inside.SetMaterialCount(1);
    inside.SetMaterial(material, 0);
    inside.SetMesh(quad);
    UI::CanvasRenderer& after = Element("after", canvas->GetGameObject());
    ASSERT_EQ(canvas, nested.GetParentCanvas());
    Update();

    // The parent sees a placeholder between its two elements, while the nested canvas keeps the
    // real record of the renderer inside it.
    EXPECT_EQ((std::vector<int>{0, 1, 0}), RecordKinds(*canvas));
    EXPECT_EQ((std::vector<int>{0}), RecordKinds(nested));
    EXPECT_EQ(0.0f, nested.GetNestedOrder());
    EXPECT_EQ(0, before.GetAbsoluteDepth());
    // Depths run on across the canvas border: inside takes 1 although it is the first and only
    // record of its own canvas, and after continues with 2.
    EXPECT_EQ(1, inside.GetAbsoluteDepth());
    EXPECT_EQ(2, after.GetAbsoluteDepth());
    // The parent's batches hold a marker where the nested canvas draws.
    const CanvasBatchData& batches = canvas->GetBatchData();
    // The two outer elements share mesh and material and still end up in separate batches, since
    // the nested canvas draws between them: 0 is before, 1 the marker, 2 after.
    ASSERT_EQ(3u, batches.batches.size());
    EXPECT_EQ(1, batches.batches[1].nestedCanvas);
}

TEST_F(CanvasRenderListTest, DisabledNestedCanvasHandsItsElementsToTheParent)
{
    UI::Canvas& nested = NewCanvas("nested", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    UI::CanvasRenderer& inside = Element("inside", nested.GetGameObject());
    Update();
    // While the nested canvas is enabled, the parent holds its placeholder and no record for the
    // element itself.
    ASSERT_EQ((std::vector<int>{1}), RecordKinds(*canvas));

    nested.SetEnabled(false);
    Update();
    // The list still has one entry, but its kind has gone from 1 to 0: the placeholder gave way to
    // the element's own record. With nothing drawn ahead of it, the element gets depth 0.
    EXPECT_EQ((std::vector<int>{0}), RecordKinds(*canvas));
    EXPECT_EQ(canvas, inside.GetCanvas());
    EXPECT_EQ(0, inside.GetAbsoluteDepth());

    nested.SetEnabled(true);
    Update();
    EXPECT_EQ(canvas, nested.GetParentCanvas());
    EXPECT_EQ((std::vector<int>{1}), RecordKinds(*canvas));
}

TEST_F(CanvasRenderListTest, InactiveElementGetsNoRecord)
{
    UI::CanvasRenderer& hidden = Element("hidden", canvas->GetGameObject());
    Element("shown", canvas->GetGameObject());
    // Deactivated before the first Update, so this element never had a record that would need
    // removing.
    hidden.GetGameObject().SetActive(false);
    Update();

    EXPECT_EQ(1u, canvas->GetRenderData().records.size());
    // A depth of -1 means that the renderer has no place in the list; real depths start at 0.
    EXPECT_EQ(-1, hidden.GetAbsoluteDepth());
}

TEST_F(CanvasRenderListTest, GroupAlphaZeroOnTheCanvasHandsTheBatcherNothing)
{
    Element("a", canvas->GetGameObject());
    UI::CanvasGroup& group = Add<UI::CanvasGroup>(canvas->GetGameObject());
    Update();
    // One batch and non-empty bounds first, so that the empty results after the alpha change
    // cannot come from a canvas that never drew.
    ASSERT_EQ(1u, canvas->GetBatchData().batches.size());
    EXPECT_FALSE(IsEmptyMinMaxAABB(canvas->GetCombinedBounds()));

    group.SetAlpha(0.0f);
    // The rebuild is requested here by flag, so the test does not depend on the alpha change
    // asking for one.
    canvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches);
    Update();
    EXPECT_EQ(0u, canvas->GetBatchData().batches.size());
    EXPECT_TRUE(IsEmptyMinMaxAABB(canvas->GetCombinedBounds()));
}

TEST_F(CanvasRenderListTest, UnchangedCanvasKeepsItsBatches)
{
    Element("a", canvas->GetGameObject());
    Update();
    ASSERT_EQ(1u, canvas->GetBatchData().batches.size());
    EXPECT_EQ(0, canvas->GetRenderData().flags);
    // A rebuilt canvas would have one batch as well, so the count alone proves little. The address
    // of the first draw call's sheet is kept to show that the same data is still there.
    const ShaderPropertySheet* sheet = canvas->GetBatchData().drawCalls[0].sheet;
    Update();
    EXPECT_EQ(1u, canvas->GetBatchData().batches.size());
    EXPECT_EQ(sheet, canvas->GetBatchData().drawCalls[0].sheet);
}

TEST_F(CanvasRenderListTest, SortingCellFollowsTheCanvasSizeAndBucket)
{
    UI::Canvas& world = NewCanvas("world", UI::Canvas::kWorldSpace);
    RectOf(world.GetGameObject()).SetSizeDelta(Vector2f(2000, 1000));
    // The results fit the side of 2000 times the normalized size: 0.5 gives 1000 below, and 200
    // here corresponds to 0.1.
    EXPECT_EQ(200, world.GetSortingBucketCellSize());
    world.SetSortingBucketNormalizedSize(0.5f);
    EXPECT_EQ(1000, world.GetSortingBucketCellSize());
    RectOf(world.GetGameObject()).SetSizeDelta(Vector2f(0, 0));
    // An empty canvas gives a cell of 1 and not 0.
    EXPECT_EQ(1, world.GetSortingBucketCellSize());
}

TEST_F(CanvasRenderListTest, NestedCanvasesSortByOrderThenPlacement)
{
    UI::Canvas& a = NewCanvas("a", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    UI::Canvas& b = NewCanvas("b", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    UI::Canvas& empty = NewCanvas("empty", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    Element("in b", b.GetGameObject());
    Element("in a", a.GetGameObject());
    // b comes first in the hierarchy only after the move.
    RectOf(b.GetGameObject()).SetSiblingIndexInternal(0, true);
    // The new sibling position matters only once the render list is rebuilt, so the test asks for
    // that explicitly.
    canvas->SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
    Update();

    const dynamic_array<UI::Canvas*>& nested = canvas->GetNestedCanvases();
    // All three canvases have sorting order 0, so the order is a tie and placement decides.
    ASSERT_EQ(3u, nested.size());
    EXPECT_EQ(&b, nested[0]);
    EXPECT_EQ(&a, nested[1]);
    // Without an element it gets no placeholder and sorts last.
    EXPECT_EQ(&empty, nested[2]);
    // Taken as a plain number, -1 would sort ahead of an order of 0. It marks a canvas without a
    // placeholder instead, and such a canvas goes last.
    EXPECT_EQ(-1.0f, empty.GetNestedOrder());
}

TEST_F(CanvasRenderListTest, CanvasUnderADisabledCanvasNestsInTheNextOneUp)
{
    UI::Canvas& middle = NewCanvas("middle", UI::Canvas::kScreenSpaceOverlay, 0, &canvas->GetGameObject());
    UI::Canvas& inner = NewCanvas("inner", UI::Canvas::kScreenSpaceOverlay, 0, &middle.GetGameObject());
    ASSERT_EQ(&middle, inner.GetParentCanvas());

    middle.SetEnabled(false);
    // The parent link is already right when SetEnabled returns; no Update is needed in between.
    EXPECT_EQ(canvas, inner.GetParentCanvas());
    const dynamic_array<UI::Canvas*>& nested = canvas->GetNestedCanvases();
    // The disabled canvas has left the list and inner has taken its place, so the root still has
    // exactly one nested canvas.
    ASSERT_EQ(1u, nested.size());
    EXPECT_EQ(&inner, nested[0]);

    middle.SetEnabled(true);
    EXPECT_EQ(&middle, inner.GetParentCanvas());
}
