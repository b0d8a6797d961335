/*
 * Keeps a per-frame clock driven by real time and a fixed-step clock that chases it, and copies
 * whichever is running into the active clock that the plain accessors read. Update has to run
 * before the StepFixedTime loop, since a step is due only relative to the dynamic time Update has
 * just set. Resets, scene loads and pauses merely raise flags, which the next calls consume to
 * keep lost real time out of game time. Settings share storage with the clocks: the fixed clock's
 * delta is the fixed timestep itself.
 */
#include "Runtime/Input/TimeManager.h"
#include <cmath>
#include <cstdio>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The step of the frame after a reset or a pause: a pause must not turn into one huge frame.
constexpr float kStartUpFrameStep = 0.02f;
// The least a frame may advance, so that time keeps moving when frames come faster than the clock.
constexpr float kMinimumFrameStep = 0.00001f;
// The lower bound keeps 1 / timestep finite and caps the fixed loop at 10,000 steps per second of
// game time.
constexpr float kMinimumFixedTimestep = 0.0001f;
constexpr float kMaximumFixedTimestep = 10.0f;

const bool s_TimeManagerHooksSet = SetNativeClassHooks(
    TypeRecords::TimeManager, NativeClassHooks{&NativeObjectFactory<TimeManager>,
                                               static_cast<int32_t>(sizeof(TimeManager)), nullptr, nullptr, nullptr});
} // namespace

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_FirstFrameAfterReset(false), m_FirstFrameAfterPause(false),
      m_FirstFixedFrame(false), m_FrameCount(0), m_RenderFrameCount(0), m_ZeroTime(0.0), m_RealZeroTime(0.0),
      m_LevelLoadOffset(0.0), m_IsInFixedStep(false), m_TimeScale(0.0f), m_MaximumTimestep(0.0f),
      m_MaximumParticleTimestep(0.0f)
{
    (void)s_TimeManagerHooksSet;
    // Must precede ResetTime, which divides by this value and copies it into the fixed clock's
    // unscaled delta.
    m_FixedTime.m_DeltaTime = kDefaultFixedTimestep;
    ResetTime(IsPlaying());
}

TimeManager::~TimeManager() = default;

const Vuruz::Type* TimeManager::GetType() const
{
    return &TypeRecords::TimeManager;
}

const Vuruz::Type* TimeManager::GetStaticType()
{
    return &TypeRecords::TimeManager;
}

void TimeManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // Loading replaces only the delta, so the values derived from it are rebuilt here: a loaded
    // 0.02 gives an inverse of 50.
    m_FixedTime.m_SmoothDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;
}

void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The timestep is clamped first because both limits below are raised to it: a timestep of 0.5
    // lifts a maximum of 0.333 to 0.5.
    float& fixedTimestep = m_FixedTime.m_DeltaTime;
    if (fixedTimestep < kMinimumFixedTimestep)
        fixedTimestep = kMinimumFixedTimestep;
    else if (fixedTimestep > kMaximumFixedTimestep)
        fixedTimestep = kMaximumFixedTimestep;
    // Neither limit may cut a frame shorter than one fixed step.
    if (m_MaximumTimestep < fixedTimestep)
        m_MaximumTimestep = fixedTimestep;
    if (m_MaximumParticleTimestep < fixedTimestep)
        m_MaximumParticleTimestep = fixedTimestep;
}

void TimeManager::ResetFields()
{
    GlobalGameManager::ResetFields();
    m_FixedTime.m_DeltaTime = kDefaultFixedTimestep;
    m_TimeScale = 1.0f;
    m_MaximumTimestep = kDefaultMaximumTimestep;
    m_MaximumParticleTimestep = kDefaultMaximumParticleTimestep;
}

