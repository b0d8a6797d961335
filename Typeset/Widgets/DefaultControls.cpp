/*
 * Builds ready-made text, scrollbar, input field and dropdown objects and registers the factories
 * with the scripting runtime. A factory makes its root and children first, then adds graphics and
 * behaviours, wires the references between them, and the two larger ones finish by running a table
 * of rectangles through Apply. The scrollbar is handed to the managed UI's factory, and the
 * dropdown reuses that result inside its template. Shared sizes and colours live in the class
 * statics and are read through Values, which makes sure they have been filled.
 */
#include "Typeset/Widgets/DefaultControls.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Widgets/Dropdown.h"
#include "Typeset/InputField.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "Typeset/TypesetUI.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/DefaultControls/DefaultControls.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "UI/Widgets/RectMask2D.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
typedef VuruzEngine_GameObject GameObject;
typedef VuruzEngine_RectTransform Rect;
typedef VuruzEngine_Vector2 Vec2;
typedef Typeset_TYP_DefaultControls_StaticFields Statics;

constexpr int32_t kImageSliced = 1;
constexpr int32_t kAlignmentLeft = 513;
constexpr const char* kPlaceholderText = "Enter text...";
constexpr const char* const kSampleOptions[] = {"Option A", "Option B", "Option C"};

// Runs the class constructor if it has not run yet, so a factory called before anything else still
// gets the sizes and colours set in DefaultControls_cctor instead of zeros.
Statics* Values()
{
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_DefaultControls));
    return VO2ROD_STATICS(Typeset_TYP_DefaultControls);
}

void DefaultControls_cctor()
{
    // Reads the statics directly: this function is itself the initialisation that Values asks for.
    Statics* statics = VO2ROD_STATICS(Typeset_TYP_DefaultControls);
    statics->thickElementSize = Vec2{160.0f, 30.0f};
    statics->thinElementSize = Vec2{160.0f, 20.0f};
    statics->defaultSelectableColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    // 50 / 255 is about 0.196, a dark grey at full opacity.
    statics->textColor = VuruzEngine_Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
}

// The cast is unchecked, so the object must carry a RectTransform and not a plain Transform.
Rect* RectOf(GameObject* gameObject)
{
    return reinterpret_cast<Rect*>(GameObject_get_transform(gameObject));
}

GameObject* Root(const char* name, Vec2 size)
{
    return DefaultControls_CreateUIElementRoot(scripting_string_new(name), size);
}

GameObject* Child(const char* name, GameObject* parent)
{
    return DefaultControls_CreateUIObject(scripting_string_new(name), parent);
}

// Graphics draw through the canvas renderer beside them.
template <typename T>
T* AddGraphic(GameObject* gameObject, ScriptingClass* klass)
{
    // Get-or-add, so an object that already has a renderer does not receive a second one.
    GetOrAddComponentOfClass<VuruzEngine_CanvasRenderer>(gameObject, VO2ROD_CLASS(VuruzEngine_CanvasRenderer));
    return AddComponentOfClass<T>(gameObject, klass);
}

VuruzEngine_UI_Image* AddImage(GameObject* gameObject, VuruzEngine_Sprite* sprite)
{
    auto* image = AddGraphic<VuruzEngine_UI_Image>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
    Image_set_sprite(image, sprite);
    return image;
}

// With colored false the image keeps the colour it was created with; the dropdown's template and
// viewport use that, while the roots of the input field and the dropdown take the selectable
// colour.
VuruzEngine_UI_Image* AddSliced(GameObject* gameObject, VuruzEngine_Sprite* sprite, bool colored)
{
    VuruzEngine_UI_Image* image = AddImage(gameObject, sprite);
    Image_set_type(image, kImageSliced);
    if (colored)
        Graphic_set_color(&image->base.base, Values()->defaultSelectableColor);
    return image;
}

// Returns the base part of the new canvas text, so the factories can use the TYP_Text setters
// without caring about the concrete component. The pointer refers into the component and owns
// nothing.
Typeset_TYP_Text* AddText(GameObject* gameObject)
{
    return &AddGraphic<Typeset_TypesetUI>(gameObject, VO2ROD_CLASS(Typeset_TypesetUI))->base;
}

// The pointer passes through void, so the compiler checks nothing here: the object must be a
// component whose data begins with its Graphic part, such as an image or a text.
VuruzEngine_UI_Graphic* GraphicOf(const void* graphic)
{
    return static_cast<VuruzEngine_UI_Graphic*>(const_cast<void*>(graphic));
}

