#pragma once
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/TweenColor.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"

// The listener side of the UI's tween values: the target event is made on the first listener.
void ColorTween_AddOnChangedCallback(VuruzEngine_UI_CoroutineTween_ColorTween& tween,
                                     VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>* callback);
void FloatTween_AddOnChangedCallback(VuruzEngine_UI_CoroutineTween_FloatTween& tween,
                                     VuruzEngine_Events_EventCallback_1<float>* callback);
