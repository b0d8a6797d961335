#pragma once
// What the 2D physics benchmarks share: the object model with the 2D physics settings and module
// loaded, and a main whose thread has the player's allocator.
#include <benchmark/benchmark.h>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// Once per program.
inline void StartObjectModelWithPhysics2D(const Vector2f& gravity)
{
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    MessageHandler& handler = GetMessageHandler();
    handler.SetRootType(&TypeRecords::Object);
    handler.Initialize();
    TypeManager::Get().CallInitializeClass();
    InitializeManagerContext();
    p2ResetGlobals();
    Physics2DSettings* settings = static_cast<Physics2DSettings*>(Produce(
        &TypeRecords::Physics2DSettings, &TypeRecords::Physics2DSettings, 0, kMemManager, kCreateObjectDefault));
    settings->ResetFields();
    settings->m_Gravity = gravity;
    SetManagerPtrInContext(ManagerContext::kPhysics2DSettings, settings);
    Physics2DModuleLoad();
    Physics2DSettings::InitializeClass();
}

inline int RunBenchmarksOnPlayerAllocator(int argc, char** argv)
{
    // The player routes every label to its allocator before the first frame.
    GetMemoryManager().ThreadInitialize(1 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
