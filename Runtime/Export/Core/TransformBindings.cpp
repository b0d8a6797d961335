#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include <algorithm>
#include <limits>
#include <vector>
#include "Runtime/BaseClasses/ComponentListChanges.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Transform/Transform.h"

// Structures arrive as the addresses of the managed caller's values. A result is written only after
// every argument has been read: a caller may pass one value as both.

namespace
{
Transform& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Transform>(self);
}

const Vector3f& Vector3Argument(const void* address)
{
    return *static_cast<const Vector3f*>(address);
}

const Quaternionf& QuaternionArgument(const void* address)
{
    return *static_cast<const Quaternionf*>(address);
}
} // namespace

void InternalCalls::Transform_get_position_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector3f*>(result) = Self(self).GetPosition();
}

void InternalCalls::Transform_set_position_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetPosition(Vector3Argument(value));
}

void InternalCalls::Transform_get_localPosition_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector3f*>(result) = Self(self).GetLocalPosition();
}

void InternalCalls::Transform_set_localPosition_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetLocalPosition(Vector3Argument(value));
}

void InternalCalls::Transform_get_rotation_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Quaternionf*>(result) = Self(self).GetRotation();
}

void InternalCalls::Transform_set_rotation_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetRotation(QuaternionArgument(value));
}

void InternalCalls::Transform_get_localRotation_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Quaternionf*>(result) = Self(self).GetLocalRotation();
}

void InternalCalls::Transform_set_localRotation_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetLocalRotation(QuaternionArgument(value));
}

void InternalCalls::Transform_get_localScale_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector3f*>(result) = Self(self).GetLocalScale();
}

void InternalCalls::Transform_set_localScale_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetLocalScale(Vector3Argument(value));
}

void InternalCalls::Transform_get_lossyScale_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector3f*>(result) = Self(self).GetWorldScaleLossy();
}

void InternalCalls::Transform_get_worldToLocalMatrix_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Matrix4x4f*>(result) = Self(self).GetWorldToLocalMatrix();
}

void InternalCalls::Transform_get_localToWorldMatrix_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Matrix4x4f*>(result) = Self(self).GetLocalToWorldMatrix();
}

void InternalCalls::Transform_SetPositionAndRotation_Injected(ScriptingObjectPtr self, void* position, void* rotation)
{
    Self(self).SetPositionAndRotation(Vector3Argument(position), QuaternionArgument(rotation));
}

void InternalCalls::Transform_TransformDirection_Injected(ScriptingObjectPtr self, void* direction, void* result)
{
    const Vector3f value = Self(self).TransformDirection(Vector3Argument(direction));
    *static_cast<Vector3f*>(result) = value;
}

void InternalCalls::Transform_InverseTransformDirection_Injected(ScriptingObjectPtr self, void* direction,
                                                                 void* result)
{
    const Vector3f value = Self(self).InverseTransformDirection(Vector3Argument(direction));
    *static_cast<Vector3f*>(result) = value;
}

void InternalCalls::Transform_TransformPoint_Injected(ScriptingObjectPtr self, void* point, void* result)
{
    const Vector3f value = Self(self).TransformPoint(Vector3Argument(point));
    *static_cast<Vector3f*>(result) = value;
}

void InternalCalls::Transform_InverseTransformPoint_Injected(ScriptingObjectPtr self, void* point, void* result)
{
    const Vector3f value = Self(self).InverseTransformPoint(Vector3Argument(point));
    *static_cast<Vector3f*>(result) = value;
}

ScriptingObjectPtr InternalCalls::Transform_GetParent(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetParent());
}

void InternalCalls::Transform_SetParent(ScriptingObjectPtr self, ScriptingObjectPtr parent,
                                        ScriptingBool worldPositionStays)
{
    Transform& transform = Self(self);
    // A refused re-parent (a cycle, an object being destroyed or activated) has logged its reason
    // where it has one; scripts get no exception.
    transform.SetParent(GetOptionalEngineObject<Transform>(parent), worldPositionStays != 0);
}

int32_t InternalCalls::Transform_get_childCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetChildrenCount());
}

ScriptingObjectPtr InternalCalls::Transform_GetChild(ScriptingObjectPtr self, int32_t index)
{
    const char* outOfRange = nullptr;
    Transform* child = Self(self).GetChild(index, &outOfRange);
    if (child == nullptr)
        scripting_raise_exception(CreateVuruzExceptionFormat("%s", outOfRange));
    return GetOrCreateScriptingWrapper(child);
}

