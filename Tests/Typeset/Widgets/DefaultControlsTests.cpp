/*
 * Builds a dropdown and an input field through the default-controls factories and checks the
 * hierarchy, the references and the layout values they come with. Each test places the factory's
 * root under the fixture's canvas and fetches the control component from it. Parts are then found
 * by child names with Path and compared by identity with the fields of the control. The last test
 * also installs a settings object before it calls the factory, since the font is picked up during
 * creation.
 */
#include <gtest/gtest.h>
#include "Tests/Fixtures/Input/TestInputManagerScope.h"
#include "Tests/Typeset/Widgets/TextWidgetFixture.h"
#include "Typeset/FontAsset.h"
#include "Typeset/InputField.h"
#include "Typeset/Settings.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetUI.h"
#include "Typeset/Widgets/DefaultControls.h"
#include "Typeset/Widgets/Dropdown.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/RectMask2D.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ResourcesGeneric.h"

namespace
{
typedef VuruzEngine_Vector2 Vec2;

template <typename T>
T* On(VuruzEngine_GameObject* gameObject, ScriptingClass* klass)
{
    // A null object gives null, so a child that Path did not find shows up as a failed expectation
    // on its component.
    return gameObject != nullptr ? ComponentOfClass<T>(gameObject, klass) : nullptr;
}

bool Same(const void* a, const void* b)
{
    // Two nulls do not count as the same: a reference that was left unset must not match a part
    // that was not found.
    return a != nullptr && a == b;
}

// Exact comparison without a tolerance; the expected values in these tests, such as 0.5 and 150,
// have exact float forms. The tests write the == inside EXPECT_TRUE, because the lookup inside
// gtest's EXPECT_EQ does not find an operator in this unnamed namespace.
bool operator==(Vec2 a, Vec2 b)
{
    return a.x == b.x && a.y == b.y;
}

typedef TextWidgetTest TextDefaultControlsTest;

TEST_F(TextDefaultControlsTest, CreateDropdownGivesAnInactiveTemplateAndShowsTheFirstOption)
{
    VuruzEngine_GameObject* root = Place(TYP_DefaultControls_CreateDropdown(TYP_DefaultControlsResources{}));
    auto* dropdown = On<Typeset_TYP_Dropdown>(root, VO2ROD_CLASS(Typeset_TYP_Dropdown));
    ASSERT_NE(nullptr, dropdown);
    EXPECT_EQ(0, TYP_Dropdown_get_value(dropdown));
    EXPECT_EQ(3, List_get_Count(TYP_Dropdown_get_options(dropdown)));
    VuruzEngine_GameObject* templateObject = Path(root, {"Template"});
    ASSERT_NE(nullptr, templateObject);
    EXPECT_FALSE(GameObject_get_activeSelf(templateObject));
    // The field holds the template's RectTransform and not its game object, so the object is
    // turned into its rect before the comparison.
    EXPECT_TRUE(Same(dropdown->m_Template, RectOf(templateObject)));
    EXPECT_EQ("Option A", Str(TYP_Text_get_text(dropdown->m_CaptionText)));
    EXPECT_TRUE(Same(UIGameObjectOf(dropdown->m_CaptionText), Path(root, {"Label"})));
    EXPECT_EQ(513, TYP_Text_get_alignment(dropdown->m_CaptionText));
    EXPECT_EQ(14.0f, TYP_Text_get_fontSize(dropdown->m_CaptionText));
    // Path goes down one level per name, so this also fixes the nesting: the label sits four
    // levels below the template.
    EXPECT_TRUE(Same(UIGameObjectOf(dropdown->m_ItemText),
                     Path(templateObject, {"Viewport", "Content", "Item", "Item Label"})));
    EXPECT_EQ("Option A", Str(TYP_Text_get_text(dropdown->m_ItemText)));

    // The list scrolls its content vertically behind a hidden mask; its bar gives the room back.
    auto* scroll = On<UIScrollRect>(templateObject, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
    ASSERT_NE(nullptr, scroll);
    auto* bar = On<VuruzEngine_UI_Scrollbar>(Path(templateObject, {"Scrollbar"}), VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    EXPECT_TRUE(Same(scroll->m_VerticalScrollbar, bar));
    EXPECT_EQ(kDirectionBottomToTop, Scrollbar_get_direction(bar));
    EXPECT_FALSE(scroll->m_Horizontal);
    EXPECT_EQ(kScrollMovementClamped, scroll->m_MovementType);
    EXPECT_EQ(kScrollbarAutoHideAndExpandViewport, scroll->m_VerticalScrollbarVisibility);
    // A negative spacing makes the viewport and the bar overlap by 3 units where a positive one
    // would leave a gap.
    EXPECT_EQ(-3.0f, scroll->m_VerticalScrollbarSpacing);
    auto* mask = On<VuruzEngine_UI_Mask>(Path(templateObject, {"Viewport"}), VO2ROD_CLASS(VuruzEngine_UI_Mask));
    ASSERT_NE(nullptr, mask);
    EXPECT_FALSE(mask->m_ShowMaskGraphic);

    VuruzEngine_RectTransform* templateRect = RectOf(templateObject);
    // The pivot is in the middle of the top edge, so the list hangs down from a point 2 units
    // above its anchors.
    EXPECT_TRUE(RectTransform_get_pivot(templateRect) == (Vec2{0.5f, 1.0f}));
    EXPECT_TRUE(RectTransform_get_anchoredPosition(templateRect) == (Vec2{0.0f, 2.0f}));
    EXPECT_TRUE(RectTransform_get_sizeDelta(templateRect) == (Vec2{0.0f, 150.0f}));
}

TEST_F(TextDefaultControlsTest, CreateInputFieldWiresItsTextsInsideAClippedTextArea)
{
    VuruzEngine_GameObject* root = Place(TYP_DefaultControls_CreateInputField(TYP_DefaultControlsResources{}));
    auto* field = On<Typeset_TYP_InputField>(root, VO2ROD_CLASS(Typeset_TYP_InputField));
    ASSERT_NE(nullptr, field);
    VuruzEngine_GameObject* area = Path(root, {"Text Area"});
    ASSERT_NE(nullptr, area);
    EXPECT_NE(nullptr, On<VuruzEngine_UI_RectMask2D>(area, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D)));
    EXPECT_TRUE(Same(field->m_TextViewport, RectOf(area)));
    // Offsets are measured from the anchors, so a positive lower corner and a negative upper
    // corner both point inwards: the inset is 10 at the left and right, 6 at the bottom and 7 at
    // the top.
    EXPECT_TRUE(RectTransform_get_lowerCornerOffset(RectOf(area)) == (Vec2{10.0f, 6.0f}));
    EXPECT_TRUE(RectTransform_get_upperCornerOffset(RectOf(area)) == (Vec2{-10.0f, -7.0f}));

    auto* text = On<Typeset_TypesetUI>(Path(area, {"Text"}), VO2ROD_CLASS(Typeset_TypesetUI));
    auto* placeholder = On<Typeset_TypesetUI>(Path(area, {"Placeholder"}), VO2ROD_CLASS(Typeset_TypesetUI));
    ASSERT_NE(nullptr, text);
    ASSERT_NE(nullptr, placeholder);
    // The field refers to the text through its base part, so the address of that part is compared.
    EXPECT_TRUE(Same(field->m_TextComponent, &text->base));
    EXPECT_TRUE(Same(field->m_Placeholder, placeholder));
    EXPECT_FALSE(text->base.m_enableWordWrapping);
    EXPECT_TRUE(text->base.m_richText);
    EXPECT_EQ(14.0f, text->base.m_fontSize);
    EXPECT_EQ(static_cast<int32_t>(kFontStyleItalic), placeholder->base.m_fontStyle);
    EXPECT_TRUE(placeholder->base.m_extraPadding);
    // The placeholder's alpha is checked as half of the text's, whatever that is, while red is
    // fixed at the byte value 50, about 0.196 as a float.
    EXPECT_FLOAT_EQ(text->base.m_color.a * 0.5f, placeholder->base.m_color.a);
    EXPECT_FLOAT_EQ(50.0f / 255.0f, text->base.m_color.r);
}

// The texts take the project's default font when made; the field then holds it as its own font asset.
TEST_F(TextDefaultControlsTest, CreateInputFieldGivesTheFieldTheFontOfItsText)
{
    // The field reads the input's composition when it shows its label.
    TestInputManagerScope input;
    // The destructor runs on each way out of the body, also when an ASSERT returns early, so the
    // static instance set below does not stay behind for later tests.
    struct Forget
    {
        ~Forget() { TYP_Settings_ResetForTests(); }
    } forget;
    // Settings that were already there could bring a font of their own, and the checks below would
    // then prove nothing about this one.
    ASSERT_EQ(nullptr, TYP_Settings_get_instance());
    Typeset_TYP_FontAsset* font = ScriptableObject_CreateInstance<Typeset_TYP_FontAsset>();
    Typeset_TYP_Settings* settings = TYP_Settings_New();
    ASSERT_NE(nullptr, font);
    ASSERT_NE(nullptr, settings);
    // The two assets are not game objects, so their ids go to m_Loose and not to m_GameObjects,
    // where Place puts the factory's root.
    m_Loose.push_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(font)));
    m_Loose.push_back(EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(settings)));
    settings->defaultFontAsset = font;
    // This has to come before the factory call: the texts look for the default font while they are
    // made, so setting it later would leave them without it.
    VO2ROD_STATICS(Typeset_TYP_Settings)->s_Instance = settings;

    VuruzEngine_GameObject* root = Place(TYP_DefaultControls_CreateInputField(TYP_DefaultControlsResources{}));
    auto* field = On<Typeset_TYP_InputField>(root, VO2ROD_CLASS(Typeset_TYP_InputField));
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(Same(font, TYP_Text_get_font(field->m_TextComponent)));
    EXPECT_TRUE(Same(font, field->m_GlobalFontAsset));
    // The placeholder field has a more general type than a text. The cast is unchecked and holds
    // only because the factory puts a text there, as the test above confirms.
    EXPECT_TRUE(Same(font, TYP_Text_get_font(reinterpret_cast<Typeset_TYP_Text*>(field->m_Placeholder))));
}

} // namespace
