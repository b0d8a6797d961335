/*
 * Exposes single floats of a RectTransform to animation through a constant table that pairs each
 * name with a getter and a setter. Callers walk the table or look a name up, then call the
 * accessors on a component. Depth goes through the local position, while the two-dimensional
 * layout values share one template that picks an axis. Setters change one component and keep the
 * others.
 */
#include "Runtime/Transform/RectTransformAnimatedProperties.h"
#include <cstring>
#include "Runtime/Transform/RectTransform.h"

namespace
{
// The cast is unchecked, so a component that is not a RectTransform gives undefined behaviour.
RectTransform& AsRectTransform(Object& component)
{
    return static_cast<RectTransform&>(component);
}

float GetLocalZ(Object& component)
{
    return AsRectTransform(component).GetLocalPosition().z;
}

void SetLocalZ(Object& component, float z)
{
    RectTransform& t = AsRectTransform(component);
    const Vector3f p = t.GetLocalPosition();
    // Writing the value already held neither marks the transform nor runs the awake step below.
    if (p.z == z)
        return;
    t.SetLocalPositionWithSystems(Vector3f(p.x, p.y, z), 0);
    // Lets the layout and the drivers see the moved transform as after a load.
    t.AwakeFromLoad(static_cast<AwakeFromLoadMode>(16));
}

// The bool result decides in Set whether the driven properties are applied again.
typedef bool (RectTransform::*LayoutSetter)(const Vector2f&);

// One component of a layout vector, read through its getter and written through its layout setter; the
// drivers are re-applied only on a change.
template <auto getter, LayoutSetter setter> struct LayoutComponent
{
    template <int axis> static float Get(Object& component) { return (AsRectTransform(component).*getter)()[axis]; }
    template <int axis> static void Set(Object& component, float value)
    {
        RectTransform& t = AsRectTransform(component);
        // Read, change one axis, write the whole vector: Set<1> with 9 on (3, 4) stores (3, 9).
        Vector2f next = (t.*getter)();
        next[axis] = value;
        if ((t.*setter)(next))
            t.SendReapplyDrivenProperties();
    }
};

using AnchoredPosition = LayoutComponent<&RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition>;
using AnchorMin = LayoutComponent<&RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin>;
using AnchorMax = LayoutComponent<&RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax>;
using SizeDelta = LayoutComponent<&RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta>;
using Pivot = LayoutComponent<&RectTransform::GetPivot, &RectTransform::SetPivot>;

// Callers see this order through GetRectTransformAnimatedProperties, so moving a row changes the
// index of the rows after it.
const RectTransformAnimatedProperty kProperties[] = {
    {"m_LocalPosition.z", &GetLocalZ, &SetLocalZ},
    {"m_AnchoredPosition.x", &AnchoredPosition::Get<0>, &AnchoredPosition::Set<0>},
    {"m_AnchoredPosition.y", &AnchoredPosition::Get<1>, &AnchoredPosition::Set<1>},
    {"m_AnchorMin.x", &AnchorMin::Get<0>, &AnchorMin::Set<0>},
    {"m_AnchorMin.y", &AnchorMin::Get<1>, &AnchorMin::Set<1>},
    {"m_AnchorMax.x", &AnchorMax::Get<0>, &AnchorMax::Set<0>},
    {"m_AnchorMax.y", &AnchorMax::Get<1>, &AnchorMax::Set<1>},
    {"m_SizeDelta.x", &SizeDelta::Get<0>, &SizeDelta::Set<0>},
    {"m_SizeDelta.y", &SizeDelta::Get<1>, &SizeDelta::Set<1>},
    {"m_Pivot.x", &Pivot::Get<0>, &Pivot::Set<0>},
    {"m_Pivot.y", &Pivot::Get<1>, &Pivot::Set<1>},
};
} // namespace

// The returned array has static storage and must not be freed.
const RectTransformAnimatedProperty* GetRectTransformAnimatedProperties(size_t& count)
{
    count = sizeof(kProperties) / sizeof(kProperties[0]);
    return kProperties;
}

// Compares whole names, case included, so "m_Pivot" alone finds nothing. The name must not be
// null.
const RectTransformAnimatedProperty* FindRectTransformAnimatedProperty(const char* name)
{
    for (const RectTransformAnimatedProperty& property : kProperties)
    {
        if (std::strcmp(property.name, name) == 0)
            return &property;
    }
    return nullptr;
}
