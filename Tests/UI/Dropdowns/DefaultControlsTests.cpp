/*
 * Builds UI controls through the default-control factories, with no sprites supplied, and checks
 * the object trees they return. Each test hands its parentless roots to the fixture for cleanup,
 * walks down by child name and compares the references stored in the components with the objects
 * found on the way. The tests cover the dropdown's template in detail, then one table of all the
 * factories used here, then how a layer passes from parent to child.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/UI/Dropdowns/DropdownTestFixture.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/DefaultControls/DefaultControls.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/InputFields/InputField.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/Selectables/ColorBlock.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef VuruzEngine_GameObject Managed_GameObject;

class DefaultControlsTest : public DropdownTest
{
protected:
    // Registers a root for teardown and hands it straight back, so a factory call can be wrapped
    // in place. Children need no call of their own, since they hang below a registered root.
    Managed_GameObject* Made(Managed_GameObject* root)
    {
        Keep(root);
        return root;
    }
    // Goes down one level for each name, looking at direct children only. A missing name turns the
    // result to null and the remaining names are skipped, so a wrong path shows up as a failed
    // check on the result. An empty list gives the root itself.
    static Managed_GameObject* Path(Managed_GameObject* root, std::initializer_list<const char*> names)
    {
        Managed_GameObject* at = root;
        for (const char* name : names)
            if (at != nullptr)
                at = ChildNamed(at, name);
        return at;
    }
    // Passes null through, so the result of Path can be given directly and a missing object comes
    // out as a missing component.
    template <typename T>
    static T* On(Managed_GameObject* gameObject, ScriptingClass* klass)
    {
        return gameObject != nullptr ? ComponentOfClass<T>(gameObject, klass) : nullptr;
    }
    // Two nulls do not count as the same object. Without that, an unset reference compared with a
    // child that was not found would pass.
    static bool SameObject(const void* a, const void* b) { return a != nullptr && a == b; }
};

// The template has to be found by walking the children, as it is inactive while the dropdown's
// root is active. The caption and the item label both read "Option A", so the label is also
// checked by identity against its place in the tree.
TEST_F(DefaultControlsTest, CreateDropdownReturnsAnInactiveTemplateAndTheFirstOptionAsCaption)
{
    Managed_GameObject* root = Made(DefaultControls_CreateDropdown(DefaultControlsResources{}));
    auto* dropdown = On<VuruzEngine_UI_Dropdown>(root, VO2ROD_CLASS(VuruzEngine_UI_Dropdown));
    ASSERT_NE(nullptr, dropdown);
    EXPECT_TRUE(GameObject_get_activeSelf(root));
    Managed_GameObject* templateObject = Path(root, {"Template"});
    ASSERT_NE(nullptr, templateObject);
    EXPECT_FALSE(GameObject_get_activeSelf(templateObject));
    EXPECT_TRUE(SameObject(dropdown->m_Template, RectOf(templateObject)));
    EXPECT_EQ("Option A", Text(Text_get_text(dropdown->m_CaptionText)));
    EXPECT_EQ(3, List_get_Count(Dropdown_get_options(dropdown)));
    EXPECT_EQ("Option A", Text(Text_get_text(dropdown->m_ItemText)));
    EXPECT_TRUE(SameObject(UIGameObjectOf(dropdown->m_ItemText),
                           Path(templateObject, {"Viewport", "Content", "Item", "Item Label"})));

    // The template scrolls its content vertically behind a hidden mask, its bar giving room back.
    auto* scroll = On<UIScrollRect>(templateObject, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
    ASSERT_NE(nullptr, scroll);
    auto* bar =
        On<VuruzEngine_UI_Scrollbar>(Path(templateObject, {"Scrollbar"}), VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    // Compares the stored reference with the bar found by name, so a scroll view wired to some
    // other scrollbar would fail.
    EXPECT_TRUE(SameObject(scroll->m_VerticalScrollbar, bar));
    EXPECT_EQ(kDirectionBottomToTop, Scrollbar_get_direction(bar));
    EXPECT_FALSE(scroll->m_Horizontal);
    EXPECT_EQ(kScrollMovementClamped, scroll->m_MovementType);
    EXPECT_EQ(kScrollbarAutoHideAndExpandViewport, scroll->m_VerticalScrollbarVisibility);
    EXPECT_EQ(-3.0f, scroll->m_VerticalScrollbarSpacing);
    EXPECT_TRUE(SameObject(scroll->m_Content, RectOf(Path(templateObject, {"Viewport", "Content"}))));
    auto* mask = On<VuruzEngine_UI_Mask>(Path(templateObject, {"Viewport"}), VO2ROD_CLASS(VuruzEngine_UI_Mask));
    ASSERT_NE(nullptr, mask);
    EXPECT_FALSE(mask->m_ShowMaskGraphic);
    auto* item = On<VuruzEngine_UI_Toggle>(Path(templateObject, {"Viewport", "Content", "Item"}),
                                           VO2ROD_CLASS(VuruzEngine_UI_Toggle));
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(Toggle_get_isOn(item));
    EXPECT_TRUE(SameObject(UIGameObjectOf(item->graphic),
                           Path(templateObject, {"Viewport", "Content", "Item", "Item Checkmark"})));
}

// Without sprites each factory still makes its whole hierarchy, its references set and every
// selectable on the default colour block.
TEST_F(DefaultControlsTest, EveryFactoryBuildsAWorkingHierarchyWithoutSprites)
{
    // The expected shape of one root. The child count takes in direct children only: the toggle
    // has 2, Background and Label, while its Checkmark sits under Background and is not counted.
    struct Case
    {
        const char* name;
        Managed_GameObject* root;
        int32_t children;
        VuruzEngine_Vector2 size;
    };
    const DefaultControlsResources none{};
    // The order matters, because the checks after the loop pick rows by index: 5 is the slider, 6
    // the scrollbar, 7 the toggle, 8 the input field and 10 the scroll view. A new row belongs at
    // the end, or those indices must move with it. All the roots are created here, before the loop
    // registers the first of them.
    const Case cases[] = {
        {"Panel", DefaultControls_CreatePanel(none), 0, {0.0f, 0.0f}},
        {"Button", DefaultControls_CreateButton(none), 1, {160.0f, 30.0f}},
        {"Text", DefaultControls_CreateText(), 0, {160.0f, 30.0f}},
        {"Image", DefaultControls_CreateImage(), 0, {100.0f, 100.0f}},
        {"RawImage", DefaultControls_CreateRawImage(), 0, {100.0f, 100.0f}},
        {"Slider", DefaultControls_CreateSlider(none), 3, {160.0f, 20.0f}},
        {"Scrollbar", DefaultControls_CreateScrollbar(none), 1, {160.0f, 20.0f}},
        {"Toggle", DefaultControls_CreateToggle(none), 2, {160.0f, 20.0f}},
        {"InputField", DefaultControls_CreateInputField(none), 2, {160.0f, 30.0f}},
        {"Dropdown", DefaultControls_CreateDropdown(none), 3, {160.0f, 30.0f}},
        {"Scroll View", DefaultControls_CreateScrollView(none), 3, {200.0f, 200.0f}},
    };
    const VuruzEngine_UI_ColorBlock defaults = ColorBlock_get_defaultColorBlock();
    for (const Case& c : cases)
    {
        Made(c.root);
        EXPECT_EQ(c.name, NameOf(c.root));
        auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(c.root));
        EXPECT_EQ(nullptr, Transform_get_parent(transform)) << c.name;
        EXPECT_EQ(c.children, Transform_get_childCount(transform)) << c.name;
        const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(RectOf(c.root));
        // Exact comparison works for these sizes, as they are whole numbers that a float holds
        // without rounding.
        EXPECT_EQ(c.size.x, size.x) << c.name;
        EXPECT_EQ(c.size.y, size.y) << c.name;
        // Not every control has a selectable on its root, so a null here skips the colour check
        // instead of failing it.
        if (auto* selectable = On<VuruzEngine_UI_Selectable>(c.root, VO2ROD_CLASS(VuruzEngine_UI_Selectable)))
        {
            EXPECT_TRUE(ColorBlock_Equals(&selectable->m_Colors, defaults)) << c.name;
        }
        if (auto* image = On<VuruzEngine_UI_Image>(c.root, VO2ROD_CLASS(VuruzEngine_UI_Image)))
        {
            EXPECT_EQ(nullptr, Image_get_sprite(image)) << c.name;
        }
    }

    // The loop saw only the roots. From here on, the references between a control and its inner
    // parts are checked against the objects found by path.
    auto* slider = On<VuruzEngine_UI_Slider>(cases[5].root, VO2ROD_CLASS(VuruzEngine_UI_Slider));
    Managed_GameObject* handle = Path(cases[5].root, {"Handle Slide Area", "Handle"});
    EXPECT_TRUE(SameObject(slider->m_FillRect, RectOf(Path(cases[5].root, {"Fill Area", "Fill"}))));
    EXPECT_TRUE(SameObject(slider->m_HandleRect, RectOf(handle)));
    // The target graphic is a component, so its game object is what gets compared with the handle.
    EXPECT_TRUE(SameObject(UIGameObjectOf(slider->base.m_TargetGraphic), handle));
    auto* scrollbar = On<VuruzEngine_UI_Scrollbar>(cases[6].root, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    EXPECT_TRUE(SameObject(scrollbar->m_HandleRect, RectOf(Path(cases[6].root, {"Sliding Area", "Handle"}))));
    auto* toggle = On<VuruzEngine_UI_Toggle>(cases[7].root, VO2ROD_CLASS(VuruzEngine_UI_Toggle));
    EXPECT_TRUE(Toggle_get_isOn(toggle));
    EXPECT_TRUE(SameObject(UIGameObjectOf(toggle->graphic), Path(cases[7].root, {"Background", "Checkmark"})));
    auto* field = On<VuruzEngine_UI_InputField>(cases[8].root, VO2ROD_CLASS(VuruzEngine_UI_InputField));
    EXPECT_TRUE(SameObject(UIGameObjectOf(field->m_TextComponent), Path(cases[8].root, {"Text"})));
    EXPECT_TRUE(SameObject(UIGameObjectOf(field->m_Placeholder), Path(cases[8].root, {"Placeholder"})));
    // The placeholder has half the text's alpha: text at 1.0 means a placeholder at 0.5. Halving
    // such a value loses no precision, so the comparison can be exact.
    EXPECT_EQ(Graphic_get_color(&field->m_TextComponent->base.base).a * 0.5f,
              Graphic_get_color(field->m_Placeholder).a);
    auto* scroll = On<UIScrollRect>(cases[10].root, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
    EXPECT_TRUE(
        SameObject(UIGameObjectOf(scroll->m_HorizontalScrollbar), Path(cases[10].root, {"Scrollbar Horizontal"})));
    EXPECT_TRUE(SameObject(UIGameObjectOf(scroll->m_VerticalScrollbar), Path(cases[10].root, {"Scrollbar Vertical"})));
    EXPECT_EQ(kDirectionBottomToTop, Scrollbar_get_direction(scroll->m_VerticalScrollbar));
}

// Covers both ways of placing a child: creating it under a parent, and attaching a finished
// hierarchy afterwards.
TEST_F(DefaultControlsTest, APlacedChildTakesItsParentsLayerAllTheWayDown)
{
    Managed_GameObject* parent = Made(DefaultControls_CreateUIElementRoot(scripting_string_new("Parent"),
                                                                          VuruzEngine_Vector2{10.0f, 10.0f}));
    GameObject_set_layer(parent, 5);
    // Child and toggle are not registered, since both end up below the registered parent.
    Managed_GameObject* child = DefaultControls_CreateUIObject(scripting_string_new("Child"), parent);
    EXPECT_EQ(5, GameObject_get_layer(child));
    Managed_GameObject* toggle = DefaultControls_CreateToggle(DefaultControlsResources{});
    // The toggle was built on its own, so its inner objects can only get layer 5 from this call.
    // Label lies one level below the toggle and Checkmark two, which shows that the change goes
    // past the direct children.
    DefaultControls_SetParentAndAlign(toggle, child);
    EXPECT_EQ(5, GameObject_get_layer(Path(toggle, {"Background", "Checkmark"})));
    EXPECT_EQ(5, GameObject_get_layer(Path(toggle, {"Label"})));

    // With a null parent there is no layer to take over, so the object stays a root on layer 0 and
    // needs registering itself.
    Managed_GameObject* loose = Made(DefaultControls_CreateUIObject(scripting_string_new("Loose"), nullptr));
    EXPECT_EQ(nullptr, Transform_get_parent(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(loose))));
    EXPECT_EQ(0, GameObject_get_layer(loose));
}

} // namespace
