#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// The managed UI's colour tween value type: a graphic's colour or alpha cross-fade.
enum ColorTweenMode : int32_t
{
    kColorTweenAll = 0,
    kColorTweenRGB = 1,
    kColorTweenAlpha = 2,
};

struct VuruzEngine_UI_CoroutineTween_ColorTween
{
    VuruzEngine_Events_VuruzEvent_1<VuruzEngine_Color>* m_Target;
    VuruzEngine_Color m_StartColor;
    VuruzEngine_Color m_TargetColor;
    int32_t m_TweenMode;
    float m_Duration;
    bool m_IgnoreTimeScale;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CoroutineTween_ColorTween);

bool ColorTween_HasTarget(const VuruzEngine_UI_CoroutineTween_ColorTween& tween);
// Interpolates start to target and invokes the target event; the RGB mode keeps the start's alpha,
// the alpha mode the start's colour channels. Nothing without a target.
void ColorTween_TweenValue(const VuruzEngine_UI_CoroutineTween_ColorTween& tween, float fraction);
