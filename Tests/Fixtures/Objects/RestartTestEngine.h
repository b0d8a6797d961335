#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Objects/EngineStart.h"

// A test's set-up: the object unit restarted on a fresh registry, the engine started as far as asked.
inline void RestartTestEngine(EngineStart upTo)
{
    RunStaticInitializers();
    CleanupObjectUnit();
    InitializeObjectUnit();
    StartEngineClasses(upTo);
}
