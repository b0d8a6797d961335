/*
 * Keeps a rectangle, pivot and margins for a world text and mirrors them onto the rect transform
 * and the text component of the same object. A setter stores the new value, raises m_hasChanged
 * and calls Changed, which rebuilds the local corners and then pushes pivot, size and margins
 * outwards. OnRectTransformDimensionsChange works in the opposite direction: it reads the
 * transform and feeds the values through the same setters. Pivot and anchor position are two views
 * of one setting, tied together by the kPivots table. The block at the end registers the class,
 * its fields and its functions with the scripting runtime.
 */
#include "Typeset/TextContainer.h"
#include "Typeset/ObjectChecks.h"
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "Typeset/TypesetText.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/Vector3.h"

namespace
{
using namespace typeset_objects;

typedef Typeset_TextContainer Container;

// A sizeDelta of exactly this size is taken as "not set by anyone" when the transform is read
// back, so it does not replace the stored size.
const VuruzEngine_Vector2 kDefaultSize{100.0f, 100.0f};
// Indexed by anchor position, row by row from the top and left to right within a row: 0 is top
// left, 4 the centre, 8 bottom right. Both conversions, anchor to pivot and pivot to anchor,
// depend on this order.
const VuruzEngine_Vector2 kPivots[9] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                        {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
// One past the last index of kPivots, so it must never be used to read the table.
constexpr int32_t kCustom = 9;
const char kRemovablePrefix[] = "Please remove the TextContainer component from [";
const char kRemovableSuffix[] = "]: it is obsolete and no longer needed.";

VuruzEngine_Component* AsComponent(Container* self)
{
    return reinterpret_cast<VuruzEngine_Component*>(self);
}

// Looks the component up once and caches it. While the cached reference is null the search is
// repeated on each call, so a component added later is still found. The result can be null, and
// callers have to test it.
VuruzEngine_RectTransform* RectTransformOf(Container* self)
{
    if (IsNull(self->m_rectTransform))
        self->m_rectTransform =
            reinterpret_cast<VuruzEngine_RectTransform*>(FindOn(self, VO2ROD_CLASS(VuruzEngine_RectTransform)));
    return self->m_rectTransform;
}

// Same caching as RectTransformOf, for the text component.
Typeset_Typeset* TextOf(Container* self)
{
    if (IsNull(self->m_typeset))
        self->m_typeset = reinterpret_cast<Typeset_Typeset*>(FindOn(self, VO2ROD_CLASS(Typeset_Typeset)));
    return self->m_typeset;
}

// Returns the index of the first table entry equal to the pivot. (0.5, 1) gives 1, while (0.25,
// 0.5) matches nothing and gives 9.
int32_t AnchorFromPivot(VuruzEngine_Vector2 pivot)
{
    for (int32_t i = 0; i < 9; ++i)
        if (Vector2_op_Equality(pivot, kPivots[i]))
            return i;
    return kCustom;
}

// Fills m_corners in the order bottom left, top left, top right, bottom right, measured from the
// pivot. A 200 by 50 rectangle with pivot (0.5, 0.5) gives (-100, -25), (-100, 25), (100, 25),
// (100, -25). Only the width and height of m_rect count here, not its x and y. The array is
// written in place, so it must already hold four elements, as Ctor arranges.
void SetCorners(Container* self)
{
    VuruzEngine_Vector3* corners = vo2rod_collections::Elements<VuruzEngine_Vector3>(self->m_corners);
    const float w = self->m_rect.width;
    const float h = self->m_rect.height;
    const float px = self->m_pivot.x;
    const float py = self->m_pivot.y;
    corners[0] = VuruzEngine_Vector3{-px * w, -py * h, 0.0f};
    corners[1] = VuruzEngine_Vector3{-px * w, (1.0f - py) * h, 0.0f};
    corners[2] = VuruzEngine_Vector3{(1.0f - px) * w, (1.0f - py) * h, 0.0f};
    corners[3] = VuruzEngine_Vector3{(1.0f - px) * w, -py * h, 0.0f};
    // The call also refreshes m_rectTransform, which is why the field can be used directly in the
    // next statement.
    if (RectTransformOf(self) != nullptr)
        RectTransform_set_pivot(self->m_rectTransform, self->m_pivot);
}

// Common last step of the setters and of OnEnable. It does not raise m_hasChanged itself; callers
// that count as a change do so first. Either component may be missing, in which case its part is
// skipped.
void Changed(Container* self)
{
    SetCorners(self);
    if (VuruzEngine_RectTransform* rect = RectTransformOf(self))
    {
        RectTransform_set_sizeDelta(rect, VuruzEngine_Vector2{self->m_rect.width, self->m_rect.height});
        // This is the transform's own change flag, separate from m_hasChanged on the container.
        Transform_set_hasChanged(reinterpret_cast<VuruzEngine_Transform*>(rect), true);
    }
    if (Typeset_Typeset* text = TextOf(self))
    {
        // Called through virtual dispatch, so that an override in the text's actual class runs
        // rather than the Graphic version.
        UI_VIRTUAL(void (*)(Typeset_Typeset*), text, VO2ROD_CLASS(VuruzEngine_UI_Graphic), "SetVerticesDirty", 0)(text);
        TYP_Text_set_margin(&text->base, self->m_margins);
    }
}

// The base constructor runs first. Anchor 4 and kPivots[4] describe the same centre position and
// have to be changed together. The corner array must exist before the first Changed, because
// SetCorners writes into it without allocating.
void Ctor(Container* self)
{
    UIBehaviour_ctor(&self->base);
    self->m_anchorPosition = 4;
    self->m_pivot = kPivots[4];
    self->m_corners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
    self->m_worldCorners = vo2rod_collections::NewArray<VuruzEngine_Vector3>(4);
}

// Only logs a warning that names the game object, with this component passed as the context. No
// layout state is touched.
void Awake(Container* self)
{
    ScriptingString* name = EngineObject_get_name(AsObject(Component_get_gameObject(AsComponent(self))));
    ScriptingString* message =
        String_Concat3(scripting_string_new(kRemovablePrefix), name, scripting_string_new(kRemovableSuffix));
    Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(message), reinterpret_cast<ScriptingObject*>(self));
}

// Pushes the saved values out once the component becomes active. The corners are not serialized,
// so this also rebuilds them from the loaded size and pivot. m_hasChanged stays as it was.
void OnEnable(Container* self)
{
    Changed(self);
}

// Nothing is undone: the pivot, size and margins already pushed stay on the transform and the
// text.
void OnDisable(Container*)
{
}

bool GetHasChanged(Container* self)
{
    return self->m_hasChanged;
}

// Sets the flag without calling Changed. The other setters only raise it, so whoever reads the
// flag has to lower it here.
void SetHasChanged(Container* self, bool value)
{
    self->m_hasChanged = value;
}

bool GetIsDefaultWidth(Container* self)
{
    return self->m_isDefaultWidth;
}

bool GetIsDefaultHeight(Container* self)
{
    return self->m_isDefaultHeight;
}

bool GetIsAutoFitting(Container* self)
{
    return self->m_isAutoFitting;
}

// Stores the flag only; neither Changed nor m_hasChanged is involved.
void SetIsAutoFitting(Container* self, bool value)
{
    self->m_isAutoFitting = value;
}

// Hands out the live array, not a copy. A later change of size or pivot overwrites the values the
// caller is holding.
ScriptingArray* GetCorners(Container* self)
{
    return self->m_corners;
}

ScriptingArray* GetWorldCorners(Container* self)
{
    return self->m_worldCorners;
}

VuruzEngine_RectTransform* GetRectTransform(Container* self)
{
    return RectTransformOf(self);
}

Typeset_Typeset* GetText(Container* self)
{
    return TextOf(self);
}
} // namespace

