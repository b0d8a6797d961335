#pragma once
#include <cstdint>
#include <functional>
#include "Platform/UIKit/UIObject.h"

class RunLoop;

// A timer synchronised with the screen's refresh. Driven by one repeating timer on the run loop it was
// added to, in every mode it was added in; the run loop holds a reference while it is scheduled.
class DisplayLink : public UIObject
{
public:
    typedef std::function<void(DisplayLink&)> Callback;

    // The caller holds one reference.
    static DisplayLink* Create(Callback callback);

    // Further calls add modes on the same loop; a link runs on one loop only.
    void AddToRunLoop(RunLoop& loop, const char* mode);
    // Removes it from its run loop; no callback after this returns.
    void Invalidate();
    bool IsValid() const { return m_Valid; }

    // A paused link does not call back; time still passes.
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    // Fires every interval-th screen refresh; values below 1 are ignored.
    void SetFrameInterval(int64_t interval);
    int64_t GetFrameInterval() const { return m_FrameInterval; }
    // 0 = the screen's maximum. An OS without it aborts here unless a shim was added.
    void SetPreferredFramesPerSecond(int64_t fps);
    int64_t GetPreferredFramesPerSecond() const { return m_PreferredFps; }

    // The frame being handled, on the run loop's clock; 0 before the first callback.
    double GetTimestamp() const { return m_Timestamp; }
    // The screen's refresh period; 0 before the first callback.
    double GetDuration() const { return m_Duration; }
    // When the frame after this one is due.
    double GetTargetTimestamp() const { return m_Timestamp + m_Period; }

    // Whether this OS's display link answers setPreferredFramesPerSecond:. Default true.
    static bool InstancesRespondToSetPreferredFramesPerSecond();
    static void SetRespondsToSetPreferredFramesPerSecond(bool responds);
    // An implementation for OSes that lack the method; one the OS has is kept.
    static void AddPreferredFramesPerSecondShim(std::function<void(DisplayLink&, int64_t)> shim);
    // Bounded headless runs: called after every callback of every display link.
    static void SetFireObserver(std::function<void(DisplayLink&)> observer);
    // Features back to defaults, shim and observer removed.
    static void ResetForTests();

private:
    explicit DisplayLink(Callback callback);
    ~DisplayLink() override;

    double ComputePeriod() const;
    void UpdatePeriod();
    void Fire();

    Callback m_Callback;
    RunLoop* m_Loop = nullptr;
    uint64_t m_TimerId = 0;
    bool m_Valid = true;
    bool m_Paused = false;
    int64_t m_FrameInterval = 1;
    int64_t m_PreferredFps = 0;
    double m_Period = 0.0;
    double m_Timestamp = 0.0;
    double m_Duration = 0.0;
};
