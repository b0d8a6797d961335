#pragma once
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"

// How far a test's or a benchmark's set-up takes the engine, each step on top of the one before: the
// engine's native classes registered (a test registers its own after them); their types initialised;
// their class initialisers run; then, before those, the engine messages finalised and the message
// handler made over them, rooted at Object.
enum class EngineStart
{
    kRegistered,
    kTypes,
    kClasses,
    kMessages,
};

// Over a fresh object unit: the engine's classes registered and started as far as asked.
inline void StartEngineClasses(EngineStart upTo)
{
    RegisterNativeClassesByModule();
    if (upTo == EngineStart::kRegistered)
        return;
    TypeManager::Get().InitializeAllTypes();
    if (upTo == EngineStart::kTypes)
        return;
    if (upTo == EngineStart::kMessages)
    {
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        GetMessageHandler().Initialize();
    }
    TypeManager::Get().CallInitializeClass();
}
