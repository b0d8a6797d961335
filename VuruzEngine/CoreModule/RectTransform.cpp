#include "VuruzEngine/CoreModule/RectTransform.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const char kLocalCornersArrayTooShort[] = "GetLocalCorners needs an array of at least 4 elements to fill.";
const char kWorldCornersArrayTooShort[] = "GetWorldCorners needs an array of at least 4 elements to fill.";

ScriptingObjectPtr AsManaged(VuruzEngine_RectTransform* transform)
{
    return reinterpret_cast<ScriptingObjectPtr>(transform);
}

VuruzEngine_Transform* AsTransform(VuruzEngine_RectTransform* transform)
{
    return &transform->base;
}

System_MulticastDelegate* AsDelegate(VuruzEngine_RectTransform_ReapplyDrivenProperties* callback)
{
    return reinterpret_cast<System_MulticastDelegate*>(callback);
}

VuruzEngine_RectTransform_ReapplyDrivenProperties* AsCallback(System_MulticastDelegate* callback)
{
    return reinterpret_cast<VuruzEngine_RectTransform_ReapplyDrivenProperties*>(callback);
}

// Read, combine or remove, publish; again when another thread published in between.
void UpdateDrivenPropertiesEvent(VuruzEngine_RectTransform_ReapplyDrivenProperties* value, bool add)
{
    VuruzEngine_RectTransform_ReapplyDrivenProperties** field =
        &VO2ROD_STATICS(VuruzEngine_RectTransform)->reapplyDrivenProperties;
    VuruzEngine_RectTransform_ReapplyDrivenProperties* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        System_MulticastDelegate* next = add ? ManagedDelegate::Combine(AsDelegate(current), AsDelegate(value))
                                             : ManagedDelegate::Remove(AsDelegate(current), AsDelegate(value));
        if (__atomic_compare_exchange_n(field, &current, AsCallback(next), false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}

VuruzEngine_Vector2 Vector2Of(float x, float y)
{
    VuruzEngine_Vector2 vector;
    Vector2_ctor(&vector, x, y);
    return vector;
}

VuruzEngine_Vector3 Vector3Of(float x, float y, float z)
{
    VuruzEngine_Vector3 vector;
    Vector3_ctor(&vector, x, y, z);
    return vector;
}

// False, after logging the error, when the array cannot take the four corners.
bool CheckCornersArray(ScriptingArray* fourCornersArray, const char* error)
{
    if (fourCornersArray != nullptr && scripting_array_length(fourCornersArray) >= 4)
        return true;
    Debug_LogError(reinterpret_cast<ScriptingObject*>(scripting_string_new(error)));
    return false;
}

VuruzEngine_Vector3& Corner(ScriptingArray* fourCornersArray, int32_t index)
{
    return *static_cast<VuruzEngine_Vector3*>(
        scripting_array_element_address(fourCornersArray, sizeof(VuruzEngine_Vector3), index));
}

void WriteLocalCorners(VuruzEngine_RectTransform* self, ScriptingArray* fourCornersArray)
{
    const VuruzEngine_Rect rect = RectTransform_get_rect(self);
    const float x0 = rect.x;
    const float y0 = rect.y;
    const float x1 = rect.x + rect.width;
    const float y1 = rect.y + rect.height;
    Corner(fourCornersArray, 0) = Vector3Of(x0, y0, 0.0f);
    Corner(fourCornersArray, 1) = Vector3Of(x0, y1, 0.0f);
    Corner(fourCornersArray, 2) = Vector3Of(x1, y1, 0.0f);
    Corner(fourCornersArray, 3) = Vector3Of(x1, y0, 0.0f);
}
} // namespace

VuruzEngine_Rect RectTransform_get_rect(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Rect result = {};
    Binding::RectTransform_get_rect_Injected::Call(AsManaged(self), &result);
    return result;
}

VuruzEngine_Vector2 RectTransform_get_anchorMin(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::RectTransform_get_anchorMin_Injected::Call(AsManaged(self), &result);
    return result;
}

void RectTransform_set_anchorMin(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    Binding::RectTransform_set_anchorMin_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector2 RectTransform_get_anchorMax(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::RectTransform_get_anchorMax_Injected::Call(AsManaged(self), &result);
    return result;
}

void RectTransform_set_anchorMax(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    Binding::RectTransform_set_anchorMax_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector2 RectTransform_get_anchoredPosition(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::RectTransform_get_anchoredPosition_Injected::Call(AsManaged(self), &result);
    return result;
}

void RectTransform_set_anchoredPosition(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    Binding::RectTransform_set_anchoredPosition_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector2 RectTransform_get_sizeDelta(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::RectTransform_get_sizeDelta_Injected::Call(AsManaged(self), &result);
    return result;
}

void RectTransform_set_sizeDelta(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    Binding::RectTransform_set_sizeDelta_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector2 RectTransform_get_pivot(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::RectTransform_get_pivot_Injected::Call(AsManaged(self), &result);
    return result;
}

void RectTransform_set_pivot(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    Binding::RectTransform_set_pivot_Injected::Call(AsManaged(self), &value);
}

VuruzEngine_Vector3 RectTransform_get_anchoredPositionAndDepth(VuruzEngine_RectTransform* self)
{
    const VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(self);
    const float depth = Transform_get_localPosition(AsTransform(self)).z;
    return Vector3Of(anchored.x, anchored.y, depth);
}

void RectTransform_set_anchoredPositionAndDepth(VuruzEngine_RectTransform* self, VuruzEngine_Vector3 value)
{
    RectTransform_set_anchoredPosition(self, Vector2Of(value.x, value.y));
    // Read after the layout change, which moves the local position's x and y.
    VuruzEngine_Vector3 local = Transform_get_localPosition(AsTransform(self));
    local.z = value.z;
    Transform_set_localPosition(AsTransform(self), local);
}

VuruzEngine_Vector2 RectTransform_get_lowerCornerOffset(VuruzEngine_RectTransform* self)
{
    const VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(self);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(self);
    return Vector2_op_Subtraction(anchored, Vector2_Scale(size, pivot));
}

void RectTransform_set_lowerCornerOffset(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    const VuruzEngine_Vector2 anchoredBefore = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(self);
    const VuruzEngine_Vector2 pivotBefore = RectTransform_get_pivot(self);
    const VuruzEngine_Vector2 offset =
        Vector2_op_Subtraction(value, Vector2_op_Subtraction(anchoredBefore, Vector2_Scale(size, pivotBefore)));
    RectTransform_set_sizeDelta(self, Vector2_op_Subtraction(size, offset));
    // Read again: the size change may have moved them.
    const VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(self);
    RectTransform_set_anchoredPosition(
        self, Vector2_op_Addition(anchored, Vector2_Scale(offset, Vector2_op_Subtraction(Vector2_get_one(), pivot))));
}

VuruzEngine_Vector2 RectTransform_get_upperCornerOffset(VuruzEngine_RectTransform* self)
{
    const VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(self);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(self);
    return Vector2_op_Addition(anchored, Vector2_Scale(size, Vector2_op_Subtraction(Vector2_get_one(), pivot)));
}

void RectTransform_set_upperCornerOffset(VuruzEngine_RectTransform* self, VuruzEngine_Vector2 value)
{
    const VuruzEngine_Vector2 anchoredBefore = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 size = RectTransform_get_sizeDelta(self);
    const VuruzEngine_Vector2 pivotBefore = RectTransform_get_pivot(self);
    const VuruzEngine_Vector2 offset = Vector2_op_Subtraction(
        value, Vector2_op_Addition(anchoredBefore,
                                   Vector2_Scale(size, Vector2_op_Subtraction(Vector2_get_one(), pivotBefore))));
    RectTransform_set_sizeDelta(self, Vector2_op_Addition(size, offset));
    // Read again: the size change may have moved them.
    const VuruzEngine_Vector2 anchored = RectTransform_get_anchoredPosition(self);
    const VuruzEngine_Vector2 pivot = RectTransform_get_pivot(self);
    RectTransform_set_anchoredPosition(self, Vector2_op_Addition(anchored, Vector2_Scale(offset, pivot)));
}

void RectTransform_GetLocalCorners(VuruzEngine_RectTransform* self, ScriptingArray* fourCornersArray)
{
    if (!CheckCornersArray(fourCornersArray, kLocalCornersArrayTooShort))
        return;
    WriteLocalCorners(self, fourCornersArray);
}

void RectTransform_GetWorldCorners(VuruzEngine_RectTransform* self, ScriptingArray* fourCornersArray)
{
    if (!CheckCornersArray(fourCornersArray, kWorldCornersArrayTooShort))
        return;
    WriteLocalCorners(self, fourCornersArray);
    VuruzEngine_Matrix4x4 localToWorld = Transform_get_localToWorldMatrix(AsTransform(self));
    for (int32_t i = 0; i < 4; ++i)
        Corner(fourCornersArray, i) = Matrix4x4_MultiplyPoint(&localToWorld, Corner(fourCornersArray, i));
}

void RectTransform_PlaceAtParentEdge(VuruzEngine_RectTransform* self, int32_t edge, float inset, float size)
{
    // One call: the five reads and the writes they need, each its own call, were most of a layout
    // pass's placing.
    Binding::RectTransform_PlaceAtParentEdge::Call(AsManaged(self), edge, inset, size);
}

void RectTransform_SetSizeAlongAxis(VuruzEngine_RectTransform* self, int32_t axis, float size)
{
    VuruzEngine_Vector2 sizeDelta = RectTransform_get_sizeDelta(self);
    VuruzEngine_Vector2 parentSize = RectTransform_GetParentSize(self);
    VuruzEngine_Vector2 anchorMax = RectTransform_get_anchorMax(self);
    VuruzEngine_Vector2 anchorMin = RectTransform_get_anchorMin(self);
    const float spread = Vector2_get_Item(&anchorMax, axis) - Vector2_get_Item(&anchorMin, axis);
    Vector2_set_Item(&sizeDelta, axis, size - Vector2_get_Item(&parentSize, axis) * spread);
    RectTransform_set_sizeDelta(self, sizeDelta);
}

VuruzEngine_Vector2 RectTransform_GetParentSize(VuruzEngine_RectTransform* self)
{
    VuruzEngine_Transform* parent = Transform_get_parent(AsTransform(self));
    ScriptingObjectPtr managedParent = reinterpret_cast<ScriptingObjectPtr>(parent);
    // Exactly a rect transform: only its rectangle is a size the anchors can spread over.
    if (parent == nullptr || scripting_object_get_class(managedParent) != VO2ROD_CLASS(VuruzEngine_RectTransform) ||
        EngineObject_CompareBaseObjects(&parent->base.base, nullptr))
        return Vector2_get_zero();
    const VuruzEngine_Rect rect = RectTransform_get_rect(reinterpret_cast<VuruzEngine_RectTransform*>(parent));
    return Vector2Of(rect.width, rect.height);
}

void RectTransform_add_drivenProperties(VuruzEngine_RectTransform_ReapplyDrivenProperties* value)
{
    UpdateDrivenPropertiesEvent(value, true);
}

void RectTransform_remove_drivenProperties(VuruzEngine_RectTransform_ReapplyDrivenProperties* value)
{
    UpdateDrivenPropertiesEvent(value, false);
}

void RectTransform_SendReapplyDrivenProperties(VuruzEngine_RectTransform* driven)
{
    VuruzEngine_RectTransform_ReapplyDrivenProperties* callback =
        __atomic_load_n(&VO2ROD_STATICS(VuruzEngine_RectTransform)->reapplyDrivenProperties, __ATOMIC_ACQUIRE);
    if (callback == nullptr)
        return;
    void* arguments[] = {driven};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(AsDelegate(callback), arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_RectTransform_ReapplyDrivenProperties, VUZ_CORE_MODULE_IMAGE, "",
                   "ReapplyDrivenProperties", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_RectTransform));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_RectTransform, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RectTransform",
                   VO2ROD_DEF(VuruzEngine_Transform), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_RectTransform_StaticFields, reapplyDrivenProperties,
                        "VuruzEngine.RectTransform/ReapplyDrivenProperties", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_rect", RectTransform_get_rect, "VuruzEngine.Rect", "", kProperty);
    VO2ROD_METHOD("get_anchorMin", RectTransform_get_anchorMin, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_anchorMin", RectTransform_set_anchorMin, "System.Void", "VuruzEngine.Vector2", kProperty);
    VO2ROD_METHOD("get_anchorMax", RectTransform_get_anchorMax, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_anchorMax", RectTransform_set_anchorMax, "System.Void", "VuruzEngine.Vector2", kProperty);
    VO2ROD_METHOD("get_anchoredPosition", RectTransform_get_anchoredPosition, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_anchoredPosition", RectTransform_set_anchoredPosition, "System.Void", "VuruzEngine.Vector2",
                  kProperty);
    VO2ROD_METHOD("get_sizeDelta", RectTransform_get_sizeDelta, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_sizeDelta", RectTransform_set_sizeDelta, "System.Void", "VuruzEngine.Vector2", kProperty);
    VO2ROD_METHOD("get_pivot", RectTransform_get_pivot, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_pivot", RectTransform_set_pivot, "System.Void", "VuruzEngine.Vector2", kProperty);
    VO2ROD_METHOD("get_anchoredPositionAndDepth", RectTransform_get_anchoredPositionAndDepth, "VuruzEngine.Vector3",
                  "", kProperty);
    VO2ROD_METHOD("set_anchoredPositionAndDepth", RectTransform_set_anchoredPositionAndDepth, "System.Void",
                  "VuruzEngine.Vector3", kProperty);
    VO2ROD_METHOD("get_lowerCornerOffset", RectTransform_get_lowerCornerOffset, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_lowerCornerOffset", RectTransform_set_lowerCornerOffset, "System.Void", "VuruzEngine.Vector2",
                  kProperty);
    VO2ROD_METHOD("get_upperCornerOffset", RectTransform_get_upperCornerOffset, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_upperCornerOffset", RectTransform_set_upperCornerOffset, "System.Void", "VuruzEngine.Vector2",
                  kProperty);
    VO2ROD_METHOD("GetLocalCorners", RectTransform_GetLocalCorners, "System.Void", "VuruzEngine.Vector3[]",
                  kMethodAttrPublic);
    VO2ROD_METHOD("GetWorldCorners", RectTransform_GetWorldCorners, "System.Void", "VuruzEngine.Vector3[]",
                  kMethodAttrPublic);
    VO2ROD_METHOD("PlaceAtParentEdge", RectTransform_PlaceAtParentEdge, "System.Void",
                  "VuruzEngine.RectEdge,System.Single,System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("SetSizeAlongAxis", RectTransform_SetSizeAlongAxis, "System.Void", "System.Int32,System.Single",
                  kMethodAttrPublic);
    VO2ROD_METHOD("SetSizeWithCurrentAnchors", RectTransform_SetSizeWithCurrentAnchors, "System.Void",
                  "System.Int32,System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("GetParentSize", RectTransform_GetParentSize, "VuruzEngine.Vector2", "", kMethodAttrPrivate);
    VO2ROD_METHOD("add_drivenProperties", RectTransform_add_drivenProperties, "System.Void",
                  "VuruzEngine.RectTransform/ReapplyDrivenProperties", kStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("remove_drivenProperties", RectTransform_remove_drivenProperties, "System.Void",
                  "VuruzEngine.RectTransform/ReapplyDrivenProperties", kStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("SendReapplyDrivenProperties", RectTransform_SendReapplyDrivenProperties, "System.Void",
                  "VuruzEngine.RectTransform", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
