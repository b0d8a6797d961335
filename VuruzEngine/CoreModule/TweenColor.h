#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// The colour tween value type: a graphic's colour or alpha cross-fade. The managed UI and the text
// engine each keep a type of their own with the same fields, so both derive one field block.
enum ColorTweenMode : int32_t
{
    kColorTweenAll = 0,
    kColorTweenRGB = 1,
    kColorTweenAlpha = 2,
};

// The event a colour tween reports each step to: one colour argument.
typedef VuruzEngine_Events_VuruzEvent_1<VuruzEngine_Color> ColorTweenCallback;

struct ColorTweenFields
{
    ColorTweenCallback* m_Target;
    VuruzEngine_Color m_StartColor;
    VuruzEngine_Color m_TargetColor;
    int32_t m_TweenMode;
    float m_Duration;
    bool m_IgnoreTimeScale;
};

struct VuruzEngine_UI_CoroutineTween_ColorTween : ColorTweenFields
{
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_CoroutineTween_ColorTween);

struct Typeset_ColorTween : ColorTweenFields
{
};
VO2ROD_DECLARE_CLASS(Typeset_ColorTween);

bool ColorTween_ValidTarget(const ColorTweenFields& tween);
// Interpolates start to target (the fraction clamped to 0..1) and invokes the target event; the RGB
// mode keeps the start's alpha, the alpha mode the start's colour channels. Nothing without a target.
void ColorTween_TweenValue(const ColorTweenFields& tween, float fraction);