// The children's wrappers in order, as many as the array takes; the answer is the child count, so a
// short array is known and can be grown.
namespace
{
// The last children fetched and their wrappers: layout walks fetch the same parent's children several
// times a rebuild. A child's wrapper changes only through its binding, which counts as a component
// list change, so while the count stands the same children have the same wrappers and need not be
// looked up one by one (which reads every child object).
struct FetchedChildren
{
    const Transform* parent = nullptr;
    uint64_t changes = 0;
    std::vector<const Transform*> children;
    std::vector<ScriptingObjectPtr> wrappers;
};

bool SameChildrenAsFetched(const FetchedChildren& fetched, const Transform& transform, size_t count)
{
    if (fetched.parent != &transform || fetched.changes != GetComponentListChangeCount() ||
        fetched.children.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (fetched.children[i] != &transform.GetChild(i))
            return false;
    return true;
}

// The array's elements, of which the first `written` are to take the first children; null when
// there are none to write.
template <typename T> T* ChildItems(ScriptingArrayPtr results, size_t count, size_t* written)
{
    const size_t length = results != nullptr ? static_cast<size_t>(scripting_array_length(results)) : 0;
    *written = count < length ? count : length;
    return length == 0 ? nullptr : static_cast<T*>(scripting_array_element_address(results, sizeof(T), 0));
}
} // namespace

int32_t InternalCalls::Transform_GetChildrenNonAlloc(ScriptingObjectPtr self, ScriptingArrayPtr results)
{
    const Transform& transform = Self(self);
    const size_t count = transform.GetChildrenCount();
    size_t written = 0;
    ScriptingObjectPtr* items = ChildItems<ScriptingObjectPtr>(results, count, &written);
    if (items == nullptr)
        return static_cast<int32_t>(count);
    thread_local FetchedChildren fetched;
    if (SameChildrenAsFetched(fetched, transform, written))
    {
        std::copy(fetched.wrappers.begin(), fetched.wrappers.end(), items);
        return static_cast<int32_t>(count);
    }
    fetched.parent = nullptr;
    fetched.children.clear();
    fetched.wrappers.clear();
    bool allWrapped = true;
    for (size_t i = 0; i < written; ++i)
    {
        items[i] = GetOrCreateScriptingWrapper(&transform.GetChild(i));
        allWrapped = allWrapped && items[i] != nullptr;
        fetched.children.push_back(&transform.GetChild(i));
        fetched.wrappers.push_back(items[i]);
    }
    // Read after the loop: a wrapper made on the way counts as a change. A child without one is
    // asked again next time.
    if (allWrapped)
    {
        fetched.parent = &transform;
        fetched.changes = GetComponentListChangeCount();
    }
    return static_cast<int32_t>(count);
}

// Each child's child count and whether its object is active in the hierarchy, as many as the array
// takes, as one number: twice the count, plus one when active; -1 where either is not to be had, so
// that the caller asks that child itself. The answer is the child count, as above.
int32_t InternalCalls::Transform_GetChildStatesNonAlloc(ScriptingObjectPtr self, ScriptingArrayPtr results)
{
    const Transform& transform = Self(self);
    const size_t count = transform.GetChildrenCount();
    size_t written = 0;
    int32_t* items = ChildItems<int32_t>(results, count, &written);
    constexpr size_t kMostCountedChildren = static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2);
    for (size_t i = 0; i < written; ++i)
    {
        const Transform& child = transform.GetChild(i);
        const GameObject* gameObject = child.GetGameObjectPtr();
        const size_t children = child.GetChildrenCount();
        items[i] = gameObject == nullptr || children > kMostCountedChildren
                       ? -1
                       : static_cast<int32_t>(children * 2) + (gameObject->IsActive() ? 1 : 0);
    }
    return static_cast<int32_t>(count);
}

void InternalCalls::Transform_SetAsFirstSibling(ScriptingObjectPtr self)
{
    Self(self).SetSiblingIndexInternal(0, true);
}

ScriptingBool InternalCalls::Transform_IsChildOf(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Transform& transform = Self(self);
    Transform* other = GetOptionalEngineObject<Transform>(parent);
    if (other == nullptr)
        scripting_raise_exception(CreateArgumentNullException("parent"));
    return transform.IsChildOf(other) ? 1 : 0;
}

ScriptingBool InternalCalls::Transform_get_hasChanged(ScriptingObjectPtr self)
{
    return Self(self).GetHasChanged() ? 1 : 0;
}

void InternalCalls::Transform_set_hasChanged(ScriptingObjectPtr self, ScriptingBool value)
{
    Self(self).SetHasChanged(value != 0);
}
