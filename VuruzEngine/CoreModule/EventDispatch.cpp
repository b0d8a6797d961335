/*
 * Delivers an event to the components of a game object that implement a handler interface, or
 * finds the nearest object up the parent chain that would take it. Both jobs rest on
 * EventDispatch_CollectHandlers, which filters an object's components through
 * EventDispatch_AcceptsEvents; Execute then calls the delegate on the collected ones, while
 * HasHandler only looks at their count. ExecuteHierarchy and GetEventHandler repeat those steps
 * for the root and its parents until one object answers. Working lists come from pools for a
 * single scope, so a dispatch started inside a handler fills a list of its own.
 */
#include "VuruzEngine/CoreModule/EventDispatch.h"
#include <string>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/PooledListDefinitions.h"
#include "VuruzEngine/CoreModule/Transform.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_Component*, "VuruzEngine.Component", VuruzEngine_Component);
VO2ROD_MANAGED_TYPE(VuruzEngine_Transform*, "VuruzEngine.Transform", VuruzEngine_Transform);

namespace
{
// A list from its pool for one scope; given back on every way out, so a raised error never strands it.
template <typename T>
class PooledListScope
{
public:
    PooledListScope() : m_List(PooledList<T>::Get()) {}
    ~PooledListScope() { PooledList<T>::Release(m_List); }
    // A copy would release the same list twice, after which the pool could hand it to two users at
    // once.
    PooledListScope(const PooledListScope&) = delete;
    PooledListScope& operator=(const PooledListScope&) = delete;
    ManagedList<T>* Get() const { return m_List; }

private:
    // Borrowed, not owned: the pointer must not be kept past the scope, because the pool may hand
    // the list out again.
    ManagedList<T>* m_List;
};

// Engine equality: a destroyed object is null.
bool Exists(const void* object)
{
    // The void parameter drops the type unchecked, so callers may pass only objects whose layout
    // starts with VuruzEngine_Object.
    return EngineObject_op_Implicit(static_cast<VuruzEngine_Object*>(const_cast<void*>(object)));
}

VuruzEngine_Transform* TransformOf(VuruzEngine_GameObject* gameObject)
{
    return reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(gameObject));
}

ScriptingObject* NewException(const char* name, const std::string& message)
{
    return scripting_exception_from_name_msg(scripting_get_corlib(), "System", name, message.c_str());
}

// Wraps the cast error in a System.Exception that names both the interface and the element's
// class, and keeps the original as its inner exception so that the cause is logged too.
void LogConversionFailure(ScriptingClass* handlerInterface, ScriptingObject* element, ScriptingObject* inner)
{
    const std::string message = std::string("A handler collected for '") +
                                scripting_class_get_full_name(handlerInterface) + "' is a '" +
                                scripting_class_get_full_name(scripting_object_get_class(element)) + "'.";
    ScriptingObject* error = NewException("Exception", message);
    reinterpret_cast<System_Exception*>(error)->_innerException = reinterpret_cast<System_Exception*>(inner);
    Debug_LogException(error);
}

// Errors never leave the dispatch: each is logged where it happened.
void CallHandler(ScriptingObject* handler, ScriptingObject* eventData, System_MulticastDelegate* function)
{
    // Stays null on success. A null function and an error from the delegate both end up here, so
    // the two cases share one logging path and the caller's loop goes on.
    ScriptingObject* exception = nullptr;
    if (function == nullptr)
        exception = NewException("NullReferenceException", "The handler function is null.");
    else
    {
        // The order is that of the delegate's parameters: the handler first, which also serves as
        // receiver when the delegate has no target, then the event data.
        void* arguments[] = {handler, eventData};
        ManagedDelegate::Invoke(function, arguments, &exception);
    }
    if (exception != nullptr)
        Debug_LogException(exception);
}
} // namespace

bool EventDispatch_Execute(ScriptingClass* handlerInterface, VuruzEngine_GameObject* target,
                           ScriptingObject* eventData, System_MulticastDelegate* function)
{
    const PooledListScope<ScriptingObject*> scope;
    ManagedList<ScriptingObject*>* handlers = scope.Get();
    // Collection finishes before the first call, so a component that an earlier handler disables
    // during this dispatch is still called.
    EventDispatch_CollectHandlers(handlerInterface, target, handlers);
    for (int32_t i = 0; i < List_get_Count(handlers); ++i)
    {
        ScriptingObject* element = List_get_Item(handlers, i);
        ScriptingObject* handler = nullptr;
        try
        {
            handler = EngineObject_CastTo(element, handlerInterface);
        }
        catch (const ManagedException& thrown)
        {
            // The element is skipped but stays in the list, so it still counts towards the result.
            LogConversionFailure(handlerInterface, element, thrown.GetException());
            continue;
        }
        CallHandler(handler, eventData, function);
    }
    // Tells whether handlers were found, not whether they succeeded: with two handlers that both
    // raise, the count is 2 and the result true, which ends a hierarchy walk at this object.
    return List_get_Count(handlers) > 0;
}

