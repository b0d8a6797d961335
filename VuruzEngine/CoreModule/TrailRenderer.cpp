/*
 * Forwards the trail's time and its two end widths to the engine. Each accessor turns its receiver
 * into a plain object reference and makes one engine call, keeping no copy on the managed side, so
 * a read reflects what the engine holds at that moment. The registration at the end exposes the
 * same six functions as property accessors.
 */
#include "VuruzEngine/CoreModule/TrailRenderer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// A plain cast, so a null receiver stays null and reaches the engine call as null; going through a
// member of a null pointer would be undefined.
ScriptingObject* Receiver(VuruzEngine_TrailRenderer* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}
} // namespace

float TrailRenderer_get_time(VuruzEngine_TrailRenderer* self)
{
    return Binding::TrailRenderer_get_time::Call(Receiver(self));
}

void TrailRenderer_set_time(VuruzEngine_TrailRenderer* self, float value)
{
    Binding::TrailRenderer_set_time::Call(Receiver(self), value);
}

float TrailRenderer_get_startWidth(VuruzEngine_TrailRenderer* self)
{
    return Binding::TrailRenderer_get_startWidth::Call(Receiver(self));
}

void TrailRenderer_set_startWidth(VuruzEngine_TrailRenderer* self, float value)
{
    // The value is passed on as given, with no range check or clamping on this side.
    Binding::TrailRenderer_set_startWidth::Call(Receiver(self), value);
}

float TrailRenderer_get_endWidth(VuruzEngine_TrailRenderer* self)
{
    return Binding::TrailRenderer_get_endWidth::Call(Receiver(self));
}

void TrailRenderer_set_endWidth(VuruzEngine_TrailRenderer* self, float value)
{
    Binding::TrailRenderer_set_endWidth::Call(Receiver(self), value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_TrailRenderer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TrailRenderer",
                   VO2ROD_DEF(VuruzEngine_Renderer), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // Each entry pairs the name managed code looks up with its function, return type and parameter
    // types, so a changed signature has to be changed here as well.
    VO2ROD_METHOD("get_time", TrailRenderer_get_time, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_time", TrailRenderer_set_time, "System.Void", "System.Single", kProperty);
    VO2ROD_METHOD("get_startWidth", TrailRenderer_get_startWidth, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_startWidth", TrailRenderer_set_startWidth, "System.Void", "System.Single", kProperty);
    VO2ROD_METHOD("get_endWidth", TrailRenderer_get_endWidth, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_endWidth", TrailRenderer_set_endWidth, "System.Void", "System.Single", kProperty);
VO2ROD_CLASS_END()
