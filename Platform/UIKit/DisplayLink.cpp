#include "Platform/UIKit/DisplayLink.h"
#include <algorithm>
#include <memory>
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/UIObjectReference.h"
#include "Platform/UIKit/UnrecognizedSelector.h"

namespace
{
bool s_RespondsToPreferredFps = true;

std::function<void(DisplayLink&, int64_t)>& PreferredFpsShim()
{
    static std::function<void(DisplayLink&, int64_t)> shim;
    return shim;
}

std::function<void(DisplayLink&)>& FireObserver()
{
    static std::function<void(DisplayLink&)> observer;
    return observer;
}

// The panel's rate drives the link even where the OS cannot report it.
double RefreshRate()
{
    return static_cast<double>(std::max<int64_t>(Screen::GetMain().GetHardwareMaximumFramesPerSecond(), 1));
}
} // namespace

DisplayLink* DisplayLink::Create(Callback callback)
{
    return new DisplayLink(std::move(callback));
}

DisplayLink::DisplayLink(Callback callback) : m_Callback(std::move(callback))
{
    m_Period = ComputePeriod();
}

DisplayLink::~DisplayLink() = default;

double DisplayLink::ComputePeriod() const
{
    const double maximum = RefreshRate();
    if (m_PreferredFps > 0)
        return 1.0 / std::min(static_cast<double>(m_PreferredFps), maximum);
    return static_cast<double>(m_FrameInterval) / maximum;
}

void DisplayLink::UpdatePeriod()
{
    m_Period = ComputePeriod();
    if (m_Loop != nullptr)
        m_Loop->SetTimerInterval(m_TimerId, m_Period);
}

void DisplayLink::AddToRunLoop(RunLoop& loop, const char* mode)
{
    if (!m_Valid)
        return;
    // A loop reset for tests drops the timer; the link is then unscheduled again.
    if (m_Loop != nullptr && m_Loop->IsTimerValid(m_TimerId))
    {
        if (m_Loop == &loop)
            m_Loop->AddTimerMode(m_TimerId, mode);
        return;
    }
    m_Loop = &loop;
    m_Period = ComputePeriod();
    // The run loop's reference: dropped with the timer's task, whether the link is invalidated or the
    // loop is reset.
    std::shared_ptr<UIObjectReference> reference = std::make_shared<UIObjectReference>(this);
    m_TimerId = loop.AddTimer(m_Period, m_Period, true, mode, [this, reference]() { Fire(); });
}

void DisplayLink::Invalidate()
{
    m_Valid = false;
    RunLoop* loop = m_Loop;
    const uint64_t timerId = m_TimerId;
    m_Loop = nullptr;
    m_TimerId = 0;
    // Last: removing the timer may drop the final reference and delete this link.
    if (loop != nullptr)
        loop->InvalidateTimer(timerId);
}

void DisplayLink::SetFrameInterval(int64_t interval)
{
    if (interval < 1)
        return;
    m_FrameInterval = interval;
    UpdatePeriod();
}

void DisplayLink::SetPreferredFramesPerSecond(int64_t fps)
{
    if (!s_RespondsToPreferredFps)
    {
        if (!PreferredFpsShim())
            AbortOnUnrecognizedSelector("-[CADisplayLink setPreferredFramesPerSecond:]", this);
        // A copy: the shim may replace itself.
        std::function<void(DisplayLink&, int64_t)> shim = PreferredFpsShim();
        shim(*this, fps);
        return;
    }
    m_PreferredFps = std::max<int64_t>(fps, 0);
    UpdatePeriod();
}

void DisplayLink::Fire()
{
    if (!m_Valid || m_Paused)
        return;
    m_Timestamp = m_Loop->Now();
    m_Duration = 1.0 / RefreshRate();
    // The callback may invalidate the link; the timer task's reference keeps it alive until the pass ends.
    m_Callback(*this);
    std::function<void(DisplayLink&)> observer = FireObserver();
    if (observer)
        observer(*this);
}

bool DisplayLink::InstancesRespondToSetPreferredFramesPerSecond()
{
    return s_RespondsToPreferredFps || static_cast<bool>(PreferredFpsShim());
}

void DisplayLink::SetRespondsToSetPreferredFramesPerSecond(bool responds)
{
    s_RespondsToPreferredFps = responds;
}

void DisplayLink::AddPreferredFramesPerSecondShim(std::function<void(DisplayLink&, int64_t)> shim)
{
    PreferredFpsShim() = std::move(shim);
}

void DisplayLink::SetFireObserver(std::function<void(DisplayLink&)> observer)
{
    FireObserver() = std::move(observer);
}

void DisplayLink::ResetForTests()
{
    s_RespondsToPreferredFps = true;
    PreferredFpsShim() = nullptr;
    FireObserver() = nullptr;
}
