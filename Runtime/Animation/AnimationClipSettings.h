#pragma once
// The settings that shape a generated muscle clip: its time range, offsets and loop, keep and
// mirror switches, and the clip its reference pose comes from. Held in memory only; the asset
// format carries none.
#include "Runtime/BaseClasses/PPtr.h"

class AnimationClip;

struct AnimationClipSettings
{
    PPtr<AnimationClip> m_ReferencePoseClip;
    float m_ReferencePoseTime = 0.0f;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    bool m_HasReferencePose = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;
    bool m_Mirror = false;
};
