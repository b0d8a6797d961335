/*
 * Applies one step of a colour tween: blends start and target colour, puts back the channels the
 * tween's mode leaves out, and hands the result to the target event. It also registers the two
 * managed ColorTween types, which share one native field block and therefore one field list.
 */
#include "VuruzEngine/CoreModule/TweenColor.h"

bool ColorTween_ValidTarget(const ColorTweenFields& tween)
{
    return tween.m_Target != nullptr;
}

void ColorTween_TweenValue(const ColorTweenFields& tween, float fraction)
{
    if (!ColorTween_ValidTarget(tween))
        return;
    VuruzEngine_Color color = Color_Lerp(tween.m_StartColor, tween.m_TargetColor, fraction);
    if (tween.m_TweenMode == kColorTweenAlpha)
    {
        // The blend runs over all four channels, so the excluded ones are restored afterwards. In
        // alpha mode, from alpha 1 to 0 at fraction 0.25, the event gets alpha 0.75 with the
        // start's red, green and blue.
        color.r = tween.m_StartColor.r;
        color.g = tween.m_StartColor.g;
        color.b = tween.m_StartColor.b;
    }
    else if (tween.m_TweenMode == kColorTweenRGB)
        color.a = tween.m_StartColor.a;
    VuruzEvent1_Invoke(tween.m_Target, color);
}

namespace
{
template <typename S>
void DescribeColorTweenFields(ClassBuilder& builder)
{
    VO2ROD_FIELD_OF(S, m_Target, "VuruzEngine.Events.VuruzEvent`1<VuruzEngine.Color>", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_StartColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_TargetColor, "VuruzEngine.Color", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_TweenMode, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_Duration, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_IgnoreTimeScale, "System.Boolean", kFieldAttrPrivate);
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_CoroutineTween_ColorTween, "VuruzEngine.UI.dll", "VuruzEngine.UI.CoroutineTween",
                       "ColorTween", kTypeAttrNotPublic)
    DescribeColorTweenFields<ThisStruct>(builder);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(Typeset_ColorTween, "Typeset.dll", "Typeset", "ColorTween", kTypeAttrNotPublic)
    DescribeColorTweenFields<ThisStruct>(builder);
VO2ROD_CLASS_END()
