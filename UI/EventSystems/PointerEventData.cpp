/*
 * Creates and describes the state record of one pointer and answers questions about it. The
 * constructor sets a neutral starting state, after which input code writes most fields directly.
 * The pressed object is the exception: its setter also keeps the previous one in lastPress. The
 * camera getters derive their answer from the raycaster stored in the current or the press
 * raycast, so they follow those results without a field of their own. The rest is a debug text and
 * the registration of the class and its two nested enums.
 */
#include "UI/EventSystems/PointerEventData.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/EventSystems/UIManagedTypes.h"
#include "UI/EventSystems/UIText.h"

namespace
{
constexpr VuruzEngine_Vector2 kZero2{0.0f, 0.0f};

// A raycast result that holds no hit has a null module, and the camera is then null as well.
// Otherwise the raycaster is asked on each call, so a changed camera shows up at once.
VuruzEngine_Camera* CameraOf(VuruzEngine_EventSystems_BaseRaycaster* module)
{
    return module == nullptr ? nullptr : BaseRaycaster_CallEventCamera(module);
}
} // namespace

// Allocation and construction are separate steps, and the object must not be used between them
// because hovered has no list yet.
VuruzEngine_EventSystems_PointerEventData* PointerEventData_New(VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_EventSystems_PointerEventData>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_PointerEventData));
    PointerEventData_ctor(self, eventSystem);
    return self;
}

// Sets the fields whose start value matters and the hovered list. The object references, both
// raycast results and the world position and normal are not assigned here and keep what the
// allocation gave them.
void PointerEventData_ctor(VuruzEngine_EventSystems_PointerEventData* self,
                           VuruzEngine_EventSystems_EventSystem* eventSystem)
{
    BaseEventData_ctor(&self->base, eventSystem);
    // Each record owns a new list, so the hovered objects of two pointers never mix.
    self->hovered = List_New<VuruzEngine_GameObject*>();
    self->eligibleForClick = false;
    // Starts at -1 until the owner assigns the real pointer.
    self->pointerId = -1;
    self->position = kZero2;
    self->delta = kZero2;
    self->pressPosition = kZero2;
    self->clickTime = 0.0f;
    self->clickCount = 0;
    self->scrollDelta = kZero2;
    // The one flag that starts as true, so dragging waits for the threshold unless a handler
    // clears it.
    self->useDragThreshold = true;
    self->dragging = false;
    self->button = kInputButtonLeft;
}

VuruzEngine_GameObject* PointerEventData_get_pointerPress(VuruzEngine_EventSystems_PointerEventData* self)
{
    return self->m_PointerPress;
}

// Setting A, then B, then null leaves lastPress as A after the second step and as B after the
// third. Setting null once more changes nothing, so B survives repeated releases.
void PointerEventData_set_pointerPress(VuruzEngine_EventSystems_PointerEventData* self, VuruzEngine_GameObject* value)
{
    if (UISameObject(self->m_PointerPress, value))
        return;
    // Must come before the assignment, or the old object would be lost and lastPress would hold
    // the new one.
    self->lastPress = self->m_PointerPress;
    self->m_PointerPress = value;
}

// Compares the squared length with zero, which needs no square root and keeps opposite signs from
// cancelling out: a delta of (3, -4) gives 9 + 16 = 25.
bool PointerEventData_IsPointerMoving(VuruzEngine_EventSystems_PointerEventData* self)
{
    return self->delta.x * self->delta.x + self->delta.y * self->delta.y > 0.0f;
}

// The same squared length test on the scroll delta, so horizontal scrolling counts as well as
// vertical.
bool PointerEventData_IsScrolling(VuruzEngine_EventSystems_PointerEventData* self)
{
    return self->scrollDelta.x * self->scrollDelta.x + self->scrollDelta.y * self->scrollDelta.y > 0.0f;
}

// Camera of the raycaster that produced the hit under the pointer now. It can differ from the
// press camera once a drag leaves the object where it began.
VuruzEngine_Camera* PointerEventData_get_enterEventCamera(VuruzEngine_EventSystems_PointerEventData* self)
{
    return CameraOf(self->pointerCurrentRaycast.module);
}

// Stays with the raycaster of the press, whatever the pointer has moved over since.
VuruzEngine_Camera* PointerEventData_get_pressEventCamera(VuruzEngine_EventSystems_PointerEventData* self)
{
    return CameraOf(self->pointerPressRaycast.module);
}

