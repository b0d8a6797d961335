#include "Runtime/BaseClasses/TransformHierarchyHooks.h"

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
