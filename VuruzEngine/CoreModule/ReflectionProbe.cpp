#include "VuruzEngine/CoreModule/ReflectionProbe.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
VuruzEngine_ReflectionProbe_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_ReflectionProbe);
}

typedef EventCallback2Records<VuruzEngine_ReflectionProbe*, VuruzEngine_ReflectionProbeEvent> ChangedRecords;
typedef EventCallback1Records<VuruzEngine_Cubemap*> DefaultReflectionRecords;
} // namespace

// A subscriber's exception goes back to the engine's invocation, which logs it.
void ReflectionProbe_CallReflectionProbeEvent(VuruzEngine_ReflectionProbe* probe, int32_t probeEvent)
{
    ReflectionProbeChangedCallback* callback = __atomic_load_n(&Statics()->reflectionProbeChanged, __ATOMIC_ACQUIRE);
    if (callback != nullptr)
        EventCallback2_Invoke(callback, probe, VuruzEngine_ReflectionProbeEvent{probeEvent});
}

void ReflectionProbe_CallSetDefaultReflection(VuruzEngine_Cubemap* cubemap)
{
    DefaultReflectionCallback* callback = __atomic_load_n(&Statics()->defaultReflectionSet, __ATOMIC_ACQUIRE);
    if (callback != nullptr)
        EventCallback1_Invoke(callback, cubemap);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ReflectionProbe, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ReflectionProbe",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    (void)ChangedRecords::Class();
    (void)DefaultReflectionRecords::Class();
    static const std::string changed = std::string("VuruzEngine.Events.EventCallback`2<") +
                                       ManagedTypeTraits<VuruzEngine_ReflectionProbe*>::kName + "," +
                                       ManagedTypeTraits<VuruzEngine_ReflectionProbeEvent>::kName + ">";
    const uint32_t field = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(VuruzEngine_ReflectionProbe_StaticFields, reflectionProbeChanged, changed.c_str(), field);
    VO2ROD_STATIC_FIELD(VuruzEngine_ReflectionProbe_StaticFields, defaultReflectionSet,
                        DefaultReflectionRecords::TypeName(), field);
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("CallReflectionProbeEvent", ReflectionProbe_CallReflectionProbeEvent, "System.Void",
                  "VuruzEngine.ReflectionProbe,VuruzEngine.ReflectionProbeEvent", entry);
    VO2ROD_METHOD("CallSetDefaultReflection", ReflectionProbe_CallSetDefaultReflection, "System.Void",
                  "VuruzEngine.Cubemap", entry);
VO2ROD_CLASS_END()
