#pragma once
#include "VuruzEngine/CoreModule/EventCallbackGeneric.h"
#include "VuruzEngine/CoreModule/TweenColor.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"

// The listener side of the text engine's tween values, which the widgets animate with through the
// tween driver: the target event is made on the first listener.
void TextColorTween_AddChangedListener(Typeset_ColorTween& tween,
                                       VuruzEngine_Events_EventCallback_1<VuruzEngine_Color>* listener);
void TextFloatTween_AddChangedListener(Typeset_FloatTween& tween, VuruzEngine_Events_EventCallback_1<float>* listener);
