#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/Input/TimeHolder.h"

// The engine clock: per-frame ("dynamic") time, the fixed-step time that physics and fixed script
// updates run on, and the active clock that reflects whichever of the two is running. The player
// loop calls Update once per frame and repeats its fixed-update phase while StepFixedTime says so.
// Main thread only. Real time comes from GetTimeSinceStartup (TimeSinceStartup.h).
class TimeManager : public GlobalGameManager
{
public:
    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
    static constexpr float kDefaultMaximumParticleTimestep = 0.03f;

    TimeManager(MemLabelId label, ObjectCreationMode mode);
    ~TimeManager() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // The four settings back to their defaults; the clocks are left alone.
    void ResetFields() override;
    // "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale", "Maximum Particle Timestep".
    DECLARE_OBJECT_TRANSFER()
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    // Advances the dynamic clock by one frame.
    virtual void Update();

    // Takes the next fixed step when one is due; false restores the dynamic clock as the active one.
    bool StepFixedTime();
    // Whether StepFixedTime would take a step now; changes nothing.
    bool IsFixedStepDue() const;
    void ResetTime(bool playing);
    // Below 0 is refused with an error; there is no upper bound.
    void SetTimeScale(float scale);
    double GetRealtimeSinceStartup() const;
    void DidUnpause();
    void DidLoadScene();

    // --- Settings -------------------------------------------------------------------------------
    float GetFixedTimestep() const { return m_FixedTime.m_DeltaTime; }
    void SetFixedTimestep(float timestep) { m_FixedTime.m_DeltaTime = timestep; }
    float GetMaximumDeltaTime() const { return m_MaximumTimestep; }
    void SetMaximumDeltaTime(float timestep) { m_MaximumTimestep = timestep; }
    float GetMaximumParticleTimestep() const { return m_MaximumParticleTimestep; }
    void SetMaximumParticleTimestep(float timestep) { m_MaximumParticleTimestep = timestep; }
    float GetTimeScale() const { return m_TimeScale; }

    // --- Clocks (the scripting accessors read these) ----------------------------------------------
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTime() const { return m_FixedTime; }
    double GetCurTime() const { return m_ActiveTime.m_CurFrameTime; }
    float GetDeltaTime() const { return m_ActiveTime.m_DeltaTime; }
    float GetUnscaledDeltaTime() const { return m_ActiveTime.m_UnscaledDeltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.m_SmoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.m_InvDeltaTime; }
    float GetUnscaledTime() const { return static_cast<float>(m_ActiveTime.m_UnscaledTime); }
    float GetTimeSinceLevelLoad() const { return static_cast<float>(m_ActiveTime.m_CurFrameTime + m_LevelLoadOffset); }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    bool IsUsingFixedTimeStep() const { return m_IsInFixedStep; }

private:
    TimeHolder m_FixedTime; // its delta time is the "Fixed Timestep" setting
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset;
    bool m_FirstFrameAfterPause;
    bool m_FirstFixedFrame;
    int32_t m_FrameCount;
    int32_t m_RenderFrameCount;
    double m_ZeroTime;
    double m_RealZeroTime;
    double m_LevelLoadOffset;
    bool m_IsInFixedStep;
    float m_TimeScale;
    float m_MaximumTimestep;
    float m_MaximumParticleTimestep;
};

// The manager in context slot 7; both read the same slot.
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();
