#pragma once
// The class registry set up as the players and the data tool set it up, for the fuzz targets and
// seed writers that read or write engine objects.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

inline void StartFuzzTypeSystem()
{
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    // Class start-ups register message handlers by message ID, so the messages are numbered first.
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    TypeManager::Get().CallInitializeClass();
}
