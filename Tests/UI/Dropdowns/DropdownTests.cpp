/*
 * Drives a factory-made dropdown through clicks, value changes, cancels and fades, and checks what
 * it shows, selects and reports. A managed listener bound to the dropdown's value event pushes
 * each reported value into a static list, and the tests take that list to see what was heard since
 * the last take. Opening a list goes through the pointer-click handler; the fade then advances as
 * frames are stepped, so the tests that follow a closing have to step before looking at the
 * result. The dropdown's own fields for the list, the blocker and the items are read directly, and
 * they hold usable objects only while a list is shown.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/UI/Dropdowns/DropdownTestFixture.h"
#include "UI/DefaultControls/DefaultControls.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/Dropdowns/DropdownItem.h"
#include "UI/Selectables/Button.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/CanvasGroup.h"

namespace
{
struct DropdownTests_Listener
{
    // The header is the whole layout: the listener has no state of its own, so what it hears goes
    // to the static list.
    ScriptingObject header;
};

// The values the dropdown's event reported.
std::vector<int32_t> s_Heard;

// Runs as an instance method on the managed side, so the listener comes first even though it is
// not used.
void Listener_Value(DropdownTests_Listener*, int32_t value)
{
    s_Heard.push_back(value);
}
} // namespace

VO2ROD_DECLARE_CLASS(DropdownTests_Listener);
// SetUp looks the method up as "Value" with one parameter, so the name and the parameter count
// here have to stay in step with that call.
VO2ROD_CLASS_BEGIN(DropdownTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "DropdownTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Value", Listener_Value, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef VuruzEngine_UI_Dropdown Dropdown;
// Braces build the list from its elements: Heard{2} is one entry with the value 2, not two zeros.
typedef std::vector<int32_t> Heard;

// 0.15 x 32 is 4.8, which takes 5 whole frames; the arming frame makes 6.
constexpr int kFadeFrames = 6; // 0.15 s of real time and the frame that arms the wait, at 1/32 s a frame

class DropdownBehaviourTest : public DropdownTest
{
protected:
    // Leaves a dropdown on the canvas with a listener on its value event and an empty record. The
    // base set-up has to come first because it supplies the canvas.
    void SetUp() override
    {
        DropdownTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // test the code below would go on with a null canvas.
        if (HasFatalFailure())
            return;
        // The list is static and outlives each test's fixture, so values from an earlier test
        // would otherwise still be in it.
        s_Heard.clear();
        // The factory's dropdown under the canvas, 160 x 30 at the canvas's centre.
        m_Root = DefaultControls_CreateDropdown(DefaultControlsResources{});
        DefaultControls_SetParentAndAlign(m_Root, Managed(*m_Canvas));
        m_Dropdown = ComponentOfClass<Dropdown>(m_Root, VO2ROD_CLASS(VuruzEngine_UI_Dropdown));
        auto* listener =
            reinterpret_cast<DropdownTests_Listener*>(scripting_object_new(VO2ROD_CLASS(DropdownTests_Listener)));
        // The delegate is bound to the listener instance, and the method is found by name and
        // parameter count.
        VuruzEventOf_AddListener<int32_t>(
            &m_Dropdown->m_OnValueChanged->base,
            reinterpret_cast<VuruzEngine_Events_EventCallbackOf<int32_t>*>(ManagedDelegate::Create(
                EventCallbackRecords<int32_t>::Class(), &listener->header,
                scripting_class_get_method_from_name(VO2ROD_CLASS(DropdownTests_Listener), "Value", 1))));
    }
    // Swapping empties the static list as it is read, so a second call returns only what was
    // reported after the first.
    static Heard TakeHeard()
    {
        Heard heard;
        heard.swap(s_Heard);
        return heard;
    }
    std::string Caption() const { return Text(Text_get_text(m_Dropdown->m_CaptionText)); }
    void Click()
    {
        // A managed exception raised by the click becomes a test failure with its message. The
        // assertion leaves only Click, not the calling test, which is why callers check for the
        // list themselves.
        const RaisedException raised = RaisedBy([&] { Dropdown_OnPointerClick(m_Dropdown, nullptr); });
        ASSERT_EQ("", raised.klass) << raised.message;
    }
    // Valid only while the list is shown and for an index below the item count; callers assert one
    // or both first.
    VuruzEngine_UI_DropdownItem* ItemAt(int32_t index) const { return List_get_Item(m_Dropdown->m_Items, index); }
    static VuruzEngine_Canvas* CanvasOn(VuruzEngine_GameObject* gameObject)
    {
        return ComponentOfClass<VuruzEngine_Canvas>(gameObject, VO2ROD_CLASS(VuruzEngine_Canvas));
    }

    VuruzEngine_GameObject* m_Root = nullptr;
    Dropdown* m_Dropdown = nullptr;
};

TEST_F(DropdownBehaviourTest, AValueIsClampedToTheOptionsAndFiresOnceWhenItChanges)
{
    // The three options come from the factory, and the clamped value below depends on that number.
    ASSERT_EQ(3, List_get_Count(Dropdown_get_options(m_Dropdown)));
    // With three options the last index is 2, so 7 is stored and reported as 2.
    Dropdown_set_value(m_Dropdown, 7);
    EXPECT_EQ(2, Dropdown_get_value(m_Dropdown));
    EXPECT_EQ(Heard{2}, TakeHeard());
    EXPECT_EQ("Option C", Caption());
    // The value is already 2, so nothing may be reported.
    Dropdown_set_value(m_Dropdown, 2);
    EXPECT_EQ(Heard{}, TakeHeard());

    // Without options the caption is empty, a value is ignored, and the stored one stays.
    Dropdown_ClearOptions(m_Dropdown);
    EXPECT_EQ("", Caption());
    // 0 differs from the stored 2, so silence here shows that the value was ignored and not just
    // unchanged.
    Dropdown_set_value(m_Dropdown, 0);
    EXPECT_EQ(2, Dropdown_get_value(m_Dropdown));
    EXPECT_EQ(Heard{}, TakeHeard());
}

TEST_F(DropdownBehaviourTest, TheShownListDrawsAboveEverythingWithItsBlockerJustBelow)
{
    Dropdown_set_value(m_Dropdown, 1);
    // Drops the report of the set-up change to 1.
    TakeHeard();
    Click();
    ASSERT_TRUE(UIExists(m_Dropdown->m_Dropdown));
    ASSERT_EQ(3, List_get_Count(m_Dropdown->m_Items));
    VuruzEngine_Canvas* list = CanvasOn(m_Dropdown->m_Dropdown);
    EXPECT_TRUE(Canvas_get_overrideSorting(list));
    EXPECT_EQ(30000, Canvas_get_sortingOrder(list));
    // One order below the list's 30000: the blocker lies over the rest of the canvas but under the
    // items.
    VuruzEngine_Canvas* blocker = CanvasOn(m_Dropdown->m_Blocker);
    EXPECT_TRUE(Canvas_get_overrideSorting(blocker));
    EXPECT_EQ(29999, Canvas_get_sortingOrder(blocker));
    // The blocker hangs directly under the canvas, not under the dropdown.
    EXPECT_TRUE(Transform_get_parent(&RectOf(m_Dropdown->m_Blocker)->base) == &RectOf(Managed(*m_Canvas))->base);

    const char* const names[] = {"Item 0: Option A", "Item 1: Option B", "Item 2: Option C"};
    for (int32_t i = 0; i < 3; ++i)
    {
        VuruzEngine_UI_DropdownItem* item = ItemAt(i);
        EXPECT_EQ(names[i], NameOf(UIGameObjectOf(item))) << i;
        // The value was set to 1, so only the middle toggle is on.
        EXPECT_EQ(i == 1, Toggle_get_isOn(item->m_Toggle)) << i;
        // The clone's own label shows the option, not the template's.
        EXPECT_TRUE(Transform_IsChildOf(&RectOf(item->m_Text)->base, &item->m_RectTransform->base)) << i;
        // Skips the eight characters of "Item 0: ", which leaves "Option A".
        EXPECT_EQ(names[i] + 8, Text(Text_get_text(item->m_Text))) << i;
    }
    EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == UIGameObjectOf(ItemAt(1)));
    // Keyboard moves go from item to item.
    const VuruzEngine_UI_Navigation middle = ItemAt(1)->m_Toggle->base.m_Navigation;
    EXPECT_EQ(4, middle.m_Mode);
    EXPECT_TRUE(middle.m_SelectOnUp == &ItemAt(0)->m_Toggle->base);
    EXPECT_TRUE(middle.m_SelectOnDown == &ItemAt(2)->m_Toggle->base);
    // The first option at the top.
    EXPECT_GT(RectTransform_get_anchoredPosition(ItemAt(0)->m_RectTransform).y,
              RectTransform_get_anchoredPosition(ItemAt(2)->m_RectTransform).y);
    EXPECT_FALSE(GameObject_get_activeSelf(UIGameObjectOf(m_Dropdown->m_Template)));
}

// The rounds share one dropdown, so each starts from the value the previous one left: the first
// moves it to 2 and the others have to keep it there without a report.
TEST_F(DropdownBehaviourTest, ChoosingAnItemOrTheBlockerClosesTheListAfterItsFade)
{
    struct Round
    {
        const char* what;
        int32_t chosen; // -1: the blocker is clicked, -2: cancel on the first item
        Heard heard;
        int32_t value;
    };
    const Round rounds[] = {{"another item", 2, {2}, 2}, {"the chosen item", 2, {}, 2}, {"the blocker", -1, {}, 2},
                           {"a cancel on an item", -2, {}, 2}};
    for (const Round& round : rounds)
    {
        Click();
        ASSERT_TRUE(UIExists(m_Dropdown->m_Dropdown)) << round.what;
        // Kept because the dropdown drops its own pointer once the list has faded, while the last
        // check still needs the object.
        VuruzEngine_GameObject* shown = m_Dropdown->m_Dropdown;
        // Lets the fade-in finish, so that the closing fade starts from full alpha.
        Step(kFadeFrames);
        EXPECT_EQ(1.0f, CanvasGroup_get_alpha(ComponentOfClass<VuruzEngine_CanvasGroup>(
                            shown, VO2ROD_CLASS(VuruzEngine_CanvasGroup))))
            << round.what;
        if (round.chosen >= 0)
            // A click flips the item's toggle, which turns the chosen one off.
            Toggle_set_isOn(ItemAt(round.chosen)->m_Toggle, !Toggle_get_isOn(ItemAt(round.chosen)->m_Toggle));
        else if (round.chosen == -2)
            DropdownItem_OnCancel(ItemAt(0), nullptr);
        else
            Button_OnPointerClick(ComponentOfClass<VuruzEngine_UI_Button>(m_Dropdown->m_Blocker,
                                                                          VO2ROD_CLASS(VuruzEngine_UI_Button)),
                                  PointerEventData_New(m_System));
        // No frame has passed since the choice: the report, the value, the blocker and the
        // selection change at once, and only the list lingers for its fade.
        EXPECT_EQ(round.heard, TakeHeard()) << round.what;
        EXPECT_EQ(round.value, Dropdown_get_value(m_Dropdown)) << round.what;
        EXPECT_EQ(nullptr, m_Dropdown->m_Blocker) << round.what;
        EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == m_Root) << round.what;

        // Closing: the list fades out, and a click shows nothing new until it is gone.
        Step();
        Click();
        // The same object, so the click neither replaced the list nor opened a second one.
        EXPECT_TRUE(m_Dropdown->m_Dropdown == shown) << round.what;
        const float alpha = CanvasGroup_get_alpha(
            ComponentOfClass<VuruzEngine_CanvasGroup>(shown, VO2ROD_CLASS(VuruzEngine_CanvasGroup)));
        EXPECT_GT(alpha, 0.0f) << round.what;
        EXPECT_LT(alpha, 1.0f) << round.what;
        // The first of these steps may come partway through the fade, so six more frames cover
        // what is left of it.
        Step(kFadeFrames);
        EXPECT_EQ(nullptr, m_Dropdown->m_Dropdown) << round.what;
        // The dropdown has let go of the list by now; the object itself is checked one frame
        // later.
        Step();
        EXPECT_FALSE(UIExists(shown)) << round.what;
    }
}

TEST_F(DropdownBehaviourTest, AnOptionWithoutTextShowsAnEmptyCaptionAndItsItemNameHasNoSeparator)
{
    // Both the text and the image are null. The option lands at index 3, after the factory's
    // three.
    List_Add(Dropdown_get_options(m_Dropdown), OptionData_New(nullptr, nullptr));
    Dropdown_set_value(m_Dropdown, 3);
    EXPECT_EQ("", Caption());
    Click();
    ASSERT_EQ(4, List_get_Count(m_Dropdown->m_Items));
    EXPECT_EQ("Item 3", NameOf(UIGameObjectOf(ItemAt(3))));
}

TEST_F(DropdownBehaviourTest, ATemplateWithoutAToggleLogsOneErrorPerClickAndNeverOpens)
{
    // The template has a child, so what it lacks is a toggle and not an item to look in.
    GameObject& bare = NewRect("Bare", m_Canvas);
    NewRect("Child", &bare);
    Dropdown_set_template(m_Dropdown, RectOf(Managed(bare)));
    CapturedLogRecords log;
    for (int click = 1; click <= 2; ++click)
    {
        Click();
        // The capture spans both clicks, so the total is 1 after the first and 2 after the second.
        EXPECT_EQ(static_cast<size_t>(click), log.Records().size());
        EXPECT_EQ(nullptr, m_Dropdown->m_Dropdown);
        EXPECT_FALSE(bare.IsActive());
    }
    EXPECT_EQ(log.Records()[0].message, log.Records()[1].message);
    // The record points at the template's RectTransform, not at the dropdown.
    EXPECT_EQ(bare.QueryComponent<RectTransform>()->GetInstanceID(), log.Records()[1].instanceID);
}

TEST_F(DropdownBehaviourTest, AListThatWouldLeaveTheCanvasBottomOpensUpwards)
{
    // Bottom-centre anchors and pivot, raised by 10: the 30-high control spans 10 to 40 above the
    // canvas's lower edge, which leaves far too little room below it for a list of 68.
    VuruzEngine_RectTransform* rect = RectOf(m_Root);
    RectTransform_set_anchorMin(rect, VuruzEngine_Vector2{0.5f, 0.0f});
    RectTransform_set_anchorMax(rect, VuruzEngine_Vector2{0.5f, 0.0f});
    RectTransform_set_pivot(rect, VuruzEngine_Vector2{0.5f, 0.0f});
    RectTransform_set_anchoredPosition(rect, VuruzEngine_Vector2{0.0f, 10.0f});
    Click();
    ASSERT_TRUE(UIExists(m_Dropdown->m_Dropdown));
    VuruzEngine_RectTransform* list = RectOf(m_Dropdown->m_Dropdown);
    EXPECT_EQ(0.0f, RectTransform_get_pivot(list).y);
    EXPECT_EQ(1.0f, RectTransform_get_anchorMin(list).y);
    // Three items of 20 plus the content's margins: the list stands on the control's top edge.
    const VuruzEngine_Rect shown = RectTransform_get_rect(list);
    EXPECT_FLOAT_EQ(3 * 20.0f + 8.0f, shown.height);
    // With the list's pivot at its bottom and its anchor on the control's top, -2 makes the two
    // overlap by 2.
    EXPECT_FLOAT_EQ(-2.0f, RectTransform_get_anchoredPosition(list).y);
}

} // namespace

// A pointer over an item selects it through the current event system; with none current, nothing.
TEST_F(DropdownBehaviourTest, APointerOverAnItemSelectsItUnlessNoEventSystemIsCurrent)
{
    Click();
    ASSERT_TRUE(UIExists(m_Dropdown->m_Dropdown));
    // Selecting item 2 first gives the second half a selection that must survive.
    DropdownItem_OnPointerEnter(ItemAt(2), nullptr);
    EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == UIGameObjectOf(ItemAt(2)));

    // Disabling the only event system leaves none current. Its own selection can still be read
    // through the fixture's pointer.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(m_System), false);
    ASSERT_EQ(nullptr, EventSystem_get_current());
    DropdownItem_OnPointerEnter(ItemAt(0), nullptr);
    EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == UIGameObjectOf(ItemAt(2)));
}