void TimeManager::ResetTime(bool playing)
{
    m_DynamicTime.m_CurFrameTime = 0.0;
    m_DynamicTime.m_LastFrameTime = 0.0;
    m_DynamicTime.m_UnscaledTime = 0.0;
    if (playing)
    {
        m_DynamicTime.m_DeltaTime = kStartUpFrameStep;
        m_DynamicTime.m_UnscaledDeltaTime = kStartUpFrameStep;
        // 1 / kStartUpFrameStep, so it has to change together with that constant.
        m_DynamicTime.m_InvDeltaTime = 50.0f;
    }
    else
    {
        m_DynamicTime.m_DeltaTime = 0.0f;
        m_DynamicTime.m_InvDeltaTime = 0.0f;
    }
    m_DynamicTime.m_SmoothDeltaTime = 0.0f;
    m_DynamicTime.m_SmoothingWeight = 0.0f;

    m_FixedTime.m_CurFrameTime = 0.0;
    m_FixedTime.m_LastFrameTime = 0.0;
    m_FixedTime.m_UnscaledTime = 0.0;
    // The fixed delta is a setting and survives the reset; the other fixed values restart from it.
    m_FixedTime.m_UnscaledDeltaTime = m_FixedTime.m_DeltaTime;
    m_FixedTime.m_InvDeltaTime = 1.0f / m_FixedTime.m_DeltaTime;

    m_ActiveTime = m_DynamicTime;

    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
    m_FirstFixedFrame = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    // One reading serves both origins, so game time and real time start out equal. Update later
    // moves m_ZeroTime, while m_RealZeroTime stays until the next reset.
    m_ZeroTime = GetTimeSinceStartup();
    m_RealZeroTime = m_ZeroTime;
    m_LevelLoadOffset = 0.0;

    // Invoked last, so that listeners find the clocks, flags and counters already reset.
    GetGlobalCallbacks().afterTimeReset.Invoke();
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    const double now = GetTimeSinceStartup();
    const double realtime = now - m_RealZeroTime;
    // Taken before the early return below, so loading time is absorbed here and does not show up
    // in the following frame's unscaled delta.
    m_DynamicTime.m_UnscaledDeltaTime = static_cast<float>(realtime - m_DynamicTime.m_UnscaledTime);
    m_DynamicTime.m_UnscaledTime = realtime;

    // The frame that follows a reset usually carries loading time: it counts, but does not advance.
    if (m_FirstFrameAfterReset)
    {
        // m_ZeroTime is left stale here. That works because ResetTime and DidLoadScene also set
        // m_FirstFrameAfterPause, so the next frame takes the start-up step without looking at
        // elapsed time.
        m_FirstFrameAfterReset = false;
        return;
    }

    const double current = m_DynamicTime.m_CurFrameTime;
    double time;
    if (m_FirstFrameAfterPause)
        time = current + m_TimeScale * kStartUpFrameStep;
    else
    {
        // Since m_ZeroTime was rebased at the last advance, this is the real time since then. With
        // a zero time of 10.0, a current time of 0.5 and now at 10.516, it is 0.016.
        const double elapsed = (now - m_ZeroTime) - current;
        if (elapsed > m_MaximumTimestep)
            time = current + m_TimeScale * m_MaximumTimestep;
        else if (elapsed < kMinimumFrameStep)
            time = current + m_TimeScale * kMinimumFrameStep;
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            time = now - m_ZeroTime; // unscaled: game time follows real time exactly, no drift
        else
            time = current + static_cast<float>(elapsed) * m_TimeScale;
    }

    const float delta = static_cast<float>(time - current);
    // A time scale of 0 gives a delta of 0; the inverse then becomes 1 instead of dividing by
    // zero.
    m_DynamicTime.m_InvDeltaTime = delta > kMinimumFrameStep ? 1.0f / delta : 1.0f;

    // The weight climbs from 0 through 0.2, 0.36 and 0.488 towards 1, so the blend falls from 1
    // through about 0.56 and 0.41 towards 0.2. The first frame is thus taken whole, and older
    // frames gain influence gradually.
    m_DynamicTime.m_SmoothingWeight = m_DynamicTime.m_SmoothingWeight * 0.8f + 0.2f;
    const float blend = 0.2f / m_DynamicTime.m_SmoothingWeight;
    m_DynamicTime.m_SmoothDeltaTime = delta * blend + m_DynamicTime.m_SmoothDeltaTime * (1.0f - blend);

    m_DynamicTime.m_LastFrameTime = current;
    m_DynamicTime.m_CurFrameTime = time;
    m_DynamicTime.m_DeltaTime = delta;

    m_ActiveTime = m_DynamicTime;
    // Measuring from here on makes a clamped or scaled frame fall behind real time for good.
    m_ZeroTime = now - time;

    if (m_FirstFrameAfterPause)
    {
        m_FirstFrameAfterPause = false;
        // The start-up step is artificial, so the average restarts and the next measured delta
        // replaces it completely.
        m_DynamicTime.m_SmoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.m_CurFrameTime + m_FixedTime.m_DeltaTime;
    if (next <= m_DynamicTime.m_CurFrameTime)
    {
        m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
        // The first step after a reset runs at fixed time 0.
        if (!m_FirstFixedFrame)
            m_FixedTime.m_CurFrameTime = next;
    }
    else if (m_FirstFixedFrame)
        m_FixedTime.m_LastFrameTime = m_FixedTime.m_CurFrameTime;
    else
    {
        m_ActiveTime = m_DynamicTime;
        m_IsInFixedStep = false;
        return false;
    }

    if (m_TimeScale != 0.0f)
    {
        // Maps the fixed time back to real time by undoing the scale on its lag. At scale 0.5, a
        // step 0.02 behind a dynamic unscaled time of 10 lands on 9.96. At scale 0 the previous
        // unscaled values stay.
        const double unscaled =
            m_DynamicTime.m_UnscaledTime + (m_FixedTime.m_CurFrameTime - m_DynamicTime.m_CurFrameTime) / m_TimeScale;
        m_FixedTime.m_UnscaledDeltaTime = static_cast<float>(unscaled - m_FixedTime.m_UnscaledTime);
        m_FixedTime.m_UnscaledTime = unscaled;
    }

    m_ActiveTime = m_FixedTime;
    m_IsInFixedStep = true;
    m_FirstFixedFrame = false;
    return true;
}

bool TimeManager::IsFixedStepDue() const
{
    // Repeats the conditions under which StepFixedTime takes a step; the two must be changed
    // together.
    return m_FixedTime.m_CurFrameTime + m_FixedTime.m_DeltaTime <= m_DynamicTime.m_CurFrameTime || m_FirstFixedFrame;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale < 0.0f)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "Time.timeScale is out of range. The value cannot be less than %.1f",
                      0.0);
        ErrorString(message);
        return;
    }
    // Zero is accepted and freezes game time: Update keeps counting frames but advances by 0.
    m_TimeScale = scale;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    // Reads the clock at the moment of the call, unlike m_UnscaledTime, which holds still between
    // updates. It counts from the last ResetTime.
    return GetTimeSinceStartup() - m_RealZeroTime;
}

void TimeManager::DidUnpause()
{
    // The next advancing Update takes one start-up step and rebases m_ZeroTime, so the paused span
    // never enters game time. The unscaled delta still includes it.
    m_FirstFrameAfterPause = true;
}

void TimeManager::DidLoadScene()
{
    // Added to the current time this gives 0 at the load: loaded at 12.5, the offset is -12.5, and
    // at 14.0 the level is 1.5 seconds old.
    m_LevelLoadOffset = -m_DynamicTime.m_CurFrameTime;
    m_FirstFrameAfterReset = true;
    m_FirstFrameAfterPause = true;
}

TimeManager& GetTimeManager()
{
    // Dereferences without a test, so it may be called only while the manager is in its context
    // slot.
    return *GetTimeManagerPtr();
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerFromContext(ManagerContext::kTimeManager));
}

template <class TransferFunction> void TimeManager::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    // The strings name the stored settings and must stay matched to existing data. Clock readings
    // are not transferred; AwakeFromLoad rebuilds what depends on the timestep.
    transfer.Transfer(m_FixedTime.m_DeltaTime, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
    transfer.Transfer(m_MaximumParticleTimestep, "Maximum Particle Timestep");
}
IMPLEMENT_OBJECT_TRANSFER(TimeManager)
