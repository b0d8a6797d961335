/*
 * Drives toggles, toggle groups, sliders and scrollbars with hand-made pointer, axis and submit
 * events, then checks stored values, rectangle anchors and reported events. Listeners are managed
 * delegates that append their id and argument to one shared list, and TakeHeard hands that list
 * over and empties it, so a check sees just what happened since the last one. Listeners are
 * attached after the starting values are set, which keeps set-up changes out of the list. Effects
 * that take time, such as the fade and the paging, advance by Step on a fixed clock.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// The header comes first, so a pointer to the listener can serve as a pointer to the managed
// object. The id tells apart several widgets reporting to one list.
struct ValueControlsTests_Listener
{
    ScriptingObject header;
    int32_t id;
};

// What the widgets' events reported, as (listener id, argument).
std::vector<std::pair<int32_t, float>> s_Heard;

void Listener_Flag(ValueControlsTests_Listener* self, bool value)
{
    // Flags are stored as 1 or 0, so toggles and sliders can share one record type and be compared
    // in the order they fired.
    s_Heard.emplace_back(self->id, value ? 1.0f : 0.0f);
}
void Listener_Number(ValueControlsTests_Listener* self, float value)
{
    s_Heard.emplace_back(self->id, value);
}
} // namespace

VO2ROD_DECLARE_CLASS(ValueControlsTests_Listener);
// The method names given here are the strings that Listener looks up, so a rename has to be made
// in both places.
VO2ROD_CLASS_BEGIN(ValueControlsTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "ValueControlsTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Flag", Listener_Flag, "System.Void", "System.Boolean", kMethodAttrPublic);
    VO2ROD_METHOD("Number", Listener_Number, "System.Void", "System.Single", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef VuruzEngine_UI_Toggle Toggle;
typedef VuruzEngine_UI_ToggleGroup ToggleGroup;
typedef VuruzEngine_UI_Slider Slider;
typedef VuruzEngine_UI_Scrollbar Scrollbar;
typedef std::vector<std::pair<int32_t, float>> Heard;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ValueControlsTest : public ClockedBehaviourFixture
{
protected:
    // A frame of 1/32 s is exact in binary, so sums of frames carry no rounding error.
    ValueControlsTest() : ClockedBehaviourFixture(1.0 / 32.0, 0.0f) {}
    void SetUp() override
    {
        ClockedBehaviourFixture::SetUp();
        // A fatal failure inside the base SetUp only leaves that function, so it has to be tested
        // for before going on.
        if (HasFatalFailure())
            return;
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.AnimationModule.dll", VUZ_UI_LIBRARY_IMAGE},
                                                 {0, 2, 0, 2, 2, 2, 0}));
        GameObject& systemObject = NewGameObject("EventSystem");
        // Made before any widget, because pointer, axis and submit events are all built with this
        // event system.
        m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(
            GetOrCreateScriptingWrapper(Load(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem))));
        // The list is static and outlives the fixture, so leftovers of an earlier test are dropped
        // here.
        s_Heard.clear();
    }
    // A rectangle of the given size centred on its parent (or on the origin).
    GameObject& NewRect(const char* name, float width, float height, GameObject* parent = nullptr)
    {
        // The null ends the variable list of component names.
        GameObject& go = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
        RectTransform& rect = *go.QueryComponent<RectTransform>();
        // Only roots go on the fixture's list of objects, since a child belongs to its parent's
        // hierarchy. Passing false keeps the child's local placement instead of its world
        // position.
        if (parent != nullptr)
            rect.SetParent(parent->QueryComponent<Transform>(), false);
        else
            m_GameObjects.push_back(go.GetInstanceID());
        rect.SetSizeDelta(Vector2f(width, height));
        return go;
    }
    // The type T is not checked against the class, so the caller must pass a matching pair. The
    // optional out parameter hands back the native behaviour, which the managed wrapper does not
    // replace when coroutines are counted.
    template <typename T>
    T* Add(GameObject& go, ScriptingClass* klass, MonoBehaviour** behaviour = nullptr)
    {
        MonoBehaviour* loaded = Load(go, klass);
        if (behaviour != nullptr)
            *behaviour = loaded;
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(loaded));
    }
    static VuruzEngine_RectTransform* Managed(GameObject& go)
    {
        return reinterpret_cast<VuruzEngine_RectTransform*>(GetOrCreateScriptingWrapper(go.QueryComponent<RectTransform>()));
    }
    // The argument types choose the delegate class, and the named method must take the same type:
    // bool goes with Flag, float with Number. The cast would hide a mismatch.
    template <typename... Ts>
    static VuruzEngine_Events_EventCallbackOf<Ts...>* Listener(int32_t id, const char* method)
    {
        auto* listener =
            reinterpret_cast<ValueControlsTests_Listener*>(scripting_object_new(VO2ROD_CLASS(ValueControlsTests_Listener)));
        listener->id = id;
        return reinterpret_cast<VuruzEngine_Events_EventCallbackOf<Ts...>*>(ManagedDelegate::Create(
            EventCallbackRecords<Ts...>::Class(), &listener->header,
            scripting_class_get_method_from_name(VO2ROD_CLASS(ValueControlsTests_Listener), method, 1)));
    }
    // The overloads pick the event field and the method that fit the widget, so tests attach a
    // listener the same way to each kind.
    static void Listen(Toggle* toggle, int32_t id)
    {
        VuruzEventOf_AddListener<bool>(&toggle->onValueChanged->base, Listener<bool>(id, "Flag"));
    }
    static void Listen(Slider* slider, int32_t id)
    {
        VuruzEventOf_AddListener<float>(&slider->m_OnValueChanged->base, Listener<float>(id, "Number"));
    }
    static void Listen(Scrollbar* scrollbar, int32_t id)
    {
        VuruzEventOf_AddListener<float>(&scrollbar->m_OnValueChanged->base, Listener<float>(id, "Number"));
    }
    static Heard TakeHeard()
    {
        Heard heard;
        // Swapping with an empty local hands over the records and leaves the shared list empty in
        // one step.
        heard.swap(s_Heard);
        return heard;
    }
    // Roots are centred on the origin, so x and y read as distances from a root's centre: x 5 on a
    // 100 wide slider is 5 right of the middle, at 55 percent of its length.
    VuruzEngine_EventSystems_PointerEventData* Pointer(float x, float y, int32_t button = kInputButtonLeft)
    {
        VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(m_System);
        data->button = button;
        data->position = VuruzEngine_Vector2{x, y};
        return data;
    }
    // A 100 x 20 horizontal slider 0..1 whose fill area spans it, with its fill inside.
    Slider* NewSlider(float value = 0.5f)
    {
        GameObject& root = NewRect("Slider", 100.0f, 20.0f);
        GameObject& area = NewRect("Fill Area", 100.0f, 20.0f, &root);
        // The fill has no size of its own. Its extent comes from the anchors the slider sets,
        // which is what the direction test reads.
        m_Fill = &NewRect("Fill", 0.0f, 0.0f, &area);
        Slider* slider = Add<Slider>(root, VO2ROD_CLASS(VuruzEngine_UI_Slider));
        Slider_set_fillRect(slider, Managed(*m_Fill));
        // Set after the fill is attached, so this change also places the fill. Values outside 0 to
        // 1 would be clamped here.
        Slider_set_value(slider, value);
        return slider;
    }
    // A 100 x 20 scrollbar whose handle slides inside it.
    Scrollbar* NewScrollbar(MonoBehaviour** behaviour = nullptr)
    {
        GameObject& root = NewRect("Scrollbar", 100.0f, 20.0f);
        m_Handle = &NewRect("Handle", 0.0f, 0.0f, &root);
        Scrollbar* scrollbar = Add<Scrollbar>(root, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar), behaviour);
        // At the default size of 0.2 the handle covers 20 of the 100 units and leaves 80 to slide
        // along. The paging and drag numbers below rest on this.
        Scrollbar_set_handleRect(scrollbar, Managed(*m_Handle));
        return scrollbar;
    }
    Toggle* NewToggle(const char* name, ToggleGroup* group)
    {
        Toggle* toggle = Add<Toggle>(NewRect(name, 20.0f, 20.0f), VO2ROD_CLASS(VuruzEngine_UI_Toggle));
        if (group != nullptr)
            Toggle_set_group(toggle, group);
        return toggle;
    }

    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    // These two point into the most recently made slider and scrollbar, so a further call to
    // NewSlider or NewScrollbar redirects them.
    GameObject* m_Fill = nullptr;
    GameObject* m_Handle = nullptr;
};

TEST_F(ValueControlsTest, AGroupWithoutSwitchOffTurnsTheOtherOffFirstAndKeepsItsOnlyToggleOn)
{
    ToggleGroup* group = Add<ToggleGroup>(NewRect("Group", 10.0f, 10.0f), VO2ROD_CLASS(VuruzEngine_UI_ToggleGroup));
    ASSERT_FALSE(ToggleGroup_get_allowSwitchOff(group));
    Toggle* a = NewToggle("A", group);
    Toggle* b = NewToggle("B", group);
    Toggle* c = NewToggle("C", group);
    // Turned on before the listeners are attached, so the list starts empty with B as the one
    // toggle on.
    Toggle_set_isOn(b, true);
    Listen(a, 1);
    Listen(b, 2);
    // C stays off throughout. Its listener would show it if the group also reported toggles that
    // do not change.
    Listen(c, 3);

    Toggle_set_isOn(a, true);
    // The order matters: B reports off before A reports on, so a listener does not hear of two
    // toggles being on at once.
    EXPECT_EQ((Heard{{2, 0.0f}, {1, 1.0f}}), TakeHeard());
    EXPECT_FALSE(Toggle_get_isOn(b));

    // The group must keep one toggle on, so the attempt is turned back. The event still fires, and
    // carries the value that was kept, 1, not the one asked for.
    Toggle_set_isOn(a, false);
    EXPECT_TRUE(Toggle_get_isOn(a));
    EXPECT_EQ((Heard{{1, 1.0f}}), TakeHeard());

    Toggle* outsider = NewToggle("D", nullptr);
    // A toggle outside the group and a null are refused alike, and the checks after the loop show
    // that the refusal changed nothing and fired nothing.
    for (Toggle* stranger : {outsider, static_cast<Toggle*>(nullptr)})
    {
        const RaisedException raised = RaisedBy([&] { ToggleGroup_NotifyToggleOn(group, stranger); });
        EXPECT_EQ("System.ArgumentException", raised.klass);
    }
    EXPECT_EQ(Heard{}, TakeHeard());
    EXPECT_TRUE(Toggle_get_isOn(a));
}

TEST_F(ValueControlsTest, SetAllTogglesOffPassesOverADisabledMemberAndKeepsTheSetting)
{
    ToggleGroup* group = Add<ToggleGroup>(NewRect("Group", 10.0f, 10.0f), VO2ROD_CLASS(VuruzEngine_UI_ToggleGroup));
    Toggle* a = NewToggle("A", group);
    Toggle* b = NewToggle("B", group);
    Toggle_set_isOn(a, true);
    // Disabling takes A out of the group but leaves its own state as it was.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(a), false);
    // A disabled toggle has left the list, so turning B on leaves it on.
    Toggle_set_isOn(b, true);
    EXPECT_TRUE(Toggle_get_isOn(a));
    // The group's rule would normally keep B on, so the call has to lift the rule while it works.
    // The last check makes sure the rule is back afterwards.
    ToggleGroup_SetAllTogglesOff(group);
    EXPECT_FALSE(Toggle_get_isOn(b));
    EXPECT_TRUE(Toggle_get_isOn(a));
    EXPECT_FALSE(ToggleGroup_get_allowSwitchOff(group));
}

TEST_F(ValueControlsTest, OnlyAPrimaryTapOrASubmitFlipsAnInteractableToggle)
{
    // The right button does nothing even on an interactable toggle, and a toggle that is not
    // interactable ignores both a click and a submit.
    const struct
    {
        int32_t button; // -1 for a submit
        bool interactable;
        bool flips;
    } rows[] = {{kInputButtonLeft, true, true},  {kInputButtonRight, true, false}, {-1, true, true},
                {kInputButtonLeft, false, false}, {-1, false, false}};
    for (const auto& row : rows)
    {
        Toggle* toggle = NewToggle("Toggle", nullptr);
        Selectable_set_interactable(&toggle->base, row.interactable);
        if (row.button < 0)
            Toggle_OnSubmit(toggle, BaseEventData_New(m_System));
        else
            Toggle_OnPointerClick(toggle, Pointer(0.0f, 0.0f, row.button));
        // A new toggle starts off, so being on here is the same as having flipped.
        EXPECT_EQ(row.flips, Toggle_get_isOn(toggle)) << "button " << row.button << ", interactable " << row.interactable;
        // Code still sets a toggle that ignores the pointer.
        Toggle_set_isOn(toggle, true);
        EXPECT_TRUE(Toggle_get_isOn(toggle));
    }
}

TEST_F(ValueControlsTest, TheCheckMarkFadesOverATenthOfASecondOrSwitchesAtOnce)
{
    // The fade's first step runs inside the set and covers one frame, 1/32 s of the 0.1 s.
    const struct
    {
        // One frame of 0.03125 s divided by the fade time of 0.1 s gives the alpha of 0.3125.
        // Without a transition the full alpha is there at once.
        int32_t transition;
        float alpha;
    } rows[] = {{kToggleTransitionFade, 0.3125f}, {kToggleTransitionNone, 1.0f}};
    for (const auto& row : rows)
    {
        Toggle* toggle = NewToggle("Toggle", nullptr);
        GameObject& check = NewRect("Check", 10.0f, 10.0f);
        toggle->graphic = &Add<VuruzEngine_UI_Image>(check, VO2ROD_CLASS(VuruzEngine_UI_Image))->base.base;
        toggle->toggleTransition = row.transition;
        // The toggle is off, so playing the effect instantly brings the check mark to alpha 0.
        // Without this start the fade would have no distance to cover.
        Toggle_PlayEffect(toggle, true);
        VuruzEngine_CanvasRenderer* renderer = Graphic_get_canvasRenderer(toggle->graphic);
        ASSERT_EQ(0.0f, CanvasRenderer_GetColor(renderer).a);
        Toggle_set_isOn(toggle, true);
        EXPECT_FLOAT_EQ(row.alpha, CanvasRenderer_GetColor(renderer).a) << row.transition;
        // Five frames in all make 0.15625 s, which is past the 0.1 s, so the alpha has stopped at
        // exactly 1.
        Step(4);
        EXPECT_EQ(1.0f, CanvasRenderer_GetColor(renderer).a) << row.transition;
    }
}

TEST_F(ValueControlsTest, APressOnTheHandleTakesHoldAndTheDragKeepsTheGripPoint)
{
    GameObject& root = NewRect("Slider", 100.0f, 20.0f);
    GameObject& area = NewRect("Handle Area", 100.0f, 20.0f, &root);
    GameObject& handle = NewRect("Handle", 20.0f, 20.0f, &area);
    Slider* slider = Add<Slider>(root, VO2ROD_CLASS(VuruzEngine_UI_Slider));
    Slider_set_handleRect(slider, Managed(handle));
    Slider_set_value(slider, 0.5f);
    Listen(slider, 1);
    // The handle is centred at x 0, 20 wide; the press holds it 5 right of its centre.
    Slider_OnPointerDown(slider, Pointer(5.0f, 0.0f));
    // A press on the handle only records the grip offset and leaves the value alone.
    EXPECT_EQ(0.5f, slider->m_Value);
    // Less the grip of 5, the handle's centre goes to x 25, and 25 + 50 over 100 gives 0.75.
    // Without the offset the value would jump to 0.8.
    Slider_OnDrag(slider, Pointer(30.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.75f, slider->m_Value);
    // A press beside the handle jumps the value to the pointer.
    Slider_OnPointerDown(slider, Pointer(-40.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.1f, slider->m_Value);
    // One event for the drag and one for the jump. The press on the handle added none, as the
    // value did not change.
    EXPECT_EQ(2u, TakeHeard().size());
}

TEST_F(ValueControlsTest, AWholeNumberSliderRoundsHalvesToTheEvenNeighbour)
{
    Slider* slider = NewSlider(0.0f);
    Slider_set_maxValue(slider, 10.0f);
    Slider_set_wholeNumbers(slider, true);
    EXPECT_EQ(1.0f, Slider_get_stepSize(slider));
    // Halves go to the even side, so 2.5 falls to 2 while 3.5 rises to 4. The last two rows leave
    // the range 0 to 10 and end at its limits.
    const struct
    {
        float input;
        float stored;
    } rows[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-3.0f, 0.0f}, {10.4f, 10.0f}};
    for (const auto& row : rows)
    {
        Slider_set_value(slider, row.input);
        EXPECT_EQ(row.stored, slider->m_Value) << row.input;
    }
}

TEST_F(ValueControlsTest, RaisingTheMinimumAboveTheValueMovesItAndFiresOnce)
{
    Slider* slider = NewSlider(0.0f);
    Slider_set_maxValue(slider, 10.0f);
    Slider_set_value(slider, 3.0f);
    Listen(slider, 1);
    // The value 3 now lies below the range, so it is pulled up to 5 and reported like any other
    // change.
    Slider_set_minValue(slider, 5.0f);
    EXPECT_EQ(5.0f, Slider_get_value(slider));
    EXPECT_EQ((Heard{{1, 5.0f}}), TakeHeard());
    // Setting the value it already holds reports nothing.
    Slider_set_value(slider, 5.0f);
    EXPECT_EQ(Heard{}, TakeHeard());
}

TEST_F(ValueControlsTest, AScrollbarWithStepsReadsItsStoredNumberAtTheNearestStep)
{
    Scrollbar* scrollbar = NewScrollbar();
    Scrollbar_set_numberOfSteps(scrollbar, 5);
    // Five steps have four gaps between them, so one step is 1 / 4.
    EXPECT_EQ(0.25f, Scrollbar_get_stepSize(scrollbar));
    // The stored number is multiplied by 4, rounded and divided again: 0.3 gives 1.2, then 1, then
    // 0.25. Halves go to the even side, so 1.5 becomes 2 and 2.5 becomes 2 too, and both read 0.5.
    const struct
    {
        float stored;
        float read;
    } rows[] = {{0.3f, 0.25f}, {0.375f, 0.5f}, {0.625f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& row : rows)
    {
        // Written to the field itself, since the snapping under test happens on reading.
        scrollbar->m_Value = row.stored;
        EXPECT_EQ(row.read, Scrollbar_get_value(scrollbar)) << row.stored;
    }
    // A single step means no snapping: the step size falls back to 0.1 and the stored 1.0 is read
    // as it is.
    Scrollbar_set_numberOfSteps(scrollbar, 1);
    EXPECT_FLOAT_EQ(0.1f, Scrollbar_get_stepSize(scrollbar));
    EXPECT_EQ(1.0f, Scrollbar_get_value(scrollbar));
}

TEST_F(ValueControlsTest, ReversedWidgetsPlaceTheirRectanglesFromTheFarEnd)
{
    Scrollbar* scrollbar = NewScrollbar();
    Scrollbar_set_direction(scrollbar, kDirectionRightToLeft);
    Scrollbar_set_size(scrollbar, 0.2f);
    Scrollbar_set_value(scrollbar, 0.25f);
    VuruzEngine_RectTransform* handle = Managed(*m_Handle);
    // The free 0.8 times the value 0.25 puts the handle 0.2 from its start. Counted from the
    // right, it ends at 1 - 0.2 = 0.8 and begins one handle size earlier, at 0.6.
    EXPECT_FLOAT_EQ(0.6f, RectTransform_get_anchorMin(handle).x);
    EXPECT_FLOAT_EQ(0.8f, RectTransform_get_anchorMax(handle).x);
    // Across the direction of travel the handle fills its parent from 0 to 1.
    EXPECT_EQ(0.0f, RectTransform_get_anchorMin(handle).y);
    EXPECT_EQ(1.0f, RectTransform_get_anchorMax(handle).y);

    Slider* slider = NewSlider(0.25f);
    Slider_set_direction(slider, kDirectionRightToLeft);
    VuruzEngine_RectTransform* fill = Managed(*m_Fill);
    // The fill grows leftwards from the right end, so a value of 0.25 covers 0.75 to 1.
    EXPECT_FLOAT_EQ(0.75f, RectTransform_get_anchorMin(fill).x);
    EXPECT_EQ(1.0f, RectTransform_get_anchorMax(fill).x);
}

// Squeezed to zero width, the rectangles map a pointer to an infinite local x, or to NaN at their
// centre.
TEST_F(ValueControlsTest, APointerWhoseLocalPointIsNotFiniteMovesNothing)
{
    // At scale 1 the slider gives (25 + 50) / 100 = 0.75. The scrollbar's handle has 80 units to
    // move in, so a centre 25 right of the middle adds 25 / 80 to 0.5. At scale 0, x 25 becomes
    // infinite and x 0 becomes NaN.
    const struct
    {
        float scale;
        float x;
        float sliderValue;
        float scrollbarValue;
        size_t events;
    } rows[] = {{1.0f, 25.0f, 0.75f, 0.5f + 25.0f / 80.0f, 2}, {0.0f, 25.0f, 0.5f, 0.5f, 0}, {0.0f, 0.0f, 0.5f, 0.5f, 0}};
    for (const auto& row : rows)
    {
        Slider* slider = NewSlider(0.5f);
        // The scale goes on the parent, because that is the rectangle in which the pointer's local
        // point is worked out.
        m_Fill->QueryComponent<RectTransform>()->GetParent()->SetLocalScale(Vector3f(row.scale, 1.0f, 1.0f));
        Scrollbar* scrollbar = NewScrollbar();
        m_Handle->QueryComponent<RectTransform>()->GetParent()->SetLocalScale(Vector3f(row.scale, 1.0f, 1.0f));
        Scrollbar_set_value(scrollbar, 0.5f);
        Listen(slider, 1);
        Listen(scrollbar, 2);
        // The slider jumps to the pointer; the scrollbar's handle centre follows it.
        Slider_OnPointerDown(slider, Pointer(row.x, 0.0f));
        // Dragged without a press first, so there is no grip offset and the handle's centre goes
        // to the pointer.
        Scrollbar_OnDrag(scrollbar, Pointer(row.x, 0.0f));
        EXPECT_FLOAT_EQ(row.sliderValue, slider->m_Value) << row.scale << " " << row.x;
        EXPECT_FLOAT_EQ(row.scrollbarValue, scrollbar->m_Value) << row.scale << " " << row.x;
        // Two events are one from each widget. None at scale 0 shows that the bad point was
        // dropped before a value was set, not set and then put back.
        EXPECT_EQ(row.events, TakeHeard().size()) << row.scale << " " << row.x;
    }
}

TEST_F(ValueControlsTest, ANaNValueIsNeverStored)
{
    Slider* slider = NewSlider(0.5f);
    Scrollbar* scrollbar = NewScrollbar();
    Scrollbar_set_value(scrollbar, 0.5f);
    Listen(slider, 1);
    Listen(scrollbar, 2);
    Slider_set_value(slider, kNaN);
    // The normalized setter is tried on its own, because NaN passes through its scaling to the
    // range and stays NaN.
    Slider_set_normalizedValue(slider, kNaN);
    Scrollbar_set_value(scrollbar, kNaN);
    // The size is guarded too and stays at its default of 0.2.
    Scrollbar_set_size(scrollbar, kNaN);
    EXPECT_EQ(0.5f, slider->m_Value);
    EXPECT_EQ(0.5f, scrollbar->m_Value);
    EXPECT_FLOAT_EQ(0.2f, scrollbar->m_Size);
    EXPECT_EQ(Heard{}, TakeHeard());
    // An animation that writes NaN leaves the minimum, and the shown change is reported.
    Slider_set_minValue(slider, 0.25f);
    // Writes the field directly, as an animation does, and so passes by the setter that refuses
    // NaN.
    slider->m_Value = kNaN;
    Slider_OnDidApplyAnimationProperties(slider);
    EXPECT_EQ(0.25f, slider->m_Value);
    EXPECT_EQ((Heard{{1, 0.25f}}), TakeHeard());
}

TEST_F(ValueControlsTest, APressBesideTheHandlePagesOncePerFrameUntilTheHandleCoversIt)
{
    // The native behaviour is kept because coroutines are counted on it.
    MonoBehaviour* behaviour = nullptr;
    Scrollbar* scrollbar = NewScrollbar(&behaviour);
    Listen(scrollbar, 1);
    // The handle spans x -50..-30 at value 0; each page moves it 16 units along the 80 left.
    VuruzEngine_EventSystems_PointerEventData* press = Pointer(40.0f, 0.0f);
    // The first page happens within the press itself, before any frame has passed.
    Scrollbar_OnPointerDown(scrollbar, press);
    EXPECT_FLOAT_EQ(0.2f, scrollbar->m_Value);
    Step();
    EXPECT_FLOAT_EQ(0.4f, scrollbar->m_Value);
    // At 0.8 the handle spans x 14 to 34 and does not yet reach 40, so one more page follows. At
    // 1.0 it spans 30 to 50 and covers the pointer.
    Step(3);
    EXPECT_FLOAT_EQ(1.0f, scrollbar->m_Value);
    EXPECT_EQ(5u, TakeHeard().size());
    // The button is still held, but the handle now lies under the pointer, so the frame adds no
    // page.
    Step();
    EXPECT_EQ(Heard{}, TakeHeard());
    Scrollbar_OnPointerUp(scrollbar, press);
    // The release takes effect on the next frame, after which no paging coroutine is left.
    Step();
    EXPECT_EQ(0u, CoroutineCount(*behaviour));
}

TEST_F(ValueControlsTest, AnAutomaticallyNavigatedSliderStepsAlongItsAxisOnly)
{
    Slider* slider = NewSlider(0.5f);
    // A step is a tenth of the range 0 to 1. A reversed direction swaps its sign, so left raises a
    // right-to-left slider and up lowers a top-to-bottom one. Moves across the axis leave the
    // value at 0.5.
    const struct
    {
        int32_t direction;
        int32_t move;
        float value;
    } rows[] = {{kDirectionLeftToRight, kMoveLeft, 0.4f},  {kDirectionLeftToRight, kMoveRight, 0.6f},
                {kDirectionLeftToRight, kMoveUp, 0.5f},    {kDirectionRightToLeft, kMoveLeft, 0.6f},
                {kDirectionTopToBottom, kMoveUp, 0.4f},    {kDirectionBottomToTop, kMoveLeft, 0.5f}};
    for (const auto& row : rows)
    {
        Slider_set_direction(slider, row.direction);
        // One slider serves all rows, so the value goes back to the middle before each move.
        Slider_set_value(slider, 0.5f);
        VuruzEngine_EventSystems_AxisEventData* move = AxisEventData_New(m_System);
        move->moveDir = row.move;
        Slider_OnMove(slider, move);
        EXPECT_FLOAT_EQ(row.value, Slider_get_value(slider)) << row.direction << " " << row.move;
    }
}
} // namespace
