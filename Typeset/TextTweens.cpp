#include "Typeset/TextTweens.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

void TextColorTween_AddChangedListener(Typeset_ColorTween& tween,
                                       VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>* listener)
{
    if (tween.m_Target == nullptr)
        tween.m_Target = VuruzEvent1_New<VuruzEngine_Color>();
    VuruzEvent1_AddListener(tween.m_Target, listener);
}

void TextFloatTween_AddChangedListener(Typeset_FloatTween& tween, VuruzEngine_Events_EventCallback_1<float>* listener)
{
    if (tween.value.m_Target == nullptr)
        tween.value.m_Target = VuruzEvent1_New<float>();
    VuruzEvent1_AddListener(tween.value.m_Target, listener);
}
