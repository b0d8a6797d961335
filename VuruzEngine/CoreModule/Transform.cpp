/*
 * Gives managed code its view of an engine transform: pose, matrices, parent and children. The
 * pose lives in the engine, and each accessor is one call or a short chain of them, so nothing
 * here can go stale. Euler angles, the up and forward directions and Rotate are worked out from
 * the quaternion accessors. Changes of parent all end in the SetParent overload that takes a flag.
 * Enumerating children uses a small managed object that walks an index through the child count and
 * GetChild, and both classes are registered at the end.
 */
#include "VuruzEngine/CoreModule/Transform.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/RotationSpace.h"

namespace
{
// Logged by Transform_set_parent only; SetParent and the quiet setter do not use it.
const char kRectTransformParentPropertyWarning[] =
    "The parent of a RectTransform was set through the parent property, which keeps its world position, rotation "
    "and scale. Use SetParent(parent, false) to keep its local layout instead.";

// Changes the pointer's type and nothing else, so null stays null. That is how a null parent
// reaches the engine in SetParent.
ScriptingObjectPtr AsManaged(VuruzEngine_Transform* transform)
{
    return reinterpret_cast<ScriptingObjectPtr>(transform);
}

// No class check is made. It is applied only to what the engine returns as a parent or a child.
VuruzEngine_Transform* AsTransform(ScriptingObjectPtr object)
{
    return reinterpret_cast<VuruzEngine_Transform*>(object);
}

// Registered members that are overloads in C++.
void Rotate_Vector3_RotationSpace(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers, int32_t relativeTo)
{
    Transform_Rotate(self, eulers, relativeTo);
}
void Rotate_Vector3(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers)
{
    Transform_Rotate(self, eulers);
}
void SetParent_Transform(VuruzEngine_Transform* self, VuruzEngine_Transform* parent)
{
    Transform_SetParent(self, parent);
}
void SetParent_Transform_Boolean(VuruzEngine_Transform* self, VuruzEngine_Transform* parent, bool worldPositionStays)
{
    Transform_SetParent(self, parent, worldPositionStays);
}

// Each call makes a new enumerator with its own index, so nested loops over the same transform do
// not disturb each other.
ScriptingObject* Transform_GetEnumerator(VuruzEngine_Transform* self)
{
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzEngine_Transform_Enumerator));
    VuruzEngine_Transform_Enumerator* enumerator = reinterpret_cast<VuruzEngine_Transform_Enumerator*>(object);
    enumerator->outer = self;
    // The index stands one before the first child, because MoveNext advances before it compares.
    // Starting at 0 would skip the first child.
    enumerator->currentIndex = -1;
    return object;
}

// No snapshot: every step asks for the count and every read fetches the child, so children added
// or removed while enumerating are seen.
bool ChildEnumerator_MoveNext(VuruzEngine_Transform_Enumerator* self)
{
    const int32_t count = Transform_get_childCount(self->outer);
    // With two children the index goes 0, 1, 2 and the answers are true, true, false. The index
    // also advances on the false answer, so calling again after the end keeps raising it. If the
    // child at index 0 is removed during the loop and the rest move down, the next step goes to
    // index 1 and passes over the child now at 0.
    return ++self->currentIndex < count;
}

ScriptingObject* ChildEnumerator_get_Current(VuruzEngine_Transform_Enumerator* self)
{
    // The index is handed on unchecked: before the first MoveNext it is -1, and after the last it
    // is at or past the count.
    return AsManaged(Transform_GetChild(self->outer, self->currentIndex));
}

void ChildEnumerator_Reset(VuruzEngine_Transform_Enumerator* self)
{
    // Back to the state GetEnumerator sets up; the next MoveNext lands on child 0.
    self->currentIndex = -1;
}
} // namespace

