/*
 * Converts an event's stored listeners into calls on its runtime call list. Initialize walks
 * m_Listeners in order, filters each entry through PersistentListener_IsValid, and asks the rest
 * for their call. Listeners that yield none are passed over without an error.
 */
#include "VuruzEngine/CoreModule/PersistentListenerGroup.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/RuntimeCallList.h"

VuruzEngine_Events_PersistentListenerGroup* PersistentListenerGroup_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_PersistentListenerGroup>(
        VO2ROD_CLASS(VuruzEngine_Events_PersistentListenerGroup));
    // The list exists from the start, so a new group can be initialized at once and simply adds
    // nothing.
    self->m_Listeners = List_New<VuruzEngine_Events_PersistentListener*>();
    return self;
}

void PersistentListenerGroup_Initialize(VuruzEngine_Events_PersistentListenerGroup* self,
                                        VuruzEngine_Events_RuntimeCallList* calls,
                                        VuruzEngine_Events_VuruzEventBase* theEvent)
{
    if (self->m_Listeners == nullptr)
        vo2rod_collections::RaiseNullReference();
    auto listeners = List_GetEnumerator(self->m_Listeners);
    while (ListEnumerator_MoveNext(&listeners))
    {
        VuruzEngine_Events_PersistentListener* listener = ListEnumerator_get_Current(&listeners);
        // A null entry raises instead of being skipped, and calls added for earlier entries stay
        // in the list.
        if (listener == nullptr)
            vo2rod_collections::RaiseNullReference();
        if (!PersistentListener_IsValid(listener))
            continue;
        VuruzEngine_Events_RuntimeCallBase* call = PersistentListener_GetRuntimeCall(listener, theEvent);
        // IsValid does not look at the call state, so a listener that is switched off is dropped
        // here. With three valid listeners and the second off, the first and third are added, in
        // that order.
        if (call != nullptr)
            RuntimeCallList_AddPersistentCall(calls, call);
    }
}

// ListClass() is called for its effect, its result being discarded, ahead of the field record that
// names the same list type.
VO2ROD_CLASS_BEGIN(VuruzEngine_Events_PersistentListenerGroup, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events",
                   "PersistentListenerGroup", VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSerializable)
    (void)ListRecords<VuruzEngine_Events_PersistentListener*>::ListClass();
    VO2ROD_FIELD(m_Listeners, "System.Collections.Generic.List`1<VuruzEngine.Events.PersistentListener>",
                 kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_METHOD("Initialize", PersistentListenerGroup_Initialize, "System.Void",
                  "VuruzEngine.Events.RuntimeCallList,VuruzEngine.Events.VuruzEventBase", kMethodAttrPublic);
VO2ROD_CLASS_END()
