#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleSystemTestSupport.h"

// Systems on active game objects in a running player whose frames a test clocks: each Frame moves
// the clock, updates the time manager and runs the two particle loop steps.
class ParticleFrameTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        SetIsPlaying(true);
        s_Now = 1.0;
        SetTimeSinceStartupFunction(&Clock);
        m_PreviousTime = GetManagerFromContext(ManagerContext::kTimeManager);
        m_Time = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
        ResetClock();
    }

    // Game time from 0 again, so that runs see the same frame deltas to the last bit.
    void ResetClock()
    {
        s_Now = 1.0;
        m_Time->ResetFields();
        // The frame after a reset does not advance, and the one after it takes a start-up step: from
        // then on frames follow the clock.
        m_Time->Update();
        s_Now += 0.02;
        m_Time->Update();
    }
    void TearDown() override
    {
        if (JobQueueIsCreated())
            DestroyJobQueue();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_PreviousTime);
        DeleteObject(m_Time);
        SetTimeSinceStartupFunction(nullptr);
        SetIsPlaying(false);
        ParticleSystemTest::TearDown();
    }

    // A looping system at the origin with autoRandomSeed off: constant lifetime 5, speed 5, no
    // shape, no emission until a test asks for it. No camera ever sees its renderer, so it always
    // simulates instead of sleeping after its first update.
    static ParticleSystem& NewEmitter(const char* name, uint32_t seed = 7)
    {
        // No renderer class yet: the system's reset reports the renderer it cannot add.
        TestLogRecorder quiet;
        GameObject& gameObject = CreateGameObject(name, "Transform", "ParticleSystem", nullptr);
        ParticleSystem& system = *gameObject.QueryComponent<ParticleSystem>();
        ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
        settings.autoRandomSeed = false;
        settings.randomSeed = seed;
        settings.playOnAwake = false;
        settings.cullingMode = kCullingAlwaysSimulate;
        system.GetModules().shape.SetEnabled(false);
        system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 0.0f);
        return system;
    }

    static void AddSubEmitter(ParticleSystem& parent, ParticleSystem& child, int32_t type, float probability = 1.0f)
    {
        SubModule& sub = parent.GetModules().sub;
        sub.SetEnabled(true);
        sub.subEmitters.push_back(SubEmitterData{child.GetInstanceID(), type, 0u, probability});
    }

    void Frame(float seconds)
    {
        s_Now += seconds;
        m_Time->Update();
        ParticleSystem::BeginUpdateAllStep();
        ParticleSystem::EndUpdateAll();
    }

    static double Clock() { return s_Now; }

    static inline double s_Now = 0.0;
    TimeManager* m_Time = nullptr;
    Object* m_PreviousTime = nullptr;
};
