/*
 * Raycasts at fixed screen points against small canvases built by hand, and checks what the
 * graphic registry holds for a canvas. A raycast test makes a canvas, puts a raycaster and named
 * graphics on it, calls Draw, and only then asks RaycastAt, since a graphic needs the depth that
 * drawing gives before it can be hit. Names turns the results into strings, so one comparison
 * covers both which graphics were hit and their order. The registry test skips drawing and works
 * by enabling and disabling a graphic.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Math/Quaternion.h"
#include "Tests/UI/Core/UICoreTestFixture.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/EventSystems/PointerEventData.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
class GraphicRaycasterTest : public UICoreTest
{
protected:
    UIGraphicRaycaster* NewRaycaster(UI::Canvas& canvas)
    {
        return Add<UIGraphicRaycaster>(canvas.GetGameObject(), VO2ROD_CLASS(VuruzEngine_UI_GraphicRaycaster));
    }
    UICoreTests_Graphic* NewNamedGraphic(UI::Canvas& canvas, const char* name)
    {
        UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
        // The name goes on the graphic's game object, the object a raycast result refers to.
        // NewGraphic has just pointed m_LastGraphic at it, so no other graphic may be made in
        // between.
        m_LastGraphic->SetName(name);
        return graphic;
    }
    // The registry pass, then the canvas's batches, which size the root canvas to the screen and
    // number the graphics it draws.
    void Draw(UI::Canvas& canvas)
    {
        // The pass comes first so that the batches are built from rebuilt geometry.
        Pass();
        canvas.UpdateBatches(true);
        canvas.WaitForBatchJob();
    }
    static UIRaycastResults* RaycastAt(UIGraphicRaycaster* raycaster, float x, float y)
    {
        VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(nullptr);
        data->position = VuruzEngine_Vector2{x, y};
        UIRaycastResults* results = List_New<VuruzEngine_EventSystems_RaycastResult>();
        GraphicRaycaster_Raycast(raycaster, data, results);
        return results;
    }
    static std::vector<std::string> Names(UIRaycastResults* results)
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < List_get_Count(results); ++i)
            names.push_back(scripting_string_to_utf8(
                EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(List_get_Item(results, i).m_GameObject))));
        return names;
    }
};

TEST_F(GraphicRaycasterTest, TheLaterDrawnOverlappingGraphicComesFirstAndAnUndrawnOneIsNeverHit)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    UIGraphicRaycaster* raycaster = NewRaycaster(canvas);
    NewNamedGraphic(canvas, "Under");
    NewNamedGraphic(canvas, "Over");
    Draw(canvas);
    // Made after Draw, so no batch has numbered it: its depth is still -1. It is a raycast target,
    // which leaves the depth as what keeps it out.
    UICoreTests_Graphic* undrawn = NewNamedGraphic(canvas, "Undrawn");
    ASSERT_EQ(-1, Graphic_get_depth(&undrawn->base));
    ASSERT_TRUE(Graphic_get_raycastTarget(&undrawn->base));

    UIRaycastResults* results = RaycastAt(raycaster, 512.0f, 384.0f);
    EXPECT_EQ((std::vector<std::string>{"Over", "Under"}), Names(results));
    for (int32_t i = 0; i < List_get_Count(results); ++i)
    {
        const VuruzEngine_EventSystems_RaycastResult hit = List_get_Item(results, i);
        EXPECT_EQ(0.0f, hit.distance);
        EXPECT_EQ(static_cast<float>(i), hit.index);
        EXPECT_EQ(&raycaster->base, hit.module);
    }
    EXPECT_GT(List_get_Item(results, 0).depth, List_get_Item(results, 1).depth);
    // Both graphics are 100 wide, so a rect that contains x = 512 ends by 612 at the latest, short
    // of 700.
    EXPECT_EQ(0, List_get_Count(RaycastAt(raycaster, 700.0f, 384.0f))) << "beside both graphics";
    EXPECT_EQ(0, List_get_Count(RaycastAt(raycaster, 512.0f, 900.0f))) << "outside the screen";
}

TEST_F(GraphicRaycasterTest, AReversedGraphicIsSkippedOnlyWhileReversedGraphicsAreIgnored)
{
    for (bool ignoreReversed : {true, false})
    {
        UI::Canvas& canvas = NewCanvas("Canvas", 0);
        UIGraphicRaycaster* raycaster = NewRaycaster(canvas);
        ASSERT_TRUE(raycaster->m_IgnoreReversedGraphics) << "the default";
        raycaster->m_IgnoreReversedGraphics = ignoreReversed;
        NewNamedGraphic(canvas, "Turned");
        // Half a turn about the y axis (w = 0): the graphic faces away but still covers the tested
        // point.
        RectOf(*m_LastGraphic).SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
        Draw(canvas);
        // The first round's canvas is not destroyed here, so a count of 1 in the second round also
        // means that the raycaster reports only its own canvas's graphics.
        EXPECT_EQ(ignoreReversed ? 0 : 1, List_get_Count(RaycastAt(raycaster, 512.0f, 384.0f))) << ignoreReversed;
    }
}

TEST_F(GraphicRaycasterTest, ACameraCanvasWithoutItsCameraMeasuresThePointerAgainstTheScreen)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 1);
    canvas.SetSortingOrder(7);
    UIGraphicRaycaster* raycaster = NewRaycaster(canvas);
    // Blocking is switched on to show that the hit stands, at distance 0, even then, as there is
    // no camera to cast from.
    raycaster->m_BlockingObjects = kUIBlockingAll;
    NewNamedGraphic(canvas, "Graphic");
    Draw(canvas);
    EXPECT_EQ(nullptr, GraphicRaycaster_get_eventCamera(raycaster));
    UIRaycastResults* results = RaycastAt(raycaster, 512.0f, 384.0f);
    ASSERT_EQ(1, List_get_Count(results));
    EXPECT_EQ(0.0f, List_get_Item(results, 0).distance);
    EXPECT_EQ(7, List_get_Item(results, 0).sortingOrder);
}

TEST_F(GraphicRaycasterTest, TheRegistryHoldsACanvasExactlyWhileItHasEnabledGraphics)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    auto* managedCanvas = ManagedOf<VuruzEngine_Canvas>(canvas);
    UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
    VuruzEngine_UI_UniqueList* set = GraphicRegistry_GetGraphicsForCanvas(managedCanvas);
    ASSERT_EQ(1, UniqueList_get_Count(set)) << "enabling registers";
    GraphicRegistry_RegisterGraphicForCanvas(managedCanvas, &graphic->base);
    EXPECT_EQ(1, UniqueList_get_Count(set));

    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(graphic), false);
    VuruzEngine_UI_UniqueList* after = GraphicRegistry_GetGraphicsForCanvas(managedCanvas);
    EXPECT_NE(set, after) << "the canvas's entry went with its last graphic";
    EXPECT_EQ(0, UniqueList_get_Count(after));
    EXPECT_EQ(after, GraphicRegistry_GetGraphicsForCanvas(nullptr)) << "one shared empty list";
    // A null canvas must not put the graphic into the shared empty list, or canvases without an
    // entry would seem to hold it.
    GraphicRegistry_RegisterGraphicForCanvas(nullptr, &graphic->base);
    EXPECT_EQ(0, UniqueList_get_Count(GraphicRegistry_GetGraphicsForCanvas(nullptr)));

    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(graphic), true);
    EXPECT_EQ(1, UniqueList_get_Count(GraphicRegistry_GetGraphicsForCanvas(managedCanvas)));
}
} // namespace
