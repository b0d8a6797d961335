/*
 * Builds ready-made UI controls as small trees of game objects and returns the unparented root of
 * each, leaving the caller to place it. A factory creates the root at a default size from the
 * class statics, hangs named children under it, adds graphics and behaviour components, wires the
 * references between them, and then lays the rects out by anchors, size deltas and insets. Sprites
 * come from the caller's resources record, while default sizes and colours come from statics that
 * the class constructor fills on first use. The scroll view and the dropdown reuse the scrollbar
 * factory for their bars. The tables at the end register the class, its nested resources type and
 * the methods with the scripting runtime.
 */
#include "UI/DefaultControls/DefaultControls.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/Dropdowns/ComponentsByClass.h"
#include "UI/Dropdowns/Dropdown.h"
#include "UI/Effects/RawImage.h"
#include "UI/InputFields/InputField.h"
#include "UI/ScrollViews/ScrollRect.h"
#include "UI/Selectables/Button.h"
#include "UI/Widgets/Image.h"
#include "UI/Widgets/Mask.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
typedef VuruzEngine_GameObject GameObject;
typedef VuruzEngine_RectTransform Rect;
typedef VuruzEngine_Vector2 Vec2;
typedef VuruzEngine_UI_DefaultControls_StaticFields Statics;

// Text anchors, the image type and the font style the factory uses.
constexpr int32_t kMiddleLeft = 3;
constexpr int32_t kMiddleCenter = 4;
constexpr int32_t kImageSliced = 1;
constexpr int32_t kFontStyleItalic = 2;

// The way to the class statics from this code. It asks for class initialisation before each read,
// because a direct C++ call to a factory does not otherwise run the class constructor, and the
// sizes and colours would be read before they are filled.
Statics* Sizes()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_DefaultControls));
    return VO2ROD_STATICS(VuruzEngine_UI_DefaultControls);
}

// Fetches the statics directly instead of through Sizes, which would request the very
// initialisation that is running here.
void DefaultControls_cctor()
{
    Statics* statics = VO2ROD_STATICS(VuruzEngine_UI_DefaultControls);
    statics->s_ThickElementSize = Vec2{160.0f, 30.0f};
    statics->s_ThinElementSize = Vec2{160.0f, 20.0f};
    statics->s_ImageElementSize = Vec2{100.0f, 100.0f};
    statics->s_DefaultSelectableColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 1.0f};
    // White at about 39 percent opacity, so whatever lies behind a panel or scroll view shows
    // through.
    statics->s_PanelColor = VuruzEngine_Color{1.0f, 1.0f, 1.0f, 0.392f};
    // The channels are fractions of one: 50 / 255 is about 0.196, a dark grey.
    statics->s_TextColor = VuruzEngine_Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
}

// Holds just for objects made with a rect transform, as those from Root and Child are: the cast
// does not check the transform's real type.
Rect* RectOf(GameObject* gameObject)
{
    return reinterpret_cast<Rect*>(GameObject_get_transform(gameObject));
}

// Goes through the registered helper, so the name is turned into a managed string here and back to
// UTF-8 there.
GameObject* Root(const char* name, Vec2 size)
{
    return DefaultControls_CreateUIElementRoot(scripting_string_new(name), size);
}

// Children are appended, so the order of the Child calls in a factory is also the drawing order
// among siblings: a later sibling is drawn over an earlier one.
GameObject* Child(const char* name, GameObject* parent)
{
    return DefaultControls_CreateUIObject(scripting_string_new(name), parent);
}

// A graphic draws through the canvas renderer beside it.
template <typename T>
T* AddGraphic(GameObject* gameObject, ScriptingClass* klass)
{
    // Reuses a renderer that is already on the object, and makes sure one is present before the
    // graphic is added.
    GetOrAddComponentOfClass<VuruzEngine_CanvasRenderer>(gameObject, VO2ROD_CLASS(VuruzEngine_CanvasRenderer));
    return AddComponentOfClass<T>(gameObject, klass);
}

// Leaves the image type at its default. Callers that need borders kept while the rect stretches
// use AddSlicedImage instead.
VuruzEngine_UI_Image* AddImage(GameObject* gameObject, VuruzEngine_Sprite* sprite)
{
    auto* image = AddGraphic<VuruzEngine_UI_Image>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Image));
    Image_set_sprite(image, sprite);
    return image;
}

// A sliced image keeps the sprite's border at its own size and stretches the middle, so one sprite
// serves rects of many sizes.
VuruzEngine_UI_Image* AddSlicedImage(GameObject* gameObject, VuruzEngine_Sprite* sprite)
{
    VuruzEngine_UI_Image* image = AddImage(gameObject, sprite);
    Image_set_type(image, kImageSliced);
    return image;
}

