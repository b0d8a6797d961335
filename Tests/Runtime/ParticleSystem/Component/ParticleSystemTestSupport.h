#pragma once
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The class registry as the player starts it, the particle system's class start-up included.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RunStaticInitializers();
        CleanupObjectUnit();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        FinalizeEngineMessages();
        GetMessageHandler().SetRootType(&TypeRecords::Object);
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Object, objects, false);
        for (Object* object : objects)
            DeleteObject(object);
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    static ParticleSystem& NewSystem()
    {
        Object* object = Produce(&TypeRecords::ParticleSystem, &TypeRecords::ParticleSystem, 0, kMemBaseObject,
                                 kCreateObjectDefault);
        return *static_cast<ParticleSystem*>(object);
    }
};
