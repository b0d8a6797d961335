#include "Runtime/PreloadManager/PreloadManagerOperation.h"

PreloadManagerOperation::PreloadManagerOperation(MemLabelId label)
    : AsyncOperation(label), m_State(kQueued), m_Progress(0.0f)
{
}

bool PreloadManagerOperation::IsDone() const
{
    return GetState() == kComplete;
}

float PreloadManagerOperation::GetProgress() const
{
    return m_Progress.load(std::memory_order_acquire);
}

int PreloadManagerOperation::GetPriority() const
{
    return m_Priority.load(std::memory_order_relaxed);
}

void PreloadManagerOperation::SetPriority(int priority)
{
    m_Priority.store(priority, std::memory_order_relaxed);
}

bool PreloadManagerOperation::GetAllowSceneActivation() const
{
    return true;
}

void PreloadManagerOperation::SetAllowSceneActivation(bool) {}

void PreloadManagerOperation::ReportLoadTimes(double, double, double, double) {}

bool PreloadManagerOperation::IntegrateTimeSliced(int)
{
    return true;
}

void PreloadManagerOperation::IntegrateMainThread() {}

bool PreloadManagerOperation::MustCompleteNextFrame() const
{
    return false;
}

bool PreloadManagerOperation::CanContinueBeforeIntegration() const
{
    return true;
}

const char* PreloadManagerOperation::GetDebugName() const
{
    return "";
}

void PreloadManagerOperation::SetState(int state)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_State.store(state, std::memory_order_seq_cst);
}
