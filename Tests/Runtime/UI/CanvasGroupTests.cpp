/*
 * Checks how group alpha reaches a renderer's canvas record through two nested groups. The fixture
 * builds canvas, outer, inner and graphic as one chain. A group change marks the renderer dirty,
 * and the record stays stale until the manager syncs dirty renderers, which is why RecordAlpha
 * syncs before it reads.
 */
#include <gtest/gtest.h>
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

class CanvasGroupTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        canvas = &NewCanvas("canvas", UI::Canvas::kScreenSpaceOverlay);
        outerObject = &NewUIObject("outer", &canvas->GetGameObject());
        outer = &Add<UI::CanvasGroup>(*outerObject);
        innerObject = &NewUIObject("inner", outerObject);
        inner = &Add<UI::CanvasGroup>(*innerObject);
        GameObject& graphic = NewUIObject("graphic", innerObject);
        renderer = &Add<UI::CanvasRenderer>(graphic);
        graphic.SetActive(true);
        innerObject->SetActive(true);
        outerObject->SetActive(true);
        renderer->AttachToCanvas(canvas, false);
        // Flushes the flags raised while the tree was built, so that Notified starts out false.
        Manager().SyncDirtyRenderers(*canvas);
    }

    float RecordAlpha()
    {
        // The sync also consumes the dirty flags, so Notified has to be asked before this.
        Manager().SyncDirtyRenderers(*canvas);
        return canvas->GetRenderData().records[renderer->GetMainLink().recordIndex].inheritedAlpha;
    }
    bool Notified() const { return (renderer->GetDirtyFlags() & UI::CanvasRenderer::kDirtyGroupAlpha) != 0; }

    UI::Canvas* canvas = nullptr;
    GameObject* outerObject = nullptr;
    GameObject* innerObject = nullptr;
    UI::CanvasGroup* outer = nullptr;
    UI::CanvasGroup* inner = nullptr;
    UI::CanvasRenderer* renderer = nullptr;
};

TEST_F(CanvasGroupTest, AlphaIsClampedAndOnlyAChangeNotifies)
{
    outer->SetAlpha(1.0f);
    EXPECT_FALSE(Notified());
    outer->SetAlpha(1.5f);
    EXPECT_EQ(1.0f, outer->GetAlpha());
    // 1.5 differs from 1 before the clamp, so it notifies.
    EXPECT_TRUE(Notified());
}

TEST_F(CanvasGroupTest, AlphasMultiplyUpToAGroupThatIgnoresItsParents)
{
    outer->SetAlpha(0.5f);
    EXPECT_TRUE(Notified());
    inner->SetAlpha(0.5f);
    EXPECT_EQ(0.25f, RecordAlpha());

    inner->SetIgnoreParentGroups(true);
    // The walk multiplies inner's 0.5 and stops there; with outer included the result would be
    // 0.25.
    EXPECT_EQ(0.5f, UI::GetCanvasGroupAlpha(&RectOf(renderer->GetGameObject()), nullptr, 1.0f));

    // A disabled group neither multiplies nor stops the walk, and disabling notifies the subtree.
    inner->SetEnabled(false);
    EXPECT_TRUE(Notified());
    EXPECT_EQ(0.5f, RecordAlpha());
    outer->SetEnabled(false);
    // With both groups disabled nothing is multiplied, which leaves 1.
    EXPECT_EQ(1.0f, RecordAlpha());
}
