/*
 * Drives Selectable and Button handlers directly and checks what reaches the target graphic, the
 * animator and the event system. Two classes registered with the scripting runtime, an image and a
 * click listener, write what they are told into namespace-level recorders, and the animation test
 * points the Animator's internal calls at similar ones. The fixture builds the script domain, an
 * event system and widgets, and runs on a clock that moves when a test steps it. A test makes a
 * widget, clears the entries its own setup has caused, calls a handler, steps past the fade where
 * there is one, and then reads the recorders or the renderer's colour. The recorders are shared by
 * the tests, so SetUp resets them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Runtime/Mono/ClockedBehaviourFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/Selectables/Button.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/EventCallback.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// Known to the selectable only by its class name, as the real image is.
struct SelectableTests_Image
{
    // Stays the first member, so that a pointer to the image is also a valid pointer to the
    // Graphic its class derives from.
    VuruzEngine_UI_Graphic base;
};

struct SelectableTests_Listener
{
    // The object header comes first because the listener is handed to the delegate as a plain
    // scripting object, its target.
    ScriptingObject header;
};

// Sprites in the order they were set, whichever image received them. A null entry means that the
// override was taken away, which is not the same as no entry.
std::vector<VuruzEngine_Sprite*> s_OverrideSprites;
int s_Clicks = 0;
std::vector<std::string> s_AnimatorCalls;
// What the animator answers when asked whether it has bound playables. True lets the triggers
// through; a test sets it to false to see them held back.
bool s_BoundPlayables = true;

void Image_ctor(SelectableTests_Image* self)
{
    Graphic_ctor(&self->base);
}
void Image_set_overrideSprite(SelectableTests_Image*, VuruzEngine_Sprite* sprite)
{
    s_OverrideSprites.push_back(sprite);
}
void Listener_Clicked(SelectableTests_Listener*)
{
    ++s_Clicks;
}

// Set and reset calls share one list, with a prefix to tell them apart, so that a test can check
// their order relative to each other.
void RecordSetTrigger(ScriptingObjectPtr, ScriptingStringPtr name)
{
    s_AnimatorCalls.push_back("set " + scripting_string_to_utf8(name));
}
void RecordResetTrigger(ScriptingObjectPtr, ScriptingStringPtr name)
{
    s_AnimatorCalls.push_back("reset " + scripting_string_to_utf8(name));
}
ScriptingBool AnswerBoundPlayables(ScriptingObjectPtr)
{
    return s_BoundPlayables;
}
} // namespace

VO2ROD_DECLARE_CLASS(SelectableTests_Image);
// Namespace and name are those the selectable looks for, although the class lives in the test
// image. SetUp names that image when it creates the manager, next to the library images.
VO2ROD_CLASS_BEGIN(SelectableTests_Image, VUZ_BEHAVIOUR_TEST_IMAGE, "VuruzEngine.UI", "Image",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", Image_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_overrideSprite", Image_set_overrideSprite, "System.Void", "VuruzEngine.Sprite",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_DECLARE_CLASS(SelectableTests_Listener);
VO2ROD_CLASS_BEGIN(SelectableTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "SelectableTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Clicked", Listener_Clicked, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef VuruzEngine_UI_Selectable Selectable;
typedef VuruzEngine_UI_Button Button;

class SelectableTest : public ClockedBehaviourFixture
{
protected:
    // Frames 1/32 s apart, so unscaled time adds up exactly; game time is paused, and everything here
    // runs on unscaled time.
    SelectableTest() : ClockedBehaviourFixture(1.0 / 32.0, 0.0f) {}
    void SetUp() override
    {
        ClockedBehaviourFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before anything is built on a half-made fixture.
        if (HasFatalFailure())
            return;
        // The two lists run in parallel, seven names and seven numbers: an image added to the
        // first needs its number at the same position in the second.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_BEHAVIOUR_TEST_IMAGE,
                                                  "VuruzEngine.TextRenderingModule.dll", "VuruzEngine.UIModule.dll",
                                                  "VuruzEngine.AnimationModule.dll", VUZ_UI_LIBRARY_IMAGE},
                                                 {0, 2, 0, 2, 2, 2, 0}));
        GameObject& systemObject = NewGameObject("EventSystem");
        m_System = reinterpret_cast<VuruzEngine_EventSystems_EventSystem*>(
            GetOrCreateScriptingWrapper(Load(systemObject, VO2ROD_CLASS(VuruzEngine_EventSystems_EventSystem))));
        // Selected() reads m_System, so the tests make sense only if this component has really
        // become the current event system.
        ASSERT_EQ(m_System, EventSystem_get_current());
        s_OverrideSprites.clear();
        s_AnimatorCalls.clear();
        s_Clicks = 0;
        s_BoundPlayables = true;
    }
    // A 100 x 50 rectangle at (x, y) with a test image as its target graphic.
    template <typename T>
    T* NewWidget(const char* name, ScriptingClass* klass, GameObject* parent = nullptr, float x = 0.0f, float y = 0.0f,
                 const char* extra = nullptr)
    {
        // The trailing nullptr ends the variable list of component names.
        GameObject& go = extra != nullptr ? CreateGameObject(name, "RectTransform", "CanvasRenderer", extra, nullptr)
                                          : CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
        RectTransform& rect = *go.QueryComponent<RectTransform>();
        // Only a root is entered in m_GameObjects; a child is reached through its parent. Passing
        // false to SetParent keeps the local values instead of preserving the world position.
        if (parent != nullptr)
            rect.SetParent(parent->QueryComponent<Transform>(), false);
        else
            m_GameObjects.push_back(go.GetInstanceID());
        rect.SetSizeDelta(Vector2f(100.0f, 50.0f));
        rect.SetLocalPosition(Vector3f(x, y, 0.0f));
        // The image is loaded before the widget class, so the graphic is already on the object
        // when the selectable starts up.
        Load(go, VO2ROD_CLASS(SelectableTests_Image));
        m_Last = &go;
        // The cast is unchecked: T has to be the struct that belongs to klass.
        return reinterpret_cast<T*>(GetOrCreateScriptingWrapper(Load(go, klass)));
    }
    Selectable* NewSelectable(const char* name, GameObject* parent = nullptr, float x = 0.0f, float y = 0.0f)
    {
        return NewWidget<Selectable>(name, VO2ROD_CLASS(VuruzEngine_UI_Selectable), parent, x, y);
    }
    // The data is made for m_System, so this can be called only after SetUp. Nothing but the
    // button is filled in here.
    VuruzEngine_EventSystems_PointerEventData* Pointer(int32_t button = kInputButtonLeft)
    {
        VuruzEngine_EventSystems_PointerEventData* data = PointerEventData_New(m_System);
        data->button = button;
        return data;
    }
    // Reads the colour from the renderer, where a tint arrives, and not from the graphic's own
    // colour property.
    static ColorRGBAf Tint(GameObject& go) { return go.QueryComponent<UI::CanvasRenderer>()->GetColor(); }
    // EXPECT_FLOAT_EQ allows a difference of four units in the last place, so a fade must have
    // ended before this is called. Eight steps are 8/32 = 0.25 s, well past the default fade of
    // 0.1 s.
    static void ExpectTint(VuruzEngine_Color expected, GameObject& go)
    {
        const ColorRGBAf shown = Tint(go);
        EXPECT_FLOAT_EQ(expected.r, shown.r);
        EXPECT_FLOAT_EQ(expected.g, shown.g);
        EXPECT_FLOAT_EQ(expected.b, shown.b);
        EXPECT_FLOAT_EQ(expected.a, shown.a);
    }
    // The tests compare sprites by address and use nothing inside them, so a bare scripting object
    // is enough.
    static VuruzEngine_Sprite* NewSprite()
    {
        return reinterpret_cast<VuruzEngine_Sprite*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Sprite)));
    }
    VuruzEngine_GameObject* Selected() { return EventSystem_get_currentSelectedGameObject(m_System); }
    // Gives the wrapper that belongs to the native object, so that it can be compared by pointer
    // with what Selected() returns.
    static VuruzEngine_GameObject* Managed(GameObject& go)
    {
        return reinterpret_cast<VuruzEngine_GameObject*>(GetOrCreateScriptingWrapper(&go));
    }

    VuruzEngine_EventSystems_EventSystem* m_System = nullptr;
    // The object of the latest NewWidget call, not owned. The next call overwrites it, so a test
    // with several widgets has to keep a reference to each before making another.
    GameObject* m_Last = nullptr;
};

TEST_F(SelectableTest, OnlyAPrimaryClickInvokesTheClickEventAndOnlyOnce)
{
    Button* button = NewWidget<Button>("Button", VO2ROD_CLASS(VuruzEngine_UI_Button));
    auto* listener = reinterpret_cast<SelectableTests_Listener*>(scripting_object_new(VO2ROD_CLASS(SelectableTests_Listener)));
    // The delegate is bound to the listener instance; the 0 in the method lookup is the number of
    // parameters of Clicked.
    VuruzEvent_AddListener(&Button_get_onClick(button)->base,
                           reinterpret_cast<VuruzEngine_Events_EventCallback*>(ManagedDelegate::Create(
                               VO2ROD_CLASS(VuruzEngine_Events_EventCallback), &listener->header,
                               scripting_class_get_method_from_name(VO2ROD_CLASS(SelectableTests_Listener), "Clicked", 0))));
    const struct
    {
        int32_t button;
        int clicks;
    } rows[] = {{kInputButtonLeft, 1}, {kInputButtonRight, 0}, {kInputButtonMiddle, 0}};
    for (const auto& row : rows)
    {
        // Without the reset the click counted for the left button would still be there in the rows
        // that expect 0.
        s_Clicks = 0;
        Button_OnPointerClick(button, Pointer(row.button));
        EXPECT_EQ(row.clicks, s_Clicks) << "button " << row.button;
    }
}

// Time is stepped by hand while game time stands still, so a wait measured in game time would
// never end and the second sprite would not appear.
TEST_F(SelectableTest, ASubmitShowsThePressedLookForTheFadeTimeOfUnscaledTime)
{
    Button* button = NewWidget<Button>("Button", VO2ROD_CLASS(VuruzEngine_UI_Button));
    VuruzEngine_Sprite* pressed = NewSprite();
    // Only the pressed sprite is filled in. The normal look has no sprite of its own, which is why
    // the return to it is recorded as null.
    button->base.m_SpriteState.m_PressedSprite = pressed;
    Selectable_set_transition(&button->base, kTransitionSpriteSwap);
    // The step counts below depend on this value: 3/32 = 0.09375 s is still short of 0.1 s, while
    // 4/32 = 0.125 s is past it.
    ASSERT_EQ(0.1f, button->base.m_Colors.m_FadeDuration);
    // Drops whatever the change of transition has set, so that the list starts with the submit.
    s_OverrideSprites.clear();
    Button_OnSubmit(button, BaseEventData_New(m_System));
    EXPECT_EQ(std::vector<VuruzEngine_Sprite*>{pressed}, s_OverrideSprites);
    // 3/32 s have passed: still pressed; at 4/32 s the fade is over and the normal look returns.
    Step(3);
    EXPECT_EQ(1u, s_OverrideSprites.size());
    Step();
    EXPECT_EQ((std::vector<VuruzEngine_Sprite*>{pressed, nullptr}), s_OverrideSprites);
}

TEST_F(SelectableTest, PointerEnterTweensToTheHighlightedColourTimesTheMultiplier)
{
    Selectable* widget = NewSelectable("Widget");
    VuruzEngine_UI_ColorBlock colors = ColorBlock_get_defaultColorBlock();
    colors.m_ColorMultiplier = 2.0f;
    Selectable_set_colors(widget, colors);
    // Changing the colours starts a fade of its own. It has to finish first, or the next check
    // would read a colour halfway.
    Step(8);
    // The renderer's colour is not capped at 1: white times 2 is expected as 2.0, and the
    // highlighted grey 245/255 times 2 as about 1.92.
    ExpectTint(Color_op_Multiply(colors.m_NormalColor, 2.0f), *m_Last);
    Selectable_OnPointerEnter(widget, Pointer());
    EXPECT_EQ(kSelectionHighlighted, widget->m_CurrentSelectionState);
    Step();
    // The fade runs down from 2.0 to about 1.92. After one frame, 1/32 s of the 0.1 s, red must
    // still lie above the target; a jump would already have reached it.
    EXPECT_GT(Tint(*m_Last).r, colors.m_HighlightedColor.r * 2.0f) << "a fade, not a jump";
    Step(8);
    ExpectTint(Color_op_Multiply(colors.m_HighlightedColor, 2.0f), *m_Last);
}

TEST_F(SelectableTest, DisablingShowsOpaqueWhiteAtOnceAndClearsTheFacts)
{
    Selectable* widget = NewSelectable("Widget");
    // Pressed takes precedence over highlighted: with the button down and the pointer inside, the
    // pressed colour is the one expected below.
    Selectable_OnPointerDown(widget, Pointer());
    Selectable_OnPointerEnter(widget, Pointer());
    Step(8);
    ExpectTint(ColorBlock_get_defaultColorBlock().m_PressedColor, *m_Last);
    Behaviour_set_enabled(&widget->base.base.base, false);
    // No step lies between disabling and this check, so a fade to white would fail here. The white
    // has to be set directly.
    ExpectTint(VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f}, *m_Last);
    EXPECT_FALSE(widget->isPointerDown);
    EXPECT_FALSE(widget->isPointerInside);
    EXPECT_FALSE(widget->hasSelection);
}

TEST_F(SelectableTest, SwitchingOffTheSelectedWidgetClearsTheSelectionAndFadesToDisabled)
{
    Selectable* widget = NewSelectable("Widget");
    Selectable_Select(widget);
    // Both sides are asserted before the switch: the event system's record and the widget's own
    // flag. Otherwise the checks after it could pass on a widget that was never selected.
    ASSERT_EQ(UIGameObjectOf(widget), Selected());
    ASSERT_TRUE(widget->hasSelection);
    Selectable_set_interactable(widget, false);
    EXPECT_EQ(nullptr, Selected());
    EXPECT_FALSE(widget->hasSelection) << "the widget heard its deselect";
    Step(8);
    ExpectTint(ColorBlock_get_defaultColorBlock().m_DisabledColor, *m_Last);
}

// The top group is not interactable in either row. In the first the walk upwards passes the middle
// group and finds it, so the widget is disabled; in the second the middle group ignores its
// parents, the walk ends there and the widget stays interactable.
TEST_F(SelectableTest, ANonInteractableCanvasGroupAboveShowsDisabledUpToAGroupThatIgnoresItsParents)
{
    const struct
    {
        const char* name;
        bool middleIgnoresParents;
        bool disabled;
    } rows[] = {{"group above", false, true}, {"walk stopped below it", true, false}};
    for (const auto& row : rows)
    {
        GameObject& top = CreateGameObject("Top", "RectTransform", "CanvasGroup", nullptr);
        // Each row builds a hierarchy of its own. Only the top is recorded, as the middle group
        // and the widget hang below it.
        m_GameObjects.push_back(top.GetInstanceID());
        top.QueryComponent<UI::CanvasGroup>()->SetInteractable(false);
        GameObject& middle = CreateGameObject("Middle", "RectTransform", "CanvasGroup", nullptr);
        middle.QueryComponent<Transform>()->SetParent(top.QueryComponent<Transform>(), false);
        middle.QueryComponent<UI::CanvasGroup>()->SetIgnoreParentGroups(row.middleIgnoresParents);
        Selectable* widget = NewSelectable("Widget", &middle);
        VuruzEngine_Sprite* disabled = NewSprite();
        widget->m_SpriteState.m_DisabledSprite = disabled;
        Selectable_set_transition(widget, kTransitionSpriteSwap);
        s_OverrideSprites.clear();
        // The notice is given by hand after the list was cleared. Where the answer stays
        // interactable, no transition may run, so the expected list is empty and does not hold a
        // null.
        Selectable_OnCanvasGroupChanged(widget);
        EXPECT_EQ(!row.disabled, Selectable_IsInteractable(widget)) << row.name;
        EXPECT_EQ(row.disabled ? std::vector<VuruzEngine_Sprite*>{disabled} : std::vector<VuruzEngine_Sprite*>{},
                  s_OverrideSprites)
            << row.name;
    }
}

TEST_F(SelectableTest, TheAnimationTransitionSetsTheHighlightedTriggerOnTheAnimator)
{
    // The recorders are in place before the widget is made, so that trigger calls during its
    // start-up go to them as well. They are bound to the scope of this test.
    ScopedInternalCallSlot<Binding::Animator_SetTriggerString> set(&RecordSetTrigger);
    ScopedInternalCallSlot<Binding::Animator_ResetTriggerString> reset(&RecordResetTrigger);
    ScopedInternalCallSlot<Binding::Animator_get_hasBoundPlayables> bound(&AnswerBoundPlayables);
    Selectable* widget = NewWidget<Selectable>("Widget", VO2ROD_CLASS(VuruzEngine_UI_Selectable), nullptr, 0.0f, 0.0f,
                                               "Animator");
    Selectable_set_transition(widget, kTransitionAnimation);
    s_AnimatorCalls.clear();
    Selectable_OnPointerEnter(widget, Pointer());
    // The order counts: the four triggers are reset first and one is set last. A reset after the
    // set would undo it, and without the resets a trigger from an earlier state could remain.
    EXPECT_EQ((std::vector<std::string>{"reset Normal", "reset Pressed", "reset Highlighted", "reset Disabled",
                                        "set Highlighted"}),
              s_AnimatorCalls);
    // An animator whose controller is not running is left alone.
    s_BoundPlayables = false;
    s_AnimatorCalls.clear();
    // Leaving ends the highlighted state, so there is a transition to report; the empty list comes
    // from the answer about bound playables, not from a lack of change.
    Selectable_OnPointerExit(widget, Pointer());
    EXPECT_EQ(std::vector<std::string>{}, s_AnimatorCalls);
}

// The neighbours lie straight above and straight to the right of the centre, so each direction has
// one obvious candidate.
TEST_F(SelectableTest, HorizontalNavigationIgnoresUpAndDownMoves)
{
    Selectable* centre = NewSelectable("Centre");
    GameObject& centreObject = *m_Last;
    NewSelectable("Above", nullptr, 0.0f, 200.0f);
    GameObject& above = *m_Last;
    NewSelectable("Right", nullptr, 300.0f, 0.0f);
    GameObject& right = *m_Last;
    // Expecting the centre means that the selection did not move. The last row is the
    // counter-check: in automatic mode the same upward move does reach the widget above, so the
    // mode, not the layout, stops it in the first row.
    const struct
    {
        int32_t mode;
        int32_t move;
        GameObject* expected;
    } rows[] = {{kNavigationHorizontal, kMoveUp, &centreObject},
                {kNavigationHorizontal, kMoveDown, &centreObject},
                {kNavigationHorizontal, kMoveRight, &right},
                {kNavigationAutomatic, kMoveUp, &above}};
    for (const auto& row : rows)
    {
        VuruzEngine_UI_Navigation navigation = Navigation_get_defaultNavigation();
        navigation.m_Mode = row.mode;
        Selectable_set_navigation(centre, navigation);
        // Selected anew for each row, because the move to the right leaves the selection on
        // another widget.
        Selectable_Select(centre);
        VuruzEngine_EventSystems_AxisEventData* move = AxisEventData_New(m_System);
        move->moveDir = row.move;
        Selectable_OnMove(centre, move);
        EXPECT_EQ(Managed(*row.expected), Selected()) << "mode " << row.mode << " move " << row.move;
    }
}
} // namespace

namespace
{
TEST_F(SelectableTest, ColourBlocksCompareColoursWithinTheColourToleranceAndTheRestExactly)
{
    // Written out so that the defaults are not compared with themselves. The initialisers go by
    // position: normal, highlighted, pressed and disabled colour, multiplier, fade duration.
    const VuruzEngine_UI_ColorBlock byHand{{1.0f, 1.0f, 1.0f, 1.0f},
                                           {245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f},
                                           {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f},
                                           {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f},
                                           1.0f,
                                           0.1f};
    VuruzEngine_UI_ColorBlock nearColour = byHand;
    // Near 200/255 adjacent floats are about 6e-8 apart, so adding 1e-6 really changes the value,
    // by some 17 steps, yet stays inside the tolerance.
    nearColour.m_PressedColor.g += 1e-6f;
    VuruzEngine_UI_ColorBlock otherMultiplier = byHand;
    // The smallest float above 1, about 1.2e-7 more. That is less than the colour difference
    // accepted above, and still makes the blocks unequal.
    otherMultiplier.m_ColorMultiplier = std::nextafter(1.0f, 2.0f);
    const VuruzEngine_UI_ColorBlock defaults = ColorBlock_get_defaultColorBlock();
    EXPECT_TRUE(ColorBlock_Equals(&defaults, byHand));
    EXPECT_TRUE(ColorBlock_Equals(&defaults, nearColour));
    EXPECT_FALSE(ColorBlock_Equals(&defaults, otherMultiplier));
    EXPECT_FALSE(ColorBlock_EqualsObject(&defaults, nullptr));
    const float other = 1.0f;
    // A boxed value of another type has to be turned down by its class, before its bytes are read
    // as a colour block.
    EXPECT_FALSE(ColorBlock_EqualsObject(&defaults, scripting_value_box(VO2ROD_CLASS(System_Single), &other)));

    // The setter uses the block's own equality: a colour inside the tolerance starts no transition.
    Selectable* widget = NewSelectable("Widget");
    // Sprite swap makes transitions countable: each one sets a sprite on the image, even if that
    // is null.
    Selectable_set_transition(widget, kTransitionSpriteSwap);
    s_OverrideSprites.clear();
    Selectable_set_colors(widget, nearColour);
    EXPECT_TRUE(s_OverrideSprites.empty());
    Selectable_set_colors(widget, otherMultiplier);
    EXPECT_EQ(1u, s_OverrideSprites.size());
}
} // namespace