// One rectangle of a factory's layout; only the parts a row sets are touched.
struct Placement
{
    // Bits that combine in parts. A row with kSize | kOffsets holds 12, so Apply sets the size and
    // both offsets and ignores the row's pivot and position, which are then written as {}.
    enum : unsigned
    {
        kPivot = 1,
        kPosition = 2,
        kSize = 4,
        kOffsets = 8,
    };
    GameObject* object;
    // The anchors have no bit of their own: Apply writes them for every row, so a row must give
    // both.
    Vec2 anchorMin;
    Vec2 anchorMax;
    unsigned parts;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
    Vec2 offsetMin;
    Vec2 offsetMax;
};

// The order matters. Position, size and offsets are read against the anchors, so those go first.
// Offsets go last because they restate position and size: the input field's text area sets size
// zero, then offsets (10, 6) and (-10, -7), and ends with a size delta of (-20, -13).
void Apply(const Placement& row)
{
    Rect* rect = RectOf(row.object);
    RectTransform_set_anchorMin(rect, row.anchorMin);
    RectTransform_set_anchorMax(rect, row.anchorMax);
    if (row.parts & Placement::kPivot)
        RectTransform_set_pivot(rect, row.pivot);
    if (row.parts & Placement::kPosition)
        RectTransform_set_anchoredPosition(rect, row.position);
    if (row.parts & Placement::kSize)
        RectTransform_set_sizeDelta(rect, row.size);
    if (row.parts & Placement::kOffsets)
    {
        RectTransform_set_lowerCornerOffset(rect, row.offsetMin);
        RectTransform_set_upperCornerOffset(rect, row.offsetMax);
    }
}

DefaultControlsResources Legacy(const TYP_DefaultControlsResources& resources)
{
    // Starts zeroed, so a sprite slot that is not copied below stays null. The two structs name
    // their members differently, which is why they are matched one by one.
    DefaultControlsResources legacy{};
    legacy.standard = resources.standardSprite;
    legacy.background = resources.backgroundSprite;
    legacy.inputField = resources.inputFieldBackground;
    legacy.knob = resources.knobSprite;
    legacy.checkmark = resources.checkmarkSprite;
    legacy.dropdown = resources.dropdownArrowSprite;
    legacy.mask = resources.maskSprite;
    return legacy;
}
} // namespace

void TYP_DefaultControls_SetDefaultTextValues(Typeset_TYP_Text* text)
{
    TYP_Text_set_color(text, Values()->textColor);
    TYP_Text_set_fontSize(text, 14.0f);
}

// No sprite is needed, so the parameter is unnamed; it stays to give the four factories one
// signature.
VuruzEngine_GameObject* TYP_DefaultControls_CreateText(TYP_DefaultControlsResources)
{
    GameObject* root = Root("Text (Typeset)", Vec2{200.0f, 50.0f});
    Typeset_TYP_Text* text = AddText(root);
    TYP_Text_set_text(text, scripting_string_new("New Text"));
    TYP_DefaultControls_SetDefaultTextValues(text);
    return root;
}

VuruzEngine_GameObject* TYP_DefaultControls_CreateScrollbar(TYP_DefaultControlsResources resources)
{
    // The same hierarchy as the managed UI's, whose factory builds it.
    return DefaultControls_CreateScrollbar(Legacy(resources));
}