VuruzEngine_GameObject* EventDispatch_ExecuteHierarchy(ScriptingClass* handlerInterface, VuruzEngine_GameObject* root,
                                                       ScriptingObject* eventData, System_MulticastDelegate* function)
{
    // A chain of its own per call, from a pool: a handler may start another hierarchy dispatch under
    // this walk, and a shared list would be refilled beneath it.
    const PooledListScope<VuruzEngine_Transform*> scope;
    ManagedList<VuruzEngine_Transform*>* chain = scope.Get();
    if (Exists(root))
    {
        // Filled from the root upward, so index order is nearest first. For a button in a panel in
        // a canvas the chain is button, panel, canvas; a destroyed or absent parent ends it.
        for (VuruzEngine_Transform* transform = TransformOf(root); Exists(transform);
             transform = Transform_get_parent(transform))
            List_Add(chain, transform);
    }
    for (int32_t i = 0; i < List_get_Count(chain); ++i)
    {
        VuruzEngine_GameObject* gameObject = Component_GameObjectOf(&List_get_Item(chain, i)->base);
        // An inactive object yields no handlers and so returns false, and the walk moves on to its
        // parent.
        if (EventDispatch_Execute(handlerInterface, gameObject, eventData, function))
            return gameObject;
    }
    return nullptr;
}

VuruzEngine_GameObject* EventDispatch_GetEventHandler(ScriptingClass* handlerInterface, VuruzEngine_GameObject* root)
{
    if (!Exists(root))
        return nullptr;
    // No chain is stored here, since the loop only asks about handlers and never runs one.
    for (VuruzEngine_Transform* transform = TransformOf(root); Exists(transform);
         transform = Transform_get_parent(transform))
    {
        VuruzEngine_GameObject* gameObject = Component_GameObjectOf(&transform->base);
        if (EventDispatch_HasHandler(handlerInterface, gameObject))
            return gameObject;
    }
    return nullptr;
}

bool EventDispatch_HasHandler(ScriptingClass* handlerInterface, VuruzEngine_GameObject* gameObject)
{
    const PooledListScope<ScriptingObject*> scope;
    ManagedList<ScriptingObject*>* handlers = scope.Get();
    EventDispatch_CollectHandlers(handlerInterface, gameObject, handlers);
    return List_get_Count(handlers) != 0;
}

void EventDispatch_CollectHandlers(ScriptingClass* handlerInterface, VuruzEngine_GameObject* gameObject,
                                   ManagedList<ScriptingObject*>* results)
{
    // Checked before the object, so a null list raises even when there would be nothing to
    // collect.
    if (results == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("results"));
    // The existence test must come first: the active state is asked only of a live object.
    if (!Exists(gameObject) || !GameObject_get_activeInHierarchy(gameObject))
        return;
    const PooledListScope<VuruzEngine_Component*> scope;
    ManagedList<VuruzEngine_Component*>* components = scope.Get();
    // Every component is fetched and filtered afterwards. They go into a separate list because
    // results may already hold entries, which are kept.
    GameObject_GetComponents<VuruzEngine_Component>(gameObject, components);
    for (int32_t i = 0; i < List_get_Count(components); ++i)
    {
        VuruzEngine_Component* component = List_get_Item(components, i);
        if (EventDispatch_AcceptsEvents(handlerInterface, component))
            List_Add(results, &component->base.header);
    }
}

bool EventDispatch_AcceptsEvents(ScriptingClass* handlerInterface, VuruzEngine_Component* component)
{
    ScriptingObject* object = reinterpret_cast<ScriptingObject*>(component);
    if (EngineObject_AsType(object, handlerInterface) == nullptr)
        return false;
    // Only behaviours have an enabled state, so other components skip this test. Exists keeps the
    // query away from a destroyed behaviour.
    if (EngineObject_AsType(object, VO2ROD_CLASS(VuruzEngine_Behaviour)) != nullptr && Exists(component))
        return Behaviour_get_isActiveAndEnabled(reinterpret_cast<VuruzEngine_Behaviour*>(component));
    return true;
}

ScriptingObject* EventDispatch_ValidateEventData(ScriptingClass* dataClass, ScriptingObject* eventData)
{
    // Null is ruled out first because the mismatch message below reads the object's class.
    if (eventData == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "Object reference not set to an instance of an object.");
    if (EngineObject_AsType(eventData, dataClass) == nullptr)
    {
        const std::string message = std::string("Event data of type '") +
                                    scripting_class_get_full_name(scripting_object_get_class(eventData)) +
                                    "' where '" + scripting_class_get_full_name(dataClass) + "' is expected.";
        RaiseArgumentException(message.c_str(), "data");
    }
    // The same reference comes back, which lets the typed template cast it without a further
    // check.
    return eventData;
}
