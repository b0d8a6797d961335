/*
 * Keeps one copy of the scene hook table, null in each entry until set.
 */
#include "Runtime/SceneManager/SceneManagerHooks.h"

namespace
{
SceneManagerHooks s_Hooks = {};
}

void SetSceneManagerHooks(const SceneManagerHooks& hooks)
{
    s_Hooks = hooks;
}

const SceneManagerHooks& GetSceneManagerHooks()
{
    return s_Hooks;
}