VuruzEngine_Vector2 TextContainer_get_pivot(Container* self)
{
    return self->m_pivot;
}

// The anchor position follows from the pivot: (1, 0) selects 8, and a pivot outside the table
// selects 9. An equal pivot returns early, leaving the flag and the components alone.
void TextContainer_set_pivot(Container* self, VuruzEngine_Vector2 value)
{
    if (Vector2_op_Equality(self->m_pivot, value))
        return;
    self->m_pivot = value;
    self->m_anchorPosition = AnchorFromPivot(value);
    self->m_hasChanged = true;
    Changed(self);
}

int32_t TextContainer_get_anchorPosition(Container* self)
{
    return self->m_anchorPosition;
}

// The pivot follows from the anchor position, so 2 gives (1, 1). The range check protects the
// table read only; the value itself is stored as passed.
void TextContainer_set_anchorPosition(Container* self, int32_t value)
{
    if (self->m_anchorPosition == value)
        return;
    self->m_anchorPosition = value;
    self->m_pivot = value >= 0 && value < 9 ? kPivots[value] : VuruzEngine_Vector2{0.0f, 0.0f};
    self->m_hasChanged = true;
    Changed(self);
}

VuruzEngine_Rect TextContainer_get_rect(Container* self)
{
    return self->m_rect;
}

