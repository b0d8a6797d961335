/*
 * Both functions hook a listener to a tween's change event, first storing a new event in the tween
 * if it has none, so that later listeners join the same one. The float tween keeps its target
 * inside value.
 */
#include "UI/Core/TweenCallbacks.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

void ColorTween_AddOnChangedCallback(VuruzEngine_UI_CoroutineTween_ColorTween& tween,
                                     VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>* callback)
{
    if (tween.m_Target == nullptr)
        tween.m_Target = VuruzEvent1_New<VuruzEngine_Color>();
    VuruzEvent1_AddListener(tween.m_Target, callback);
}

void FloatTween_AddOnChangedCallback(VuruzEngine_UI_CoroutineTween_FloatTween& tween,
                                     VuruzEngine_Events_EventCallback_1<float>* callback)
{
    if (tween.value.m_Target == nullptr)
        tween.value.m_Target = VuruzEvent1_New<float>();
    VuruzEvent1_AddListener(tween.value.m_Target, callback);
}
