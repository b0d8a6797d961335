#pragma once
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The object unit started once and an input manager in its context slot, for benchmarks that feed
// the legacy input manager.
inline InputManager& BenchmarkInputManager()
{
    static InputManager* input = [] {
        RunStaticInitializers();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        InitializeManagerContext();
        InputManager* made = static_cast<InputManager*>(Produce(&TypeRecords::InputManager, &TypeRecords::InputManager,
                                                                0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kInputManager, made);
        return made;
    }();
    return *input;
}
