/*
 * Ties a script object to an engine culling group and delivers the engine's visibility changes to
 * a script callback. The native address in m_Ptr is given up either by Dispose or by the
 * finaliser, and zero marks it as gone. For events, the engine calls SendEvents with a block of
 * packed records, which are copied out one at a time and passed to the subscribers of
 * m_OnStateChanged.
 */
#include "VuruzEngine/CoreModule/CullingGroup.h"
#include <cstddef>
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

// The header must stay first with m_Ptr directly behind it; a field put between them stops the
// build here.
static_assert(offsetof(VuruzEngine_CullingGroup, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the group's address from the first field");

void CullingGroup_Dispose(VuruzEngine_CullingGroup* self)
{
    // The engine call comes before the clearing because the engine takes the group's address from
    // the object itself. Cleared first, the field would give it zero and the group could not be
    // found.
    Binding::CullingGroup_DisposeInternal::Call(&self->header);
    // Zero also makes a later finaliser return at once, so a disposed group is not reported again.
    self->m_Ptr = 0;
}

void CullingGroup_Finalize(VuruzEngine_CullingGroup* self)
{
    if (self->m_Ptr == 0)
        return;
    // A wrapper resurrected and finalized again must not hand its group over twice.
    Binding::CullingGroup_FinalizerFailure::Call(&self->header);
    self->m_Ptr = 0;
}

VuruzEngine_CullingGroup_StateChanged* CullingGroup_get_onStateChanged(VuruzEngine_CullingGroup* self)
{
    return self->m_OnStateChanged;
}

void CullingGroup_set_onStateChanged(VuruzEngine_CullingGroup* self, VuruzEngine_CullingGroup_StateChanged* value)
{
    self->m_OnStateChanged = value;
}

void CullingGroup_SendEvents(VuruzEngine_CullingGroup* group, intptr_t eventsPtr, int32_t count)
{
    if (group == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // With no callback or no records the function returns before eventsPtr is used, so the pointer
    // matters only when there is something to deliver.
    if (group->m_OnStateChanged == nullptr || count <= 0)
        return;
    const unsigned char* records = reinterpret_cast<const unsigned char*>(eventsPtr);
    for (int32_t i = 0; i < count; ++i)
    {
        // A handler may clear the callback; the next record then has nothing to call.
        VuruzEngine_CullingGroup_StateChanged* callback = group->m_OnStateChanged;
        if (callback == nullptr)
            RaiseCorlibException("System", "NullReferenceException", nullptr);
        VuruzEngine_CullingGroupEvent record;
        // Records lie back to back, 8 bytes each, so record 2 starts at byte 16. Copying into a
        // local needs no particular alignment of the source and keeps subscribers away from the
        // engine's buffer.
        std::memcpy(&record, records + static_cast<size_t>(i) * sizeof(record), sizeof(record));
        // The argument is the address of the local record, which lives only until the end of this
        // pass of the loop.
        void* arguments[] = {&record};
        InvokeEachSubscriber(&callback->base, arguments);
    }
}

// The namespace is empty because this is a nested type; its declaring type supplies the rest of
// the name, written VuruzEngine.CullingGroup/StateChanged in the signatures below.
VO2ROD_CLASS_BEGIN(VuruzEngine_CullingGroup_StateChanged, VUZ_CORE_MODULE_IMAGE, "", "StateChanged",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_CullingGroup));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_CullingGroup, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CullingGroup",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_OnStateChanged, "VuruzEngine.CullingGroup/StateChanged", kFieldAttrPrivate);
    // Found by name: the collector runs the finaliser.
    VO2ROD_METHOD("Finalize", CullingGroup_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", CullingGroup_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_onStateChanged", CullingGroup_get_onStateChanged, "VuruzEngine.CullingGroup/StateChanged", "",
                  property);
    VO2ROD_METHOD("set_onStateChanged", CullingGroup_set_onStateChanged, "System.Void",
                  "VuruzEngine.CullingGroup/StateChanged", property);
    VO2ROD_METHOD("SendEvents", CullingGroup_SendEvents, "System.Void",
                  "VuruzEngine.CullingGroup,System.IntPtr,System.Int32", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