VuruzEngine_UI_Image* AddSlicedImage(GameObject* gameObject, VuruzEngine_Sprite* sprite, VuruzEngine_Color color)
{
    VuruzEngine_UI_Image* image = AddSlicedImage(gameObject, sprite);
    Graphic_set_color(&image->base.base, color);
    return image;
}

// A null text means the component's own initial text is left alone; the dropdown uses this for
// labels it fills later. Colour and font are set in either case.
VuruzEngine_UI_Text* AddText(GameObject* gameObject, const char* text)
{
    auto* label = AddGraphic<VuruzEngine_UI_Text>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Text));
    if (text != nullptr)
        Text_set_text(label, scripting_string_new(text));
    DefaultControls_SetDefaultTextValues(label);
    return label;
}

// The Graphic part is embedded two levels down in the image, so its address stays tied to the
// image and nothing is allocated.
VuruzEngine_UI_Graphic* GraphicOf(VuruzEngine_UI_Image* image)
{
    return &image->base.base;
}

// Sets the anchors alone. The size delta and anchored position keep their values but are now
// measured against the new anchors, which is why callers normally set those as well.
void Place(Rect* rect, Vec2 anchorMin, Vec2 anchorMax)
{
    RectTransform_set_anchorMin(rect, anchorMin);
    RectTransform_set_anchorMax(rect, anchorMax);
}

// With anchors at the parent's corners, a zero size delta makes the rect exactly as large as its
// parent. The anchored position is not touched, so a rect that had been moved would stay shifted.
void Stretch(Rect* rect)
{
    Place(rect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    RectTransform_set_sizeDelta(rect, Vec2{0.0f, 0.0f});
}

// Offsets run from the anchor corners to the rect's own corners. For a stretched rect, a positive
// lower offset and a negative upper one both pull the edges inwards.
void Inset(Rect* rect, Vec2 offsetMin, Vec2 offsetMax)
{
    RectTransform_set_lowerCornerOffset(rect, offsetMin);
    RectTransform_set_upperCornerOffset(rect, offsetMax);
}

// A scrollbar made by the factory, renamed and put under parent.
VuruzEngine_UI_Scrollbar* ScrollbarUnder(GameObject* parent, const char* name, DefaultControlsResources resources)
{
    GameObject* gameObject = DefaultControls_CreateScrollbar(resources);
    EngineObject_set_name(reinterpret_cast<VuruzEngine_Object*>(gameObject), scripting_string_new(name));
    // The scrollbar arrives with its sliding area and handle already below it, so the layer has to
    // be passed down the whole subtree, which this call does.
    DefaultControls_SetParentAndAlign(gameObject, parent);
    return ComponentOfClass<VuruzEngine_UI_Scrollbar>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
}

// Bottom to top along the right edge, as tall as its parent.
void PlaceVerticalScrollbar(VuruzEngine_UI_Scrollbar* scrollbar)
{
    // Turn the bar before its size is read. Turning with the layout included swaps the axes, so
    // the 160 by 20 bar becomes 20 wide; reading x earlier would keep 160 as the width.
    Scrollbar_SetDirection(scrollbar, kDirectionBottomToTop, true);
    Rect* rect = RectOf(UIGameObjectOf(scrollbar));
    Place(rect, Vec2{1.0f, 0.0f}, Vec2{1.0f, 1.0f});
    // The pivot in the top right corner keeps the bar inside the parent's right edge, growing to
    // the left and downwards.
    RectTransform_set_pivot(rect, Vec2{1.0f, 1.0f});
    RectTransform_set_sizeDelta(rect, Vec2{RectTransform_get_sizeDelta(rect).x, 0.0f});
}

// The mask clips the viewport's children to the shape of the image on the same object. Hiding the
// mask graphic keeps that image out of the picture while it still gives the shape.
void AddMaskImage(GameObject* viewport, DefaultControlsResources resources)
{
    auto* mask = AddComponentOfClass<VuruzEngine_UI_Mask>(viewport, VO2ROD_CLASS(VuruzEngine_UI_Mask));
    Mask_set_showMaskGraphic(mask, false);
    AddSlicedImage(viewport, resources.mask);
}

// Content and viewport are connected here; scrollbars, movement and visibility are left to the
// caller because the dropdown and the scroll view differ in them.
UIScrollRect* AddScrollView(GameObject* gameObject, GameObject* content, GameObject* viewport)
{
    auto* scroll = AddComponentOfClass<UIScrollRect>(gameObject, VO2ROD_CLASS(VuruzEngine_UI_ScrollRect));
    ScrollRect_set_content(scroll, RectOf(content));
    ScrollRect_set_viewport(scroll, RectOf(viewport));
    return scroll;
}

} // namespace

