#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.StateMachineBehaviour: a script on an animator state. Its fourteen virtual messages do
// nothing here; the engine finds a script's overrides by name.
struct VuruzEngine_StateMachineBehaviour
{
    VuruzEngine_ScriptableObject base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_StateMachineBehaviour);

void StateMachineBehaviour_ctor(VuruzEngine_StateMachineBehaviour* self);