VuruzEngine_Vector3 Transform_get_position(VuruzEngine_Transform* self)
{
    // Structs come back through a pointer instead of as a return value. The local is zeroed first,
    // so its content is defined even if the call writes nothing. The other struct getters below
    // work the same way.
    VuruzEngine_Vector3 result = {};
    Binding::Transform_get_position_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_set_position(VuruzEngine_Transform* self, VuruzEngine_Vector3 value)
{
    // The engine gets the address of this function's own copy of the value, which lives only until
    // the call returns. The caller's struct is not touched.
    Binding::Transform_set_position_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector3 Transform_get_localPosition(VuruzEngine_Transform* self)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_get_localPosition_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_set_localPosition(VuruzEngine_Transform* self, VuruzEngine_Vector3 value)
{
    Binding::Transform_set_localPosition_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Quaternion Transform_get_rotation(VuruzEngine_Transform* self)
{
    VuruzEngine_Quaternion result = {};
    Binding::Transform_get_rotation_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_set_rotation(VuruzEngine_Transform* self, VuruzEngine_Quaternion value)
{
    Binding::Transform_set_rotation_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Quaternion Transform_get_localRotation(VuruzEngine_Transform* self)
{
    VuruzEngine_Quaternion result = {};
    Binding::Transform_get_localRotation_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_set_localRotation(VuruzEngine_Transform* self, VuruzEngine_Quaternion value)
{
    Binding::Transform_set_localRotation_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector3 Transform_get_localScale(VuruzEngine_Transform* self)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_get_localScale_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_set_localScale(VuruzEngine_Transform* self, VuruzEngine_Vector3 value)
{
    Binding::Transform_set_localScale_Injected::Call(AsManaged(self), &value);
}

// This scale can only be read; there is no setter beside it, and a change of scale goes through
// the local scale.
VuruzEngine_Vector3 Transform_get_lossyScale(VuruzEngine_Transform* self)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_get_lossyScale_Injected::Call(AsManaged(self), &result);
    return result;
}

VuruzEngine_Matrix4x4 Transform_get_worldToLocalMatrix(VuruzEngine_Transform* self)
{
    VuruzEngine_Matrix4x4 result = {};
    Binding::Transform_get_worldToLocalMatrix_Injected::Call(AsManaged(self), &result);
    return result;
}

VuruzEngine_Matrix4x4 Transform_get_localToWorldMatrix(VuruzEngine_Transform* self)
{
    VuruzEngine_Matrix4x4 result = {};
    Binding::Transform_get_localToWorldMatrix_Injected::Call(AsManaged(self), &result);
    return result;
}

void Transform_SetPositionAndRotation(VuruzEngine_Transform* self, VuruzEngine_Vector3 position,
                                      VuruzEngine_Quaternion rotation)
{
    // Both parts go over in one call, where set_position followed by set_rotation would take two
    // and leave a moment with only one of them applied.
    Binding::Transform_SetPositionAndRotation_Injected::Call(AsManaged(self), &position, &rotation);
}

VuruzEngine_Vector3 Transform_TransformDirection(VuruzEngine_Transform* self, VuruzEngine_Vector3 direction)
{
    VuruzEngine_Vector3 result = {};
    // Input and output are separate structs, so the engine can write the result without
    // overwriting the direction it is still reading. The three conversions that follow use the
    // same shape.
    Binding::Transform_TransformDirection_Injected::Call(AsManaged(self), &direction, &result);
    return result;
}

VuruzEngine_Vector3 Transform_InverseTransformDirection(VuruzEngine_Transform* self, VuruzEngine_Vector3 direction)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_InverseTransformDirection_Injected::Call(AsManaged(self), &direction, &result);
    return result;
}

VuruzEngine_Vector3 Transform_TransformPoint(VuruzEngine_Transform* self, VuruzEngine_Vector3 position)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_TransformPoint_Injected::Call(AsManaged(self), &position, &result);
    return result;
}

VuruzEngine_Vector3 Transform_InverseTransformPoint(VuruzEngine_Transform* self, VuruzEngine_Vector3 position)
{
    VuruzEngine_Vector3 result = {};
    Binding::Transform_InverseTransformPoint_Injected::Call(AsManaged(self), &position, &result);
    return result;
}

// Angles are derived from the world rotation on each read and are not stored. Turns of 370 and 10
// degrees about one axis are the same orientation, so a read need not return the numbers last set.
VuruzEngine_Vector3 Transform_get_eulerAngles(VuruzEngine_Transform* self)
{
    VuruzEngine_Quaternion rotation = Transform_get_rotation(self);
    return Quaternion_get_eulerDegrees(&rotation);
}

// Replaces the whole world rotation. Changing one angle by reading, editing and writing back
// passes through the quaternion twice and can change the other two angles.
void Transform_set_eulerAngles(VuruzEngine_Transform* self, VuruzEngine_Vector3 value)
{
    Transform_set_rotation(self, Quaternion_Euler(value));
}

// Measured against the parent, as it starts from the local rotation. It has no setter here;
// Transform_set_localRotation with a quaternion from Quaternion_Euler does that job.
VuruzEngine_Vector3 Transform_get_localEulerAngles(VuruzEngine_Transform* self)
{
    VuruzEngine_Quaternion rotation = Transform_get_localRotation(self);
    return Quaternion_get_eulerDegrees(&rotation);
}

VuruzEngine_Vector3 Transform_get_up(VuruzEngine_Transform* self)
{
    // The world rotation applied to the fixed up vector, so position and scale play no part. With
    // no rotation the result is that vector itself.
    return Quaternion_op_Multiply(Transform_get_rotation(self), Vector3_get_up());
}

VuruzEngine_Vector3 Transform_get_forward(VuruzEngine_Transform* self)
{
    // Worked out as for up; each read costs an engine call, so a loop that needs it often does
    // better to keep it in a local.
    return Quaternion_op_Multiply(Transform_get_rotation(self), Vector3_get_forward());
}

// Turns by the given angles on top of the present rotation, unlike the Euler setter, which
// replaces it. The space decides on which side the new rotation is multiplied.
void Transform_Rotate(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers, int32_t relativeTo)
{
    const VuruzEngine_Quaternion rotation = Quaternion_Euler(eulers.x, eulers.y, eulers.z);
    // Only the self value takes this branch; any other number, defined or not, is handled as a
    // turn in world axes.
    if (relativeTo == kRotationSpaceSelf)
    {
        // The new rotation stands on the right, so it turns about the transform's own axes as they
        // are now. On the left it would turn about the parent's axes. Only the local rotation is
        // read and written, so the parent's pose does not matter.
        Transform_set_localRotation(self, Quaternion_op_Multiply(Transform_get_localRotation(self), rotation));
        return;
    }
    // Three reads, grouped as r1 * (inverse(r2) * q * r3): the result is q * r only while nothing moves
    // the transform in between, and the float rounding follows this grouping.
    const VuruzEngine_Quaternion r1 = Transform_get_rotation(self);
    const VuruzEngine_Quaternion r2 = Transform_get_rotation(self);
    const VuruzEngine_Quaternion r3 = Transform_get_rotation(self);
    // Inverse(r) * q * r is the world turn restated in the transform's own axes. Putting r1 in
    // front of it below cancels the inverse and leaves q * r, the turn applied after the present
    // rotation.
    const VuruzEngine_Quaternion relative =
        Quaternion_op_Multiply(Quaternion_op_Multiply(Quaternion_Inverse(r2), rotation), r3);
    // Written as a world rotation, since the product was built from world rotations; storing it as
    // the local one would count the parent's rotation twice.
    Transform_set_rotation(self, Quaternion_op_Multiply(r1, relative));
}

void Transform_Rotate(VuruzEngine_Transform* self, VuruzEngine_Vector3 eulers)
{
    Transform_Rotate(self, eulers, kRotationSpaceSelf);
}

VuruzEngine_Transform* Transform_get_parent(VuruzEngine_Transform* self)
{
    // A null from the engine passes through the cast as null, so callers that climb the hierarchy
    // can stop on it.
    return AsTransform(Binding::Transform_GetParent::Call(AsManaged(self)));
}

// Warns for a rect transform and then sets the parent all the same. The class must match exactly,
// so an object of a class derived from RectTransform gives no warning. A null receiver skips the
// test, which needs an object to ask for its class, and goes on to the engine call.
void Transform_set_parent(VuruzEngine_Transform* self, VuruzEngine_Transform* value)
{
    // Only a rect transform's layout suffers from a kept world pose.
    if (self != nullptr && scripting_object_get_class(AsManaged(self)) == VO2ROD_CLASS(VuruzEngine_RectTransform))
        Debug_LogWarningWithContext(reinterpret_cast<ScriptingObject*>(
                                        scripting_string_new(kRectTransformParentPropertyWarning)),
                                    AsManaged(self));
    // True keeps the world pose, which is the behaviour the warning describes.
    Transform_SetParent(self, value, true);
}

VuruzEngine_Transform* Transform_get_parentQuiet(VuruzEngine_Transform* self)
{
    return Transform_get_parent(self);
}

// Does what set_parent does but without the class test and the warning; the world pose is kept
// here too.
void Transform_set_parentQuiet(VuruzEngine_Transform* self, VuruzEngine_Transform* value)
{
    Transform_SetParent(self, value, true);
}

// Leaving out the flag keeps the world pose, so a caller that wants the local values kept has to
// use the other overload and pass false.
void Transform_SetParent(VuruzEngine_Transform* self, VuruzEngine_Transform* parent)
{
    Transform_SetParent(self, parent, true);
}

void Transform_SetParent(VuruzEngine_Transform* self, VuruzEngine_Transform* parent, bool worldPositionStays)
{
    // The single point through which the property, the quiet property and both SetParent forms
    // change the parent. The receiver and the parent may each arrive as null and are passed on as
    // they are.
    Binding::Transform_SetParent::Call(AsManaged(self), AsManaged(parent), worldPositionStays ? 1 : 0);
}

int32_t Transform_get_childCount(VuruzEngine_Transform* self)
{
    // Asked of the engine each time; the enumerator relies on this to notice children that come
    // and go.
    return Binding::Transform_get_childCount::Call(AsManaged(self));
}

VuruzEngine_Transform* Transform_GetChild(VuruzEngine_Transform* self, int32_t index)
{
    // The index is not compared with the child count on this side.
    return AsTransform(Binding::Transform_GetChild::Call(AsManaged(self), index));
}

int32_t Transform_GetChildrenNonAlloc(VuruzEngine_Transform* self, ScriptingArray* results)
{
    // The caller supplies the array and nothing is allocated here, so one array can serve many
    // calls. The engine's integer is returned unchanged.
    return Binding::Transform_GetChildrenNonAlloc::Call(AsManaged(self), results);
}

int32_t Transform_GetChildStatesNonAlloc(VuruzEngine_Transform* self, ScriptingArray* results)
{
    // Same calling pattern as GetChildrenNonAlloc, but it has no entry in the registration below
    // and is reached through its C++ declaration.
    return Binding::Transform_GetChildStatesNonAlloc::Call(AsManaged(self), results);
}

void Transform_SetAsFirstSibling(VuruzEngine_Transform* self)
{
    Binding::Transform_SetAsFirstSibling::Call(AsManaged(self));
}

bool Transform_IsChildOf(VuruzEngine_Transform* self, VuruzEngine_Transform* parent)
{
    // The engine answers with an integer; comparing with zero turns any nonzero answer into true.
    return Binding::Transform_IsChildOf::Call(AsManaged(self), AsManaged(parent)) != 0;
}

bool Transform_get_hasChanged(VuruzEngine_Transform* self)
{
    // The flag is kept by the engine, and this function only reads it. A caller that wants to
    // notice the next change clears it with Transform_set_hasChanged and false.
    return Binding::Transform_get_hasChanged::Call(AsManaged(self)) != 0;
}

void Transform_set_hasChanged(VuruzEngine_Transform* self, bool value)
{
    Binding::Transform_set_hasChanged::Call(AsManaged(self), value ? 1 : 0);
}

// Managed code finds these members by name and type strings, so a renamed function or changed
// parameter must be carried over here. The IEnumerable interface named below is served by the
// GetEnumerator entry at the end.
VO2ROD_CLASS_BEGIN(VuruzEngine_Transform, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Transform",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
    builder.Interface("System.Collections.IEnumerable");
    // Property accessors carry the special-name flag; ordinary methods further down are registered
    // without it.
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_position", Transform_get_position, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("set_position", Transform_set_position, "System.Void", "VuruzEngine.Vector3", kProperty);
    VO2ROD_METHOD("get_localPosition", Transform_get_localPosition, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("set_localPosition", Transform_set_localPosition, "System.Void", "VuruzEngine.Vector3", kProperty);
    VO2ROD_METHOD("get_eulerAngles", Transform_get_eulerAngles, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("set_eulerAngles", Transform_set_eulerAngles, "System.Void", "VuruzEngine.Vector3", kProperty);
    VO2ROD_METHOD("get_localEulerAngles", Transform_get_localEulerAngles, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("get_up", Transform_get_up, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("get_forward", Transform_get_forward, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("get_rotation", Transform_get_rotation, "VuruzEngine.Quaternion", "", kProperty);
    VO2ROD_METHOD("set_rotation", Transform_set_rotation, "System.Void", "VuruzEngine.Quaternion", kProperty);
    VO2ROD_METHOD("get_localRotation", Transform_get_localRotation, "VuruzEngine.Quaternion", "", kProperty);
    VO2ROD_METHOD("set_localRotation", Transform_set_localRotation, "System.Void", "VuruzEngine.Quaternion",
                  kProperty);
    VO2ROD_METHOD("get_localScale", Transform_get_localScale, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("set_localScale", Transform_set_localScale, "System.Void", "VuruzEngine.Vector3", kProperty);
    VO2ROD_METHOD("get_lossyScale", Transform_get_lossyScale, "VuruzEngine.Vector3", "", kProperty);
    VO2ROD_METHOD("get_worldToLocalMatrix", Transform_get_worldToLocalMatrix, "VuruzEngine.Matrix4x4", "", kProperty);
    VO2ROD_METHOD("get_localToWorldMatrix", Transform_get_localToWorldMatrix, "VuruzEngine.Matrix4x4", "", kProperty);
    VO2ROD_METHOD("SetPositionAndRotation", Transform_SetPositionAndRotation, "System.Void",
                  "VuruzEngine.Vector3,VuruzEngine.Quaternion", kMethodAttrPublic);
    VO2ROD_METHOD("TransformDirection", Transform_TransformDirection, "VuruzEngine.Vector3", "VuruzEngine.Vector3",
                  kMethodAttrPublic);
    VO2ROD_METHOD("InverseTransformDirection", Transform_InverseTransformDirection, "VuruzEngine.Vector3",
                  "VuruzEngine.Vector3", kMethodAttrPublic);
    VO2ROD_METHOD("TransformPoint", Transform_TransformPoint, "VuruzEngine.Vector3", "VuruzEngine.Vector3",
                  kMethodAttrPublic);
    VO2ROD_METHOD("InverseTransformPoint", Transform_InverseTransformPoint, "VuruzEngine.Vector3",
                  "VuruzEngine.Vector3", kMethodAttrPublic);
    // Two entries share the name Rotate and differ only in their parameter types. Each points to a
    // wrapper with a name of its own, because the bare name of an overloaded C++ function does not
    // say which one is meant. SetParent is handled alike.
    VO2ROD_METHOD("Rotate", Rotate_Vector3_RotationSpace, "System.Void", "VuruzEngine.Vector3,VuruzEngine.RotationSpace",
                  kMethodAttrPublic);
    VO2ROD_METHOD("Rotate", Rotate_Vector3, "System.Void", "VuruzEngine.Vector3", kMethodAttrPublic);
    VO2ROD_METHOD("get_parent", Transform_get_parent, "VuruzEngine.Transform", "", kProperty);
    VO2ROD_METHOD("set_parent", Transform_set_parent, "System.Void", "VuruzEngine.Transform", kProperty);
    VO2ROD_METHOD("get_parentQuiet", Transform_get_parentQuiet, "VuruzEngine.Transform", "", kProperty);
    VO2ROD_METHOD("set_parentQuiet", Transform_set_parentQuiet, "System.Void", "VuruzEngine.Transform",
                  kProperty);
    VO2ROD_METHOD("SetParent", SetParent_Transform, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("SetParent", SetParent_Transform_Boolean, "System.Void", "VuruzEngine.Transform,System.Boolean",
                  kMethodAttrPublic);
    VO2ROD_METHOD("get_childCount", Transform_get_childCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("GetChild", Transform_GetChild, "VuruzEngine.Transform", "System.Int32", kMethodAttrPublic);
    // Registered as private, so managed code outside the class cannot call it directly, though the
    // C++ function is open to other native code.
    VO2ROD_METHOD("GetChildrenNonAlloc", Transform_GetChildrenNonAlloc, "System.Int32", "VuruzEngine.Transform[]",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("SetAsFirstSibling", Transform_SetAsFirstSibling, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("IsChildOf", Transform_IsChildOf, "System.Boolean", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("get_hasChanged", Transform_get_hasChanged, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("set_hasChanged", Transform_set_hasChanged, "System.Void", "System.Boolean", kProperty);
    // Virtual because it fills the interface's slot. The declared return type is the interface, as
    // the enumerator class itself is private.
    VO2ROD_METHOD("GetEnumerator", Transform_GetEnumerator, "System.Collections.IEnumerator", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Transform_Enumerator, VUZ_CORE_MODULE_IMAGE, "", "ChildEnumerator",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Transform));
    // The interface's members are MoveNext, Current and Reset, and all three are registered below
    // as virtual so that a call through the interface finds them.
    builder.Interface("System.Collections.IEnumerator");
    VO2ROD_FIELD(outer, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(currentIndex, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("MoveNext", ChildEnumerator_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
    // Typed as Object, as the interface declares it, so managed code has to cast each item back to
    // Transform.
    VO2ROD_METHOD("get_Current", ChildEnumerator_get_Current, "System.Object", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", ChildEnumerator_Reset, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