VuruzEngine_GameObject* DefaultControls_CreateUIElementRoot(ScriptingString* name, VuruzEngine_Vector2 size)
{
    // NewRectObject is handed a pointer into the converted name, which lasts no longer than this
    // statement.
    GameObject* root = NewRectObject(scripting_string_to_utf8(name).c_str());
    RectTransform_set_sizeDelta(RectOf(root), size);
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateUIObject(ScriptingString* name, VuruzEngine_GameObject* parent)
{
    GameObject* child = NewRectObject(scripting_string_to_utf8(name).c_str());
    DefaultControls_SetParentAndAlign(child, parent);
    return child;
}

// Hangs child under parent and gives the child's whole subtree the parent's layer, so that cameras
// and raycasts which filter by layer treat them alike.
void DefaultControls_SetParentAndAlign(VuruzEngine_GameObject* child, VuruzEngine_GameObject* parent)
{
    // Without a parent the child stays a root object and keeps its own layer.
    if (!UIExists(parent))
        return;
    // False keeps the local position, rotation and scale instead of the world ones, so the child
    // takes up its layout relative to the new parent.
    Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(child)),
                        reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(parent)), false);
    DefaultControls_SetLayerRecursively(child, GameObject_get_layer(parent));
}

// Depth first: the object itself, then each child's subtree. Inactive children are reached too,
// since the walk follows the transforms. The recursion goes as deep as the hierarchy.
void DefaultControls_SetLayerRecursively(VuruzEngine_GameObject* gameObject, int32_t layer)
{
    GameObject_set_layer(gameObject, layer);
    auto* transform = reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(gameObject));
    for (int32_t i = 0; i < Transform_get_childCount(transform); ++i)
        DefaultControls_SetLayerRecursively(UIGameObjectOf(Transform_GetChild(transform, i)), layer);
}

void DefaultControls_SetDefaultTextValues(VuruzEngine_UI_Text* text)
{
    Graphic_set_color(&text->base.base, Sizes()->s_TextColor);
    Text_AssignDefaultFont(text);
}

// The greys a transition could use are worked out and left unused: every selectable the factory
// makes keeps the default colour block.
void DefaultControls_SetDefaultColorTransitionValues(VuruzEngine_UI_Selectable* selectable)
{
    (void)selectable->m_Colors;
}

