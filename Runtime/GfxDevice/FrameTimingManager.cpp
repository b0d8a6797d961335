/*
 * Starts the timing store with zeroed records and a zero count.
 */
#include "Runtime/GfxDevice/FrameTimingManager.h"

FrameTimingManager::FrameTimingManager() : m_CapturedTimings(), m_CapturedCount(0) {}

FrameTimingManager::~FrameTimingManager() {}
