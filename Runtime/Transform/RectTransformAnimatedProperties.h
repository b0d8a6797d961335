#pragma once
#include <cstddef>

class RectTransform;

// One float that animation clips may drive on a RectTransform, with the accessors the animation
// module's property binding calls. The binding itself (and its registration for the type) belongs to
// the animation module; this table is what it binds by name.
struct RectTransformAnimatedProperty
{
    const char* name;
    float (*get)(RectTransform& transform);
    void (*set)(RectTransform& transform, float value);
};

// The eleven properties in registration order, starting with "m_LocalPosition.z".
const RectTransformAnimatedProperty* GetRectTransformAnimatedProperties(size_t& count);
// Null for a name that is not animatable.
const RectTransformAnimatedProperty* FindRectTransformAnimatedProperty(const char* name);