// Compares all four numbers exactly. A change of x or y alone still raises the flag and runs
// Changed, although the corners come out the same. Unlike the size setters, this leaves the
// default width and height flags as they are.
void TextContainer_set_rect(Container* self, VuruzEngine_Rect value)
{
    const VuruzEngine_Rect r = self->m_rect;
    if (r.x == value.x && r.y == value.y && r.width == value.width && r.height == value.height)
        return;
    self->m_rect = value;
    self->m_hasChanged = true;
    Changed(self);
}

// The size has no field of its own; it is the width and height of m_rect.
VuruzEngine_Vector2 TextContainer_get_size(Container* self)
{
    return VuruzEngine_Vector2{self->m_rect.width, self->m_rect.height};
}

// Keeps the x and y of m_rect. Both default flags drop even if only one dimension differs.
void TextContainer_set_size(Container* self, VuruzEngine_Vector2 value)
{
    if (Vector2_op_Equality(TextContainer_get_size(self), value))
        return;
    self->m_rect.width = value.x;
    self->m_rect.height = value.y;
    self->m_hasChanged = true;
    self->m_isDefaultWidth = false;
    self->m_isDefaultHeight = false;
    Changed(self);
}

float TextContainer_get_width(Container* self)
{
    return self->m_rect.width;
}

// Clears the default flag for the width only; the height keeps its own.
void TextContainer_set_width(Container* self, float value)
{
    self->m_rect.width = value;
    self->m_hasChanged = true;
    self->m_isDefaultWidth = false;
    Changed(self);
}

float TextContainer_get_height(Container* self)
{
    return self->m_rect.height;
}

// Like the width setter, it has no equality test, so every call raises the flag and runs Changed.
void TextContainer_set_height(Container* self, float value)
{
    self->m_rect.height = value;
    self->m_hasChanged = true;
    self->m_isDefaultHeight = false;
    Changed(self);
}

VuruzEngine_Vector4 TextContainer_get_margins(Container* self)
{
    return self->m_margins;
}

// The margins do not enter the corner calculation. They matter to the text, which receives them at
// the end of Changed.
void TextContainer_set_margins(Container* self, VuruzEngine_Vector4 value)
{
    if (Vector4_op_Equality(self->m_margins, value))
        return;
    self->m_margins = value;
    self->m_hasChanged = true;
    Changed(self);
}

// Pulls state from the rect transform into the container, then pushes the result out again. The
// setters used here may return early, so the flag and Changed at the end guarantee one full update
// per call.
void TextContainer_OnRectTransformDimensionsChange(Container* self)
{
    // Adds a rect transform when the object has none, since the code below uses m_rectTransform
    // without testing it.
    if (RectTransformOf(self) == nullptr)
        self->m_rectTransform = reinterpret_cast<VuruzEngine_RectTransform*>(GameObject_AddComponent(
            reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(AsComponent(self))),
            scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_RectTransform))));
    const VuruzEngine_Vector2 sizeDelta = RectTransform_get_sizeDelta(self->m_rectTransform);
    // With 300 by 80 stored and a transform at 100 by 100, the stored size survives and the final
    // Changed writes 300 by 80 back to the transform.
    if (!(sizeDelta.x == kDefaultSize.x && sizeDelta.y == kDefaultSize.y))
        TextContainer_set_size(self, sizeDelta);
    TextContainer_set_pivot(self, RectTransform_get_pivot(self->m_rectTransform));
    self->m_hasChanged = true;
    Changed(self);
}

