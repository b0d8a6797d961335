/*
 * A test fixture base that starts each test with a clean object unit and a started class registry,
 * undoes both afterwards, and hands out default particle systems.
 */
#pragma once
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

// The class registry as the player starts it, the particle system's class start-up included.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CleanupObjectUnit();
        StartFuzzTypeSystem();
    }
    void TearDown() override
    {
        // Objects go before the classes are cleaned up, while their types are still registered.
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        CleanupObjectUnit();
    }

    static ParticleSystem& NewSystem()
    {
        const Vuruz::Type* type = ParticleSystem::GetStaticType();
        return *static_cast<ParticleSystem*>(Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault));
    }
};
