/*
 * Checks the order of the canvas update pass, the vertex helper's limits, layout queries with
 * their kept gatherings, raycast filters and colour tweens. Tests of the pass queue elements or
 * mark graphics dirty, run Pass, and compare the logged calls with an exact list; an entry such as
 * "1 0" is the element's name and the stage number. Layout tests put elements on rects and ask for
 * a size or a gathering, often inside a UIComponentGatheringScope, whose lifetime is marked by
 * braces. Log records and raised exceptions are captured, so a refusal can be checked as a result.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"
#include "Tests/UI/Core/UICoreTestClasses.h"
#include "Tests/UI/Core/UICoreTestFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/LayoutInterfaces.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Core/LayoutUtility.h"
#include "UI/Core/TweenCallbacks.h"
#include "UI/Core/UIComponentLookup.h"
#include "UI/Core/VertexHelper.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/UniqueList.h"

namespace
{
// The target is null because HearColor is static. The 1 is the parameter count used to find the
// method.
VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>* HeardColors()
{
    return reinterpret_cast<VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>*>(ManagedDelegate::Create(
        EventCallbackRecords<VuruzEngine_Color>::Class(), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(UICoreTests_Element), "HearColor", 1)));
}

TEST_F(UICoreTest, LayoutElementsRebuildShallowestFirstInEveryStage)
{
    std::vector<GameObject*> chain = Chain(3);
    // Queued out of order on purpose, so only sorting by the depth of the target transform can
    // give 1, 2, 3.
    for (int depth : {3, 1, 2})
        EXPECT_TRUE(CanvasUpdateRegistry_TryRegisterForLayoutRebuild(
            &NewElement(std::to_string(depth).c_str(), TransformOf(*chain[depth]))->header));
    ASSERT_EQ(3, UniqueList_get_Count(LayoutQueue()));
    // An element that is already queued is refused, so it runs only once per stage below.
    EXPECT_FALSE(CanvasUpdateRegistry_TryRegisterForLayoutRebuild(UniqueList_get_Item(LayoutQueue(), 0)));
    Pass();
    // Stages 0, 1 and 2 each go through all elements before the next stage begins, so a parent's
    // work in a stage precedes its children's. Completions come after the last stage.
    EXPECT_EQ((Calls{"1 0", "2 0", "3 0", "1 1", "2 1", "3 1", "1 2", "2 2", "3 2", "1 layout complete",
                     "2 layout complete", "3 layout complete"}),
              TakeCalls());
    EXPECT_EQ(0, UniqueList_get_Count(LayoutQueue()));
}

TEST_F(UICoreTest, QueueingAGraphicDuringTheGraphicPassIsRefusedAndLogged)
{
    UICoreTests_Element* late = NewElement("late", nullptr);
    UICoreTests_Element* first = NewElement("first", nullptr);
    // The element queues late from inside its own stage 3, while the registry is going through the
    // graphic queue.
    first->registersDuringGraphics = &late->header;
    CanvasUpdateRegistry_RegisterForGraphicRebuild(&first->header);
    CapturedLogRecords log;
    Pass();
    EXPECT_EQ((Calls{"first 3", "refused", "first 4", "first graphic complete"}), TakeCalls());
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_NE(std::string::npos, log.Records()[0].message.find("graphic")) << log.Records()[0].message;
    // A second pass would show late's stages 3 and 4 if the refused call had queued it.
    Pass();
    EXPECT_EQ(Calls{}, TakeCalls()) << "the refused element was not left queued";
}

TEST_F(UICoreTest, LeavingTheQueuesDuringTheLayoutPassLeavesOnlyTheGraphicQueue)
{
    UICoreTests_Element* leaving = NewElement("leaving", nullptr);
    UICoreTests_Element* first = NewElement("first", nullptr);
    // Unregistering tries both queues. The layout queue is being walked, so it refuses and logs
    // once; the graphic queue is free and lets the element go.
    first->unregistersDuringLayout = &leaving->header;
    CanvasUpdateRegistry_RegisterForLayoutRebuild(&first->header);
    CanvasUpdateRegistry_RegisterForLayoutRebuild(&leaving->header);
    CanvasUpdateRegistry_RegisterForGraphicRebuild(&leaving->header);
    CapturedLogRecords log;
    Pass();
    EXPECT_EQ(1u, log.Records().size());
    // The removal from the graphic queue sends the completion at once, between "first 0" and
    // "leaving 0". The element still takes the layout stages but never reaches stages 3 and 4.
    EXPECT_EQ((Calls{"first 0", "leaving graphic complete", "leaving 0", "first 1", "leaving 1", "first 2", "leaving 2",
                     "first layout complete", "leaving layout complete"}),
              TakeCalls());
}

TEST_F(UICoreTest, TheCanvasesWillRenderEventRunsThePass)
{
    CanvasUpdateRegistry_RegisterForGraphicRebuild(&NewElement("queued", nullptr)->header);
    // Pass is not called here: the log fills only if the registry listens to this event. SetUp's
    // pass has already asked for the registry through get_instance.
    Canvas_SendWillRenderCanvases();
    EXPECT_EQ((Calls{"queued 3", "queued 4", "queued graphic complete"}), TakeCalls());
}

TEST_F(UICoreTest, ADestroyedElementIsNeverRebuiltButHearsItsCompletion)
{
    UICoreTests_Element* gone = NewElement("gone", nullptr);
    CanvasUpdateRegistry_RegisterForLayoutRebuild(&gone->header);
    CanvasUpdateRegistry_RegisterForGraphicRebuild(&gone->header);
    // Set after queueing, so that the pass and not the registration has to notice it. The object
    // itself stays usable, which lets the completions be logged.
    gone->destroyed = true;
    Pass();
    EXPECT_EQ((Calls{"gone layout complete", "gone graphic complete"}), TakeCalls());
}

TEST_F(UICoreTest, DirtyMarksOfOneFrameGiveOneGeometryThenOneMaterialUpdate)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
    Pass();
    ASSERT_EQ((Calls{"UpdateGeometry", "UpdateMaterial"}), TakeCalls()) << "enabling marks everything dirty";
    // Two vertex marks and one material mark, set between passes, must merge into one update of
    // each kind.
    Graphic_SetVerticesDirty(&graphic->base);
    Graphic_SetVerticesDirty(&graphic->base);
    Graphic_SetMaterialDirty(&graphic->base);
    Pass();
    EXPECT_EQ((Calls{"UpdateGeometry", "UpdateMaterial"}), TakeCalls());
    Pass();
    EXPECT_EQ(Calls{}, TakeCalls());
}

TEST_F(UICoreTest, ACulledGraphicWaitsUntilItIsUnculled)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
    Pass();
    TakeCalls();
    UI::CanvasRenderer& renderer = *m_LastGraphic->QueryComponent<UI::CanvasRenderer>();
    renderer.SetCull(true);
    // Marked while culled: the pass leaves the geometry alone, but the mark must not be lost.
    Graphic_SetVerticesDirty(&graphic->base);
    Pass();
    EXPECT_EQ(Calls{}, TakeCalls());
    renderer.SetCull(false);
    // Tells the graphic of the change by hand. Only the geometry was marked, so no material update
    // follows.
    Graphic_OnCullingChanged(&graphic->base);
    Pass();
    EXPECT_EQ(Calls{"UpdateGeometry"}, TakeCalls());
}

TEST_F(UICoreTest, RaycastFiltersAboveTheGraphicDecide)
{
    struct Case
    {
        const char* name;
        bool outerBlocks;
        bool innerIgnoresParents;
        bool overrideSortingBetween;
        bool expected;
    };
    // The outer group is the only one that is ever set not to block. It decides unless the walk up
    // from the graphic ends earlier, at an inner group that ignores its parents or at a canvas
    // that overrides sorting.
    for (const Case& row : {Case{"a group that does not block", false, false, false, false},
                            Case{"an inner group ignoring its parents", false, true, false, true},
                            Case{"an override-sorting canvas in between", false, false, true, true},
                            Case{"groups that block", true, false, false, true}})
    {
        // The tree is Root, Outer (group), Nested (canvas), Inner (group), graphic, so both
        // possible stops lie below the outer group.
        UI::Canvas& root = NewCanvas("Root", 0);
        GameObject& outer = NewUIObject("Outer", "CanvasGroup", &root.GetGameObject());
        outer.QueryComponent<UI::CanvasGroup>()->SetBlocksRaycasts(row.outerBlocks);
        UI::Canvas& nested = NewCanvas("Nested", 0, &outer);
        nested.SetOverrideSorting(row.overrideSortingBetween);
        GameObject& inner = NewUIObject("Inner", "CanvasGroup", &nested.GetGameObject());
        inner.QueryComponent<UI::CanvasGroup>()->SetIgnoreParentGroups(row.innerIgnoresParents);
        UICoreTests_Graphic* graphic = NewGraphic(&inner);
        EXPECT_EQ(row.expected, Graphic_Raycast(&graphic->base, VuruzEngine_Vector2{512.0f, 384.0f}, nullptr))
            << row.name;
    }
}

TEST_F(UICoreTest, CrossFadingAlphaOnAnInactiveGraphicEndsAtOnceAndKeepsTheColour)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
    UI::CanvasRenderer& renderer = *m_LastGraphic->QueryComponent<UI::CanvasRenderer>();
    // An inactive object cannot run the tween's coroutine, so the fade has to reach its end
    // without it.
    m_LastGraphic->SetActive(false);
    renderer.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    // The fade asks for one second and no time passes here, so an alpha of 0.25 straight after the
    // call shows that it ended at once. Red, green and blue come from the renderer's colour and
    // must not change.
    Graphic_CrossFadeAlpha(&graphic->base, 0.25f, 1.0f, true);
    const ColorRGBAf& faded = renderer.GetColor();
    EXPECT_EQ(0.5f, faded.r);
    EXPECT_EQ(0.25f, faded.g);
    EXPECT_EQ(1.0f, faded.b);
    EXPECT_EQ(0.25f, faded.a);
}

TEST_F(UICoreTest, FillMeshTakesAtMost64999Vertices)
{
    VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
    VuruzEngine_Mesh* mesh = NewMesh();
    AddVertices(vh, 64999);
    VertexHelper_FillMesh(vh, mesh);
    EXPECT_EQ(64999, Mesh_get_vertexCount(mesh));
    // Filling does not empty the helper, so one more vertex makes 65000, the first count to be
    // refused.
    AddVertices(vh, 1);
    const RaisedException raised = RaisedBy([&] { VertexHelper_FillMesh(vh, mesh); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    // The mesh held 64999 vertices from the first fill, so 0 shows that it is cleared even though
    // the new geometry is refused.
    EXPECT_EQ(0, Mesh_get_vertexCount(mesh)) << "the mesh is left cleared";
}

TEST_F(UICoreTest, AGraphicTooLargeToFillKeepsItsRenderersOldGeometry)
{
    UI::Canvas& canvas = NewCanvas("Canvas", 0);
    UICoreTests_Graphic* graphic = NewGraphic(&canvas.GetGameObject());
    Pass();
    const UI::CanvasRenderer& renderer = *m_LastGraphic->QueryComponent<UI::CanvasRenderer>();
    // The quad spans the 100-wide rect; the refused geometry would reach x = 64999.
    ASSERT_EQ(50.0f, renderer.GetLocalBounds().maximum.x);
    TakeCalls();
    // One more than FillMesh accepts, so the geometry update raises inside the pass.
    g_TestGraphicVertexCount = 65000;
    Graphic_SetVerticesDirty(&graphic->base);
    CapturedLogRecords log;
    Pass();
    // Reset before TearDown's pass, which could otherwise build the oversized geometry again.
    g_TestGraphicVertexCount = 0;
    EXPECT_EQ(50.0f, renderer.GetLocalBounds().maximum.x);
    EXPECT_EQ(1u, log.Records().size()) << "the registry logs the refusal against the graphic";
    // The update did not finish, so the mark stays set.
    EXPECT_TRUE(graphic->base.m_VertsDirty);
    EXPECT_EQ(Calls{"UpdateGeometry"}, TakeCalls());
}

TEST_F(UICoreTest, AddQuadIndexesFromTheCurrentVertexCount)
{
    VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
    AddVertices(vh, 4);
    ScriptingArray* quad = scripting_array_new(VO2ROD_CLASS(VuruzEngine_UIVertex), sizeof(VuruzEngine_UIVertex), 4);
    VertexHelper_AddQuad(vh, quad);
    ASSERT_EQ(8, VertexHelper_get_currentVertexCount(vh));
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < vh->m_Indices->_size; ++i)
        indices.push_back(List_get_Item(vh->m_Indices, i));
    // Two triangles over corners 0, 1, 2 and 2, 3, 0, each index raised by the 4 vertices already
    // there.
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 6, 7, 4}), indices);
}

TEST_F(UICoreTest, AnIndexPastTheVerticesIsRefusedWhereTheStreamsAreRead)
{
    VuruzEngine_UI_VertexHelper* vh = VertexHelper_New();
    AddVertices(vh, 3);
    // Three vertices make 0 to 2 the valid indices, so 3 is the first one past the end.
    VertexHelper_AddTriangle(vh, 0, 1, 3);
    EXPECT_EQ(3, VertexHelper_get_currentIndexCount(vh)) << "adding does not check";
    ManagedList<VuruzEngine_UIVertex>* stream = List_New<VuruzEngine_UIVertex>();
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { VertexHelper_GetVertexStream(vh, stream); }).klass);
    EXPECT_EQ(0, List_get_Count(stream));
    VuruzEngine_Mesh* mesh = NewMesh();
    EXPECT_EQ("System.ArgumentException", RaisedBy([&] { VertexHelper_FillMesh(vh, mesh); }).klass);
    EXPECT_EQ(0, Mesh_get_vertexCount(mesh));
}

TEST_F(UICoreTest, MarkingUnderNestedGroupsQueuesOneRebuilderForTheOutermost)
{
    std::vector<GameObject*> chain = Chain(4);
    for (int depth : {1, 2, 3})
        Add<UICoreTests_Group>(*chain[depth], VO2ROD_CLASS(UICoreTests_Group));
    // Lies beside Depth4 under Depth3, so marks on either climb through the same three groups.
    GameObject& sibling = NewUIObject("Sibling", nullptr, chain[3]);
    LayoutRebuilder_MarkLayoutForRebuild(ManagedOf<VuruzEngine_RectTransform>(RectOf(*chain[4])));
    LayoutRebuilder_MarkLayoutForRebuild(ManagedOf<VuruzEngine_RectTransform>(RectOf(sibling)));
    ASSERT_EQ(1, UniqueList_get_Count(LayoutQueue()));
    auto* rebuilder = reinterpret_cast<VuruzEngine_UI_LayoutRebuilder*>(UniqueList_get_Item(LayoutQueue(), 0));
    // Depth1 is the highest object with a group; Depth0 has none, which ends the climb.
    EXPECT_EQ(ManagedOf<VuruzEngine_RectTransform>(RectOf(*chain[1])), rebuilder->m_ToRebuild);
}

TEST_F(UICoreTest, TheHighestPriorityWithAnAnswerSetsTheLayoutSize)
{
    struct Case
    {
        int32_t firstPriority;
        float firstValue;
        int32_t secondPriority;
        float secondValue;
        float expected;
    };
    // In the first row priority 1 beats the larger size at priority 0, giving 50. With equal
    // priorities the larger size wins, giving 100. A negative size counts as no answer, so in the
    // last row the lower priority sets 100.
    for (const Case& row : {Case{1, 50.0f, 0, 100.0f, 50.0f}, Case{0, 50.0f, 0, 100.0f, 100.0f},
                            Case{1, -1.0f, 0, 100.0f, 100.0f}})
    {
        GameObject& go = NewUIObject("Sized");
        auto* first = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
        auto* second = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
        first->priority = row.firstPriority;
        first->value = row.firstValue;
        second->priority = row.secondPriority;
        second->value = row.secondValue;
        EXPECT_EQ(row.expected, LayoutUtility_GetMinWidth(ManagedOf<VuruzEngine_RectTransform>(RectOf(go))))
            << row.firstPriority << " " << row.firstValue;
    }
}
// Inside a gathering scope the rect's elements are those of its first query, and a new element
// counts from the next query after the scope; a getter that raises closes the scope it opened.
TEST_F(UICoreTest, LayoutQueriesSeeNewElementsOnceTheGatheringScopeCloses)
{
    GameObject& go = NewUIObject("Sized");
    VuruzEngine_RectTransform* rect = ManagedOf<VuruzEngine_RectTransform>(RectOf(go));
    Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement))->value = 10.0f;
    {
        const UIComponentGatheringScope rebuild;
        // The first query in the scope fixes the rect's elements, whichever size it asks for.
        EXPECT_EQ(10.0f, LayoutUtility_GetPreferredWidth(rect));
        auto* later = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
        later->value = 30.0f;
        later->priority = 2;
        // Without the scope this would be 30, as the later element has the higher priority.
        EXPECT_EQ(10.0f, LayoutUtility_GetMinWidth(rect));
    }
    EXPECT_EQ(30.0f, LayoutUtility_GetMinWidth(rect));
    auto* failing = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
    failing->value = std::numeric_limits<float>::quiet_NaN();
    failing->priority = 3;
    // The NaN at the highest priority so far makes the getter raise in the middle of the query.
    EXPECT_EQ("System.InvalidOperationException", RaisedBy([&] { LayoutUtility_GetFlexibleWidth(rect); }).klass);
    // A real size from here on: if the failed query had left its scope open, the next answer would
    // be this 50 and not the last element's 70.
    failing->value = 50.0f;
    auto* last = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
    last->value = 70.0f;
    last->priority = 4;
    EXPECT_EQ(70.0f, LayoutUtility_GetMinWidth(rect));
}

// A later scope answers from an earlier scope's look-ups only while no object's components
// change: an element added while a scope is open (before the rect is asked in it), an element
// destroyed between scopes, and a behaviour that takes another script are each seen at once.
TEST_F(UICoreTest, KeptGatheringsGiveWayToEveryComponentChange)
{
    GameObject& go = NewUIObject("Sized");
    GameObject& other = NewUIObject("Other");
    VuruzEngine_RectTransform* rect = ManagedOf<VuruzEngine_RectTransform>(RectOf(go));
    VuruzEngine_RectTransform* otherRect = ManagedOf<VuruzEngine_RectTransform>(RectOf(other));
    auto* kept = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
    kept->value = 10.0f;
    Add<UICoreTests_LayoutElement>(other, VO2ROD_CLASS(UICoreTests_LayoutElement))->value = 20.0f;
    // Each call opens and closes its own scope, so two calls in a row stand for an earlier and a
    // later scope.
    const auto minWidth = [](VuruzEngine_RectTransform* asked)
    {
        const UIComponentGatheringScope rebuild;
        return LayoutUtility_GetMinWidth(asked);
    };
    // The first look-ups make the components' wrappers, which counts as a change: the second round
    // is answered from kept gatherings.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(10.0f, minWidth(rect)) << round;
        EXPECT_EQ(20.0f, minWidth(otherRect)) << round;
    }
    UICoreTests_LayoutElement* added = nullptr;
    {
        const UIComponentGatheringScope rebuild;
        // Asks the other rect first, so that the scope has been used before the component is
        // added.
        EXPECT_EQ(20.0f, LayoutUtility_GetMinWidth(otherRect));
        added = Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
        added->value = 30.0f;
        added->priority = 2;
        // This rect has not been asked in this scope yet, so the 10 from an earlier scope must not
        // come back.
        EXPECT_EQ(30.0f, LayoutUtility_GetMinWidth(rect));
        EXPECT_EQ(20.0f, LayoutUtility_GetMinWidth(otherRect));
    }
    EXPECT_EQ(30.0f, minWidth(rect));
    // Destroyed between scopes, so the remaining element's 10 counts again.
    DestroyObjectChecked(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(added)), true);
    EXPECT_EQ(10.0f, minWidth(rect));
    auto* behaviour = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(kept)));
    // The behaviour stays on the object but now runs Group, which is no layout element, so the
    // rect has no size left and answers 0.
    ASSERT_TRUE(SetScriptFromClass(behaviour->GetManagedReference(), *behaviour, VO2ROD_CLASS(UICoreTests_Group), nullptr));
    EXPECT_EQ(0.0f, minWidth(rect));
    EXPECT_EQ(20.0f, minWidth(otherRect));
}

// One scope over many rects, each asked twice: every rect keeps its own answer as the kept
// gatherings grow.
TEST_F(UICoreTest, AGatheringScopeKeepsEachRectsOwnElements)
{
    std::vector<VuruzEngine_RectTransform*> rects;
    // The size is the rect's own number, so an answer taken from another rect shows up as a wrong
    // value.
    for (int i = 0; i < 300; ++i)
    {
        GameObject& go = NewUIObject("Sized");
        Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement))->value = static_cast<float>(i);
        rects.push_back(ManagedOf<VuruzEngine_RectTransform>(RectOf(go)));
    }
    // Opened after the last element is added, so no change of components drops the gatherings: the
    // first round makes them and the second asks for them again.
    const UIComponentGatheringScope rebuild;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(static_cast<float>(i), LayoutUtility_GetMinHeight(rects[i])) << round << " " << i;
}

// Look-ups that follow the order the gatherings were made in, go against it, skip and switch
// between classes: each answer is the asking rect's own.
TEST_F(UICoreTest, GatheringsAnswerEachRectInAnyOrderAndClassMix)
{
    constexpr int kRects = 200;
    std::vector<VuruzEngine_Component*> rects;
    std::vector<ScriptingObject*> elements;
    for (int i = 0; i < kRects; ++i)
    {
        GameObject& go = NewUIObject("Sized");
        elements.push_back(reinterpret_cast<ScriptingObject*>(
            Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement))));
        rects.push_back(reinterpret_cast<VuruzEngine_Component*>(ManagedOf<VuruzEngine_RectTransform>(RectOf(go))));
    }
    ScriptingClass* element = VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement);
    ScriptingClass* controller = VO2ROD_CLASS(VuruzEngine_UI_ILayoutController);
    std::vector<int> order;
    // The order runs 0 to 199, back from 199 to 0, then 0, 3, 6 up to 198, which makes 467
    // look-ups a pass.
    for (int i = 0; i < kRects; ++i)
        order.push_back(i);
    for (int i = kRects - 1; i >= 0; --i)
        order.push_back(i);
    for (int i = 0; i < kRects; i += 3)
        order.push_back(i);
    const UIComponentGatheringScope rebuild;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t at = 0; at < order.size(); ++at)
        {
            const int i = order[at];
            // The second pass asks the other class between the rects.
            if (pass == 1)
            {
                // No object carries a controller, so the count is 0, and the element gathering
                // that follows must not be mistaken for it.
                ASSERT_EQ(0, UIComponentLookup_Gather(rects[i], controller).count) << at;
            }
            const UIComponentGathering gathered = UIComponentLookup_Gather(rects[i], element);
            ASSERT_EQ(1, gathered.count) << pass << " " << at;
            ASSERT_EQ(elements[i], UIComponentLookup_GatheredItem(gathered.first)) << pass << " " << at;
        }
}

// A walk's run of gatherings answers each rect as its own look-up would, and stops at the first rect
// that needs a look-up: one never gathered, or, once components changed, any gathered before.
TEST_F(UICoreTest, ARunOfGatheringsAnswersAsEachLookUpUntilOneIsNeeded)
{
    constexpr int kRects = 40;
    constexpr int kGathered = 30;
    std::vector<VuruzEngine_Component*> rects;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kRects; ++i)
    {
        GameObject& go = NewUIObject("Sized");
        Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement));
        objects.push_back(&go);
        rects.push_back(reinterpret_cast<VuruzEngine_Component*>(ManagedOf<VuruzEngine_RectTransform>(RectOf(go))));
    }
    ScriptingClass* element = VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement);
    std::vector<UIComponentGathering> expected;
    {
        // The first look-ups make the objects' wrappers. Whether that counts as a change of components
        // depends on whether a wrapper was made or reused, so a change made here lets them all go.
        const UIComponentGatheringScope warm;
        for (int i = 0; i < kRects; ++i)
            UIComponentLookup_Gather(rects[i], element);
    }
    Add<UICoreTests_LayoutElement>(NewUIObject("Unrelated"), VO2ROD_CLASS(UICoreTests_LayoutElement));
    {
        // Gathers 30 of the 40 rects, so rect 30 is the first that a run cannot answer.
        const UIComponentGatheringScope first;
        for (int i = 0; i < kGathered; ++i)
            expected.push_back(UIComponentLookup_Gather(rects[i], element));
    }
    std::vector<UIComponentGathering> run(kRects);
    {
        const UIComponentGatheringScope second;
        // The same position as in the earlier scope: the gathering was kept and not made anew.
        ASSERT_EQ(expected[0].first, UIComponentLookup_Gather(rects[0], element).first);
        // The run starts at rect 1, so it covers rects 1 to 29, which makes 29 answers, and stops
        // at rect 30. Results are packed from run[0], so rect i is found at run[i - 1].
        ASSERT_EQ(kGathered - 1, UIComponentLookup_GatherKnown(rects.data() + 1, kRects - 1, element, run.data()));
        for (int i = 1; i < kGathered; ++i)
        {
            EXPECT_EQ(expected[i].first, run[i - 1].first) << i;
            EXPECT_EQ(expected[i].count, run[i - 1].count) << i;
        }
        const UIComponentGathering next = UIComponentLookup_Gather(rects[kGathered], element);
        EXPECT_EQ(1, next.count);
    }
    // A change of components lets every earlier gathering go.
    Add<UICoreTests_LayoutElement>(*objects[3], VO2ROD_CLASS(UICoreTests_LayoutElement));
    const UIComponentGatheringScope third;
    EXPECT_EQ(0, UIComponentLookup_GatherKnown(rects.data(), kRects, element, run.data()));
    // Gathering rect 2 anew does not bring back rect 3, which the run below starts with.
    UIComponentLookup_Gather(rects[2], element);
    EXPECT_EQ(0, UIComponentLookup_GatherKnown(rects.data() + 3, kRects - 3, element, run.data()));
    // The element made at the start and the one added to the object above.
    EXPECT_EQ(2, UIComponentLookup_Gather(rects[3], element).count);
}

// An interface's gathering is taken from one look-up of all the object's components: it must hold
// what the interface's own look-up finds, in order, beside a native component that implements the
// interface and a behaviour without a managed instance.
TEST_F(UICoreTest, AGatheredInterfaceHoldsWhatItsOwnLookUpFinds)
{
    GameObject& go = NewUIObject("Mixed");
    ScriptingObject* first =
        reinterpret_cast<ScriptingObject*>(Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement)));
    // Created with no script, so it has no managed instance. It sits between the two elements, so
    // a look-up that counted it would shift the second.
    auto* scriptless = static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr));
    ASSERT_NE(nullptr, scriptless);
    go.AppendComponentPair(*scriptless);
    scriptless->SetEnabled(true);
    ScriptingObject* second =
        reinterpret_cast<ScriptingObject*>(Add<UICoreTests_LayoutElement>(go, VO2ROD_CLASS(UICoreTests_LayoutElement)));
    auto* rect = reinterpret_cast<VuruzEngine_Component*>(ManagedOf<VuruzEngine_RectTransform>(RectOf(go)));
    struct Case
    {
        ScriptingClass* klass;
        std::vector<ScriptingObject*> expected;
    };
    for (const Case& row : {Case{VO2ROD_CLASS(VuruzEngine_UI_ILayoutElement), {first, second}},
                            Case{VO2ROD_CLASS(System_Collections_IEnumerable), {reinterpret_cast<ScriptingObject*>(rect)}},
                            Case{VO2ROD_CLASS(VuruzEngine_UI_ILayoutController), {}}})
    {
        ManagedList<ScriptingObject*>* direct = List_New<ScriptingObject*>(4);
        // Taken before the scope opens, as the reference that the gathering has to match.
        UIComponentLookup_OnSameObject(rect, row.klass, direct);
        ASSERT_EQ(static_cast<int32_t>(row.expected.size()), List_get_Count(direct));
        const UIComponentGatheringScope rebuild;
        const UIComponentGathering gathered = UIComponentLookup_Gather(rect, row.klass);
        ASSERT_EQ(List_get_Count(direct), gathered.count) << scripting_class_get_name(row.klass);
        for (int32_t i = 0; i < gathered.count; ++i)
        {
            EXPECT_EQ(row.expected[static_cast<size_t>(i)], UIComponentLookup_GatheredItem(gathered.first + i));
            EXPECT_EQ(List_get_Item(direct, i), UIComponentLookup_GatheredItem(gathered.first + i));
        }
    }
}

TEST_F(UICoreTest, AColourTweenMovesOnlyItsModesChannels)
{
    struct Case
    {
        int32_t mode;
        VuruzEngine_Color expected;
    };
    for (const Case& row : {Case{kColorTweenRGB, {0.5f, 0.0f, 0.5f, 1.0f}}, Case{kColorTweenAlpha, {1.0f, 0.0f, 0.0f, 0.5f}},
                            Case{kColorTweenAll, {0.5f, 0.0f, 0.5f, 0.5f}}})
    {
        VuruzEngine_UI_CoroutineTween_ColorTween tween{};
        // Halfway from opaque red to clear blue is 0.5, 0, 0.5 with alpha 0.5. In RGB mode the
        // alpha stays at the start's 1, and in alpha mode the colour stays red.
        tween.m_StartColor = {1.0f, 0.0f, 0.0f, 1.0f};
        tween.m_TargetColor = {0.0f, 0.0f, 1.0f, 0.0f};
        tween.m_TweenMode = row.mode;
        ColorTween_AddOnChangedCallback(tween, HeardColors());
        ColorTween_TweenValue(tween, 0.5f);
        ASSERT_EQ(1u, g_HeardColors.size());
        const VuruzEngine_Color heard = g_HeardColors[0];
        // The list is global and the next row expects exactly one entry, so it is cleared once the
        // colour has been copied out.
        g_HeardColors.clear();
        EXPECT_EQ(row.expected.r, heard.r) << row.mode;
        EXPECT_EQ(row.expected.g, heard.g) << row.mode;
        EXPECT_EQ(row.expected.b, heard.b) << row.mode;
        EXPECT_EQ(row.expected.a, heard.a) << row.mode;
    }
}
} // namespace