// A FieldAttribute call applies to the field registered just before it, so each SerializeField
// line must stay directly after its field.
VO2ROD_CLASS_BEGIN(Typeset_TextContainer, VUZ_TYPESET_IMAGE, "Typeset", "TextContainer",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Attribute("VuruzEngine.ExecuteAlways");
    // Private fields that are saved with the scene by means of SerializeField: pivot, anchor
    // position, rectangle and margins.
    const uint32_t stored = kFieldAttrPrivate;
    // Runtime state that is not saved, such as flags, corner arrays and cached components.
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_hasChanged, "System.Boolean", hidden);
    VO2ROD_FIELD(m_pivot, "VuruzEngine.Vector2", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_anchorPosition, "System.Int32", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_rect, "VuruzEngine.Rect", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_isDefaultWidth, "System.Boolean", hidden);
    VO2ROD_FIELD(m_isDefaultHeight, "System.Boolean", hidden);
    VO2ROD_FIELD(m_isAutoFitting, "System.Boolean", hidden);
    VO2ROD_FIELD(m_corners, "VuruzEngine.Vector3[]", hidden);
    VO2ROD_FIELD(m_worldCorners, "VuruzEngine.Vector3[]", hidden);
    VO2ROD_FIELD(m_margins, "VuruzEngine.Vector4", stored);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_rectTransform, "VuruzEngine.RectTransform", hidden);
    VO2ROD_FIELD(m_typeset, "Typeset.Typeset", hidden);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    // Family is protected access in CLI terms; these are the virtual callbacks, registered under
    // the names the runtime knows them by.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", Ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", Awake, "System.Void", "", message);
    VO2ROD_METHOD("OnEnable", OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnRectTransformDimensionsChange", TextContainer_OnRectTransformDimensionsChange, "System.Void", "",
                  message);
    VO2ROD_METHOD("get_hasChanged", GetHasChanged, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_hasChanged", SetHasChanged, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_pivot", TextContainer_get_pivot, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("set_pivot", TextContainer_set_pivot, "System.Void", "VuruzEngine.Vector2", prop);
    VO2ROD_METHOD("get_anchorPosition", TextContainer_get_anchorPosition, "System.Int32", "", prop);
    VO2ROD_METHOD("set_anchorPosition", TextContainer_set_anchorPosition, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_rect", TextContainer_get_rect, "VuruzEngine.Rect", "", prop);
    VO2ROD_METHOD("set_rect", TextContainer_set_rect, "System.Void", "VuruzEngine.Rect", prop);
    VO2ROD_METHOD("get_size", TextContainer_get_size, "VuruzEngine.Vector2", "", prop);
    VO2ROD_METHOD("set_size", TextContainer_set_size, "System.Void", "VuruzEngine.Vector2", prop);
    VO2ROD_METHOD("get_width", TextContainer_get_width, "System.Single", "", prop);
    VO2ROD_METHOD("set_width", TextContainer_set_width, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_height", TextContainer_get_height, "System.Single", "", prop);
    VO2ROD_METHOD("set_height", TextContainer_set_height, "System.Void", "System.Single", prop);
    VO2ROD_METHOD("get_isDefaultWidth", GetIsDefaultWidth, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_isDefaultHeight", GetIsDefaultHeight, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_isAutoFitting", GetIsAutoFitting, "System.Boolean", "", prop);
    VO2ROD_METHOD("set_isAutoFitting", SetIsAutoFitting, "System.Void", "System.Boolean", prop);
    VO2ROD_METHOD("get_corners", GetCorners, "VuruzEngine.Vector3[]", "", prop);
    VO2ROD_METHOD("get_worldCorners", GetWorldCorners, "VuruzEngine.Vector3[]", "", prop);
    VO2ROD_METHOD("get_margins", TextContainer_get_margins, "VuruzEngine.Vector4", "", prop);
    VO2ROD_METHOD("set_margins", TextContainer_set_margins, "System.Void", "VuruzEngine.Vector4", prop);
    VO2ROD_METHOD("get_rectTransform", GetRectTransform, "VuruzEngine.RectTransform", "", prop);
    // The registered name is what managed code sees; the C++ function behind it may be called
    // something else.
    VO2ROD_METHOD("get_typeset", GetText, "Typeset.Typeset", "", prop);
VO2ROD_CLASS_END()
