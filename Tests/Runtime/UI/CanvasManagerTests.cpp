/*
 * Exercises the manager's canvas list, the layout and sorting of canvases, and what class start-up
 * registers and clean-up gives back. Listing a canvas inserts it by order, while SortCanvases
 * applies the full ordering; a nested canvas sits in its parent's list instead until it overrides
 * sorting. The expected sizes rest on a screen of 1024 by 768. The start and stop tests work on
 * process-wide callback arrays and transform systems, so they must leave the counts as they found
 * them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

namespace
{
std::vector<std::string> Names(const dynamic_array<UI::Canvas*>& canvases)
{
    std::vector<std::string> names;
    for (UI::Canvas* canvas : canvases)
        names.push_back(canvas->GetGameObject().GetName());
    return names;
}
} // namespace

TEST_F(CanvasTest, OverlaysJoinTheListByOrderKeepingArrivalAndOtherModesGoLast)
{
    // Made first and woken in turn, so that only the listing decides (a sorting-order set re-sorts).
    struct Entry
    {
        const char* name;
        int32_t mode;
        int16_t order;
    };
    const Entry entries[] = {{"five a", UI::Canvas::kScreenSpaceOverlay, 5},
                             {"zero", UI::Canvas::kScreenSpaceOverlay, 0},
                             {"world", UI::Canvas::kWorldSpace, 9},
                             {"five b", UI::Canvas::kScreenSpaceOverlay, 5},
                             {"minus one", UI::Canvas::kScreenSpaceOverlay, -1}};
    std::vector<UI::Canvas*> canvases;
    for (const Entry& entry : entries)
    {
        canvases.push_back(&Add<UI::Canvas>(NewUIObject(entry.name)));
        canvases.back()->SetRenderMode(entry.mode);
        canvases.back()->SetSortingOrder(entry.order);
    }
    // Waking in this order builds the list step by step: five a; zero before it; world at the end;
    // five b before world; minus one at the front. Equal orders keep their arrival because the
    // insertion looks for a strictly greater order.
    for (UI::Canvas* canvas : canvases)
        canvas->GetGameObject().SetActive(true);

    // The world canvas went to the end; an overlay goes before the first canvas of any mode whose
    // order is greater, so the second 5 lands before the world canvas's 9 and after the first 5.
    EXPECT_EQ((std::vector<std::string>{"minus one", "zero", "five a", "five b", "world"}),
              Names(Manager().GetCanvases()));
    // Listing again changes nothing.
    Manager().AddCanvas(*canvases.back());
    EXPECT_EQ(5u, Manager().GetCanvases().size());
    // The last entry is minus one, which sorts first and therefore has index 0.
    EXPECT_EQ(0u, Manager().GetCanvasIndex(*canvases.back()));
}

TEST_F(CanvasTest, FullSortPutsOverlaysFirstThenWorldCanvasesByInstanceID)
{
    UI::Canvas& worldA = NewCanvas("world a", UI::Canvas::kWorldSpace);
    UI::Canvas& worldB = NewCanvas("world b", UI::Canvas::kWorldSpace);
    NewCanvas("overlay 3", UI::Canvas::kScreenSpaceOverlay, 3);
    // A camera-space canvas without a camera sorts as an overlay.
    NewCanvas("camera without camera", UI::Canvas::kScreenSpaceCamera, 1);
    // Objects made later get smaller (more negative) instance IDs.
    ASSERT_LT(worldB.GetInstanceID(), worldA.GetInstanceID());

    // Listing appended world a before world b; the full sort swaps them, since world b has the
    // smaller instance ID.
    Manager().SortCanvases();
    EXPECT_EQ((std::vector<std::string>{"camera without camera", "overlay 3", "world b", "world a"}),
              Names(Manager().GetCanvases()));
}

TEST_F(CanvasTest, RootOverlayFillsTheScreenInCanvasUnits)
{
    UI::Canvas& canvas = NewCanvas("root", UI::Canvas::kScreenSpaceOverlay);
    RectTransform& rect = RectOf(canvas.GetGameObject());
    // Values that the layout must overwrite, including the depth of 50.
    rect.SetLocalPosition(Vector3f(3.0f, 4.0f, 50.0f));
    canvas.SetScaleFactor(2.0f);

    // The size is the screen divided by the factor, 1024 / 2 by 768 / 2. The position is the
    // screen centre in pixels, which gives the same numbers only because the factor is 2.
    EXPECT_EQ(Vector2f(512.0f, 384.0f), rect.GetSizeDelta());
    EXPECT_EQ(Vector3f(512.0f, 384.0f, 0.0f), rect.GetPosition());
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), rect.GetLocalScale());
    EXPECT_EQ(Quaternionf::identity(), rect.GetRotation());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), rect.GetAnchorMin());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), rect.GetAnchorMax());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetPivot());
}

TEST_F(CanvasTest, ScaleFactorIsRaisedToItsMinimumAndIgnoresNaN)
{
    UI::Canvas& canvas = NewCanvas("root", UI::Canvas::kScreenSpaceOverlay);
    canvas.SetScaleFactor(0.0f);
    // The canvas size is the screen divided by this factor, so zero has to be kept out.
    EXPECT_EQ(0.0001f, canvas.GetScaleFactor());
    canvas.SetScaleFactor(3.0f);
    canvas.SetScaleFactor(std::nanf(""));
    // NaN leaves the previous 3 in place. Comparisons with NaN are false, so a minimum check alone
    // need not stop it.
    EXPECT_EQ(3.0f, canvas.GetScaleFactor());
    EXPECT_EQ(Vector2f(1024.0f / 3.0f, 768.0f / 3.0f), RectOf(canvas.GetGameObject()).GetSizeDelta());
}

TEST_F(CanvasTest, NestedCanvasSortsInsideItsParentUntilItOverrides)
{
    UI::Canvas& parent = NewCanvas("parent", UI::Canvas::kScreenSpaceOverlay, 7);
    GameObject& childObject = NewUIObject("child", &parent.GetGameObject());
    UI::Canvas& child = Add<UI::Canvas>(childObject);
    childObject.SetActive(true);

    EXPECT_EQ(&parent, child.GetParentCanvas());
    EXPECT_EQ(7, child.GetSortingOrder());
    child.SetSortingOrder(3);
    EXPECT_EQ(7, child.GetSortingOrder());
    // A nested canvas is not in the manager's list, so the parent alone is counted.
    EXPECT_EQ(1u, Manager().GetCanvases().size());
    ASSERT_EQ(1u, parent.GetNestedCanvases().size());
    EXPECT_EQ(&child, parent.GetNestedCanvases()[0]);
    // The root setting reaches the child; a root cannot override.
    parent.SetScaleFactor(2.0f);
    EXPECT_EQ(2.0f, child.GetScaleFactor());
    parent.SetOverrideSorting(true);
    EXPECT_FALSE(parent.GetOverrideSorting());

    // Overriding moves the child from the parent's list to the manager's, where its -2 sorts
    // before the parent's 7.
    child.SetOverrideSorting(true);
    child.SetSortingOrder(-2);
    EXPECT_EQ(-2, child.GetSortingOrder());
    EXPECT_TRUE(parent.GetNestedCanvases().empty());
    EXPECT_EQ((std::vector<std::string>{"child", "parent"}), Names(Manager().GetCanvases()));

    child.SetOverrideSorting(false);
    // Back inside the parent, the child reports the parent's 7 again and not the -2 it was given.
    EXPECT_EQ(7, child.GetSortingOrder());
    EXPECT_EQ(1u, parent.GetNestedCanvases().size());
    EXPECT_EQ((std::vector<std::string>{"parent"}), Names(Manager().GetCanvases()));
}

TEST_F(CanvasTest, ManagerInstallsItsFrameStepsAndHooks)
{
    PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    EXPECT_NE(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateCanvasRectTransform]);
    EXPECT_NE(nullptr, GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_UpdateCanvasRectTransform]);
    for (PlayerFrameHooks::Hook hook :
         {hooks.beforeUpdateCanvases, hooks.updateCanvases, hooks.beforeEmitCanvasGeometry, hooks.emitCanvasGeometry})
        EXPECT_NE(nullptr, hook);
    EXPECT_NE(nullptr, hooks.beforeDisplayCameras);

    // The loop step lays the overlay out again after a script moved it.
    UI::Canvas& canvas = NewCanvas("root", UI::Canvas::kScreenSpaceOverlay);
    RectOf(canvas.GetGameObject()).SetSizeDelta(Vector2f(10.0f, 10.0f));
    // The slot is called directly in place of a running player loop. At a scale factor of 1 the
    // size is the full screen.
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_EarlyUpdate_UpdateCanvasRectTransform]();
    EXPECT_EQ(Vector2f(1024.0f, 768.0f), RectOf(canvas.GetGameObject()).GetSizeDelta());
}

TEST_F(CanvasTest, The129thPerCameraRegistrationIsRefused)
{
    // The manager is stopped first, so that its own registration is not counted in the starting
    // number and the next start has to register again.
    UI::CanvasManager::CleanupClass();
    CallbackArray<Camera*>& array = GetGlobalCallbacks().beforeCameraCull;
    const uint32_t before = array.GetCount();
    std::vector<uintptr_t> fillers;
    // Distinct function values that are never called: the array is not invoked here.
    for (uint32_t i = before; i < CallbackArrayBase::kMaxCallback; ++i)
    {
        // Distinct values let each filler be unregistered by itself later; index 3, for example,
        // gives 0x1030.
        fillers.push_back(0x1000 + i * 16);
        array.Register(reinterpret_cast<CallbackArray<Camera*>::Callback>(fillers.back()));
    }
    {
        TestLogRecorder log;
        // The start meets a full array: one message is logged, and the manager is created all the
        // same.
        UI::CanvasManager::InitializeClass();
        ASSERT_EQ(1u, log.Entries().size());
        EXPECT_EQ("Callback registration failed. Increase kMaxCallback.", log.Entries()[0].message);
        EXPECT_NE(nullptr, UI::GetCanvasManager());
    }
    for (uintptr_t filler : fillers)
        array.Unregister(reinterpret_cast<CallbackArray<Camera*>::Callback>(filler));
    // One more than before would mean that the refused callback had taken a place after all.
    EXPECT_EQ(before, array.GetCount());
}

TEST_F(CanvasTest, DefaultMaterialsAreMadeOnceNamedAndHidden)
{
    Material* ui = UI::Canvas::GetDefaultCanvasMaterial();
    Material* etc1 = UI::Canvas::GetETC1SupportedCanvasMaterial();
    ASSERT_NE(nullptr, ui);
    ASSERT_NE(nullptr, etc1);
    EXPECT_NE(ui, etc1);
    EXPECT_EQ(ui, UI::Canvas::GetDefaultCanvasMaterial());
    EXPECT_STREQ("Default UI Material", ui->GetName());
    EXPECT_STREQ("ETC1 Supported UI Material", etc1->GetName());
    EXPECT_EQ(61, ui->GetHideFlags());
    // A destroyed one is made again, under the same name.
    DeleteObject(ui);
    // The old pointer dangles after the delete, and the new material may reuse its address, so the
    // name is checked and the pointers are not compared.
    Material* again = UI::Canvas::GetDefaultCanvasMaterial();
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ("Default UI Material", again->GetName());
}

// The transform dispatchers live for the whole process while the classes may start and stop many
// times (a scene reload, every fixture of a test program): each stop gives its slots back.
TEST_F(CanvasTest, ClassCleanupGivesItsTransformSystemsBack)
{
    TransformChangeDispatch& dispatch = *GetTransformChangeDispatch();
    const uint64_t siblingSystems = dispatch.GetSystemsOfKinds(kTransformChangeSibling);
    ASSERT_GE(UI::Canvas::GetSiblingChangeSystem(), 0);
    // One cycle more than there are slots: losing even one slot per cycle would use them all up
    // and make a later registration fail.
    for (int cycle = 0; cycle < TransformChangeDispatch::kMaxSystems + 1; ++cycle)
    {
        TypeManager::Get().CallCleanupClass();
        TypeManager::Get().CallInitializeClass();
    }
    EXPECT_GE(UI::Canvas::GetSiblingChangeSystem(), 0);
    EXPECT_EQ(siblingSystems, dispatch.GetSystemsOfKinds(kTransformChangeSibling));
}