// A panel fills whatever it is later put under. The root starts with a size delta of 160 by 30,
// which has to be zeroed once the anchors are stretched; otherwise the panel would be that much
// larger than its parent.
VuruzEngine_GameObject* DefaultControls_CreatePanel(DefaultControlsResources resources)
{
    GameObject* root = Root("Panel", Sizes()->s_ThickElementSize);
    Rect* rect = RectOf(root);
    Place(rect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    RectTransform_set_anchoredPosition(rect, Vec2{0.0f, 0.0f});
    RectTransform_set_sizeDelta(rect, Vec2{0.0f, 0.0f});
    AddSlicedImage(root, resources.background, Sizes()->s_PanelColor);
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateButton(DefaultControlsResources resources)
{
    GameObject* root = Root("Button", Sizes()->s_ThickElementSize);
    GameObject* label = Child("Text", root);
    // The image goes on before the button. No target graphic is assigned here, unlike in the
    // slider and the toggle, so the button relies on finding a graphic on its own object.
    AddSlicedImage(root, resources.standard, Sizes()->s_DefaultSelectableColor);
    AddComponentOfClass<VuruzEngine_UI_Button>(root, VO2ROD_CLASS(VuruzEngine_UI_Button));
    VuruzEngine_UI_Text* text = AddText(label, "Button");
    Text_set_alignment(text, kMiddleCenter);
    // The label covers the whole button, so centring the text in the label centres it in the
    // button.
    Stretch(RectOf(label));
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateText()
{
    GameObject* root = Root("Text", Sizes()->s_ThickElementSize);
    AddText(root, "New Text");
    return root;
}

// Adds the component directly instead of through AddImage, so no sprite is assigned and the image
// keeps its default type.
VuruzEngine_GameObject* DefaultControls_CreateImage()
{
    GameObject* root = Root("Image", Sizes()->s_ImageElementSize);
    AddGraphic<VuruzEngine_UI_Image>(root, VO2ROD_CLASS(VuruzEngine_UI_Image));
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateRawImage()
{
    GameObject* root = Root("RawImage", Sizes()->s_ImageElementSize);
    AddGraphic<VuruzEngine_UI_RawImage>(root, VO2ROD_CLASS(VuruzEngine_UI_RawImage));
    return root;
}

// Two invisible areas frame the moving parts: the slider drives the anchors of the fill and the
// handle inside them as its value changes. The background, fill and handle branches are created in
// that order so that the handle ends up on top.
VuruzEngine_GameObject* DefaultControls_CreateSlider(DefaultControlsResources resources)
{
    const VuruzEngine_Color color = Sizes()->s_DefaultSelectableColor;
    GameObject* root = Root("Slider", Sizes()->s_ThinElementSize);
    GameObject* background = Child("Background", root);
    GameObject* fillArea = Child("Fill Area", root);
    GameObject* fill = Child("Fill", fillArea);
    GameObject* handleArea = Child("Handle Slide Area", root);
    GameObject* handle = Child("Handle", handleArea);

    AddSlicedImage(background, resources.background, color);
    // The track takes the middle half of the height: 10 of the default 20 units.
    Place(RectOf(background), Vec2{0.0f, 0.25f}, Vec2{1.0f, 0.75f});
    RectTransform_set_sizeDelta(RectOf(background), Vec2{0.0f, 0.0f});

    Place(RectOf(fillArea), Vec2{0.0f, 0.25f}, Vec2{1.0f, 0.75f});
    // On a 160 wide slider the area is 140 wide and shifted 5 to the left, so it spans 5 to 145.
    RectTransform_set_anchoredPosition(RectOf(fillArea), Vec2{-5.0f, 0.0f});
    RectTransform_set_sizeDelta(RectOf(fillArea), Vec2{-20.0f, 0.0f});

    AddSlicedImage(fill, resources.standard, color);
    // The extra 10 units reach 5 past each end of the anchored span. At value v the fill therefore
    // ends at 10 + 140v, which is also the handle's centre, so no gap shows between them.
    RectTransform_set_sizeDelta(RectOf(fill), Vec2{10.0f, 0.0f});

    // Centred and 20 narrower than the slider, the area spans 10 to 150. A 20 wide handle centred
    // on either end then just touches the slider's edge instead of passing it.
    RectTransform_set_sizeDelta(RectOf(handleArea), Vec2{-20.0f, 0.0f});
    Place(RectOf(handleArea), Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});

    VuruzEngine_UI_Image* handleImage = AddImage(handle, resources.knob);
    Graphic_set_color(GraphicOf(handleImage), color);
    RectTransform_set_sizeDelta(RectOf(handle), Vec2{20.0f, 0.0f});

    auto* slider = AddComponentOfClass<VuruzEngine_UI_Slider>(root, VO2ROD_CLASS(VuruzEngine_UI_Slider));
    Slider_set_fillRect(slider, RectOf(fill));
    Slider_set_handleRect(slider, RectOf(handle));
    Selectable_set_targetGraphic(&slider->base, GraphicOf(handleImage));
    Slider_set_direction(slider, kDirectionLeftToRight);
    DefaultControls_SetDefaultColorTransitionValues(&slider->base);
    return root;
}

// Made in horizontal proportions; PlaceVerticalScrollbar turns it where an upright bar is needed.
VuruzEngine_GameObject* DefaultControls_CreateScrollbar(DefaultControlsResources resources)
{
    const VuruzEngine_Color color = Sizes()->s_DefaultSelectableColor;
    GameObject* root = Root("Scrollbar", Sizes()->s_ThinElementSize);
    GameObject* slidingArea = Child("Sliding Area", root);
    GameObject* handle = Child("Handle", slidingArea);
    AddSlicedImage(root, resources.background, color);
    VuruzEngine_UI_Image* handleImage = AddSlicedImage(handle, resources.standard, color);

    // The area gives up 20 units on each axis and the handle gets them back below. On a 160 by 20
    // bar the area is 140 by 0, and the handle is 20 high and reaches 10 beyond its anchored span
    // at both ends, so it can never shrink below 20 wide.
    RectTransform_set_sizeDelta(RectOf(slidingArea), Vec2{-20.0f, -20.0f});
    Place(RectOf(slidingArea), Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    RectTransform_set_sizeDelta(RectOf(handle), Vec2{20.0f, 20.0f});

    auto* scrollbar = AddComponentOfClass<VuruzEngine_UI_Scrollbar>(root, VO2ROD_CLASS(VuruzEngine_UI_Scrollbar));
    Scrollbar_set_handleRect(scrollbar, RectOf(handle));
    Selectable_set_targetGraphic(&scrollbar->base, GraphicOf(handleImage));
    DefaultControls_SetDefaultColorTransitionValues(&scrollbar->base);
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateToggle(DefaultControlsResources resources)
{
    GameObject* root = Root("Toggle", Sizes()->s_ThinElementSize);
    GameObject* background = Child("Background", root);
    GameObject* checkmark = Child("Checkmark", background);
    GameObject* label = Child("Label", root);

    // The toggle sits on the root while its graphics are on children, so both references have to
    // be wired by hand below.
    auto* toggle = AddComponentOfClass<VuruzEngine_UI_Toggle>(root, VO2ROD_CLASS(VuruzEngine_UI_Toggle));
    Toggle_set_isOn(toggle, true);

    VuruzEngine_UI_Image* backgroundImage =
        AddSlicedImage(background, resources.standard, Sizes()->s_DefaultSelectableColor);
    VuruzEngine_UI_Image* checkmarkImage = AddImage(checkmark, resources.checkmark);
    AddText(label, "Toggle");

    // The checkmark is what the on state shows and hides; the box behind it is the target graphic
    // that reacts to hovering and pressing.
    toggle->graphic = GraphicOf(checkmarkImage);
    Selectable_set_targetGraphic(&toggle->base, GraphicOf(backgroundImage));
    DefaultControls_SetDefaultColorTransitionValues(&toggle->base);

    Rect* backgroundRect = RectOf(background);
    Place(backgroundRect, Vec2{0.0f, 1.0f}, Vec2{0.0f, 1.0f});
    // The box is 20 by 20 with its centre 10 in and 10 down from the top left corner, so it lies
    // flush with that corner.
    RectTransform_set_anchoredPosition(backgroundRect, Vec2{10.0f, -10.0f});
    RectTransform_set_sizeDelta(backgroundRect, Vec2{20.0f, 20.0f});

    Rect* checkmarkRect = RectOf(checkmark);
    Place(checkmarkRect, Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f});
    RectTransform_set_anchoredPosition(checkmarkRect, Vec2{0.0f, 0.0f});
    RectTransform_set_sizeDelta(checkmarkRect, Vec2{20.0f, 20.0f});

    Rect* labelRect = RectOf(label);
    Place(labelRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    // The text starts 3 units to the right of the 20 wide box. At the default 160 by 20 the label
    // measures 132 by 17.
    Inset(labelRect, Vec2{23.0f, 1.0f}, Vec2{-5.0f, -2.0f});
    return root;
}

VuruzEngine_GameObject* DefaultControls_CreateInputField(DefaultControlsResources resources)
{
    GameObject* root = Root("InputField", Sizes()->s_ThickElementSize);
    // Created before the text object, so typed text is drawn over the prompt.
    GameObject* placeholderObject = Child("Placeholder", root);
    GameObject* textObject = Child("Text", root);

    // As with the button, the image is on the root before the selectable component and no target
    // graphic is assigned.
    AddSlicedImage(root, resources.inputField, Sizes()->s_DefaultSelectableColor);
    auto* field = AddComponentOfClass<VuruzEngine_UI_InputField>(root, VO2ROD_CLASS(VuruzEngine_UI_InputField));
    DefaultControls_SetDefaultColorTransitionValues(&field->base);

    VuruzEngine_UI_Text* text = AddText(textObject, "");
    // Typed markup must appear as the characters entered, not be interpreted as formatting.
    Text_set_richText(text, false);
    // The prompt reads as a hint: italic, at half the text's opacity.
    auto* placeholder = AddGraphic<VuruzEngine_UI_Text>(placeholderObject, VO2ROD_CLASS(VuruzEngine_UI_Text));
    Text_set_text(placeholder, scripting_string_new("Enter text..."));
    Text_set_fontStyle(placeholder, kFontStyleItalic);
    // Read after AddText has applied the default colour. The placeholder is not made by AddText,
    // so this copy is where its colour comes from: alpha 1 becomes 0.5.
    VuruzEngine_Color color = Graphic_get_color(&text->base.base);
    color.a *= 0.5f;
    Graphic_set_color(&placeholder->base.base, color);

    // Both texts get the same rect, so the prompt and the typed text start at the same spot. In
    // the default 160 by 30 field that rect is 140 by 17.
    for (GameObject* child : {textObject, placeholderObject})
    {
        Stretch(RectOf(child));
        Inset(RectOf(child), Vec2{10.0f, 6.0f}, Vec2{-10.0f, -7.0f});
    }
    InputField_set_textComponent(field, text);
    InputField_set_placeholder(field, &placeholder->base.base);
    return root;
}

// Builds the visible box plus a hidden template, a scroll view holding one sample item, from which
// the list is produced when the dropdown opens. Components and references come first, then the
// rects, and the template is switched off last.
VuruzEngine_GameObject* DefaultControls_CreateDropdown(DefaultControlsResources resources)
{
    GameObject* root = Root("Dropdown", Sizes()->s_ThickElementSize);
    GameObject* label = Child("Label", root);
    GameObject* arrow = Child("Arrow", root);
    GameObject* templateObject = Child("Template", root);
    GameObject* viewport = Child("Viewport", templateObject);
    GameObject* content = Child("Content", viewport);
    GameObject* item = Child("Item", content);
    GameObject* itemBackground = Child("Item Background", item);
    GameObject* itemCheckmark = Child("Item Checkmark", item);
    GameObject* itemLabel = Child("Item Label", item);
    // Added after the viewport, so the bar is drawn over the list.
    VuruzEngine_UI_Scrollbar* scrollbar = ScrollbarUnder(templateObject, "Scrollbar", resources);
    PlaceVerticalScrollbar(scrollbar);

    VuruzEngine_UI_Text* itemText = AddText(itemLabel, nullptr);
    Text_set_alignment(itemText, kMiddleLeft);
    // Without a sprite the image is a plain rectangle, tinted a very light grey: 245 / 255 is
    // about 0.96.
    VuruzEngine_UI_Image* itemBackgroundImage = AddImage(itemBackground, nullptr);
    Graphic_set_color(GraphicOf(itemBackgroundImage),
                      VuruzEngine_Color{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f});
    VuruzEngine_UI_Image* itemCheckmarkImage = AddImage(itemCheckmark, resources.checkmark);
    auto* itemToggle = AddComponentOfClass<VuruzEngine_UI_Toggle>(item, VO2ROD_CLASS(VuruzEngine_UI_Toggle));
    Selectable_set_targetGraphic(&itemToggle->base, GraphicOf(itemBackgroundImage));
    itemToggle->graphic = GraphicOf(itemCheckmarkImage);
    Toggle_set_isOn(itemToggle, true);

    AddSlicedImage(templateObject, resources.standard);
    UIScrollRect* scroll = AddScrollView(templateObject, content, viewport);
    // The list moves vertically and stops hard at its ends instead of springing back.
    scroll->m_Horizontal = false;
    scroll->m_MovementType = kScrollMovementClamped;
    ScrollRect_set_verticalScrollbar(scroll, scrollbar);
    ScrollRect_set_verticalScrollbarVisibility(scroll, kScrollbarAutoHideAndExpandViewport);
    // Negative spacing lets the viewport run 3 units under the bar: a 20 wide bar costs the
    // viewport 17 units while it is shown.
    ScrollRect_set_verticalScrollbarSpacing(scroll, -3.0f);
    AddMaskImage(viewport, resources);

    VuruzEngine_UI_Text* caption = AddText(label, nullptr);
    Text_set_alignment(caption, kMiddleLeft);
    AddImage(arrow, resources.dropdown);

    VuruzEngine_UI_Image* backgroundImage = AddSlicedImage(root, resources.standard, Sizes()->s_DefaultSelectableColor);
    auto* dropdown = AddComponentOfClass<VuruzEngine_UI_Dropdown>(root, VO2ROD_CLASS(VuruzEngine_UI_Dropdown));
    Selectable_set_targetGraphic(&dropdown->base, GraphicOf(backgroundImage));
    DefaultControls_SetDefaultColorTransitionValues(&dropdown->base);
    // The template, caption and item text must lie in the hierarchy built above, since the
    // dropdown finds the matching parts of an opened list from them.
    Dropdown_set_template(dropdown, RectOf(templateObject));
    Dropdown_set_captionText(dropdown, caption);
    Dropdown_set_itemText(dropdown, itemText);
    const char* const samples[] = {"Option A", "Option B", "Option C"};
    Text_set_text(itemText, scripting_string_new(samples[0]));
    // The options go straight into the list, which does not update the caption, hence the explicit
    // refresh after the loop.
    for (const char* sample : samples)
        List_Add(Dropdown_get_options(dropdown), OptionData_New(scripting_string_new(sample), nullptr));
    Dropdown_RefreshShownValue(dropdown);

    Rect* labelRect = RectOf(label);
    Place(labelRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    // The right inset of 25 ends the caption where the arrow begins: the arrow is 20 wide and
    // centred 15 from the right edge, so it covers the stretch from 25 to 5.
    Inset(labelRect, Vec2{10.0f, 6.0f}, Vec2{-25.0f, -7.0f});

    Rect* arrowRect = RectOf(arrow);
    Place(arrowRect, Vec2{1.0f, 0.5f}, Vec2{1.0f, 0.5f});
    RectTransform_set_sizeDelta(arrowRect, Vec2{20.0f, 20.0f});
    RectTransform_set_anchoredPosition(arrowRect, Vec2{-15.0f, 0.0f});

    Rect* templateRect = RectOf(templateObject);
    // The list hangs from the bottom edge of the box and is as wide as the box. With the pivot at
    // its top and a y of 2, it overlaps the box by 2 units and extends 150 down from there.
    Place(templateRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f});
    RectTransform_set_pivot(templateRect, Vec2{0.5f, 1.0f});
    RectTransform_set_anchoredPosition(templateRect, Vec2{0.0f, 2.0f});
    RectTransform_set_sizeDelta(templateRect, Vec2{0.0f, 150.0f});

    Rect* viewportRect = RectOf(viewport);
    Place(viewportRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    // Pinned to the left by its pivot, the viewport leaves 18 units free on the right for the
    // scrollbar.
    RectTransform_set_sizeDelta(viewportRect, Vec2{-18.0f, 0.0f});
    RectTransform_set_pivot(viewportRect, Vec2{0.0f, 1.0f});

    Rect* contentRect = RectOf(content);
    // Anchored to the viewport's top edge with the pivot at the top, so added height grows
    // downwards. The 28 units hold one 20 high item with 4 to spare above and below.
    Place(contentRect, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f});
    RectTransform_set_pivot(contentRect, Vec2{0.5f, 1.0f});
    RectTransform_set_anchoredPosition(contentRect, Vec2{0.0f, 0.0f});
    RectTransform_set_sizeDelta(contentRect, Vec2{0.0f, 28.0f});

    Rect* itemRect = RectOf(item);
    Place(itemRect, Vec2{0.0f, 0.5f}, Vec2{1.0f, 0.5f});
    RectTransform_set_sizeDelta(itemRect, Vec2{0.0f, 20.0f});

    Stretch(RectOf(itemBackground));

    Rect* checkmarkRect = RectOf(itemCheckmark);
    Place(checkmarkRect, Vec2{0.0f, 0.5f}, Vec2{0.0f, 0.5f});
    RectTransform_set_sizeDelta(checkmarkRect, Vec2{20.0f, 20.0f});
    // Centred 10 from the left and 20 wide, the checkmark covers 0 to 20, and the item label's
    // left inset of 20 starts right after it.
    RectTransform_set_anchoredPosition(checkmarkRect, Vec2{10.0f, 0.0f});

    Rect* itemLabelRect = RectOf(itemLabel);
    Place(itemLabelRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 1.0f});
    Inset(itemLabelRect, Vec2{20.0f, 1.0f}, Vec2{-10.0f, -2.0f});

    // The template must stay hidden until the dropdown opens. Doing this last means the components
    // above were all added and set up on an active object.
    GameObject_SetActive(templateObject, false);
    return root;
}

// Both bars are made here, in contrast to the dropdown's vertical one, and both scroll directions
// stay at their defaults.
VuruzEngine_GameObject* DefaultControls_CreateScrollView(DefaultControlsResources resources)
{
    GameObject* root = Root("Scroll View", Vec2{200.0f, 200.0f});
    GameObject* viewport = Child("Viewport", root);
    GameObject* content = Child("Content", viewport);

    VuruzEngine_UI_Scrollbar* horizontal = ScrollbarUnder(root, "Scrollbar Horizontal", resources);
    Rect* horizontalRect = RectOf(UIGameObjectOf(horizontal));
    Place(horizontalRect, Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f});
    RectTransform_set_pivot(horizontalRect, Vec2{0.0f, 0.0f});
    // Width follows the parent and the height of 20 from the scrollbar factory is kept. This
    // mirrors what PlaceVerticalScrollbar does for the other axis, without the turn.
    RectTransform_set_sizeDelta(horizontalRect, Vec2{0.0f, RectTransform_get_sizeDelta(horizontalRect).y});

    VuruzEngine_UI_Scrollbar* vertical = ScrollbarUnder(root, "Scrollbar Vertical", resources);
    PlaceVerticalScrollbar(vertical);

    Rect* viewportRect = RectOf(viewport);
    // No room is reserved for the bars: under the visibility mode chosen below, the scroll view
    // itself shrinks the viewport while a bar is shown.
    Stretch(viewportRect);
    RectTransform_set_pivot(viewportRect, Vec2{0.0f, 1.0f});

    Rect* contentRect = RectOf(content);
    Place(contentRect, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f});
    // At 300 the content is taller than the 200 high view, so a new scroll view has something to
    // scroll vertically.
    RectTransform_set_sizeDelta(contentRect, Vec2{0.0f, 300.0f});
    RectTransform_set_pivot(contentRect, Vec2{0.0f, 1.0f});

    UIScrollRect* scroll = AddScrollView(root, content, viewport);
    ScrollRect_set_horizontalScrollbar(scroll, horizontal);
    ScrollRect_set_verticalScrollbar(scroll, vertical);
    ScrollRect_set_horizontalScrollbarVisibility(scroll, kScrollbarAutoHideAndExpandViewport);
    ScrollRect_set_verticalScrollbarVisibility(scroll, kScrollbarAutoHideAndExpandViewport);
    ScrollRect_set_horizontalScrollbarSpacing(scroll, -3.0f);
    ScrollRect_set_verticalScrollbarSpacing(scroll, -3.0f);

    AddSlicedImage(root, resources.background, Sizes()->s_PanelColor);
    AddMaskImage(viewport, resources);
    return root;
}

// Describes the by-value record of sprites to the runtime. Each field named here must exist under
// the same name in the C++ struct.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_DefaultControls_Resources, VUZ_UI_LIBRARY_IMAGE, "", "Resources",
                       kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_DefaultControls));
    VO2ROD_FIELD(standard, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(background, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(inputField, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(knob, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(checkmark, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(dropdown, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(mask, "VuruzEngine.Sprite", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_DefaultControls, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "DefaultControls",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    typedef VuruzEngine_UI_DefaultControls_StaticFields Statics;
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_ThickElementSize, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Statics, s_ThinElementSize, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Statics, s_ImageElementSize, "VuruzEngine.Vector2", statics);
    VO2ROD_STATIC_FIELD(Statics, s_DefaultSelectableColor, "VuruzEngine.Color", statics);
    VO2ROD_STATIC_FIELD(Statics, s_PanelColor, "VuruzEngine.Color", statics);
    VO2ROD_STATIC_FIELD(Statics, s_TextColor, "VuruzEngine.Color", statics);
    // This registration is what lets the class initialisation requested in Sizes reach the
    // constructor.
    builder.ClassConstructor(&DefaultControls_cctor);
    const uint32_t factory = kMethodAttrPublic | kMethodAttrStatic;
    const uint32_t helper = kMethodAttrPrivate | kMethodAttrStatic;
    // A nested type is written with a slash after its declaring type. Its spelling must agree with
    // the names registered for the two types.
    const char* const resources = "VuruzEngine.UI.DefaultControls/Resources";
    // The strings give the return type and the comma-separated parameter types. They have to be
    // changed together with the C++ signature, because the compiler does not compare text with
    // code.
    VO2ROD_METHOD("CreateUIElementRoot", DefaultControls_CreateUIElementRoot, "VuruzEngine.GameObject",
                  "System.String,VuruzEngine.Vector2", helper);
    VO2ROD_METHOD("CreateUIObject", DefaultControls_CreateUIObject, "VuruzEngine.GameObject",
                  "System.String,VuruzEngine.GameObject", helper);
    VO2ROD_METHOD("SetParentAndAlign", DefaultControls_SetParentAndAlign, "System.Void",
                  "VuruzEngine.GameObject,VuruzEngine.GameObject", helper);
    VO2ROD_METHOD("SetLayerRecursively", DefaultControls_SetLayerRecursively, "System.Void",
                  "VuruzEngine.GameObject,System.Int32", helper);
    VO2ROD_METHOD("SetDefaultTextValues", DefaultControls_SetDefaultTextValues, "System.Void", "VuruzEngine.UI.Text",
                  helper);
    VO2ROD_METHOD("SetDefaultColorTransitionValues", DefaultControls_SetDefaultColorTransitionValues, "System.Void",
                  "VuruzEngine.UI.Selectable", helper);
    VO2ROD_METHOD("CreatePanel", DefaultControls_CreatePanel, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateButton", DefaultControls_CreateButton, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateText", DefaultControls_CreateText, "VuruzEngine.GameObject", "", factory);
    VO2ROD_METHOD("CreateImage", DefaultControls_CreateImage, "VuruzEngine.GameObject", "", factory);
    VO2ROD_METHOD("CreateRawImage", DefaultControls_CreateRawImage, "VuruzEngine.GameObject", "", factory);
    VO2ROD_METHOD("CreateSlider", DefaultControls_CreateSlider, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateScrollbar", DefaultControls_CreateScrollbar, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateToggle", DefaultControls_CreateToggle, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateInputField", DefaultControls_CreateInputField, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateDropdown", DefaultControls_CreateDropdown, "VuruzEngine.GameObject", resources, factory);
    VO2ROD_METHOD("CreateScrollView", DefaultControls_CreateScrollView, "VuruzEngine.GameObject", resources, factory);
VO2ROD_CLASS_END()
