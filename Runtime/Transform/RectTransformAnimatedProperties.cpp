#include "Runtime/Transform/RectTransformAnimatedProperties.h"
#include <cstring>
#include "Runtime/Transform/RectTransform.h"

namespace
{
float GetLocalZ(RectTransform& t)
{
    return t.GetLocalPosition().z;
}

void SetLocalZ(RectTransform& t, float z)
{
    const Vector3f p = t.GetLocalPosition();
    if (p.z == z)
        return;
    t.SetLocalPositionWithSystems(Vector3f(p.x, p.y, z), 0);
    // Lets the layout and the drivers see the moved transform as after a load.
    t.AwakeFromLoad(static_cast<AwakeFromLoadMode>(16));
}

typedef bool (RectTransform::*LayoutSetter)(const Vector2f&);

// Writes one component through the layout setter; the drivers are re-applied only on a change.
template <LayoutSetter setter> void SetComponent(RectTransform& t, const Vector2f& current, int axis, float value)
{
    Vector2f next = current;
    next[axis] = value;
    if ((t.*setter)(next))
        t.SendReapplyDrivenProperties();
}

template <int axis> float GetAnchored(RectTransform& t)
{
    return t.GetAnchoredPosition()[axis];
}
template <int axis> void SetAnchored(RectTransform& t, float v)
{
    SetComponent<&RectTransform::SetAnchoredPosition>(t, t.GetAnchoredPosition(), axis, v);
}
template <int axis> float GetAnchorMin(RectTransform& t)
{
    return t.GetAnchorMin()[axis];
}
template <int axis> void SetAnchorMin(RectTransform& t, float v)
{
    SetComponent<&RectTransform::SetAnchorMin>(t, t.GetAnchorMin(), axis, v);
}
template <int axis> float GetAnchorMax(RectTransform& t)
{
    return t.GetAnchorMax()[axis];
}
template <int axis> void SetAnchorMax(RectTransform& t, float v)
{
    SetComponent<&RectTransform::SetAnchorMax>(t, t.GetAnchorMax(), axis, v);
}
template <int axis> float GetSizeDelta(RectTransform& t)
{
    return t.GetSizeDelta()[axis];
}
template <int axis> void SetSizeDelta(RectTransform& t, float v)
{
    SetComponent<&RectTransform::SetSizeDelta>(t, t.GetSizeDelta(), axis, v);
}
template <int axis> float GetPivot(RectTransform& t)
{
    return t.GetPivot()[axis];
}
template <int axis> void SetPivot(RectTransform& t, float v)
{
    SetComponent<&RectTransform::SetPivot>(t, t.GetPivot(), axis, v);
}

const RectTransformAnimatedProperty kProperties[] = {
    {"m_LocalPosition.z", &GetLocalZ, &SetLocalZ},
    {"m_AnchoredPosition.x", &GetAnchored<0>, &SetAnchored<0>},
    {"m_AnchoredPosition.y", &GetAnchored<1>, &SetAnchored<1>},
    {"m_AnchorMin.x", &GetAnchorMin<0>, &SetAnchorMin<0>},
    {"m_AnchorMin.y", &GetAnchorMin<1>, &SetAnchorMin<1>},
    {"m_AnchorMax.x", &GetAnchorMax<0>, &SetAnchorMax<0>},
    {"m_AnchorMax.y", &GetAnchorMax<1>, &SetAnchorMax<1>},
    {"m_SizeDelta.x", &GetSizeDelta<0>, &SetSizeDelta<0>},
    {"m_SizeDelta.y", &GetSizeDelta<1>, &SetSizeDelta<1>},
    {"m_Pivot.x", &GetPivot<0>, &SetPivot<0>},
    {"m_Pivot.y", &GetPivot<1>, &SetPivot<1>},
};
} // namespace

const RectTransformAnimatedProperty* GetRectTransformAnimatedProperties(size_t& count)
{
    count = sizeof(kProperties) / sizeof(kProperties[0]);
    return kProperties;
}

const RectTransformAnimatedProperty* FindRectTransformAnimatedProperty(const char* name)
{
    for (const RectTransformAnimatedProperty& property : kProperties)
    {
        if (std::strcmp(property.name, name) == 0)
            return &property;
    }
    return nullptr;
}
