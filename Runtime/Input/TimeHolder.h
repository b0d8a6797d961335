#pragma once

// One clock of the time manager. Kept plain so the active clock can be a whole copy of either the
// dynamic or the fixed one.
struct TimeHolder
{
    double m_CurFrameTime = 0.0;  // seconds of game time
    double m_LastFrameTime = 0.0; // the current time before the last advance
    double m_UnscaledTime = 0.0;  // real seconds since the last reset, at the last advance
    float m_DeltaTime = 0.0f;
    float m_UnscaledDeltaTime = 0.0f;
    float m_SmoothDeltaTime = 0.0f;
    float m_SmoothingWeight = 0.0f; // 0 makes the next smooth delta equal the raw delta
    float m_InvDeltaTime = 0.0f;
};