VuruzEngine_GameObject* TYP_DefaultControls_CreateInputField(TYP_DefaultControlsResources resources)
{
    GameObject* root = Root("InputField (Typeset)", Values()->thickElementSize);
    AddSliced(root, resources.inputFieldBackground, true);
    auto* field = AddComponentOfClass<Typeset_TYP_InputField>(root, VO2ROD_CLASS(Typeset_TYP_InputField));
    DefaultControls_SetDefaultColorTransitionValues(&field->base);

    // The field clips its text to this area, which it also scrolls the text in.
    GameObject* textArea = Child("Text Area", root);
    AddComponentOfClass<VuruzEngine_UI_RectMask2D>(textArea, VO2ROD_CLASS(VuruzEngine_UI_RectMask2D));
    // Both texts are children of the clipping area, so the mask covers them, and the placeholder
    // comes first, so the typed text draws over it.
    GameObject* placeholderObject = Child("Placeholder", textArea);
    GameObject* textObject = Child("Text", textArea);

    Typeset_TYP_Text* placeholder = AddText(placeholderObject);
    TYP_Text_set_text(placeholder, scripting_string_new(kPlaceholderText));
    TYP_Text_set_fontSize(placeholder, 14.0f);
    TYP_Text_set_fontStyle(placeholder, kFontStyleItalic);
    TYP_Text_set_enableWordWrapping(placeholder, false);
    TYP_Text_set_extraPadding(placeholder, true);
    // A copy, so halving the alpha from 1 to 0.5 leaves the shared static colour as it was. For
    // this reason the placeholder does not go through TYP_DefaultControls_SetDefaultTextValues.
    VuruzEngine_Color hint = Values()->textColor;
    hint.a *= 0.5f;
    TYP_Text_set_color(placeholder, hint);

    Typeset_TYP_Text* text = AddText(textObject);
    TYP_Text_set_text(text, scripting_string_new(""));
    TYP_Text_set_enableWordWrapping(text, false);
    TYP_Text_set_extraPadding(text, true);
    TYP_Text_set_richText(text, true);
    TYP_DefaultControls_SetDefaultTextValues(text);

    const Vec2 zero{0.0f, 0.0f};
    const Vec2 one{1.0f, 1.0f};
    const unsigned stretched = Placement::kSize | Placement::kOffsets;
    // Rows follow the member order of Placement. In the 160 x 30 root the text area is 160 - 10 -
    // 10 = 140 wide and 30 - 6 - 7 = 17 high; placeholder and text fill it exactly.
    const Placement layout[] = {
        {textArea, zero, one, stretched, {}, {}, zero, Vec2{10.0f, 6.0f}, Vec2{-10.0f, -7.0f}},
        {placeholderObject, zero, one, stretched, {}, {}, zero, zero, zero},
        {textObject, zero, one, stretched, {}, {}, zero, zero, zero},
    };
    for (const Placement& row : layout)
        Apply(row);

    // These references are set before the font below, because the font property has to find the
    // placeholder to pass the font on.
    field->m_TextViewport = RectOf(textArea);
    field->m_TextComponent = text;
    field->m_Placeholder = GraphicOf(placeholder);
    // Through the property, so the placeholder takes the text's font as well.
    TYP_InputField_set_fontAsset(field, TYP_Text_get_font(text));
    return root;
}

