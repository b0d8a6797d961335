#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// The interface look-ups the managed UI makes on a component's object: the list is replaced by the
// components that are, or implement, the class, in component order.
void UIComponentLookup_OnObject(VuruzEngine_GameObject* gameObject, ScriptingClass* klass,
                                ManagedList<ScriptingObject*>* results);
void UIComponentLookup_OnSameObject(VuruzEngine_Component* component, ScriptingClass* klass,
                                    ManagedList<ScriptingObject*>* results);
// While a gathering scope is open, a look-up on a component's object by a class is made once and
// its answer kept: a layout rebuild asks every rect the same few questions a dozen times, and again
// at the next rebuild. Within a scope the objects' components are taken as they were at the first
// look-up; a later scope answers from an earlier one's look-ups only while no object's components
// have changed since (GetComponentListChangeCount). Scopes nest; main thread only.
void UIComponentLookup_BeginGathering();
void UIComponentLookup_EndGathering();
// Keeps a scope open for its lifetime, also when a managed exception passes through.
struct UIComponentGatheringScope
{
    UIComponentGatheringScope() { UIComponentLookup_BeginGathering(); }
    ~UIComponentGatheringScope() { UIComponentLookup_EndGathering(); }
    UIComponentGatheringScope(const UIComponentGatheringScope&) = delete;
    UIComponentGatheringScope& operator=(const UIComponentGatheringScope&) = delete;
};
// The look-up above from an open scope's gatherings: the components are
// UIComponentLookup_GatheredItem(first + i) for i below count, valid until the outermost scope closes.
struct UIComponentGathering
{
    int32_t first;
    int32_t count;
};
UIComponentGathering UIComponentLookup_Gather(VuruzEngine_Component* component, ScriptingClass* klass);
// For a walk over siblings: the gatherings of components[0..count) by the class, each as Gather
// would answer it now, written to out for as many leading components as are answered without a
// new look-up (the number is returned, 0 when the first would need one). Code that runs afterwards
// may change what Gather would answer: a walk drops the rest of the answers then.
int32_t UIComponentLookup_GatherKnown(VuruzEngine_Component* const* components, int32_t count, ScriptingClass* klass,
                                      UIComponentGathering* out);
// The gathered items with their classes (null for a null item), side by side. Inline: layout walks
// read them for every child.
struct UIGatheredItem
{
    ScriptingObject* item;
    ScriptingClass* klass;
};
extern const UIGatheredItem* g_UIGatheredItems;
inline ScriptingObject* UIComponentLookup_GatheredItem(int32_t index)
{
    return g_UIGatheredItems[index].item;
}
inline ScriptingClass* UIComponentLookup_GatheredClass(int32_t index)
{
    return g_UIGatheredItems[index].klass;
}
// Names the outermost open scope, never the same for two (short of wrapping); 0 while none is open.
// Inline: layout queries ask it of every element they meet.
extern uint32_t g_UIComponentGatheringGeneration;
inline uint32_t UIComponentLookup_GatheringGeneration()
{
    return g_UIComponentGatheringGeneration;
}
// Drops the behaviours that are not active and enabled; other components stay.
void UIComponentLookup_RemoveInactiveBehaviours(ManagedList<ScriptingObject*>* results);
// False only for a behaviour that is disabled or on an inactive object.
bool UIComponentLookup_IsActiveOrNotBehaviour(ScriptingObject* component);
// The engine's equality with null: a destroyed object counts as null. Inline, as the equality
// operator's null case is: layout walks ask it of every rect several times.
inline bool UIComponentLookup_IsNull(const void* engineObject)
{
    return engineObject == nullptr || static_cast<const VuruzEngine_Object*>(engineObject)->m_CachedPtr == 0;
}
// Whether a transform (or null) is a rect transform; layout walks ask it of every child. Almost
// every one is exactly a rect transform, which is answered in place from the object's header; the
// rest walk up the class chain.
bool UIComponentLookup_IsRectTransformSubclass(ScriptingObject* transform);
inline bool UIComponentLookup_IsRectTransform(ScriptingObject* transform)
{
    return transform != nullptr && (transform->klass == VO2ROD_CLASS(VuruzEngine_RectTransform) ||
                                    UIComponentLookup_IsRectTransformSubclass(transform));
}
