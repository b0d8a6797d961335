/*
 * Keeps one shared copy of the hooks, with every entry null until set.
 */
#include "Runtime/Transform/TransformSceneHooks.h"

namespace
{
TransformSceneHooks s_Hooks{};
}

void SetTransformSceneHooks(const TransformSceneHooks& hooks)
{
    s_Hooks = hooks;
}

const TransformSceneHooks& GetTransformSceneHooks()
{
    return s_Hooks;
}
