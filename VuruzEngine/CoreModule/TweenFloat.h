#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// The float tween value type. The managed UI and the text engine each keep a type of their own with
// the same fields, so both wrap one field block and share its operations.
// The event a float tween reports each step to: one float argument.
typedef VuruzEngine_Events_VuruzEvent_1<float> FloatTweenCallback;

struct FloatTweenFields
{
    FloatTweenCallback* m_Target;
    float m_StartValue;
    float m_TargetValue;
    float m_Duration;
    bool m_IgnoreTimeScale;
};

struct VuruzEngine_UI_CoroutineTween_FloatTween
{
    FloatTweenFields value;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CoroutineTween_FloatTween);

struct Typeset_FloatTween
{
    FloatTweenFields value;
};
VO2ROD_DECLARE_CLASS(Typeset_FloatTween);

bool FloatTween_ValidTarget(const FloatTweenFields& tween);
// Invokes the target event with start..target at the fraction; nothing without a target.
void FloatTween_TweenValue(const FloatTweenFields& tween, float fraction);