// Builds the text in UTF-8 and converts it once at the end. The labels carry rich text tags for a
// text view that understands them.
ScriptingString* PointerEventData_ToString(VuruzEngine_EventSystems_PointerEventData* self)
{
    std::string text;
    text += "<b>Position</b>: " + UIText::Of(self->position) + "\n";
    text += "<b>delta</b>: " + UIText::Of(self->delta) + "\n";
    text += "<b>eligibleForClick</b>: " + UIText::Of(self->eligibleForClick) + "\n";
    text += "<b>pointerEnter</b>: " + UIText::Of(self->pointerEnter) + "\n";
    text += "<b>pointerPress</b>: " + UIText::Of(self->m_PointerPress) + "\n";
    text += "<b>lastPointerPress</b>: " + UIText::Of(self->lastPress) + "\n";
    text += "<b>pointerDrag</b>: " + UIText::Of(self->pointerDrag) + "\n";
    text += "<b>Use Drag Threshold</b>: " + UIText::Of(self->useDragThreshold) + "\n";
    text += "<b>Current Raycast:</b>\n";
    text += scripting_string_to_utf8(RaycastResult_ToString(&self->pointerCurrentRaycast)) + "\n";
    text += "<b>Press Raycast:</b>\n";
    // The last part adds no line break, so the text ends with the press raycast.
    text += scripting_string_to_utf8(RaycastResult_ToString(&self->pointerPressRaycast));
    return scripting_string_new(text.c_str());
}

// A nested type has no namespace of its own. Its full name comes from the declaring type, and the
// button field below refers to it with a slash after PointerEventData.
VO2ROD_ENUM_BEGIN(VuruzEngine_EventSystems_PointerEventData_InputButton, VUZ_UI_LIBRARY_IMAGE, "", "InputButton",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_PointerEventData));
    // Matches the int32_t value__ in the struct, which is the enum's single instance field.
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_EventSystems_PointerEventData_FramePressState, VUZ_UI_LIBRARY_IMAGE, "", "FramePressState",
                  kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_PointerEventData));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PointerEventData, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "PointerEventData", VO2ROD_DEF(VuruzEngine_EventSystems_BaseEventData), kTypeAttrPublic)
    const uint32_t field = kFieldAttrPrivate;
    VO2ROD_FIELD(pointerEnter, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(m_PointerPress, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(lastPress, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(rawPointerPress, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(pointerDrag, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(pointerCurrentRaycast, "VuruzEngine.EventSystems.RaycastResult", field);
    VO2ROD_FIELD(pointerPressRaycast, "VuruzEngine.EventSystems.RaycastResult", field);
    // The only field registered as public. The others use the private attribute, although C++ code
    // reaches them directly through the struct.
    VO2ROD_FIELD(hovered, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", kFieldAttrPublic);
    VO2ROD_FIELD(eligibleForClick, "System.Boolean", field);
    VO2ROD_FIELD(pointerId, "System.Int32", field);
    VO2ROD_FIELD(position, "VuruzEngine.Vector2", field);
    VO2ROD_FIELD(delta, "VuruzEngine.Vector2", field);
    VO2ROD_FIELD(pressPosition, "VuruzEngine.Vector2", field);
    VO2ROD_FIELD(worldPosition, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(worldNormal, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(clickTime, "System.Single", field);
    VO2ROD_FIELD(clickCount, "System.Int32", field);
    VO2ROD_FIELD(scrollDelta, "VuruzEngine.Vector2", field);
    VO2ROD_FIELD(useDragThreshold, "System.Boolean", field);
    VO2ROD_FIELD(dragging, "System.Boolean", field);
    // Typed as the enum for managed code, while the struct stores a plain int32_t of the same
    // size.
    VO2ROD_FIELD(button, "VuruzEngine.EventSystems.PointerEventData/InputButton", field);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // Shares the accessor flags because constructors need the special name attribute too.
    VO2ROD_METHOD(".ctor", PointerEventData_ctor, "System.Void", "VuruzEngine.EventSystems.EventSystem", accessor);
    VO2ROD_METHOD("get_pointerPress", PointerEventData_get_pointerPress, "VuruzEngine.GameObject", "", accessor);
    VO2ROD_METHOD("set_pointerPress", PointerEventData_set_pointerPress, "System.Void", "VuruzEngine.GameObject",
                  accessor);
    VO2ROD_METHOD("IsPointerMoving", PointerEventData_IsPointerMoving, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("IsScrolling", PointerEventData_IsScrolling, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_enterEventCamera", PointerEventData_get_enterEventCamera, "VuruzEngine.Camera", "", accessor);
    VO2ROD_METHOD("get_pressEventCamera", PointerEventData_get_pressEventCamera, "VuruzEngine.Camera", "", accessor);
    // Virtual, so that a ToString call through a base type reaches this text.
    VO2ROD_METHOD("ToString", PointerEventData_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
