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

// The native classes registered and their types made, for targets that start the classes they read
// themselves.
inline void StartFuzzTypes()
{
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
}

inline void StartFuzzTypeSystem()
{
    StartFuzzTypes();
    // Class start-ups register message handlers by message ID, so the messages are numbered first.
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    TypeManager::Get().CallInitializeClass();
}

// A fresh object of the class with its reset values.
template <class T> T* MakeFuzzObject(MemLabelId label)
{
    Object* object = Produce(T::GetStaticType(), T::GetStaticType(), 0, label, kCreateObjectDefault);
    object->ResetFields();
    return static_cast<T*>(object);
}
