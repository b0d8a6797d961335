#pragma once
#include "Benchmarks/Support/BenchmarkObjectModel.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"

// The calling file's start-up for the input benchmarks: the engine's types, a fresh manager context
// and an input manager in its slot.
inline InputManager* StartBenchmarkInputManager(const char* caller = __builtin_FILE())
{
    StartBenchmarkEngine(EngineStart::kTypes, caller);
    InitializeManagerContext();
    auto* made = static_cast<InputManager*>(
        Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager, kCreateObjectDefault));
    SetManagerPtrInContext(ManagerContext::kInputManager, made);
    return made;
}