// Makes the whole tree first, then the scrollbar, the item row, the scrolling template and the
// root's own parts. The dropdown component comes late because it is given the template, caption
// and item text as finished objects.
VuruzEngine_GameObject* TYP_DefaultControls_CreateDropdown(TYP_DefaultControlsResources resources)
{
    GameObject* root = Root("Dropdown", Values()->thickElementSize);
    GameObject* label = Child("Label", root);
    GameObject* arrow = Child("Arrow", root);
    GameObject* templateObject = Child("Template", root);
    GameObject* viewport = Child("Viewport", templateObject);
    GameObject* content = Child("Content", viewport);
    // The item must be the first child of the content: TYP_Dropdown_OnSelectItem subtracts one
    // from a row's sibling index to skip it.
    GameObject* item = Child("Item", content);
    GameObject* itemBackground = Child("Item Background", item);
    GameObject* itemCheckmark = Child("Item Checkmark", item);
    GameObject* itemLabel = Child("Item Label", item);

    GameObject* scrollbarObject = TYP_DefaultControls_CreateScrollbar(resources);
    EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(scrollbarObject), scripting_string_new("Scrollbar"));
    DefaultControls_SetParentAndAlign(scrollbarObject, templateObject);
    auto* scrollbar =
        ComponentOfClass<VuruzEngine_UI_Scrollbar>(scrollbarObject, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    Scrollbar_SetDirection(scrollbar, kDirectionBottomToTop, true);
    Rect* scrollbarRect = RectOf(scrollbarObject);
    RectTransform_set_anchorMin(scrollbarRect, Vec2{1.0f, 0.0f});
    RectTransform_set_anchorMax(scrollbarRect, Vec2{1.0f, 1.0f});
    RectTransform_set_pivot(scrollbarRect, Vec2{1.0f, 1.0f});
    // Between anchors 0 and 1 a height delta of 0 gives exactly the template's height. The width
    // is read back after the direction change, so that call has to come first.
    RectTransform_set_sizeDelta(scrollbarRect, Vec2{RectTransform_get_sizeDelta(scrollbarRect).x, 0.0f});

    Typeset_TYP_Text* itemText = AddText(itemLabel);
    TYP_DefaultControls_SetDefaultTextValues(itemText);
    TYP_Text_set_alignment(itemText, kAlignmentLeft);
    VuruzEngine_UI_Image* itemBackgroundImage = AddImage(itemBackground, nullptr);
    Graphic_set_color(GraphicOf(itemBackgroundImage),
                      VuruzEngine_Color{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f});
    VuruzEngine_UI_Image* itemCheckmarkImage = AddImage(itemCheckmark, resources.checkmarkSprite);
    auto* itemToggle = AddComponentOfClass<VuruzEngine_UI_Toggle>(item, VO2ROD_CLASS(VuruzEngine_UI_Toggle));
    // The two graphics have separate jobs: the background takes the tint of the hover and press
    // states, the checkmark shows whether the toggle is on.
    Selectable_set_targetGraphic(&itemToggle->base, GraphicOf(itemBackgroundImage));
    itemToggle->graphic = GraphicOf(itemCheckmarkImage);
    // Set after the checkmark is assigned, so that the toggle already knows which graphic to show.
    Toggle_set_isOn(itemToggle, true);

    AddSliced(templateObject, resources.standardSprite, false);
    auto* scroll = AddComponentOfClass<UIScrollRect>(templateObject, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
    ScrollRect_set_content(scroll, RectOf(content));
    ScrollRect_set_viewport(scroll, RectOf(viewport));
    scroll->m_Horizontal = false;
    scroll->m_MovementType = kScrollMovementClamped;
    ScrollRect_set_verticalScrollbar(scroll, scrollbar);
    ScrollRect_set_verticalScrollbarVisibility(scroll, kScrollbarAutoHideAndExpandViewport);
    // The negative gap lets the expanded viewport reach 3 units under the scrollbar.
    ScrollRect_set_verticalScrollbarSpacing(scroll, -3.0f);

    // The mask clips to the shape of the viewport's image, added below, while that image itself
    // stays invisible.
    auto* mask = AddComponentOfClass<VuruzEngine_UI_Mask>(viewport, VO2ROD_CLASS(VuruzEngine_UI_Mask));
    Mask_set_showMaskGraphic(mask, false);
    AddSliced(viewport, resources.maskSprite, false);

    Typeset_TYP_Text* caption = AddText(label);
    TYP_DefaultControls_SetDefaultTextValues(caption);
    TYP_Text_set_alignment(caption, kAlignmentLeft);
    AddImage(arrow, resources.dropdownArrowSprite);

    VuruzEngine_UI_Image* background = AddSliced(root, resources.standardSprite, true);
    auto* dropdown = AddComponentOfClass<Typeset_TYP_Dropdown>(root, VO2ROD_CLASS(Typeset_TYP_Dropdown));
    Selectable_set_targetGraphic(&dropdown->base, GraphicOf(background));
    DefaultControls_SetDefaultColorTransitionValues(&dropdown->base);
    TYP_Dropdown_set_template(dropdown, RectOf(templateObject));
    TYP_Dropdown_set_captionText(dropdown, caption);
    TYP_Dropdown_set_itemText(dropdown, itemText);

    // Only a sample for whoever looks at the template: AddItem writes each option's own text into
    // the copies.
    TYP_Text_set_text(itemText, scripting_string_new(kSampleOptions[0]));
    for (const char* option : kSampleOptions)
        List_Add(TYP_Dropdown_get_options(dropdown), TYP_OptionData_New(scripting_string_new(option), nullptr));
    // The options were appended straight to the list, which does not touch the caption, so it is
    // filled here, with "Option A" for value 0.
    TYP_Dropdown_RefreshShownValue(dropdown);

    const Vec2 zero{0.0f, 0.0f};
    const Vec2 one{1.0f, 1.0f};
    const Vec2 bottom{1.0f, 0.0f};
    const Vec2 top{0.0f, 1.0f};
    const Vec2 middleLeft{0.0f, 0.5f};
    const Vec2 middleRight{1.0f, 0.5f};
    typedef Placement P;
    // In the 160 x 30 root the label is 160 - 10 - 25 = 125 wide and 30 - 6 - 7 = 17 high. The
    // template hangs by its top edge from the root's bottom edge, raised by 2, as wide as the root
    // and 150 high. Content of 28 around a centred item of 20 leaves 4 above and below, which
    // TYP_Dropdown_Show measures and keeps around the finished rows.
    const Placement layout[] = {
        {label, zero, one, P::kOffsets, {}, {}, {}, Vec2{10.0f, 6.0f}, Vec2{-25.0f, -7.0f}},
        {arrow, middleRight, middleRight, P::kPosition | P::kSize, {}, Vec2{-15.0f, 0.0f}, Vec2{20.0f, 20.0f}, {}, {}},
        {templateObject, zero, bottom, P::kPivot | P::kPosition | P::kSize, Vec2{0.5f, 1.0f}, Vec2{0.0f, 2.0f},
         Vec2{0.0f, 150.0f}, {}, {}},
        {viewport, zero, one, P::kPivot | P::kSize, top, {}, Vec2{-18.0f, 0.0f}, {}, {}},
        {content, top, one, P::kPivot | P::kPosition | P::kSize, Vec2{0.5f, 1.0f}, zero, Vec2{0.0f, 28.0f}, {}, {}},
        {item, middleLeft, middleRight, P::kSize, {}, {}, Vec2{0.0f, 20.0f}, {}, {}},
        {itemBackground, zero, one, P::kSize, {}, {}, zero, {}, {}},
        {itemCheckmark, middleLeft, middleLeft, P::kPosition | P::kSize, {}, Vec2{10.0f, 0.0f}, Vec2{20.0f, 20.0f},
         {}, {}},
        {itemLabel, zero, one, P::kOffsets, {}, {}, {}, Vec2{20.0f, 1.0f}, Vec2{-10.0f, -2.0f}},
    };
    for (const Placement& row : layout)
        Apply(row);

    // Hidden last; TYP_Dropdown_Show switches the template on only while it builds a list from it.
    GameObject_SetActive(templateObject, false);
    return root;
}

VO2ROD_VALUETYPE_BEGIN(Typeset_TYP_DefaultControls_Resources, VUZ_TYPESET_IMAGE, "", "Resources",
                       kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_DefaultControls));
    VO2ROD_FIELD(standardSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(backgroundSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(inputFieldBackground, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(knobSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(checkmarkSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(dropdownArrowSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(maskSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Typeset_TYP_DefaultControls, VUZ_TYPESET_IMAGE, "Typeset", "TYP_DefaultControls",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    typedef Typeset_TYP_DefaultControls_StaticFields Statics;
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, thickElementSize, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Statics, thinElementSize, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Statics, defaultSelectableColor, "VuruzEngine.Color", statics);
    VO2ROD_STATIC_FIELD(Statics, textColor, "VuruzEngine.Color", statics);
    // This is the function that the class initialisation in Values ends up running.
    builder.ClassConstructor(&DefaultControls_cctor);
    const uint32_t factory = kMethodAttrPublic | kMethodAttrStatic;
    const uint32_t helper = kMethodAttrPrivate | kMethodAttrStatic;
    // The slash names a nested type; the text must agree with the Resources class declared above.
    const char* const resources = "Typeset.TYP_DefaultControls/Resources";
    // The private helpers, except SetDefaultTextValues, are the managed UI factory's functions
    // registered under this class too, so both factories run the same code.
    VO2ROD_METHOD("CreateUIElementRoot", DefaultControls_CreateUIElementRoot, "VuruzEngine.GameObject",
                  "System.String,VuruzEngine.Vector2", helper);
    VO2ROD_METHOD("CreateUIObject", DefaultControls_CreateUIObject, "VuruzEngine.GameObject",
                  "System.String,VuruzEngine.GameObject", helper);
    VO2ROD_METHOD("SetParentAndAlign", DefaultControls_SetParentAndAlign, "System.Void",
                  "VuruzEngine.GameObject,VuruzEngine.GameObject", helper);
    VO2ROD_METHOD("SetLayerRecursively", DefaultControls_SetLayerRecursively, "System.Void",
                  "VuruzEngine.GameObject,System.Int32", helper);
    VO2ROD_METHOD("SetDefaultTextValues", TYP_DefaultControls_SetDefaultTextValues, "System.Void", "Typeset.TYP_Text",
                  helper);
    VO2ROD_METHOD("SetDefaultColorTransitionValues", DefaultControls_SetDefaultColorTransitionValues, "System.Void",
                  "VuruzEngine.UI.Selectable", helper);
    VO2ROD_METHOD("CreateText", TYP_DefaultControls_CreateText, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateScrollbar", TYP_DefaultControls_CreateScrollbar, "VuruzEngine.GameObject", resources,
                  factory);
    VO2ROD_METHOD("CreateInputField", TYP_DefaultControls_CreateInputField, "VuruzEngine.GameObject", resources,
                  factory);
    VO2ROD_METHOD("CreateDropdown", TYP_DefaultControls_CreateDropdown, "VuruzEngine.GameObject", resources, factory);
VO2ROD_CLASS_END()
