/*
 * Applies one step of a float tween by sending the blended value to its target event, and
 * registers the two managed FloatTween types that wrap the same native field block.
 */
#include "VuruzEngine/CoreModule/TweenFloat.h"
#include "VuruzEngine/CoreModule/Mathf.h"

bool FloatTween_ValidTarget(const FloatTweenFields& tween)
{
    return tween.m_Target != nullptr;
}

void FloatTween_TweenValue(const FloatTweenFields& tween, float fraction)
{
    if (!FloatTween_ValidTarget(tween))
        return;
    // A start of 2 and a target of 6 at fraction 0.25 sends 3. Duration and time scale play no
    // part here; the caller has already turned them into the fraction.
    VuruzEvent1_Invoke(tween.m_Target, Mathf_Lerp(tween.m_StartValue, tween.m_TargetValue, fraction));
}

namespace
{
template <typename S>
void DescribeFloatTweenFields(ClassBuilder& builder)
{
    // The fields sit inside the wrapper's value member, so each offset is the sum of two: where
    // value starts in S and where the field starts in the block. Using the inner offset alone
    // would be right only while value is the first member.
    builder.Field("m_Target", "VuruzEngine.Events.VuruzEvent`1<System.Single>",
                  static_cast<uint32_t>(offsetof(S, value) + offsetof(FloatTweenFields, m_Target)), kFieldAttrPrivate);
    builder.Field("m_StartValue", "System.Single",
                  static_cast<uint32_t>(offsetof(S, value) + offsetof(FloatTweenFields, m_StartValue)), kFieldAttrPrivate);
    builder.Field("m_TargetValue", "System.Single",
                  static_cast<uint32_t>(offsetof(S, value) + offsetof(FloatTweenFields, m_TargetValue)), kFieldAttrPrivate);
    builder.Field("m_Duration", "System.Single",
                  static_cast<uint32_t>(offsetof(S, value) + offsetof(FloatTweenFields, m_Duration)), kFieldAttrPrivate);
    builder.Field("m_IgnoreTimeScale", "System.Boolean",
                  static_cast<uint32_t>(offsetof(S, value) + offsetof(FloatTweenFields, m_IgnoreTimeScale)),
                  kFieldAttrPrivate);
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_CoroutineTween_FloatTween, "VuruzEngine.UI.dll", "VuruzEngine.UI.CoroutineTween",
                       "FloatTween", kTypeAttrNotPublic)
    DescribeFloatTweenFields<ThisStruct>(builder);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(Typeset_FloatTween, "Typeset.dll", "Typeset", "FloatTween", kTypeAttrNotPublic)
    DescribeFloatTweenFields<ThisStruct>(builder);
VO2ROD_CLASS_END()
