/*
 * Keeps an event's calls in two source lists and hands out a merged list for invocation. Changes
 * go to a source list and set m_NeedsUpdate; RuntimeCallList_PrepareInvoke alone merges the two
 * and clears the flag. There is no locking here, so callers must not change and prepare the same
 * object from several threads at once.
 */
#include "VuruzEngine/CoreModule/RuntimeCallList.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
typedef ManagedList<VuruzEngine_Events_RuntimeCallBase*> CallList;
}

VuruzEngine_Events_RuntimeCallList* RuntimeCallList_New()
{
    auto* self = vo2rod_collections::NewObject<VuruzEngine_Events_RuntimeCallList>(
        VO2ROD_CLASS(VuruzEngine_Events_RuntimeCallList));
    self->m_PersistentCalls = List_New<VuruzEngine_Events_RuntimeCallBase*>();
    self->m_RuntimeCalls = List_New<VuruzEngine_Events_RuntimeCallBase*>();
    self->m_PreparedCalls = List_New<VuruzEngine_Events_RuntimeCallBase*>();
    // Starts stale, so the first preparation builds a list even if nothing was added.
    self->m_NeedsUpdate = true;
    return self;
}

void RuntimeCallList_AddPersistentCall(VuruzEngine_Events_RuntimeCallList* self, VuruzEngine_Events_RuntimeCallBase* call)
{
    List_Add(self->m_PersistentCalls, call);
    self->m_NeedsUpdate = true;
}

void RuntimeCallList_AddListener(VuruzEngine_Events_RuntimeCallList* self, VuruzEngine_Events_RuntimeCallBase* call)
{
    // Duplicates are not looked for: a call added twice runs twice per invoke, and removing its
    // pair takes out both.
    List_Add(self->m_RuntimeCalls, call);
    self->m_NeedsUpdate = true;
}

void RuntimeCallList_RemoveListener(VuruzEngine_Events_RuntimeCallList* self, ScriptingObject* target,
                                    const ScriptingMethod* method)
{
    CallList* calls = self->m_RuntimeCalls;
    // Walks backwards because a removal moves the later entries down. With matches at 1 and 2, a
    // forward walk would remove 1, move the second match into its place and step past it.
    for (int32_t i = calls->_size - 1; i >= 0; --i)
        if (RuntimeCallBase_Find(List_get_Item(calls, i), target, method))
            List_RemoveAt(calls, i);
    self->m_NeedsUpdate = true;
}

void RuntimeCallList_ClearPersistent(VuruzEngine_Events_RuntimeCallList* self)
{
    List_Clear(self->m_PersistentCalls);
    self->m_NeedsUpdate = true;
}

CallList* RuntimeCallList_PrepareInvoke(VuruzEngine_Events_RuntimeCallList* self)
{
    if (self->m_NeedsUpdate)
    {
        // A fresh list, not the old one cleared: an invoke from inside a listener comes here while the
        // outer invoke still walks the old list, which must keep the listeners it started with.
        self->m_PreparedCalls = List_New<VuruzEngine_Events_RuntimeCallBase*>(
            self->m_PersistentCalls->_size + self->m_RuntimeCalls->_size);
        // The new list is sized for both sources: 2 persistent and 3 runtime calls ask for room
        // for 5.
        for (int32_t i = 0; i < self->m_PersistentCalls->_size; ++i)
            List_Add(self->m_PreparedCalls, List_get_Item(self->m_PersistentCalls, i));
        for (int32_t i = 0; i < self->m_RuntimeCalls->_size; ++i)
            List_Add(self->m_PreparedCalls, List_get_Item(self->m_RuntimeCalls, i));
        // Cleared last, so a rebuild cut short by an exception is started again next time.
        self->m_NeedsUpdate = false;
    }
    // This is the list itself, not a copy; a caller that edited it would change what later invokes
    // run until the next rebuild.
    return self->m_PreparedCalls;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Events_RuntimeCallList, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Events", "RuntimeCallList",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    const char* listType = "System.Collections.Generic.List`1<VuruzEngine.Events.RuntimeCallBase>";
    (void)ListRecords<VuruzEngine_Events_RuntimeCallBase*>::ListClass();
    VO2ROD_FIELD(m_PersistentCalls, listType, kFieldAttrPrivate);
    VO2ROD_FIELD(m_RuntimeCalls, listType, kFieldAttrPrivate);
    VO2ROD_FIELD(m_PreparedCalls, listType, kFieldAttrPrivate);
    VO2ROD_FIELD(m_NeedsUpdate, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("AddPersistentCall", RuntimeCallList_AddPersistentCall, "System.Void",
                  "VuruzEngine.Events.RuntimeCallBase", kMethodAttrPublic);
    VO2ROD_METHOD("AddListener", RuntimeCallList_AddListener, "System.Void", "VuruzEngine.Events.RuntimeCallBase",
                  kMethodAttrPublic);
    VO2ROD_METHOD("ClearPersistent", RuntimeCallList_ClearPersistent, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("PrepareInvoke", RuntimeCallList_PrepareInvoke, listType, "", kMethodAttrPublic);
VO2ROD_CLASS_END()
