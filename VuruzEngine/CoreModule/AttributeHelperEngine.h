#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The attribute questions the engine asks about script classes.
struct VuruzEngine_AttributeHelperEngine
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AttributeHelperEngine);

// The task queue of the main thread's synchronization context.
struct VuruzEngine_VuruzSynchronizationContext
{
    ScriptingObject header;
};
struct VuruzEngine_VuruzSynchronizationContext_StaticFields
{
    bool initialized;
    int32_t executions;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_VuruzSynchronizationContext);
