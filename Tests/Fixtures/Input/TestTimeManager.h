#pragma once
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

// The object unit restarted with the engine's types and a fresh manager context, and a time manager
// with its reset values in its slot; null when it could not be made. The test owns and deletes it.
inline TimeManager* RestartTestEngineWithTimeManager()
{
    RestartTestEngine(EngineStart::kTypes);
    InitializeManagerContext();
    auto* time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    if (time == nullptr)
        return nullptr;
    time->ResetFields();
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    return time;
}
