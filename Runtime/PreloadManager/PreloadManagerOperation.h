#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Mono/AsyncOperation.h"

// An operation that runs through the preload queue: its loading step (Perform) runs on the
// "VuruzPreload" thread, the rest on the main thread. The preload manager moves the state from
// queued (0) to performed (1) on the loading thread and to complete (2) on the main thread.
class PreloadManagerOperation : public AsyncOperation
{
public:
    enum State
    {
        kQueued = 0,
        kPerformed = 1,
        kComplete = 2,
    };

    explicit PreloadManagerOperation(MemLabelId label);

    bool IsDone() const override;
    float GetProgress() const override;
    int GetPriority() const override;
    void SetPriority(int priority) override;
    bool GetAllowSceneActivation() const override;
    void SetAllowSceneActivation(bool allow) override;

    // Times in milliseconds: loading step, main-thread integration, time-sliced integration, total.
    virtual void ReportLoadTimes(double performMs, double integrateMainThreadMs, double integrateTimeSlicedMs,
                                 double totalMs);
    // The loading step, on the preload thread.
    virtual void Perform() = 0;
    // Main thread, repeatedly until it answers true (nothing left to integrate).
    virtual bool IntegrateTimeSliced(int budgetMilliseconds);
    // Main thread, once, when the preload manager completes the operation.
    virtual void IntegrateMainThread();
    virtual bool MustCompleteNextFrame() const;
    // False keeps the preload thread from starting the next operation until this one is integrated.
    virtual bool CanContinueBeforeIntegration() const;
    virtual const char* GetDebugName() const;

    int GetState() const { return m_State.load(std::memory_order_acquire); }
    // Publishes the state after a full barrier.
    void SetState(int state);

    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }

    uint64_t GetStartTime() const { return m_StartTime; }
    void SetStartTime(uint64_t ticks) { m_StartTime = ticks; }
    uint64_t GetIntegrationTime() const { return m_IntegrationTime; }
    void AddIntegrationTime(uint64_t ticks) { m_IntegrationTime += ticks; }
    uint64_t GetPerformTime() const { return m_PerformTime; }
    void SetPerformTime(uint64_t ticks) { m_PerformTime = ticks; }

private:
    std::atomic<int32_t> m_State;
    uint64_t m_StartTime = 0;
    uint64_t m_IntegrationTime = 0;
    uint64_t m_PerformTime = 0;
    // Set by scripts on the main thread while the loading thread compares priorities.
    std::atomic<int32_t> m_Priority{0};
    std::atomic<float> m_Progress;
};
