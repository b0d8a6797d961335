#pragma once
#include <cstddef>

class Object;

// One float that animation clips may drive on a RectTransform, with the accessors the animation
// module's property binding calls. The binding itself (and its registration for the type) belongs to
// the animation module; this table is what it binds by name. The accessors take the bound component
// as the binding holds it; it must be a RectTransform.
struct RectTransformAnimatedProperty
{
    const char* name;
    float (*get)(Object& transform);
    void (*set)(Object& transform, float value);
};

// The eleven properties in registration order, starting with "m_LocalPosition.z".
const RectTransformAnimatedProperty* GetRectTransformAnimatedProperties(size_t& count);
// Null for a name that is not animatable.
const RectTransformAnimatedProperty* FindRectTransformAnimatedProperty(const char* name);
