/*
 * Drives a factory-made dropdown through clicks, value changes and clock steps, and checks its
 * value, caption, change event, open list and logged errors. SetUp builds a fresh dropdown and
 * attaches a managed listener that appends to s_Heard; TakeHeard reads and empties that vector, so
 * an expectation covers just the events since the last take. Click opens the list, and the tests
 * then look into the dropdown's own fields for the items, the list object and the blocker. Closing
 * takes real time, so the test that closes the list moves the clock with Step.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Transform/RectTransform.h"
#include "Tests/Runtime/Mono/BehaviourTestClasses.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/Typeset/Widgets/TextWidgetFixture.h"
#include "Typeset/Text.h"
#include "Typeset/Widgets/DefaultControls.h"
#include "Typeset/Widgets/Dropdown.h"
#include "Typeset/Widgets/DropdownListItem.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Selectables/Button.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
struct TextDropdownTests_Listener
{
    // The listener keeps no state of its own, so the object header is all it needs; what it hears
    // goes into the static vector.
    ScriptingObject header;
};

std::vector<int32_t> s_Heard;

void Listener_Heard(TextDropdownTests_Listener*, int32_t value)
{
    s_Heard.push_back(value);
}
} // namespace

VO2ROD_DECLARE_CLASS(TextDropdownTests_Listener);
// SetUp creates the object from this class and finds the method by the name "Heard" and its one
// parameter, so the registration here and the lookup there must agree.
VO2ROD_CLASS_BEGIN(TextDropdownTests_Listener, VUZ_BEHAVIOUR_TEST_IMAGE, "TextDropdownTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_METHOD("Heard", Listener_Heard, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
typedef Typeset_TYP_Dropdown Dropdown;
typedef std::vector<int32_t> Heard;
typedef VuruzEngine_Vector2 Vec2;

// 0.15 s of real time at 1/32 s a frame lies between the fifth and the sixth frame after Hide.
constexpr int kFramesBeforeClose = 4;
// Four frames make 0.125 s, short of the 0.15 s, and six make 0.1875 s, past it. The frame in
// between is left open, so the tests do not depend on the exact frame of closing.
constexpr int kFramesToClose = 6;

class TextDropdownTest : public TextWidgetTest
{
protected:
    void SetUp() override
    {
        TextWidgetTest::SetUp();
        if (HasFatalFailure())
            return;
        // The vector outlives the fixture object, so values an earlier test left unread are
        // dropped here.
        s_Heard.clear();
        m_Root = Place(TYP_DefaultControls_CreateDropdown(TYP_DefaultControlsResources{}));
        m_Dropdown = ComponentOfClass<Dropdown>(m_Root, VO2ROD_CLASS(Typeset_TYP_Dropdown));
        ASSERT_NE(nullptr, m_Dropdown);
        // The listener is attached after the dropdown has been made and placed, so an event raised
        // during that work would not be counted.
        auto* listener = reinterpret_cast<TextDropdownTests_Listener*>(
            scripting_object_new(VO2ROD_CLASS(TextDropdownTests_Listener)));
        // The delegate binds the listener object to its Heard method. The cast to the int32_t
        // callback type is unchecked, so Heard must go on taking a single int32_t.
        VuruzEventOf_AddListener<int32_t>(
            &m_Dropdown->m_OnValueChanged->base,
            reinterpret_cast<VuruzEngine_Events_EventCallbackOf<int32_t>*>(ManagedDelegate::Create(
                EventCallbackRecords<int32_t>::Class(), &listener->header,
                scripting_class_get_method_from_name(VO2ROD_CLASS(TextDropdownTests_Listener), "Heard", 1))));
    }
    static Heard TakeHeard()
    {
        Heard heard;
        // The swap hands out the events and leaves s_Heard empty, so a second take with no change
        // in between gives an empty list.
        heard.swap(s_Heard);
        return heard;
    }
    std::string Caption() const { return Str(TYP_Text_get_text(m_Dropdown->m_CaptionText)); }
    void Click()
    {
        // The handler is called directly, with null for the event data, and a managed exception is
        // turned into a test failure with its message. The ASSERT leaves only Click, so the
        // calling test still goes on after it.
        const RaisedException raised = RaisedBy([&] { TYP_Dropdown_OnPointerClick(m_Dropdown, nullptr); });
        ASSERT_EQ("", raised.klass) << raised.message;
    }
    Typeset_TYP_Dropdown_ListItem* ItemAt(int32_t index) const { return List_get_Item(m_Dropdown->m_Items, index); }
    static VuruzEngine_Canvas* CanvasOn(VuruzEngine_GameObject* gameObject)
    {
        return ComponentOfClass<VuruzEngine_Canvas>(gameObject, VO2ROD_CLASS(VuruzEngine_Canvas));
    }
    // Under the dropdown: a template whose item fills a content as tall as the item, 20, bottom pivots.
    VuruzEngine_RectTransform* FlushTemplate()
    {
        VuruzEngine_GameObject* templateObject = NewRectObject("Flush Template");
        VuruzEngine_GameObject* content = NewRectObject("Content");
        VuruzEngine_GameObject* item = NewRectObject("Item");
        // With false the children keep their local values and not their world positions, so the
        // rects set below are relative to these parents.
        Transform_SetParent(&RectOf(templateObject)->base, &RectOf(m_Root)->base, false);
        Transform_SetParent(&RectOf(content)->base, &RectOf(templateObject)->base, false);
        Transform_SetParent(&RectOf(item)->base, &RectOf(content)->base, false);
        VuruzEngine_RectTransform* list = RectOf(templateObject);
        // Both anchors lie on the dropdown's bottom edge and the pivot on the list's top edge, so
        // the list hangs below the dropdown, as wide as it is and 150 high.
        RectTransform_set_anchorMin(list, Vec2{0.0f, 0.0f});
        RectTransform_set_anchorMax(list, Vec2{1.0f, 0.0f});
        RectTransform_set_pivot(list, Vec2{0.5f, 1.0f});
        RectTransform_set_sizeDelta(list, Vec2{0.0f, 150.0f});
        VuruzEngine_RectTransform* contentRect = RectOf(content);
        // The anchors meet on the top edge of the list, so the size delta of 20 is the content's
        // whole height; the width follows the list.
        RectTransform_set_anchorMin(contentRect, Vec2{0.0f, 1.0f});
        RectTransform_set_anchorMax(contentRect, Vec2{1.0f, 1.0f});
        RectTransform_set_pivot(contentRect, Vec2{0.5f, 0.0f});
        RectTransform_set_sizeDelta(contentRect, Vec2{0.0f, 20.0f});
        VuruzEngine_RectTransform* itemRect = RectOf(item);
        // The item stretches over the whole content with no size delta, so its height is the
        // content's 20 and no margin is left around it. Three items therefore need exactly 3 x 20
        // = 60.
        RectTransform_set_anchorMin(itemRect, Vec2{0.0f, 0.0f});
        RectTransform_set_anchorMax(itemRect, Vec2{1.0f, 1.0f});
        RectTransform_set_pivot(itemRect, Vec2{0.5f, 0.0f});
        RectTransform_set_sizeDelta(itemRect, Vec2{0.0f, 0.0f});
        // The toggle is required: without one in the template the dropdown logs an error and does
        // not open, as the last test shows.
        AddComponentOfClass<VuruzEngine_UI_Toggle>(item, VO2ROD_CLASS(VuruzEngine_UI_Toggle));
        return list;
    }

    VuruzEngine_GameObject* m_Root = nullptr;
    Dropdown* m_Dropdown = nullptr;
};

TEST_F(TextDropdownTest, AValueIsClampedToTheOptionsAndFiresOnceWhenItChanges)
{
    ASSERT_EQ(3, List_get_Count(TYP_Dropdown_get_options(m_Dropdown)));
    // Three options have the indices 0 to 2, so 7 becomes 2, and the event carries the clamped
    // value and not the 7.
    TYP_Dropdown_set_value(m_Dropdown, 7);
    EXPECT_EQ(2, TYP_Dropdown_get_value(m_Dropdown));
    EXPECT_EQ(Heard{2}, TakeHeard());
    EXPECT_EQ("Option C", Caption());
    // The value is 2 already, so in play mode this set fires nothing.
    TYP_Dropdown_set_value(m_Dropdown, 2);
    EXPECT_EQ(Heard{}, TakeHeard());

    // Without options the caption is empty and a value is ignored.
    TYP_Dropdown_ClearOptions(m_Dropdown);
    EXPECT_EQ("", Caption());
    TYP_Dropdown_set_value(m_Dropdown, 0);
    // The value stays 2 although no option is left: neither the clearing nor the ignored set
    // touches it.
    EXPECT_EQ(2, TYP_Dropdown_get_value(m_Dropdown));
    EXPECT_EQ(Heard{}, TakeHeard());
}

TEST_F(TextDropdownTest, OutOfPlayAnEqualValueStillFiresButNoOptionsStillMeanNothing)
{
    SetIsPlaying(false);
    // The value is 0 from the start. In play mode such a set is silent, while here it is expected
    // to fire with 0.
    TYP_Dropdown_set_value(m_Dropdown, 0);
    const Heard equal = TakeHeard();
    // Without options there is no index to clamp to.
    TYP_Dropdown_ClearOptions(m_Dropdown);
    TYP_Dropdown_set_value(m_Dropdown, 5);
    const Heard empty = TakeHeard();
    const int32_t value = TYP_Dropdown_get_value(m_Dropdown);
    // Play mode is switched back on before the expectations, which read only the results stored
    // above.
    SetIsPlaying(true);
    EXPECT_EQ(Heard{0}, equal);
    EXPECT_EQ(Heard{}, empty);
    EXPECT_EQ(0, value);
}

TEST_F(TextDropdownTest, TheOpenListSortsAboveEverythingAndStacksItsItemsFromTheBottom)
{
    TYP_Dropdown_set_template(m_Dropdown, FlushTemplate());
    // The item text still refers to a label in the factory's template, which has just been
    // replaced; the flush item has no label to put in its place.
    TYP_Dropdown_set_itemText(m_Dropdown, nullptr);
    Click();
    ASSERT_TRUE(TYP_Dropdown_IsOpen(m_Dropdown));
    ASSERT_EQ(3, List_get_Count(m_Dropdown->m_Items));
    VuruzEngine_Canvas* list = CanvasOn(m_Dropdown->m_DropdownList);
    EXPECT_TRUE(Canvas_get_overrideSorting(list));
    EXPECT_EQ(30000, Canvas_get_sortingOrder(list));
    // The blocker sorts one below the list, so it covers what sorts lower but not the items. It
    // hangs under the canvas and not under the dropdown.
    VuruzEngine_Canvas* blocker = CanvasOn(m_Dropdown->m_Blocker);
    EXPECT_TRUE(Canvas_get_overrideSorting(blocker));
    EXPECT_EQ(29999, Canvas_get_sortingOrder(blocker));
    EXPECT_TRUE(Transform_get_parent(&RectOf(m_Dropdown->m_Blocker)->base) == &RectOf(Managed(*m_Canvas))->base);

    const char* const names[] = {"Item 0: Option A", "Item 1: Option B", "Item 2: Option C"};
    // With bottom pivots the last item sits at 0 and each earlier one 20 higher, so item i of
    // three is at (2 - i) x 20: 40, 20 and 0.
    const float heights[] = {40.0f, 20.0f, 0.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        Typeset_TYP_Dropdown_ListItem* item = ItemAt(i);
        EXPECT_EQ(names[i], NameOf(UIGameObjectOf(item))) << i;
        EXPECT_EQ(i == 0, Toggle_get_isOn(item->m_Toggle)) << i;
        EXPECT_EQ(heights[i], RectTransform_get_anchoredPosition(item->m_RectTransform).y) << i;
        EXPECT_EQ(20.0f, RectTransform_get_rect(item->m_RectTransform).height) << i;
    }
    // The content has grown from the template's 20 to 60, the height of three items without a
    // margin.
    auto* content = reinterpret_cast<VuruzEngine_RectTransform*>(Transform_get_parent(&ItemAt(0)->m_RectTransform->base));
    EXPECT_EQ(60.0f, RectTransform_get_sizeDelta(content).y);
    EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == UIGameObjectOf(ItemAt(0)));
    // What is shown is a separate list object; the template itself is hidden, though this test
    // never deactivated it.
    EXPECT_FALSE(GameObject_get_activeSelf(UIGameObjectOf(m_Dropdown->m_Template)));
}

TEST_F(TextDropdownTest, TheFactoryItemsShowTheirOptionsInTheirOwnLabels)
{
    TYP_Dropdown_set_value(m_Dropdown, 1);
    TakeHeard();
    Click();
    ASSERT_EQ(3, List_get_Count(m_Dropdown->m_Items));
    for (int32_t i = 0; i < 3; ++i)
    {
        Typeset_TYP_Dropdown_ListItem* item = ItemAt(i);
        EXPECT_EQ(i == 1, Toggle_get_isOn(item->m_Toggle)) << i;
        ASSERT_NE(nullptr, item->m_Text) << i;
        // The text must lie under this very item: a reference still pointing at the template's
        // label would fail here.
        EXPECT_TRUE(Transform_IsChildOf(&RectOf(item->m_Text)->base, &item->m_RectTransform->base)) << i;
        // An item is named like "Item 0: Option A". The prefix is eight characters long as long as
        // the index has one digit, so the rest from position 8 is the option's text.
        EXPECT_EQ(NameOf(UIGameObjectOf(item)).substr(8), Str(TYP_Text_get_text(item->m_Text))) << i;
    }
    // The middle item has a neighbour on both sides, so its links can be checked in both
    // directions: item 0 above and item 2 below.
    const VuruzEngine_UI_Navigation middle = ItemAt(1)->m_Toggle->base.m_Navigation;
    EXPECT_EQ(4, middle.m_Mode);
    EXPECT_TRUE(middle.m_SelectOnUp == &ItemAt(0)->m_Toggle->base);
    EXPECT_TRUE(middle.m_SelectOnDown == &ItemAt(2)->m_Toggle->base);
}

TEST_F(TextDropdownTest, AnItemOrTheBlockerClosesTheListAfterAFadeInRealTime)
{
    struct Round
    {
        const char* what;
        int32_t chosen; // -1: the blocker is clicked
        Heard heard;
    };
    // The rounds share one dropdown and build on each other. The first takes the value from 0 to 2
    // and fires, the second picks 2 again and stays silent, and the blocker changes nothing, so
    // the value is 2 after each round.
    const Round rounds[] = {{"another item", 2, {2}}, {"the chosen item", 2, {}}, {"the blocker", -1, {}}};
    for (const Round& round : rounds)
    {
        Click();
        ASSERT_TRUE(TYP_Dropdown_IsOpen(m_Dropdown)) << round.what;
        VuruzEngine_GameObject* shown = m_Dropdown->m_DropdownList;
        // Time alone does not close the list: after as many frames as closing takes, its items and
        // blocker are still there to be clicked.
        Step(kFramesToClose);
        if (round.chosen >= 0)
            // A click flips the toggle, which turns the chosen one off.
            Toggle_set_isOn(ItemAt(round.chosen)->m_Toggle, !Toggle_get_isOn(ItemAt(round.chosen)->m_Toggle));
        else
            Button_OnPointerClick(
                ComponentOfClass<VuruzEngine_UI_Button>(m_Dropdown->m_Blocker, VO2ROD_CLASS(VuruzEngine_UI_Button)),
                PointerEventData_New(m_System));
        EXPECT_EQ(round.heard, TakeHeard()) << round.what;
        EXPECT_EQ(2, TYP_Dropdown_get_value(m_Dropdown)) << round.what;
        // The blocker goes and the selection returns to the dropdown at once; just the list object
        // waits for the time to pass.
        EXPECT_EQ(nullptr, m_Dropdown->m_Blocker) << round.what;
        EXPECT_TRUE(EventSystem_get_currentSelectedGameObject(m_System) == m_Root) << round.what;

        // Game time stands still: only real time closes the list. It stays until then, and a click
        // opens nothing new meanwhile.
        Step(kFramesBeforeClose);
        Click();
        EXPECT_TRUE(m_Dropdown->m_DropdownList == shown) << round.what;
        // Two more frames bring the total since the choice to six.
        Step(kFramesToClose - kFramesBeforeClose);
        EXPECT_EQ(nullptr, m_Dropdown->m_DropdownList) << round.what;
        // The field is null by now, but the object it held needs one more frame to be gone, which
        // is why it is checked through the pointer saved while the list was open.
        Step();
        EXPECT_FALSE(UIExists(shown)) << round.what;
    }
}

TEST_F(TextDropdownTest, ATemplateWithoutAToggleLogsAnErrorPerShowAndNeverOpens)
{
    // The template has a child, as a usual one would, but no toggle on either object.
    GameObject& bare = NewRect("Bare", m_Canvas);
    NewRect("Child", &bare);
    TYP_Dropdown_set_template(m_Dropdown, RectOf(Managed(bare)));
    CapturedLogRecords log;
    for (size_t click = 1; click <= 2; ++click)
    {
        Click();
        // The count has to match the clicks: the first failure neither silences the second nor
        // makes it log more than once.
        EXPECT_EQ(click, log.Records().size());
        EXPECT_FALSE(TYP_Dropdown_IsOpen(m_Dropdown));
        EXPECT_FALSE(bare.IsActive());
    }
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ(log.Records()[0].message, log.Records()[1].message);
    // The record points at the template's RectTransform and not at its game object, so the
    // component's id is the one to compare.
    EXPECT_EQ(bare.QueryComponent<RectTransform>()->GetInstanceID(), log.Records()[1].instanceID);
}

} // namespace
