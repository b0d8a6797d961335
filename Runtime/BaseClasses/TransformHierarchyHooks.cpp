/*
 * Keeps one process-wide set of hierarchy callbacks and wraps three of them, so that callers can
 * walk parents and children without knowing the transform library.
 */
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/BaseClasses/Component.h"

namespace
{
TransformHierarchyHooks s_Hooks = {};
}

void SetTransformHierarchyHooks(const TransformHierarchyHooks& hooks)
{
    s_Hooks = hooks;
}

const TransformHierarchyHooks& GetTransformHierarchyHooks()
{
    return s_Hooks;
}

Vuruz::Component* GetHierarchyParent(Vuruz::Component* transform)
{
    return transform != nullptr && s_Hooks.getParent != nullptr ? s_Hooks.getParent(transform) : nullptr;
}

size_t GetHierarchyChildCount(Vuruz::Component* transform)
{
    // Also requires getChild: a count above 0 then guarantees that GetHierarchyChildGameObject,
    // which calls it unchecked, has a hook to call.
    return transform != nullptr && s_Hooks.getChildCount != nullptr && s_Hooks.getChild != nullptr
               ? s_Hooks.getChildCount(transform)
               : 0;
}

GameObject* GetHierarchyChildGameObject(Vuruz::Component* transform, size_t index)
{
    Vuruz::Component* child = s_Hooks.getChild(transform, index);
    return child != nullptr ? child->GetGameObjectPtr() : nullptr;
}
