/*
 * Runs the UI layout components on small object hierarchies and checks the resulting sizes and
 * positions as numbers. Tests build rows and children with the fixture's helpers, rebuild them at
 * once through LayoutRebuilder or call one component directly, then read the rects back. Many
 * rebuild twice: the first rebuild leaves look-ups that later ones may reuse, and a change made
 * before or during the second must still show in the result. The helper scripts that act from
 * inside a rebuild stay idle until their target is set, so tests set it after the first rebuild.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "Platform/Device/DeviceScreen.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedFieldsTransfer.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/UI/Layout/UILayoutTestClasses.h"
#include "Tests/UI/Layout/UILayoutTestElementAdder.h"
#include "Tests/UI/Layout/UILayoutTestCalculationMover.h"
#include "Tests/UI/Layout/UILayoutTestReparenter.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/LayoutInterfaces.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Core/LayoutUtility.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/DelayedSetDirtyRoutine.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/VerticalLayoutGroup.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/RectOffset.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

namespace
{
// The stored fields of one managed instance as the root of a transfer.
struct StoredFields
{
    // Borrowed: the object has to stay alive while the stream is written or read.
    ScriptingObjectPtr instance;
    // The class is taken from the instance at run time, so one root type serves different managed
    // classes. Reading overwrites the fields of the instance in place.
    template <class T> void Transfer(T& transfer)
    {
        TransferManagedFields(transfer, instance, scripting_object_get_class(instance), nullptr);
    }
};

// The managed field transfer, for as long as a test reads stored fields.
struct FieldTransferInstalled
{
    FieldTransferInstalled()
    {
        InstallManagedFieldTransfer();
        InitializeManagedTransferers();
    }
    // Tied to the scope, so a failed ASSERT, which returns from the test early, still removes the
    // transfer.
    ~FieldTransferInstalled() { RemoveManagedFieldTransfer(); }
};

// Brings up the script classes and play mode for each test and holds the shared builders. The base
// fixture is set up first and torn down last, so the steps added here run while it is in place.
class UILayoutTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        // The test image has to be in this list, because the helper scripts of these tests are
        // registered under its name.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll",
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.UI.dll", VUZ_UI_LAYOUT_TEST_IMAGE},
                                                 {0, 2, 2, 2, 0, 0}));
        SetIsPlaying(true);
    }
    void TearDown() override
    {
        // Adding and changing layout components can leave rebuild marks in the registry's queue.
        // They are worked off before the base TearDown, and while play mode is still on, rather
        // than left for the next test.
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        SetIsPlaying(false);
        UITest::TearDown();
    }
    template <typename T>
    T* Add(GameObject& gameObject, ScriptingClassPtr klass)
    {
        // Nothing checks T against klass, so the caller has to name the same class in both.
        return reinterpret_cast<T*>(AddScript(gameObject, klass));
    }
    VuruzEngine_RectTransform* ManagedRect(GameObject& gameObject)
    {
        return reinterpret_cast<VuruzEngine_RectTransform*>(Wrap(&RectOf(gameObject)));
    }
    // A row of the given size whose horizontal group gives its children their widths, not more.
    GameObject& Row(float width, float height, VuruzEngine_UI_HorizontalLayoutGroup** group = nullptr)
    {
        GameObject& row = NewUIObject("Row");
        RectOf(row).SetSizeDelta(Vector2f(width, height));
        auto* added =
            Add<VuruzEngine_UI_HorizontalLayoutGroup>(row, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
        // Otherwise the group would also share out the leftover width, and children in a row of
        // 500 would come out wider than they prefer. The height is left alone here, so tests that
        // need preferred heights turn off childForceExpandHeight themselves.
        HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(&added->base, false);
        // The pointer is written only when the caller passed one; tests that need just the row
        // leave it out.
        if (group != nullptr)
            *group = added;
        return row;
    }
    // A child whose top-left corner is its pivot, so its anchored position is its inset from that corner.
    GameObject& Child(GameObject& parent, float minWidth, float preferredWidth, float preferredHeight)
    {
        GameObject& child = NewUIObject("Child", nullptr, &parent);
        RectOf(child).SetPivot(Vector2f(0.0f, 1.0f));
        // This is the child's first script, which is why tests can get it back through
        // QueryComponent<MonoBehaviour> as long as no other was added. A size of -1 leaves that
        // size unset.
        auto* element = Add<VuruzEngine_UI_LayoutElement>(child, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
        LayoutElement_set_minWidth(element, minWidth);
        LayoutElement_set_preferredWidth(element, preferredWidth);
        LayoutElement_set_preferredHeight(element, preferredHeight);
        return child;
    }
};

// The screen is 1600 by 600, and the expected 2 and 1 are its width and height ratios to a
// reference of 800 by 600. A match of 0.5 gives the square root of 2 * 1, which is 1.4142135;
// expand takes the smaller ratio and shrink the larger. A point is 1/72 inch, so 326 dpi gives 326
// / 72 = 4.5277777.
TEST_F(UILayoutTest, ScreenSizeScalingFollowsTheMatchModeAndPhysicalSizeTheDensity)
{
    struct Case
    {
        const char* what;
        int32_t scaleMode;
        int32_t matchMode;
        float match;
        float scale;
        float referencePixelsPerUnit;
    };
    const Case cases[] = {
        {"width decides", kScaleWithScreenSize, kMatchWidthOrHeight, 0.0f, 2.0f, 100.0f},
        {"height decides", kScaleWithScreenSize, kMatchWidthOrHeight, 1.0f, 1.0f, 100.0f},
        {"half way is the geometric mean", kScaleWithScreenSize, kMatchWidthOrHeight, 0.5f, 1.4142135f, 100.0f},
        {"a match above 1 blends as 1", kScaleWithScreenSize, kMatchWidthOrHeight, 3.0f, 1.0f, 100.0f},
        {"expand", kScaleWithScreenSize, kExpand, 0.0f, 1.0f, 100.0f},
        {"shrink", kScaleWithScreenSize, kShrink, 0.0f, 2.0f, 100.0f},
        {"points at 326 dpi", kConstantPhysicalSize, kMatchWidthOrHeight, 0.0f, 4.5277777f, 75.0f},
    };
    // Scripts read the device's screen; the stand-in's own values come back afterwards.
    DeviceScreen& screen = GetDeviceScreen();
    // Kept because the screen is shared beyond this test and is changed for all the cases below.
    const DeviceScreenResolution resolution = screen.GetCurrentResolution();
    const float dpi = screen.GetDPI();
    screen.SetResolution({1600, 600, 60});
    screen.SetDPI(326.0f);
    for (const Case& c : cases)
    {
        // Each case gets its own canvas, so no scale is carried over from the case before.
        UI::Canvas& canvas = NewCanvas("Canvas", 0);
        auto* scaler = Add<VuruzEngine_UI_CanvasScaler>(canvas.GetGameObject(), VO2ROD_CLASS(VuruzEngine_UI_CanvasScaler));
        // The fields are written straight, without setters, so the match of 3 is stored as it is.
        // Nothing applies them until CanvasScaler_Handle is called.
        scaler->m_UiScaleMode = c.scaleMode;
        scaler->m_ScreenMatchMode = c.matchMode;
        scaler->m_MatchWidthOrHeight = c.match;
        CanvasScaler_Handle(scaler);
        // EXPECT and not ASSERT: a failing case must not return before the screen's own values are
        // put back below.
        EXPECT_FLOAT_EQ(c.scale, canvas.GetScaleFactor()) << c.what;
        EXPECT_FLOAT_EQ(c.referencePixelsPerUnit, canvas.GetReferencePixelsPerUnit()) << c.what;
    }
    screen.SetResolution(resolution);
    screen.SetDPI(dpi);
}

// The minimums and the gap need 50 + 20 + 10 = 80, the preferred sizes 160. A width of 130 lies
// (130 - 80) / (160 - 80) = 0.625 of the way, so the children get 50 + 0.625 * 50 = 81.25 and 20 +
// 0.625 * 30 = 38.75. The second starts after the first and the gap, at 91.25.
TEST_F(UILayoutTest, AHorizontalRowShorterThanPreferredShrinksEveryChildInProportion)
{
    GameObject& row = NewUIObject("Row");
    RectOf(row).SetSizeDelta(Vector2f(130.0f, 40.0f));
    auto* group = Add<VuruzEngine_UI_HorizontalLayoutGroup>(row, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
    HorizontalOrVerticalLayoutGroup_set_spacing(&group->base, 10.0f);
    HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(&group->base, false);
    GameObject& first = Child(row, 50.0f, 100.0f, 10.0f);
    GameObject& second = Child(row, 20.0f, 50.0f, 10.0f);
    LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
    EXPECT_FLOAT_EQ(81.25f, RectOf(first).GetSizeDelta().x);
    EXPECT_FLOAT_EQ(38.75f, RectOf(second).GetSizeDelta().x);
    EXPECT_FLOAT_EQ(0.0f, RectOf(first).GetAnchoredPosition().x);
    EXPECT_FLOAT_EQ(91.25f, RectOf(second).GetAnchoredPosition().x);
}

// What one rebuild learnt of the children is not what the next one lays out once children or their
// elements came or went in between.
TEST_F(UILayoutTest, ARebuildLaysOutTheChildrenAndElementsAddedOrDestroyedSinceTheLast)
{
    GameObject& row = Row(500.0f, 40.0f);
    GameObject& first = Child(row, 10.0f, 20.0f, 10.0f);
    GameObject& second = Child(row, 10.0f, 30.0f, 10.0f);
    const auto rebuild = [&] { LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row)); };
    // Run twice, so that the checks also cover a rebuild that can reuse what the one before it
    // found.
    rebuild();
    rebuild();
    EXPECT_EQ(20.0f, RectOf(first).GetSizeDelta().x);
    EXPECT_EQ(20.0f, RectOf(second).GetAnchoredPosition().x);

    // At priority 2 this element outranks the child's own, so first grows from 20 to 60. Second
    // then starts at 60 and third at 60 + 30 = 90. The new element sets no minimum, which leaves
    // the other's 10 in force.
    auto* wider = Add<VuruzEngine_UI_LayoutElement>(first, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    LayoutElement_set_preferredWidth(wider, 60.0f);
    LayoutElement_set_layoutPriority(wider, 2);
    GameObject& third = Child(row, 10.0f, 40.0f, 10.0f);
    rebuild();
    EXPECT_EQ(60.0f, RectOf(first).GetSizeDelta().x);
    EXPECT_EQ(60.0f, RectOf(second).GetAnchoredPosition().x);
    EXPECT_EQ(90.0f, RectOf(third).GetAnchoredPosition().x);
    EXPECT_EQ(40.0f, RectOf(third).GetSizeDelta().x);

    // This destroys the native component behind the wrapper, so wider must not be used from here
    // on. The child's own 20 counts again, and third moves back to 20 + 30 = 50.
    DestroyObjectChecked(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(wider)), true);
    rebuild();
    EXPECT_EQ(20.0f, RectOf(first).GetSizeDelta().x);
    EXPECT_EQ(50.0f, RectOf(third).GetAnchoredPosition().x);
}

// A group's placing pass may take again the sizes its size pass asked of children whose elements
// answer stored fields, and its vertical size pass those its horizontal one asked; an element
// changed in between is still sized and placed by its new answer.
TEST_F(UILayoutTest, AnElementChangedBetweenTheSizeAndPlacingPassesIsPlacedByItsNewAnswer)
{
    struct Case
    {
        const char* what;
        int32_t pass;
        int32_t change;
        float size;
        Vector2f expected;
    };
    // The child starts at 20 by 10, and expected is its size after the second rebuild. Disabling
    // its only element before the horizontal placing costs it both sizes. Before the vertical
    // placing the width of 20 has already been given, so just the height drops to 0.
    const Case cases[] = {
        {"preferred width set", 0, kChangePreferredSize, 60.0f, Vector2f(60.0f, 10.0f)},
        {"preferred height set", 1, kChangePreferredSize, 25.0f, Vector2f(20.0f, 25.0f)},
        {"preferred height set before the horizontal placing", 0, kChangePreferredHeight, 25.0f,
         Vector2f(20.0f, 25.0f)},
        {"disabled before the horizontal placing", 0, kChangeDisable, 0.0f, Vector2f(0.0f, 0.0f)},
        {"disabled before the vertical placing", 1, kChangeDisable, 0.0f, Vector2f(20.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        VuruzEngine_UI_HorizontalLayoutGroup* group = nullptr;
        GameObject& row = Row(500.0f, 40.0f, &group);
        // With expansion off the child keeps its preferred height of 10 instead of filling the
        // row's 40, so a change of the preferred height shows in the rect.
        HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(&group->base, false);
        GameObject& child = Child(row, 10.0f, 20.0f, 10.0f);
        auto* changer = Add<UILayoutTests_ElementChanger>(row, VO2ROD_CLASS(UILayoutTests_ElementChanger));
        // A first rebuild without a change, so that the second also runs on the kept look-ups.
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        ASSERT_EQ(Vector2f(20.0f, 10.0f), RectOf(child).GetSizeDelta()) << c.what;
        // Setting the target arms the changer for the next rebuild. The child carries a single
        // script, so the query can find nothing but its layout element.
        changer->target =
            reinterpret_cast<VuruzEngine_UI_LayoutElement*>(child.QueryComponent<MonoBehaviour>()->GetInstance());
        changer->pass = c.pass;
        changer->change = c.change;
        changer->size = c.size;
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        EXPECT_EQ(c.expected, RectOf(child).GetSizeDelta()) << c.what;
    }
}

// The heights 10, 20 and 30, two gaps of 5 and a padding of 2 at each end make 60 + 10 + 4 = 74.
// The tops follow by adding height and gap: 2, then 2 + 10 + 5 = 17, then 17 + 20 + 5 = 42.
TEST_F(UILayoutTest, AVerticalGroupStacksItsChildrenDownFromTheTopPadding)
{
    GameObject& column = NewUIObject("Column");
    RectOf(column).SetSizeDelta(Vector2f(50.0f, 200.0f));
    auto* group = Add<VuruzEngine_UI_VerticalLayoutGroup>(column, VO2ROD_CLASS(VuruzEngine_UI_VerticalLayoutGroup));
    RectOffset_set_top(LayoutGroup_get_padding(&group->base.base), 2);
    RectOffset_set_bottom(LayoutGroup_get_padding(&group->base.base), 2);
    HorizontalOrVerticalLayoutGroup_set_spacing(&group->base, 5.0f);
    HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(&group->base, false);
    std::vector<GameObject*> children;
    // Both widths are left unset with -1, since only the heights matter here.
    for (float height : {10.0f, 20.0f, 30.0f})
        children.push_back(&Child(column, -1.0f, -1.0f, height));
    LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(column));
    EXPECT_FLOAT_EQ(74.0f, ILayoutElement_Size(reinterpret_cast<ScriptingObject*>(group), kLayoutPreferredHeight));
    const float tops[] = {2.0f, 17.0f, 42.0f};
    // The y axis points up, so a child whose top lies 17 below the column's top has an anchored y
    // of -17.
    for (size_t i = 0; i < children.size(); ++i)
        EXPECT_FLOAT_EQ(-tops[i], RectOf(*children[i]).GetAnchoredPosition().y) << "child " << i;
}

TEST_F(UILayoutTest, AGridWhoseStoredColumnCountIsZeroLaysOutInOneColumn)
{
    // Declared before anything is streamed, because both the write and the read below need the
    // transfer installed.
    const FieldTransferInstalled transfer;
    GameObject& stored = NewUIObject("Stored");
    auto* source = Add<VuruzEngine_UI_GridLayoutGroup>(stored, VO2ROD_CLASS(VuruzEngine_UI_GridLayoutGroup));
    GridLayoutGroup_set_constraint(source, kGridFixedColumnCount);
    // Written straight to the field: the setter would turn 0 into 1, as the end of this test
    // shows, and the stream would then carry no zero.
    source->m_ConstraintCount = 0;
    StoredFields sourceFields = {reinterpret_cast<ScriptingObjectPtr>(source)};
    const std::vector<uint8_t> bytes = WriteStream(sourceFields);

    GameObject& grid = NewUIObject("Grid");
    RectOf(grid).SetSizeDelta(Vector2f(300.0f, 300.0f));
    auto* loaded = Add<VuruzEngine_UI_GridLayoutGroup>(grid, VO2ROD_CLASS(VuruzEngine_UI_GridLayoutGroup));
    StoredFields loadedFields = {reinterpret_cast<ScriptingObjectPtr>(loaded)};
    ASSERT_TRUE(ReadStream(bytes, loadedFields));
    // The count is already 1 when the read returns, before any layout has used it.
    EXPECT_EQ(1, loaded->m_ConstraintCount);
    std::vector<GameObject*> cells;
    for (int i = 0; i < 2; ++i)
        cells.push_back(&NewUIObject("Cell", nullptr, &grid));
    LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(grid));
    // Two cells of 100 stacked in one column need 200; side by side they would need just 100.
    EXPECT_FLOAT_EQ(200.0f, ILayoutElement_Size(reinterpret_cast<ScriptingObject*>(loaded), kLayoutMinHeight));
    // The cell's centre sits half a cell in from the top-left corner, the second one cell lower.
    EXPECT_FLOAT_EQ(50.0f, RectOf(*cells[1]).GetAnchoredPosition().x);
    // One whole cell and half of the next, 100 + 50, negative because y points up.
    EXPECT_FLOAT_EQ(-150.0f, RectOf(*cells[1]).GetAnchoredPosition().y);
    GridLayoutGroup_set_constraintCount(loaded, 0);
    EXPECT_EQ(1, loaded->m_ConstraintCount);
}

// The routine is resumed by hand. The first MoveNext returns true and queues nothing; the second
// returns false and queues the rect, or leaves the queue empty when Dispose came in between.
TEST_F(UILayoutTest, AMarkDeferredFromTheLayoutPassLandsOnTheSecondResumeUnlessDisposed)
{
    struct Case
    {
        bool disposeAfterFirst;
        int32_t queued;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}})
    {
        GameObject& go = NewUIObject("Group");
        Add<VuruzEngine_UI_HorizontalLayoutGroup>(go, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
        VuruzEngine_UI_UniqueList* queue = CanvasUpdateRegistry_get_instance()->m_LayoutRebuildQueue;
        // Empties the queue, so that the counts below belong to the routine alone. Adding the
        // group may have queued a rebuild, and the first case ends with one still queued.
        CanvasUpdateRegistry_PerformUpdate(CanvasUpdateRegistry_get_instance());
        VuruzEngine_UI_LayoutGroup_DelayedSetDirtyRoutine* routine = DelayedSetDirtyRoutine_New(ManagedRect(go));
        EXPECT_TRUE(DelayedSetDirtyRoutine_MoveNext(routine)) << c.disposeAfterFirst;
        EXPECT_EQ(0, UniqueList_get_Count(queue)) << c.disposeAfterFirst;
        if (c.disposeAfterFirst)
            DelayedSetDirtyRoutine_Dispose(routine);
        // Both cases report the end of the routine here, so the return value cannot tell them
        // apart; the queue count does.
        EXPECT_FALSE(DelayedSetDirtyRoutine_MoveNext(routine)) << c.disposeAfterFirst;
        EXPECT_EQ(c.queued, UniqueList_get_Count(queue)) << c.disposeAfterFirst;
    }
}

TEST_F(UILayoutTest, AnAspectFitterDrivesOneSideFromTheOtherOrFitsInsideItsParent)
{
    GameObject& parent = NewUIObject("Parent");
    RectOf(parent).SetSizeDelta(Vector2f(400.0f, 200.0f));
    GameObject& sized = NewUIObject("Sized", nullptr, &parent);
    RectOf(sized).SetSizeDelta(Vector2f(300.0f, 10.0f));
    auto* fitter = Add<VuruzEngine_UI_AspectRatioFitter>(sized, VO2ROD_CLASS(VuruzEngine_UI_AspectRatioFitter));
    AspectRatioFitter_set_aspectRatio(fitter, 2.0f);
    // The width of 300 at a ratio of 2 gives a height of 300 / 2 = 150, which replaces the 10 set
    // above.
    AspectRatioFitter_set_aspectMode(fitter, kWidthControlsHeight);
    EXPECT_FLOAT_EQ(150.0f, RectOf(sized).GetRect().height);

    AspectRatioFitter_set_aspectRatio(fitter, 1.0f);
    AspectRatioFitter_set_aspectMode(fitter, kFitInParent);
    // The largest square inside 400 by 200 is 200 by 200. A size delta is measured against the
    // anchors, here spread over the whole parent, so it reads 200 - 400 = -200 and 200 - 200 = 0.
    EXPECT_EQ(Vector2f(-200.0f, 0.0f), RectOf(sized).GetSizeDelta());
}

// An answer of -1 means that the element leaves the size to others on the same object. The
// priority of 1 is the reason why tests that need an added element to win give it 2.
TEST_F(UILayoutTest, AFreshLayoutElementHasNoSayAtPriorityOne)
{
    GameObject& go = NewUIObject("Element");
    auto* element = Add<VuruzEngine_UI_LayoutElement>(go, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    ScriptingObject* asElement = reinterpret_cast<ScriptingObject*>(element);
    for (LayoutElementSlot slot : {kLayoutMinWidth, kLayoutPreferredWidth, kLayoutFlexibleWidth, kLayoutMinHeight,
                                   kLayoutPreferredHeight, kLayoutFlexibleHeight})
        EXPECT_EQ(-1.0f, ILayoutElement_Size(asElement, slot)) << "slot " << slot;
    EXPECT_EQ(1, ILayoutElement_get_layoutPriority(asElement));
}

// A group asks each child's three sizes of an axis in one pass: the answers must be those of the
// three queries, over elements of two classes that win different sizes at different priorities.
TEST_F(UILayoutTest, AnAxisThreeSizesInOnePassAnswerAsTheirOwnQueries)
{
    GameObject& go = NewUIObject("Sized");
    // Priority 0, every size 0: the empty group's totals.
    Add<VuruzEngine_UI_HorizontalLayoutGroup>(go, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
    auto* low = Add<VuruzEngine_UI_LayoutElement>(go, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    LayoutElement_set_minWidth(low, 40.0f);
    LayoutElement_set_preferredWidth(low, 30.0f);
    LayoutElement_set_flexibleHeight(low, 2.0f);
    LayoutElement_set_layoutPriority(low, 0);
    auto* high = Add<VuruzEngine_UI_LayoutElement>(go, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    LayoutElement_set_preferredWidth(high, 20.0f);
    LayoutElement_set_minHeight(high, 7.0f);
    LayoutElement_set_layoutPriority(high, 2);
    // Enabled, this element would win both widths with 99 at priority 5. Disabled, it must not
    // count at all.
    auto* off = Add<VuruzEngine_UI_LayoutElement>(go, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
    LayoutElement_set_minWidth(off, 99.0f);
    LayoutElement_set_flexibleWidth(off, 99.0f);
    LayoutElement_set_layoutPriority(off, 5);
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(off), false);
    VuruzEngine_RectTransform* rect = ManagedRect(go);
    struct Case
    {
        int32_t axis;
        LayoutSizes expected;
    };
    // On axis 0 high sets no minimum, so low's 40 wins; high's preferred 20 beats low's 30 but is
    // raised to that minimum; the flexible 0 comes from the group. On axis 1 the minimum is high's
    // 7, the group's preferred 0 is raised to 7, and low's flexible 2 beats the group's 0 at the
    // same priority.
    for (const Case& row : {Case{0, {40.0f, 40.0f, 0.0f}}, Case{1, {7.0f, 7.0f, 2.0f}}})
    {
        const LayoutSizes sizes = LayoutUtility_GetSizes(rect, row.axis);
        EXPECT_EQ(row.expected.min, sizes.min) << row.axis;
        EXPECT_EQ(row.expected.preferred, sizes.preferred) << row.axis;
        EXPECT_EQ(row.expected.flexible, sizes.flexible) << row.axis;
        // The table above and the single queries are checked separately, so a mistake common to
        // both ways of asking still shows against the table.
        EXPECT_EQ(LayoutUtility_GetMinSize(rect, row.axis), sizes.min) << row.axis;
        EXPECT_EQ(LayoutUtility_GetPreferredSize(rect, row.axis), sizes.preferred) << row.axis;
        EXPECT_EQ(LayoutUtility_GetFlexibleSize(rect, row.axis), sizes.flexible) << row.axis;
    }
}
} // namespace

namespace
{
// Compares the stored bits, not the values: 0.0f and -0.0f are equal under == but differ here, and
// a NaN matches another with the same bits.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// A rect with one element answers both axes from one pass as each size's own query does, bit for
// bit: unset and negative sizes, the lowest priority, a negative zero and a disabled element.
TEST_F(UILayoutTest, OneElementsSizesOfBothAxesAnswerAsTheirOwnQueries)
{
    struct Case
    {
        int32_t priority;
        float minWidth, preferredWidth, flexibleWidth, minHeight, preferredHeight, flexibleHeight;
        bool enabled;
    };
    // A search for the highest priority that starts from this value must still accept an element
    // that equals it.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    // The table lists no expected answers, because the single queries serve as the reference. The
    // first case has a preferred height of 4 below its minimum of 5, so the raising of preferred
    // sizes is compared too.
    const Case cases[] = {
        {1, 10.0f, 30.0f, 2.0f, 5.0f, 4.0f, -1.0f, true},
        {1, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, true},
        {lowest, 10.0f, 0.0f, -0.0f, -0.0f, -3.0f, 1.0f, true},
        {-7, -0.0f, 20.0f, 0.0f, 8.0f, 2.0f, 0.5f, true},
        {3, 10.0f, 30.0f, 2.0f, 5.0f, 4.0f, 1.0f, false},
    };
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c)
    {
        const Case& row = cases[c];
        GameObject& go = NewUIObject("Sized");
        auto* element = Add<VuruzEngine_UI_LayoutElement>(go, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
        LayoutElement_set_layoutPriority(element, row.priority);
        LayoutElement_set_minWidth(element, row.minWidth);
        LayoutElement_set_preferredWidth(element, row.preferredWidth);
        LayoutElement_set_flexibleWidth(element, row.flexibleWidth);
        LayoutElement_set_minHeight(element, row.minHeight);
        LayoutElement_set_preferredHeight(element, row.preferredHeight);
        LayoutElement_set_flexibleHeight(element, row.flexibleHeight);
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(element), row.enabled);
        VuruzEngine_RectTransform* rect = ManagedRect(go);
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            bool stored = false;
            // Filled with -5, a size that no case uses, so one that is left unwritten shows up as
            // a mismatch.
            LayoutSizes other{-5.0f, -5.0f, -5.0f};
            LayoutSizes sizes{-5.0f, -5.0f, -5.0f};
            {
                // As a group asks, within a rebuild's scope.
                const UIComponentGatheringScope scope;
                // One call returns the sizes of the axis asked for and writes those of the
                // opposite axis to other. The scope ends with this block, so the single queries
                // below run outside it.
                sizes = LayoutUtility_GetSizes(rect, axis, &stored, &other);
            }
            // Expected in every case, the disabled element included.
            EXPECT_TRUE(stored) << c;
            // Covers both answers of the call: for axis 1 this asks 1 first, compared with sizes,
            // and then 0, compared with other.
            for (const int32_t asked : {axis, 1 - axis})
            {
                const LayoutSizes& answer = asked == axis ? sizes : other;
                EXPECT_TRUE(SameBits(LayoutUtility_GetMinSize(rect, asked), answer.min)) << c << " axis " << asked;
                EXPECT_TRUE(SameBits(LayoutUtility_GetPreferredSize(rect, asked), answer.preferred))
                    << c << " axis " << asked;
                EXPECT_TRUE(SameBits(LayoutUtility_GetFlexibleSize(rect, asked), answer.flexible))
                    << c << " axis " << asked;
            }
        }
    }
}

// A walk passes over children without controllers a run of siblings at a time; nested groups among
// them, at the runs' edges too, still lay out their own children.
TEST_F(UILayoutTest, NestedGroupsAmongManyPlainSiblingsLayOutTheirChildren)
{
    VuruzEngine_UI_HorizontalLayoutGroup* group = nullptr;
    // Wide enough that no child has to shrink: the 143 plain children need 2860 and the seven
    // columns 140 + 596 = 736, together 3596.
    GameObject& row = Row(100000.0f, 40.0f, &group);
    HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(&group->base, false);
    const int kChildren = 150;
    // The first and the last index, and the places around 64 and 128.
    const std::vector<int> nestedAt = {0, 63, 64, 65, 127, 128, 149};
    std::vector<std::pair<GameObject*, float>> inner;
    for (int i = 0; i < kChildren; ++i)
    {
        if (std::find(nestedAt.begin(), nestedAt.end(), i) == nestedAt.end())
        {
            Child(row, 10.0f, 20.0f, 10.0f);
            continue;
        }
        GameObject& column = NewUIObject("Column", nullptr, &row);
        auto* nested =
            Add<VuruzEngine_UI_VerticalLayoutGroup>(column, VO2ROD_CLASS(VuruzEngine_UI_VerticalLayoutGroup));
        HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(&nested->base, false);
        HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(&nested->base, false);
        // Different for each column, so that a size taken from a neighbour is caught: index 63
        // gives 83 and index 64 gives 84.
        const float width = 20.0f + static_cast<float>(i);
        inner.emplace_back(&Child(column, 10.0f, width, 15.0f), width);
    }
    // The second round checks that a rebuild which can reuse the first one's findings gives the
    // same sizes.
    for (int rebuild = 0; rebuild < 2; ++rebuild)
    {
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        for (const auto& [child, width] : inner)
            EXPECT_EQ(Vector2f(width, 15.0f), RectOf(*child).GetSizeDelta())
                << "rebuild " << rebuild << " width " << width;
    }
}

// A size pass takes its children's elements a run of siblings at a time; an element whose answer is
// code may change a later sibling's elements, which that sibling's sizes then follow, as they do in a
// row that had them all along.
TEST_F(UILayoutTest, AnElementGivenToALaterSiblingDuringTheSizePassSizesItAtOnce)
{
    const int kChildren = 8;
    // The adder has to stand before the target, so that the target becomes a later sibling whose
    // sizes are still to be asked.
    const int kAdderAt = 2;
    const int kTargetAt = 5;
    struct Built
    {
        GameObject* row;
        UILayoutTests_ElementAdder* adder;
        std::vector<GameObject*> children;
    };
    // Builds one of two rows to compare. With given, the target has its extra element from the
    // start; without it, the adder supplies an equal one during the size pass. The width of 60 and
    // the priority of 2 must therefore stay the same here and in the adder.
    const auto build = [&](bool given)
    {
        Built built{&Row(150.0f, 40.0f), nullptr, {}};
        for (int i = 0; i < kChildren; ++i)
        {
            if (i != kAdderAt)
            {
                built.children.push_back(&Child(*built.row, 10.0f, 30.0f, 10.0f));
                continue;
            }
            GameObject& child = NewUIObject("Adder", nullptr, built.row);
            RectOf(child).SetPivot(Vector2f(0.0f, 1.0f));
            built.adder = Add<UILayoutTests_ElementAdder>(child, VO2ROD_CLASS(UILayoutTests_ElementAdder));
            LayoutElement_set_minWidth(&built.adder->base, 10.0f);
            LayoutElement_set_preferredWidth(&built.adder->base, 30.0f);
            built.adder->width = 60.0f;
            built.children.push_back(&child);
        }
        if (given)
        {
            auto* element = Add<VuruzEngine_UI_LayoutElement>(*built.children[kTargetAt],
                                                              VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
            LayoutElement_set_preferredWidth(element, 60.0f);
            LayoutElement_set_layoutPriority(element, 2);
        }
        return built;
    };
    Built changed = build(false);
    Built original = build(true);
    // Rebuilt once first, so that the next rebuild answers from the kept gatherings.
    for (Built* built : {&changed, &original})
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(*built->row));
    // Arms the adder in one row only; in the other its target stays null and its getter just
    // answers the stored width.
    changed.adder->target = reinterpret_cast<VuruzEngine_GameObject*>(Wrap(changed.children[kTargetAt]));
    for (Built* built : {&changed, &original})
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(*built->row));
    // The adder clears its target when it acts, so null proves that the getter ran in this
    // rebuild.
    ASSERT_EQ(nullptr, changed.adder->target);
    for (int i = 0; i < kChildren; ++i)
    {
        EXPECT_EQ(RectOf(*original.children[i]).GetSizeDelta(), RectOf(*changed.children[i]).GetSizeDelta()) << i;
        EXPECT_EQ(RectOf(*original.children[i]).GetAnchoredPosition(),
                  RectOf(*changed.children[i]).GetAnchoredPosition())
            << i;
    }
    // Shows that the row is too narrow, so every width depends on the total. With the 60 counted
    // the first child gets 10 + 70 / 190 * 20, about 17.37; had it been missed, it would get
    // 18.75.
    EXPECT_LT(RectOf(*original.children[0]).GetSizeDelta().x, 30.0f);
}

// A child takes part in its group's layout unless every one of its layout elements ignores layout.
TEST_F(UILayoutTest, AChildIsLeftOutOfItsGroupOnlyWhenEveryElementIgnoresLayout)
{
    struct Case
    {
        const char* what;
        std::vector<bool> middleIgnores;
        bool middleTakesPart;
    };
    const Case cases[] = {
        {"one element that ignores", {true}, false},
        {"one element that does not", {false}, true},
        {"two that ignore", {true, true}, false},
        {"one of two that ignores", {true, false}, true},
    };
    for (const Case& c : cases)
    {
        GameObject& row = Row(500.0f, 40.0f);
        GameObject& first = Child(row, 10.0f, 20.0f, 10.0f);
        GameObject& middle = Child(row, 10.0f, 30.0f, 10.0f);
        GameObject& last = Child(row, 10.0f, 40.0f, 10.0f);
        // The first entry applies to the element that Child has already added. A second entry adds
        // another one, which sets no sizes and so leaves the preferred 30 in force.
        for (size_t i = 0; i < c.middleIgnores.size(); ++i)
        {
            auto* element = i == 0
                                ? reinterpret_cast<VuruzEngine_UI_LayoutElement*>(
                                      middle.QueryComponent<MonoBehaviour>()->GetInstance())
                                : Add<VuruzEngine_UI_LayoutElement>(middle, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement));
            LayoutElement_set_ignoreLayout(element, c.middleIgnores[i]);
        }
        // No element answers 7, so a width that is still 7 afterwards shows that the group left
        // the child alone.
        RectOf(middle).SetSizeDelta(Vector2f(7.0f, 7.0f));
        for (int rebuild = 0; rebuild < 2; ++rebuild)
        {
            LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
            EXPECT_EQ(0.0f, RectOf(first).GetAnchoredPosition().x) << c.what;
            // With the middle child counted, last starts at 20 + 30 = 50; without it, right after
            // first at 20.
            EXPECT_EQ(c.middleTakesPart ? 50.0f : 20.0f, RectOf(last).GetAnchoredPosition().x) << c.what;
            EXPECT_EQ(c.middleTakesPart ? 30.0f : 7.0f, RectOf(middle).GetSizeDelta().x) << c.what;
        }
    }
}

// A walk takes its children's child counts and activity from one fetch: an inactive child is left
// out until it is active again, and a child whose elements calculate nothing still has the groups
// below it calculated, from the first rebuild on.
TEST_F(UILayoutTest, AWalkFindsItsChildrensActivityAndChildrenAsTheyAreAtEachRebuild)
{
    VuruzEngine_UI_HorizontalLayoutGroup* group = nullptr;
    GameObject& row = Row(500.0f, 40.0f, &group);
    // Spacing tells a left-out child from one that takes part with no size.
    HorizontalOrVerticalLayoutGroup_set_spacing(&group->base, 5.0f);
    GameObject& first = Child(row, 10.0f, 20.0f, 10.0f);
    GameObject& hidden = Child(row, 10.0f, 30.0f, 10.0f);
    GameObject& holder = Child(row, 10.0f, 40.0f, 10.0f);
    GameObject& inner = NewUIObject("Inner", nullptr, &holder);
    auto* innerGroup =
        Add<VuruzEngine_UI_HorizontalLayoutGroup>(inner, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
    HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(&innerGroup->base, false);
    // Done before the first rebuild, so that the row meets an inactive child while it has nothing
    // kept from earlier.
    hidden.SetActive(false);
    Child(inner, 10.0f, 25.0f, 10.0f);
    const auto rebuild = [&] { LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row)); };
    rebuild();
    // The holder follows first directly, at 20 + 5 = 25. Had the hidden child been counted with no
    // size, a second gap would make it 30.
    EXPECT_EQ(25.0f, RectOf(holder).GetAnchoredPosition().x);
    // The row's walk reached the inner group through the holder and had it calculate its sizes.
    EXPECT_EQ(25.0f, LayoutGroup_GetTotalPreferredSize(&innerGroup->base.base, 0));
    hidden.SetActive(true);
    rebuild();
    // With the hidden child back, the holder starts at 20 + 5 + 30 + 5 = 60.
    EXPECT_EQ(60.0f, RectOf(holder).GetAnchoredPosition().x);
    EXPECT_EQ(30.0f, RectOf(hidden).GetSizeDelta().x);
    EXPECT_EQ(0.0f, RectOf(first).GetAnchoredPosition().x);
}

// A rebuild's walks meet the hierarchy as it is when they come, also when the walks before found
// nothing to do: a column moved under a leaf child has its sizes calculated, and one moved into the
// row is placed and places its own child, whether moved from inside the horizontal or the vertical
// pass (0 or 1) or between the rebuilds (-1).
TEST_F(UILayoutTest, AWalkMeetsTheChildrenMovedSinceTheWalkBefore)
{
    struct Case
    {
        const char* what;
        int32_t pass;
        bool underLeaf;
        float columnPreferredHeight;
        float innerHeight;
    };
    // The leaf has no controller, so the placing walk does not go below it: a column there gets
    // its new total of 35, but its child stays at 15. Moved into the row during the vertical
    // control pass, the column is too late for the vertical sizes and keeps its total of 15, yet
    // its placing gives the child 35. In the row from the start of the rebuild, it meets both
    // walks.
    const Case cases[] = {
        {"moved under a leaf before the vertical sizes", 0, true, 35.0f, 15.0f},
        {"moved into the row before the vertical placing", 1, false, 15.0f, 35.0f},
        {"moved under a leaf between the rebuilds", -1, true, 35.0f, 15.0f},
        {"moved into the row between the rebuilds", -1, false, 35.0f, 35.0f},
    };
    for (const Case& c : cases)
    {
        GameObject& row = Row(500.0f, 40.0f);
        Child(row, 10.0f, 20.0f, 10.0f);
        GameObject& leaf = Child(row, 10.0f, 20.0f, 10.0f);
        Child(row, 10.0f, 20.0f, 10.0f);
        GameObject& column = NewUIObject("Column");
        RectOf(column).SetSizeDelta(Vector2f(100.0f, 100.0f));
        auto* columnGroup =
            Add<VuruzEngine_UI_VerticalLayoutGroup>(column, VO2ROD_CLASS(VuruzEngine_UI_VerticalLayoutGroup));
        HorizontalOrVerticalLayoutGroup_set_childForceExpandHeight(&columnGroup->base, false);
        GameObject& inner = Child(column, 10.0f, 20.0f, 15.0f);
        // Rebuilt on its own while it is still outside the row, so that the column's total and its
        // child's height both start from 15.
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(column));
        ASSERT_EQ(15.0f, RectOf(inner).GetSizeDelta().y) << c.what;
        auto* reparenter = Add<UILayoutTests_Reparenter>(row, VO2ROD_CLASS(UILayoutTests_Reparenter));
        // A first rebuild without a move, so that the second also runs on the kept look-ups.
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        // The child now prefers 35 while its rect still has 15, so the two numbers tell a column
        // that was calculated or placed again from one that was not.
        LayoutElement_set_preferredHeight(
            reinterpret_cast<VuruzEngine_UI_LayoutElement*>(inner.QueryComponent<MonoBehaviour>()->GetInstance()),
            35.0f);
        auto* moved = reinterpret_cast<VuruzEngine_Transform*>(ManagedRect(column));
        auto* parent = reinterpret_cast<VuruzEngine_Transform*>(ManagedRect(c.underLeaf ? leaf : row));
        // No callback has a negative pass number, so the move is made here, and the reparenter
        // keeps a null target and does nothing.
        if (c.pass < 0)
            Transform_SetParent(moved, parent, false);
        else
        {
            reparenter->moved = moved;
            reparenter->parent = parent;
            reparenter->pass = c.pass;
        }
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        const Transform* movedUnder = c.underLeaf ? &RectOf(leaf) : &RectOf(row);
        // Checked before the sizes, because without the move they would say nothing about the
        // walks.
        ASSERT_EQ(movedUnder, RectOf(column).GetParent()) << c.what;
        EXPECT_EQ(c.columnPreferredHeight, LayoutGroup_GetTotalPreferredSize(&columnGroup->base.base, 1)) << c.what;
        EXPECT_EQ(c.innerHeight, RectOf(inner).GetSizeDelta().y) << c.what;
    }
}

// A group meets its children as the calculations before its own on its object leave them: a child
// moved away or deactivated by an element's code takes no part, also when the rebuild before found
// the same children with nothing to do; one that stays is laid out as before.
TEST_F(UILayoutTest, AGroupMeetsTheChildrenAsTheCalculationsBeforeItLeaveThem)
{
    struct Case
    {
        const char* what;
        bool move;
    };
    const Case cases[] = {{"moved away", true}, {"deactivated", false}};
    for (const Case& c : cases)
    {
        GameObject& row = NewUIObject("Row");
        RectOf(row).SetSizeDelta(Vector2f(500.0f, 40.0f));
        // The element comes first on the object, so its calculation runs before the group's.
        auto* mover = Add<UILayoutTests_CalculationMover>(row, VO2ROD_CLASS(UILayoutTests_CalculationMover));
        auto* group =
            Add<VuruzEngine_UI_HorizontalLayoutGroup>(row, VO2ROD_CLASS(VuruzEngine_UI_HorizontalLayoutGroup));
        HorizontalOrVerticalLayoutGroup_set_childForceExpandWidth(&group->base, false);
        GameObject& first = Child(row, 10.0f, 20.0f, 10.0f);
        GameObject& gone = Child(row, 10.0f, 30.0f, 10.0f);
        GameObject& last = Child(row, 10.0f, 40.0f, 10.0f);
        GameObject& elsewhere = NewUIObject("Elsewhere");
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        // All three children count at first: 20 + 30 + 40 = 90, with last starting at 20 + 30 =
        // 50.
        ASSERT_EQ(90.0f, LayoutGroup_GetTotalPreferredSize(&group->base.base, 0)) << c.what;
        ASSERT_EQ(50.0f, RectOf(last).GetAnchoredPosition().x) << c.what;
        mover->target = reinterpret_cast<VuruzEngine_Transform*>(ManagedRect(gone));
        // The null parent makes the mover deactivate the child instead of moving it.
        mover->parent = c.move ? reinterpret_cast<VuruzEngine_Transform*>(ManagedRect(elsewhere)) : nullptr;
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        // The mover clears its target when it acts, so null shows that the calculation ran in this
        // rebuild.
        EXPECT_EQ(nullptr, mover->target) << c.what;
        // Without the child of 30 the total is 20 + 40 = 60 and last moves up to 20, within the
        // very rebuild that took the child away.
        EXPECT_EQ(60.0f, LayoutGroup_GetTotalPreferredSize(&group->base.base, 0)) << c.what;
        EXPECT_EQ(20.0f, RectOf(first).GetSizeDelta().x) << c.what;
        EXPECT_EQ(0.0f, RectOf(first).GetAnchoredPosition().x) << c.what;
        EXPECT_EQ(40.0f, RectOf(last).GetSizeDelta().x) << c.what;
        EXPECT_EQ(20.0f, RectOf(last).GetAnchoredPosition().x) << c.what;
    }
}

// A rebuild's walks meet the components added since the walks before, on a child that is still a leaf
// among the same siblings: a group added to it has its sizes calculated, a size fitter sizes it.
TEST_F(UILayoutTest, AWalkMeetsTheComponentsAddedSinceTheWalkBefore)
{
    // Both kinds of component go through the same steps: the group is seen by the walk that
    // calculates sizes, the fitter by the one that places.
    for (const bool fitter : {false, true})
    {
        // Narrower than preferred: the row gives each child 15 of its preferred 20.
        GameObject& row = Row(45.0f, 40.0f);
        Child(row, 10.0f, 20.0f, 10.0f);
        GameObject& leaf = Child(row, 10.0f, 20.0f, 10.0f);
        Child(row, 10.0f, 20.0f, 10.0f);
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        // The minimums take 30 of the 45. The remaining 15 is half of the further 30 the children
        // would like, so each gets 10 + 0.5 * 10 = 15.
        ASSERT_EQ(15.0f, RectOf(leaf).GetSizeDelta().x) << fitter;
        VuruzEngine_UI_VerticalLayoutGroup* group = nullptr;
        if (fitter)
            ContentSizeFitter_set_horizontalFit(
                Add<VuruzEngine_UI_ContentSizeFitter>(leaf, VO2ROD_CLASS(VuruzEngine_UI_ContentSizeFitter)),
                kFitPreferredSize);
        else
        {
            group = Add<VuruzEngine_UI_VerticalLayoutGroup>(leaf, VO2ROD_CLASS(VuruzEngine_UI_VerticalLayoutGroup));
            // The new group has no children, so its total preferred width is its padding alone,
            // and the 7 can come from nowhere else.
            RectOffset_set_left(LayoutGroup_get_padding(&group->base.base), 7);
        }
        LayoutRebuilder_ForceRebuildLayoutImmediate(ManagedRect(row));
        // The fitter works after the row has given the leaf its 15 and sets the preferred 20 over
        // it, so the leaf ends up wider than its share.
        if (fitter)
            EXPECT_EQ(20.0f, RectOf(leaf).GetSizeDelta().x);
        else
            EXPECT_EQ(7.0f, LayoutGroup_GetTotalPreferredSize(&group->base.base, 0));
    }
}
