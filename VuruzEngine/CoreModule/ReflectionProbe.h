#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Cubemap.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/RenderingEnums.h"
#include "VuruzEngine/CoreModule/SceneEventCallbacks.h"

// VuruzEngine.ReflectionProbe: the component itself is all native; the managed side holds the two
// callbacks that the engine's probe update fires.
struct VuruzEngine_ReflectionProbe
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ReflectionProbe);

VO2ROD_MANAGED_TYPE(VuruzEngine_ReflectionProbe*, "VuruzEngine.ReflectionProbe", VuruzEngine_ReflectionProbe);
VO2ROD_MANAGED_TYPE(VuruzEngine_Cubemap*, "VuruzEngine.Cubemap", VuruzEngine_Cubemap);
VO2ROD_MANAGED_TYPE(VuruzEngine_ReflectionProbeEvent, "VuruzEngine.ReflectionProbeEvent",
                    VuruzEngine_ReflectionProbeEvent);

typedef VuruzEngine_Events_EventCallback_2<VuruzEngine_ReflectionProbe*, VuruzEngine_ReflectionProbeEvent>
    ReflectionProbeChangedCallback;
typedef VuruzEngine_Events_EventCallback_1<VuruzEngine_Cubemap*> DefaultReflectionCallback;

struct VuruzEngine_ReflectionProbe_StaticFields
{
    ReflectionProbeChangedCallback* reflectionProbeChanged;
    DefaultReflectionCallback* defaultReflectionSet;
};

// Entry points of the engine: each does nothing while its callback is unset.
void ReflectionProbe_CallReflectionProbeEvent(VuruzEngine_ReflectionProbe* probe, int32_t probeEvent);
void ReflectionProbe_CallSetDefaultReflection(VuruzEngine_Cubemap* cubemap);
